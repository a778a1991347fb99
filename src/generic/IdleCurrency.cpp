/*
 * Does arithmetic, comparison, conversion and text for amounts kept as a double mantissa, Value,
 * times ten to the power Exp. Add, Multiply and Divide first try an exact path for whole numbers
 * and otherwise work on mantissas and exponents, normally ending with a mantissa from 0.1 up to 1.
 * Format makes a separate display form whose exponent is 0 or a multiple of 3. The suffix and name
 * lookups depend on that form, so the display methods call Format first and thereby rewrite the
 * object.
 */
#include "generic/IdleCurrency.h"

#include <bit>
#include <cfloat>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <vector>

#include "generic/NumberText.h"
#include "platform/store/PlayerPrefs.h"

using Generic::NumberText;

namespace {

constexpr const char* kOverflowMessage = "Arithmetic operation resulted in an overflow.";
constexpr const char* kDivideByZeroMessage = "Attempted to divide by zero.";
constexpr const char* kArgumentMessage = "Value does not fall within the expected range.";

constexpr const char* kExponentRangeMessage = "IdleCurrency exponent beyond the 32-bit range.";

// Exponents are worked out in 64 bits and must land back in 32.
std::int32_t CheckedExponent(std::int64_t e) {
  if (e < std::numeric_limits<std::int32_t>::min() || e > std::numeric_limits<std::int32_t>::max()) {
    throw std::overflow_error(kExponentRangeMessage);
  }
  return static_cast<std::int32_t>(e);
}

// 10^n by the floating-point power function; the exactly representable powers
// 10^0 to 10^22 (the same doubles it returns) come from a table.
constexpr double kExactPowers[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                     1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
double Pow10(double n) {
  // The range test comes before the cast, so only values an int can hold are cast; negative and
  // fractional powers go to std::pow.
  if (n >= 0 && n <= 22 && n == static_cast<int>(n)) return kExactPowers[static_cast<int>(n)];
  return std::pow(10.0, n);
}

// +infinity would never fall below 1 by dividing; it stands for the largest double.
double Finite(double m) { return m == INFINITY ? DBL_MAX : m; }

// Normal form of (m, e) or exact zero, as Simplify gives it.
IdleCurrency Normalised(double m, std::int64_t e) {
  // A negative result is not kept: 2.5 - 4 gives the mantissa -0.15 and ends as (0, 0).
  if (m <= 0) return IdleCurrency(0.0, 0);
  m = Finite(m);
  if (m >= 1) {
    while (m >= 1) {
      m /= 10;
      ++e;
    }
  } else {
    // Each step moves one power of ten between mantissa and exponent: (0.025, 3) becomes (0.25,
    // 2). Zero has already returned above; it would never leave this loop.
    while (m < 0.1) {
      m *= 10;
      --e;
    }
  }
  return IdleCurrency(m, CheckedExponent(e));
}

// Every whole number up to 2^53 is a double, and so are sums, products and
// quotients of such numbers that stay within it.
constexpr double kLargestExactWhole = 9007199254740992.0;
// Construction divides by ten once a digit; up to 14 digits the mantissa still
// tells every whole number from its neighbours (from 15 some fall together).
constexpr std::int32_t kWholeDigits = 14;

// NaN and the infinities fail the first test, so they do not take the exact path.
bool IsExactWhole(double d) { return std::fabs(d) <= kLargestExactWhole && d == std::trunc(d); }

// The whole number `c` holds when it holds it as construction does: a plain
// integral mantissa with exponent 0, or the normal form of a whole number
// below 10^14.
std::optional<double> WholeValue(const IdleCurrency& c) {
  if (c.Exp == 0) return IsExactWhole(c.Value) ? std::optional<double>(c.Value) : std::nullopt;
  const double magnitude = std::fabs(c.Value);
  // The range test is written as a negation so that a NaN mantissa is turned away too.
  if (c.Exp < 1 || c.Exp > kWholeDigits || !(magnitude >= 0.1 && magnitude < 1)) return std::nullopt;
  const double real = magnitude * kExactPowers[c.Exp];
  const double whole = static_cast<double>(static_cast<std::int64_t>(real + 0.5));  // below 10^14: no overflow
  // Construction's rounding moves a mantissa by far less than 1e-14 of it: further off is no whole number.
  if (std::fabs(real - whole) > real * 1e-14) return std::nullopt;
  // The candidate is rebuilt and must match in both fields. (0.25, 3) gives 250, which builds as
  // (0.25, 3) again; (0.25, 1) is 2.5, rounds to 3 and has already been rejected above.
  const IdleCurrency built(whole);
  if (built.Value != magnitude || built.Exp != c.Exp) return std::nullopt;
  return c.Value < 0 ? -whole : whole;
}

// An exact whole result, built as construction builds it (zero at or below zero).
std::optional<IdleCurrency> WholeResult(double exact) {
  // A fraction or a value beyond 2^53 gives nothing, which sends the caller on to the mantissa
  // arithmetic.
  if (!IsExactWhole(exact)) return std::nullopt;
  return exact <= 0 ? IdleCurrency(0.0, 0) : IdleCurrency(exact);
}

[[noreturn]] void Overflow() { throw std::overflow_error(kOverflowMessage); }

// Range test on RealValue, then truncation toward zero.
template <class T>
T ToInteger(const IdleCurrency& c, double low, double high) {
  // Zero must return before RealValue, which reads any exponent above 307 as the largest double.
  if (c.Value == 0) return T(0);
  const double real = c.RealValue();
  // Tested before truncation: for an 8-bit target 254.9 becomes 254, but 255.5 and -0.5 overflow.
  if (real < low || real > high) Overflow();
  // NaN passes both comparisons above, and casting it to an integer would be undefined.
  if (std::isnan(real)) return T(0);
  return static_cast<T>(std::trunc(real));
}

std::int32_t DoubleHash(double d) {
  auto bits = std::bit_cast<std::uint64_t>(d);
  // 0 and -0 compare equal, so they must hash alike; the mask clears the sign. It also gives every
  // NaN one hash.
  if (d == 0 || std::isnan(d)) bits &= 0x7FF0000000000000ULL;
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits) ^ static_cast<std::uint32_t>(bits >> 32));
}

