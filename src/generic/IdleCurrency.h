#pragma once
// A large amount: the number Value * 10^Exp, a double mantissa with a separate
// 32-bit power of ten, so that magnitudes far beyond a double stay
// representable, comparable and printable. A plain value type.
//
// Normal form: a positive number has 0.1 <= Value < 1 (5 is 0.5 with Exp 1);
// zero is (0, 0). Arithmetic results are in normal form or exact zero: results
// at or below zero become zero. Values outside normal form (direct field
// writes, the (value, exp) construction, numbers below 1) are accepted by
// every operation.
//
// Display form (Format): Exp 0 with Value below 1000, or Exp a multiple of 3
// with 1 <= Value < 1000 (5,000,000 is (5, 6)); comparison and all texts rest on it.
//
// Whole numbers stay exact: comparison is exact on mantissas, and adding the
// mantissas 0.1 and 0.2 would leave 1 + 2 an ulp away from 3. So when both
// operands of +, -, x or / hold whole numbers exactly as construction gives
// them (a plain integral mantissa with exponent 0, or the normal form of a whole
// number below 10^14, below which construction keeps every whole number apart)
// and the exact result is a whole number up to 2^53, the result is normalised
// through that real value, built as construction builds it: 1 + 2 is
// IdleCurrency(3) to the last bit. Mantissas are still compared exactly; other
// operands follow the mantissa-and-exponent algorithms.
//
// An infinite input: +infinity is read as the largest finite double wherever a
// number is scaled in or a result normalised, so 1/0.0 becomes
// (0.17976931348623157, 309), which compares above every double and converts
// back to 1.7976931348623157e308. -infinity, like every number below 1, is
// kept as mantissa with exponent 0 (and any arithmetic result from it is zero).
//
// Errors: division by zero throws std::domain_error("Attempted to divide by
// zero."); an out-of-range conversion out throws std::overflow_error("Arithmetic
// operation resulted in an overflow."); a result (of arithmetic, normalising or
// the display form) whose exponent leaves the 32-bit range throws
// std::overflow_error("IdleCurrency exponent beyond the 32-bit range."); an
// unsupported Compare operand throws std::invalid_argument("Value does not fall
// within the expected range."); a text that does not read throws
// std::invalid_argument("Input string was not in a correct format.").
#include <any>
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "generic/Decimal.h"

namespace platform {
template <class Self>
class FieldList;
}  // namespace platform

// The integer types that convert to IdleCurrency: the signed and unsigned
// integers of every width, and char16_t as a 16-bit code. Plain characters do
// not ('5' is not five), nor does bool, which has its own conversion.
template <class T>
concept IdleCurrencyInteger =
    std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char> && !std::same_as<T, wchar_t> &&
    !std::same_as<T, char8_t> && !std::same_as<T, char32_t>;

struct IdleCurrency {
  double Value = 0;
  std::int32_t Exp = 0;

  // ---- construction -------------------------------------------------------
  IdleCurrency() = default;
  IdleCurrency(double value, std::int32_t exp) : Value(value), Exp(exp) {}  // taken as given
  explicit IdleCurrency(double d) { ConvertFromDouble(d); }
  explicit IdleCurrency(float f) { ConvertFromDouble(static_cast<double>(f)); }
  explicit IdleCurrency(const Generic::Decimal& d) { ConvertFromDouble(d.ToDouble()); }
  // NOLINTBEGIN(google-explicit-constructor): the integer and boolean conversions are implicit.
  // bool itself only: a pointer or a number never arrives here through bool.
  template <std::same_as<bool> B>
  IdleCurrency(B b) : Value(b ? 1.0 : 0.0), Exp(0) {}
  // Every integer converts as a 64-bit integer, long long and unsigned long long included.
  template <IdleCurrencyInteger I>
  IdleCurrency(I n) {
    if constexpr (std::is_signed_v<I>) ConvertFromDouble(static_cast<double>(static_cast<std::int64_t>(n)));
    else ConvertFromDouble(static_cast<double>(static_cast<std::uint64_t>(n)));
  }
  // NOLINTEND(google-explicit-constructor)

  // Sets this value from `d`: a number of at least 1 is divided by 10 until it
  // is below 1 (normal form); anything below 1 (fractions, zero, negatives,
  // not-a-number) is the mantissa with exponent 0.
  void ConvertFromDouble(double d);

  // ---- properties -----------------------------------------------------------
  // Value * 10^Exp as a double; the largest finite double when Exp > 307.
  double RealValue() const;
  // 0, 1 or -1 by the raw mantissa.
  int Sign() const { return Value == 0 ? 0 : (Value > 0 ? 1 : -1); }