// Empty pieces are kept and there is at least one piece even for empty text, so a caller may read
// the first without checking.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  for (;;) {
    const auto at = text.find(separator, start);
    if (at == std::string_view::npos) {
      pieces.push_back(text.substr(start));
      return pieces;
    }
    pieces.push_back(text.substr(start, at - start));
    start = at + 1;
  }
}

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The first "-" of a preference text piece that separates fields: a "-" with
// only blanks before it is the piece's sign, one after "E" an exponent part's.
std::size_t FieldSeparator(std::string_view piece) {
  bool signAllowed = true;
  for (std::size_t i = 0; i < piece.size(); ++i) {
    const char c = piece[i];
    // In "-0.5-3" the first minus is the sign and index 4 is returned; in "1E-05-3" the minus
    // after E is skipped and index 5 is returned. signAllowed is still true at index 0, so piece[i
    // - 1] is not read there.
    if (c == '-' && !signAllowed && piece[i - 1] != 'e' && piece[i - 1] != 'E') return i;
    if (!IsBlank(c)) signAllowed = false;
  }
  return std::string_view::npos;
}

const char* const kLongNames[80] = {
    "Thousand", "Million", "Billion", "Trillion", "Quadrillion", "Quintillion", "Sextillion", "Septillion",
    "Octillion", "Nonillion", "Decillion", "Undecillion", "Duodecillion", "Tredecillion", "Quattuordecillion",
    "Quindecillion", "Sexdecillion", "Septendecillion", "Octodecillion", "Novemdecillion", "Vigintillion",
    "Unvigintillion", "Duovigintillion", "Trevigintillion", "Quattuorvigintillion", "Quinvigintillion",
    "Sexvigintillion", "Septenvigintillion", "Octovigintillion", "Novemvigintillion", "Trigintillion",
    "Untrigintillion", "Duotrigintillion", "Tretrigintillion", "Quattuortrigintillion", "Quintrigintillion",
    "Sextrigintillion", "Septentrigintillion", "Octotrigintillion", "Novemtrigintillion", "Quadragintillion",
    "Unquadragintillion", "Duoquadragintillion", "Trequadragintillion", "Quattuorquadragintillion",
    "Quinquadragintillion", "Sexquadragintillion", "Septenquadragintillion", "Octaquadragintillion",
    "Novemquadragintillion", "Quinragintillion", "Unquinquagintillion", "Duoquinquagintillion",
    "Trequinquagintillion", "Quattuorquinquagintillion", "Quinquinquagintillion", "Sexquinquagintillion",
    "Septenquinquagintillion", "Octoquinquagintillion", "Novemquinquagintillion", "Sexagintillion",
    "Unsexagintillion", "Duosexagintillion", "Tresexagintillion", "Quattuorsexagintillion", "Quinsexagintillion",
    "Sexsexagintillion", "Septsexagintillion", "Octosexagintillion", "Novemsexagintillion", "Septuagintillion",
    "Unseptuagintillion", "Duoseptuagintillion", "Treseptuagintillion", "Quattuorseptuagintillion",
    "Quinseptuagintillion", "Sexseptuagintillion", "Septseptuagintillion", "Octoseptuagintillion",
    "Novemseptuagintillion"};

const char* const kUnitSuffixes[4] = {"K", "M", "B", "T"};

// The unit of a display exponent n (0 or a multiple of 3).
std::string ShortSuffix(std::int32_t n) {
  // 3 gives "K" and 12 gives "T". From 15 on two letters count in steps of three: 15 is "aa", 18
  // "ab", 93 "ba" and 480 "fz"; beyond that the exponent itself is written.
  if (n < 3) return {};
  if (n <= 12) return kUnitSuffixes[n / 3 - 1];
  if (n <= 480) {
    const int b = n - 15;
    return {static_cast<char>('a' + b / 78), static_cast<char>('a' + (b % 78) / 3)};
  }
  return "+e" + NumberText::Integer(n);
}

// The zero test of the display texts.
bool ShowsZero(const IdleCurrency& display) { return display.Exp == 0 && display.Value < 0.001; }

// Compares `left` with `right` when `right` holds one of the integer types Ts.
template <class... Ts>
bool CompareWithInteger(const IdleCurrency& left, const std::any& right, int& result) {
  // The fold stops at the first type that matches exactly; the comma makes that term true whatever
  // the comparison gave.
  return ((right.type() == typeid(Ts) && (result = IdleCurrency::Compare(left, IdleCurrency(std::any_cast<Ts>(right))),
                                          true)) ||
          ...);
}

}  // namespace

// 250 becomes (0.25, 3). Values below 1 keep exponent 0 and are not scaled up, so 0.05 stays
// (0.05, 0) and -250 stays (-250, 0), unlike in Normalised.
void IdleCurrency::ConvertFromDouble(double d) {
  d = Finite(d);
  std::int32_t e = 0;
  while (d >= 1) {
    d /= 10;
    ++e;
  }
  Value = d;
  Exp = e;
}

double IdleCurrency::RealValue() const {
  // The exponent alone decides, whatever the mantissa, so callers that need zero to stay zero test
  // Value first.
  if (Exp > 307) return DBL_MAX;
  return Value * Pow10(Exp);
}

IdleCurrency IdleCurrency::Add(const IdleCurrency& left, const IdleCurrency& right) {
  // Whole numbers are added as plain doubles, which avoids the rounding of tenths in the
  // mantissas.
  if (const auto a = WholeValue(left)) {
    if (const auto b = WholeValue(right)) {
      if (auto exact = WholeResult(*a + *b)) return *exact;
    }
  }
  if (left.Exp == right.Exp) return Normalised(left.Value + right.Value, left.Exp);
  // The distance is taken without wrapping: far-apart exponents are far apart.
  const std::int64_t d = static_cast<std::int64_t>(left.Exp) - right.Exp;
  if (d > 0) {
    // More than 16 powers of ten apart, the smaller operand is taken as too small to matter. The
    // larger is returned untouched, neither normalised nor cut off at zero.
    if (d > 16) return left;
    // The operand with the smaller exponent is scaled down to the larger one: 50 + 2.5 is 0.5 +
    // 0.25 / 10 = 0.525 at exponent 2.
    return Normalised(right.Value / Pow10(static_cast<double>(d)) + left.Value, left.Exp);
  }
  if (-d > 16) return right;
  return Normalised(left.Value / Pow10(static_cast<double>(-d)) + right.Value, right.Exp);
}

// The work is done by Add, including its cut-off at zero: 3 - 5 gives 0.
IdleCurrency IdleCurrency::Subtract(const IdleCurrency& left, const IdleCurrency& right) { return Add(left, -right); }