  // ---- arithmetic -----------------------------------------------------------
  static IdleCurrency Add(const IdleCurrency& left, const IdleCurrency& right);
  static IdleCurrency Subtract(const IdleCurrency& left, const IdleCurrency& right);
  static IdleCurrency Multiply(const IdleCurrency& left, const IdleCurrency& right);
  static IdleCurrency Divide(const IdleCurrency& dividend, const IdleCurrency& divisor);

  void Negate() { Value = -Value; }
  IdleCurrency ToAbs() const { return IdleCurrency(Value < 0 ? -Value : Value, Exp); }
  static IdleCurrency Abs(const IdleCurrency& value) { return value.ToAbs(); }
  // Normal form in place; a mantissa at or below zero gives exact zero.
  void Simplify();
  // Display form in place / of a copy.
  void Format();
  static IdleCurrency Format(const IdleCurrency& a);

  // ---- comparison -------------------------------------------------------------
  // -1, 0 or 1 by numeric order (negative < zero < positive; magnitudes by
  // display form, mantissas compared exactly).
  static int Compare(const IdleCurrency& left, const IdleCurrency& right);
  // `right` holds exactly one of IdleCurrency, bool, Generic::Decimal, double,
  // float or an IdleCurrencyInteger (long long and unsigned long long included);
  // numbers are scaled in as by construction.
  static int Compare(const IdleCurrency& left, const std::any& right);
  int CompareTo(const IdleCurrency& value) const { return Compare(*this, value); }
  // True only for an IdleCurrency with the same Value and Exp (no form applied:
  // (0.1, 1) and (1, 0) are == but not Equals).
  bool Equals(const std::any& obj) const;
  std::int32_t GetHashCode() const;

  // ---- conversions out (all explicit) ---------------------------------------------
  // Integers truncate RealValue toward zero after a range test on it; a zero
  // mantissa gives 0 at once except for uint64_t. float needs Exp < 38, double
  // Exp < 308. A mantissa that is not a number gives 0 for integer targets.
  explicit operator bool() const { return Value != 0; }
  explicit operator std::uint8_t() const;
  explicit operator char16_t() const;
  explicit operator std::int16_t() const;
  explicit operator std::uint16_t() const;
  explicit operator std::int32_t() const;
  explicit operator std::uint32_t() const;
  explicit operator std::int64_t() const;
  explicit operator std::uint64_t() const;
  explicit operator float() const;
  explicit operator double() const;

  // ---- texts (each display text first replaces this value by its display form) ----
  // The display mantissa in `format` (see Generic::NumberText::WithFormat) and a
  // unit: "K" "M" "B" "T", then "aa" to "fz" up to 10^480, then "+e" and the exponent.
  std::string ToShortString(std::string_view format);
  // The unit of ToShortString alone (empty below 1000); `format` is ignored.
  std::string GetShortStringSuffix(std::string_view format);
  // The display mantissa as "#.##", a space and an English name ("Thousand" to
  // "Novemseptuagintillion"), or "+e" and the exponent from 10^243.
  std::string ToLongString();
  // The display mantissa as "#.##", then "+e" and the exponent when it is 3 or more.
  std::string ToExponentForm();
  // General text of Value, ",", Exp: 5 is "0.5,1". This value is not changed.
  std::string GetStringForSave() const;
  // Reads a save text: Value from the first ","-piece (set at once), Exp from
  // the second (0 when there is none); further pieces are ignored.
  void SetValueFromString(std::string_view s);
  // Value * 10^Exp narrowed to float; infinity beyond its range, never an error.
  float GetFloat() const;

  // ---- preference store -------------------------------------------------------
  // Writes PreferenceText(value) under `key`.
  static void SetIdleCurrency(std::string_view key, const IdleCurrency& value);
  // The value stored under `key` as read (not normalised); `defaultValue` when
  // the entry is missing or empty or has no separator. A text that does not read throws.
  static IdleCurrency GetIdleCurrency(std::string_view key, const IdleCurrency& defaultValue);
  static IdleCurrency GetIdleCurrency(std::string_view key, float defaultValue);
  static IdleCurrency GetIdleCurrency(std::string_view key);
  // The text both preference writers store: the round-trip text of Value, "-"
  // and Exp (5 is "0.5-1", 0.05 is "0.5--1", -7 is "-7-0"). Every value reads
  // back to the same fields.
  static std::string PreferenceText(const IdleCurrency& value);
  // Reads a preference text, fields as written (not normalised). The separator
  // is the first "-" that is not a sign, neither the mantissa's nor that of an
  // exponent part ("1E-05"); the exponent piece may carry its own sign and ends
  // at the next separator, whatever follows is ignored ("2-3-4" is (2, 3)).
  // Nothing when the text has no separator; a piece that does not read throws.
  // Both preference readers use it, and it reads every text written before.
  static std::optional<IdleCurrency> ReadPreferenceText(std::string_view text);