IdleCurrency IdleCurrency::Multiply(const IdleCurrency& left, const IdleCurrency& right) {
  if (const auto a = WholeValue(left)) {
    if (const auto b = WholeValue(right)) {
      if (auto exact = WholeResult(*a * *b)) return *exact;
    }
  }
  // The exponents are summed in 64 bits, so a sum outside 32 bits is caught in CheckedExponent
  // instead of wrapping.
  return Normalised(left.Value * right.Value, static_cast<std::int64_t>(left.Exp) + right.Exp);
}

IdleCurrency IdleCurrency::Divide(const IdleCurrency& dividend, const IdleCurrency& divisor) {
  // Compare finds zero by the mantissa alone, so a divisor of (0, 5) throws as well.
  if (Compare(divisor, IdleCurrency(0)) == 0) throw std::domain_error(kDivideByZeroMessage);
  if (const auto a = WholeValue(dividend)) {
    if (const auto b = WholeValue(divisor)) {
      const double quotient = *a / *b;
      // Multiplying back must restore the dividend before the quotient counts as exact. 6 / 3
      // returns here; 7 / 2 may pass this test, but WholeResult refuses 3.5.
      if (quotient * *b == *a) {
        if (auto exact = WholeResult(quotient)) return *exact;
      }
    }
  }
  return Normalised(dividend.Value / divisor.Value, static_cast<std::int64_t>(dividend.Exp) - divisor.Exp);
}

// A negative amount becomes zero here, so its size must be taken with ToAbs beforehand.
void IdleCurrency::Simplify() { *this = Normalised(Value, Exp); }

// Rewrites the amount in display form. (0.25, 7) is scaled to 250 at exponent 4, then to 2500 at
// exponent 3, and since that reaches 1000 it ends as (2.5, 6).
void IdleCurrency::Format() {
  double v = Value;
  std::int32_t n = Exp;
  bool plain = false;  // go straight to the last step
  // Normal forms below a thousand are written out in full: (0.25, 3) becomes (250, 0).
  if (v < 1 && n <= 3) {
    v *= Pow10(n);
    n = 0;
    plain = true;
  } else {
    while (v < 100 && n > 3) {
      // Zero and -infinity never change by multiplying: the loop would only count down.
      if (v == 0 || v == -INFINITY) {
        n = 3;
        break;
      }
      v *= 10;
      --n;
    }
    plain = n < 3;
  }
  if (!plain) {
    // Lowers the exponent to a multiple of 3 and makes up for it in the mantissa; n is at least 3
    // here, so the remainder is not negative.
    const std::int32_t r = n % 3;
    if (r != 0) {
      v *= Pow10(r);
      n -= r;
    }
    if (v >= 1000) {
      Value = v / 1000;
      Exp = CheckedExponent(static_cast<std::int64_t>(n) + 3);
    } else {
      Value = v;
      Exp = n;
    }
    return;
  }
  // Reached with n below 3, including negative exponents: (50, -1) becomes (5, 0), and (2500, 0)
  // becomes (2.5, 3).
  v *= Pow10(n);
  if (v >= 1000) {
    Value = v / 1000;
    Exp = 3;
  } else {
    Value = v;
    Exp = 0;
  }
}

IdleCurrency IdleCurrency::Format(const IdleCurrency& a) {
  IdleCurrency r = a;
  r.Format();
  return r;
}

int IdleCurrency::Compare(const IdleCurrency& left, const IdleCurrency& right) {
  // Signs settle the order first, so the steps below only see two operands of the same nonzero
  // class.
  auto classOf = [](double v) { return v == 0 ? 0 : (v > 0 ? 1 : -1); };
  const int cl = classOf(left.Value);
  const int cr = classOf(right.Value);
  if (cl != cr) return cl < cr ? -1 : 1;
  if (cl == 0) return 0;
  // Both sides are brought to one form, so (2500, 0) and (0.25, 4) both become (2.5, 3) and
  // compare equal. ToAbs must come first because Simplify turns negatives into zero.
  IdleCurrency a = left.ToAbs();
  IdleCurrency b = right.ToAbs();
  a.Simplify();
  a.Format();
  b.Simplify();
  b.Format();
  int magnitude = 0;
  if (a.Exp != b.Exp) {
    magnitude = a.Exp > b.Exp ? 1 : -1;
  } else if (a.Value > b.Value) {
    magnitude = 1;
  } else if (a.Value < b.Value) {
    magnitude = -1;
  }
  // For negatives the larger magnitude is the smaller amount: -5 against -3 gives -1.
  return cl > 0 ? magnitude : -magnitude;
}

// The held type must match one of the listed types exactly; anything else, an empty std::any
// included, throws std::invalid_argument.
int IdleCurrency::Compare(const IdleCurrency& left, const std::any& right) {
  const std::type_info& t = right.type();
  if (t == typeid(IdleCurrency)) return Compare(left, std::any_cast<const IdleCurrency&>(right));
  if (t == typeid(bool)) return Compare(left, IdleCurrency(std::any_cast<bool>(right)));
  if (t == typeid(Generic::Decimal)) return Compare(left, IdleCurrency(std::any_cast<const Generic::Decimal&>(right)));
  if (t == typeid(double)) return Compare(left, IdleCurrency(std::any_cast<double>(right)));
  if (t == typeid(float)) return Compare(left, IdleCurrency(std::any_cast<float>(right)));
  int result = 0;
  if (CompareWithInteger<signed char, short, int, long, long long, unsigned char, unsigned short, unsigned,
                         unsigned long, unsigned long long, char16_t>(left, right, result)) {
    return result;
  }
  throw std::invalid_argument(kArgumentMessage);
}

bool IdleCurrency::Equals(const std::any& obj) const {
  const auto* other = std::any_cast<IdleCurrency>(&obj);
  // Fields are compared as stored, so (5, 0) and (0.5, 1) differ here although Compare calls them
  // equal.
  return other != nullptr && other->Value == Value && other->Exp == Exp;
}

// Built from the same two fields as Equals, so objects equal there hash alike; an amount in
// display form can hash differently from its normal form.
std::int32_t IdleCurrency::GetHashCode() const { return DoubleHash(Value) ^ Exp; }

IdleCurrency::operator std::uint8_t() const { return ToInteger<std::uint8_t>(*this, 0, 255); }
IdleCurrency::operator char16_t() const { return ToInteger<char16_t>(*this, 0, 65535); }
IdleCurrency::operator std::int16_t() const { return ToInteger<std::int16_t>(*this, -32768, 32767); }
IdleCurrency::operator std::uint16_t() const { return ToInteger<std::uint16_t>(*this, 0, 65535); }
IdleCurrency::operator std::int32_t() const { return ToInteger<std::int32_t>(*this, -2147483648.0, 2147483647.0); }
IdleCurrency::operator std::uint32_t() const { return ToInteger<std::uint32_t>(*this, 0, 4294967295.0); }

IdleCurrency::operator std::int64_t() const {
  constexpr double kTwo63 = 9223372036854775808.0;
  if (Value == 0) return 0;
  const double real = RealValue();
  if (real < -kTwo63 || real > kTwo63) Overflow();
  if (std::isnan(real)) return 0;
  // The largest int64 has no double of its own and rounds to 2^63, so that value is accepted and
  // pinned to the maximum; casting it would be undefined.
  if (real == kTwo63) return std::numeric_limits<std::int64_t>::max();
  return static_cast<std::int64_t>(std::trunc(real));
}

IdleCurrency::operator std::uint64_t() const {
  constexpr double kTwo64 = 18446744073709551616.0;
  // No zero shortcut here: (0, 308) reads as the largest double and overflows.
  const double real = RealValue();
  if (real < 0 || real > kTwo64) Overflow();
  if (std::isnan(real)) return 0;
  // 2^64 is one past the largest uint64 and is pinned in the same way.
  if (real == kTwo64) return std::numeric_limits<std::uint64_t>::max();
  return static_cast<std::uint64_t>(std::trunc(real));
}

IdleCurrency::operator float() const {
  if (Value == 0) return 0.0f;
  // Only the exponent is tested, so (0.5, 38) overflows although it stands for 5e37.
  if (Exp >= 38) Overflow();
  return static_cast<float>(RealValue());
}

IdleCurrency::operator double() const {
  if (Value == 0) return 0.0;
  if (Exp >= 308) Overflow();
  return RealValue();
}