  // Both fields, for the field codec: {"Value": v, "Exp": e}.
  static void DescribeFields(platform::FieldList<IdleCurrency>& fields);

  // ---- operators ------------------------------------------------------------------
  IdleCurrency operator-() const { return IdleCurrency(-Value, Exp); }
  IdleCurrency operator+() const { return *this; }
  IdleCurrency& operator++();    // this + 1, as operator+ with the int 1
  IdleCurrency operator++(int);
  IdleCurrency& operator--();    // this - 1, as operator- with the int 1
  IdleCurrency operator--(int);

  friend IdleCurrency operator+(const IdleCurrency& a, const IdleCurrency& b) { return Add(a, b); }
  friend IdleCurrency operator+(const IdleCurrency& a, std::int32_t b) { return Add(a, IdleCurrency(b)); }
  friend IdleCurrency operator+(const IdleCurrency& a, float b) { return Add(a, IdleCurrency(b)); }
  friend IdleCurrency operator+(std::int32_t a, const IdleCurrency& b) { return Add(IdleCurrency(a), b); }
  friend IdleCurrency operator+(float a, const IdleCurrency& b) { return Add(IdleCurrency(a), b); }
  // A long (or long long) is rounded to single precision first (so 2^53 + 1 adds 2^53).
  template <class L>
    requires std::same_as<L, long> || std::same_as<L, long long>
  friend IdleCurrency operator+(const IdleCurrency& a, L b) {
    return Add(a, IdleCurrency(static_cast<float>(b)));
  }

  friend IdleCurrency operator-(const IdleCurrency& a, const IdleCurrency& b) { return Subtract(a, b); }
  friend IdleCurrency operator-(const IdleCurrency& a, std::int32_t b) { return Add(a, -IdleCurrency(b)); }
  friend IdleCurrency operator-(const IdleCurrency& a, float b) { return Add(a, -IdleCurrency(b)); }
  friend IdleCurrency operator-(std::int32_t a, const IdleCurrency& b) { return Add(IdleCurrency(a), -b); }
  friend IdleCurrency operator-(float a, const IdleCurrency& b) { return Add(IdleCurrency(a), -b); }

  friend IdleCurrency operator*(const IdleCurrency& a, const IdleCurrency& b) { return Multiply(a, b); }
  friend IdleCurrency operator*(const IdleCurrency& a, std::int32_t b) { return Multiply(a, IdleCurrency(b)); }
  friend IdleCurrency operator*(const IdleCurrency& a, float b) { return Multiply(a, IdleCurrency(b)); }
  friend IdleCurrency operator*(std::int32_t a, const IdleCurrency& b) { return Multiply(IdleCurrency(a), b); }
  friend IdleCurrency operator*(float a, const IdleCurrency& b) { return Multiply(IdleCurrency(a), b); }

  friend IdleCurrency operator/(const IdleCurrency& a, const IdleCurrency& b) { return Divide(a, b); }
  friend IdleCurrency operator/(const IdleCurrency& a, std::int32_t b) { return Divide(a, IdleCurrency(b)); }
  friend IdleCurrency operator/(const IdleCurrency& a, float b) { return Divide(a, IdleCurrency(b)); }
  friend IdleCurrency operator/(std::int32_t a, const IdleCurrency& b) { return Divide(IdleCurrency(a), b); }
  friend IdleCurrency operator/(float a, const IdleCurrency& b) { return Divide(IdleCurrency(a), b); }

  friend bool operator==(const IdleCurrency& a, const IdleCurrency& b) { return Compare(a, b) == 0; }
  friend bool operator!=(const IdleCurrency& a, const IdleCurrency& b) { return Compare(a, b) != 0; }
  friend bool operator<(const IdleCurrency& a, const IdleCurrency& b) { return Compare(a, b) < 0; }
  friend bool operator>(const IdleCurrency& a, const IdleCurrency& b) { return Compare(a, b) > 0; }
  friend bool operator<=(const IdleCurrency& a, const IdleCurrency& b) { return Compare(a, b) <= 0; }
  friend bool operator>=(const IdleCurrency& a, const IdleCurrency& b) { return Compare(a, b) >= 0; }
};