IdleCurrency& IdleCurrency::operator++() { return *this = *this + 1; }
IdleCurrency IdleCurrency::operator++(int) {
  IdleCurrency old = *this;
  ++*this;
  return old;
}
IdleCurrency& IdleCurrency::operator--() { return *this = *this - 1; }
IdleCurrency IdleCurrency::operator--(int) {
  IdleCurrency old = *this;
  --*this;
  return old;
}

std::string IdleCurrency::ToShortString(std::string_view format) {
  // Changes the stored fields, not just the text: (0.25, 7) is left as (2.5, 6) and gets the
  // suffix "M".
  Format();
  if (ShowsZero(*this)) return "0";
  return NumberText::WithFormat(Value, format) + ShortSuffix(Exp);
}

std::string IdleCurrency::GetShortStringSuffix(std::string_view /*format*/) {
  // ShortSuffix needs an exponent in display form; this call also rewrites the object.
  Format();
  return ShortSuffix(Exp);
}

std::string IdleCurrency::ToLongString() {
  Format();
  if (ShowsZero(*this)) return "0";
  std::string text = NumberText::TwoDecimal(Value);
  if (Exp < 3) return text;
  // Exponent 3 maps to index 0, 6 to "Million" and 240 to index 79, the last name.
  if (Exp <= 240) return text + " " + kLongNames[Exp / 3 - 1];
  return text + "+e" + NumberText::Integer(Exp);
}

std::string IdleCurrency::ToExponentForm() {
  Format();
  if (ShowsZero(*this)) return "0";
  std::string text = NumberText::TwoDecimal(Value);
  if (Exp >= 3) text += "+e" + NumberText::Integer(Exp);
  return text;
}

// Writes the mantissa, a comma and the exponent, the layout SetValueFromString reads back.
std::string IdleCurrency::GetStringForSave() const {
  return NumberText::RoundTrip(Value) + "," + NumberText::Integer(Exp);
}

void IdleCurrency::SetValueFromString(std::string_view s) {
  const auto pieces = Split(s, ',');
  Value = NumberText::ParseDouble(pieces[0]);
  // Without a second piece the exponent is 0; pieces after the second are ignored, and the pair is
  // not normalised.
  Exp = pieces.size() >= 2 ? NumberText::ParseInt32(pieces[1]) : 0;
}

float IdleCurrency::GetFloat() const {
  // A zero mantissa is zero at any exponent (not 0 * infinity).
  if (Value == 0) return 0.0f;
  // No exponent test is made, so unlike the float conversion this does not raise the overflow
  // error.
  return static_cast<float>(Value * Pow10(Exp));
}

// The separator is also the minus sign, as in "0.25-3", which is why reading goes through
// FieldSeparator.
std::string IdleCurrency::PreferenceText(const IdleCurrency& value) {
  return NumberText::RoundTrip(value.Value) + "-" + NumberText::Integer(value.Exp);
}

std::optional<IdleCurrency> IdleCurrency::ReadPreferenceText(std::string_view text) {
  const std::size_t separator = FieldSeparator(text);
  if (separator == std::string_view::npos) return std::nullopt;
  const std::string_view rest = text.substr(separator + 1);
  // In "0.5--3" the rest is "-3", whose minus is a sign, so the exponent is -3. Text after a
  // further separator is dropped.
  const std::string_view exponent = rest.substr(0, FieldSeparator(rest));
  return IdleCurrency(NumberText::ParseDouble(text.substr(0, separator)), NumberText::ParseInt32(exponent));
}

void IdleCurrency::SetIdleCurrency(std::string_view key, const IdleCurrency& value) {
  platform::PlayerPrefs::SetString(key, PreferenceText(value));
}

IdleCurrency IdleCurrency::GetIdleCurrency(std::string_view key, const IdleCurrency& defaultValue) {
  // The default is used only when the text has no separator; other text goes to the number
  // parsers.
  return ReadPreferenceText(platform::PlayerPrefs::GetString(key, "")).value_or(defaultValue);
}

IdleCurrency IdleCurrency::GetIdleCurrency(std::string_view key, float defaultValue) {
  return GetIdleCurrency(key, IdleCurrency(defaultValue));
}

IdleCurrency IdleCurrency::GetIdleCurrency(std::string_view key) { return GetIdleCurrency(key, IdleCurrency(0.0, 0)); }
