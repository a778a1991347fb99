/*
 * Turns doubles into text and text back into numbers without consulting the locale, by building on
 * std::to_chars and std::from_chars. Writing goes in two steps: a finite non-zero magnitude is
 * first split into decimal digits and a power of ten, then laid out either in general form or as
 * fixed-point text. The sign is kept apart and put back during layout, so the digit helpers must
 * be given magnitudes only. Reading checks the grammar by hand first, because from_chars rejects
 * some accepted input, such as a leading plus or thousands separators, and would stop quietly at
 * trailing text.
 */
#include "generic/NumberText.h"

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <system_error>

namespace Generic {
namespace {

constexpr const char* kFormatMessage = "Input string was not in a correct format.";

// The range from '\t' to '\r' covers tab, line feed, vertical tab, form feed and carriage return.
bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

// Folds ASCII letters only, which is enough for the fixed words it is compared with.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// The significant digits of a finite non-zero magnitude and the power of ten
// of the first: value = 0.d1d2... * 10^(power + 1).
struct Digits {
  std::string digits;  // the first not zero
  int power = 0;
};

// The digits and power of a number in to_chars' scientific form ("1.5e+03").
Digits FromScientific(std::string_view text) {
  // "1.5e+03" gives digits "15" and power 3: the point is dropped because it always follows the
  // first digit.
  const auto ePos = text.find('e');
  Digits d;
  for (char c : text.substr(0, ePos)) {
    if (c != '.') d.digits += c;
  }
  const char* expBegin = text.data() + ePos + 1;
  // Integer from_chars accepts a minus but not a plus, so the plus is stepped over; otherwise
  // power would stay 0.
  if (*expBegin == '+') ++expBegin;
  std::from_chars(expBegin, text.data() + text.size(), d.power);
  return d;
}

// Exactly 15 digits, rounded.
Digits SignificantDigits(double magnitude) {
  char buf[64];
  // Precision 14 counts the digits after the point, so with the one before it there are 15.
  auto res = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, 14);
  return FromScientific(std::string_view(buf, static_cast<std::size_t>(res.ptr - buf)));
}

// The fewest digits that read back to exactly this finite non-zero magnitude.
Digits ShortestDigits(double magnitude) {
  char buf[64];
  // Without a precision argument, to_chars picks the shortest text that reads back to the same
  // double.
  auto res = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific);
  return FromScientific(std::string_view(buf, static_cast<std::size_t>(res.ptr - buf)));
}

std::string NonFinite(double value) {
  if (std::isnan(value)) return "NaN";
  return value < 0 ? "-Infinity" : "Infinity";
}

// Fixed-point text of `value` from its 15-digit form, rounded half away from
// zero to `maxDecimals`, with at least `minInteger` integer digits (0 or 1)
// and at least `minDecimals` decimals; "," every three integer digits when
// `grouping`. Gives empty text when no digit at all is written.
std::string Fixed(double value, int minInteger, int minDecimals, int maxDecimals, bool grouping) {
  // Must come first: the digit split expects an 'e' in the text, which infinities and NaN do not
  // produce.
  if (!std::isfinite(value)) return NonFinite(value);
  std::string integer;   // integer digits, no leading zeros
  std::string fraction;  // exactly maxDecimals digits
  if (value != 0) {
    // Rounding starts from 15 digits rather than the binary value, so 1.005, stored slightly below
    // that, still becomes 1.01 at two decimals.
    const Digits d = SignificantDigits(std::fabs(value));
    // Place the digits: integer part gets power+1 digits.
    std::string all;  // digits from 10^(power) downwards, padded so that the decimals exist
    int intCount = d.power + 1;
    std::string digits = d.digits;
    // A value below 0.1 needs zeros between the point and its first digit: 0.005 has power -3, so
    // intCount is -2 and the digits become "005...".
    if (intCount < 0) {
      digits.insert(0, static_cast<std::size_t>(-intCount), '0');
      intCount = 0;
    }
    // Digits kept in all, integer part plus decimals. It can be 0, as for 0.5 without decimals;
    // then the first digit alone decides the rounding.
    const std::size_t needed = static_cast<std::size_t>(intCount + maxDecimals);
    bool roundUp = false;
    if (digits.size() > needed) {
      // One digit is enough to decide, since a half rounds away from zero. It has to be read
      // before the resize drops it.
      roundUp = digits[needed] >= '5';
      digits.resize(needed);
    } else {
      digits.append(needed - digits.size(), '0');
    }
    if (roundUp) {
      // Carries leftwards through nines. 999.995 at two decimals keeps "99999", which turns into
      // "00000" with i at -1.
      int i = static_cast<int>(digits.size()) - 1;
      for (; i >= 0; --i) {
        if (digits[static_cast<std::size_t>(i)] == '9') {
          digits[static_cast<std::size_t>(i)] = '0';
        } else {
          ++digits[static_cast<std::size_t>(i)];
          break;
        }
      }
      if (i < 0) {
        // The carry ran off the front, so a new leading 1 adds an integer digit: "00000" becomes
        // "100000" and reads 1000.00.
        digits.insert(digits.begin(), '1');
        ++intCount;
      }
    }
    integer = digits.substr(0, static_cast<std::size_t>(intCount));
    fraction = digits.substr(static_cast<std::size_t>(intCount));
    // Strips leading zeros so that an integer part of zero is empty; minInteger then decides
    // whether a 0 is shown.
    const auto firstNonZero = integer.find_first_not_of('0');
    integer = firstNonZero == std::string::npos ? std::string() : integer.substr(firstNonZero);
  } else {
    fraction.assign(static_cast<std::size_t>(maxDecimals), '0');
  }
  while (static_cast<int>(fraction.size()) > minDecimals && !fraction.empty() && fraction.back() == '0') {
    fraction.pop_back();
  }
  // Judged on the rounded digits, so -0.001 at two decimals does not come out as a negative zero.
  const bool nonZero = !integer.empty() || fraction.find_first_not_of('0') != std::string::npos;
  if (static_cast<int>(integer.size()) < minInteger) integer.insert(0, static_cast<std::size_t>(minInteger) - integer.size(), '0');
  if (grouping && integer.size() > 3) {
    // Works from the right so earlier insertions do not shift later positions: 1234567 becomes
    // 1234,567 and then 1,234,567.
    for (int pos = static_cast<int>(integer.size()) - 3; pos > 0; pos -= 3) {
      integer.insert(static_cast<std::size_t>(pos), 1, ',');
    }
  }
  std::string text = (nonZero && value < 0) ? "-" : "";
  text += integer;
  if (!fraction.empty()) {
    text += '.';
    text += fraction;
  }
  return text;
}

[[noreturn]] void BadFormat() { throw std::invalid_argument("Format specifier was invalid."); }

}  // namespace

namespace {

// The general layout of significant digits without trailing zeros.
std::string GeneralLayout(Digits d, bool negative) {
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  std::string text = negative ? "-" : "";
  // Powers -4 to 14 are written in fixed point; the rest fall through to the exponent form below.
  if (d.power >= -4 && d.power <= 14) {
    if (d.power < 0) {
      text += "0.";
      // The first digit stands -power places after the point, so 0.05 with power -2 gets one zero
      // here.
      text.append(static_cast<std::size_t>(-d.power - 1), '0');
      text += d.digits;
    } else {
      const std::size_t intCount = static_cast<std::size_t>(d.power) + 1;
      if (d.digits.size() <= intCount) {
        text += d.digits;
        // Puts back the integer zeros trimmed above: 1200 has digits "12" and power 3, so two
        // zeros follow.
        text.append(intCount - d.digits.size(), '0');
      } else {
        text += d.digits.substr(0, intCount);
        text += '.';
        text += d.digits.substr(intCount);
      }
    }
    return text;
  }
  text += d.digits[0];
  if (d.digits.size() > 1) {
    text += '.';
    text += d.digits.substr(1);
  }
  text += d.power < 0 ? "E-" : "E+";
  const int absPower = d.power < 0 ? -d.power : d.power;
  if (absPower < 10) text += '0';
  text += std::to_string(absPower);
  return text;
}

}  // namespace

std::string NumberText::General(double value) {
  if (!std::isfinite(value)) return NonFinite(value);
  // Zero has no significant first digit, so it skips the digit split; negative zero also loses its
  // sign here.
  if (value == 0) return "0";
  return GeneralLayout(SignificantDigits(std::fabs(value)), value < 0);
}

std::string NumberText::RoundTrip(double value) {
  if (!std::isfinite(value)) return NonFinite(value);
  if (value == 0) return "0";
  return GeneralLayout(ShortestDigits(std::fabs(value)), value < 0);
}

std::string NumberText::TwoDecimal(double value) { return Fixed(value, 0, 0, 2, false); }

std::string NumberText::WithFormat(double value, std::string_view format) {
  if (format.empty() || format == "G" || format == "g") return General(value);
  const char kind = format.front();
  if (kind == 'F' || kind == 'f' || kind == 'N' || kind == 'n') {
    int decimals = 2;
    if (format.size() > 1) {
      const auto digits = format.substr(1);
      auto res = std::from_chars(digits.data(), digits.data() + digits.size(), decimals);
      // from_chars accepts a minus sign and stops at the first character that is not a digit, so
      // the range and the end position are both checked.
      if (res.ec != std::errc() || res.ptr != digits.data() + digits.size() || decimals < 0 || decimals > 15) {
        BadFormat();
      }
    }
    return Fixed(value, 1, decimals, decimals, kind == 'N' || kind == 'n');
  }
  // Custom pattern.
  int minInteger = 0, minDecimals = 0, maxDecimals = 0;
  bool grouping = false, inFraction = false, sawDigit = false;
  for (char c : format) {
    if (c == '.') {
      if (inFraction) BadFormat();
      inFraction = true;
    } else if (c == ',') {
      if (inFraction) BadFormat();
      grouping = true;
    } else if (c == '0' || c == '#') {
      sawDigit = true;
      if (inFraction) {
        ++maxDecimals;
        // A '0' makes its own decimal place and those before it mandatory, so ".#0" always shows
        // two decimals while ".0#" shows one or two.
        if (c == '0') minDecimals = maxDecimals;
      } else if (c == '0') {
        minInteger = 1;
      }
    } else {
      BadFormat();
    }
  }
  if (!sawDigit || maxDecimals > 15) BadFormat();
  return Fixed(value, minInteger, minDecimals, maxDecimals, grouping);
}

double NumberText::ParseDouble(std::string_view text) {
  text = Trim(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // The sign has already been removed, so a signed "NaN" reads as NaN too.
  if (EqualsIgnoreCase(text, "NaN")) return std::nan("");
  if (EqualsIgnoreCase(text, "Infinity")) return negative ? -INFINITY : INFINITY;
  // Digits [, digits]* [. digits] [e [sign] digits]; separators only among integer digits.
  std::string plain;
  std::size_t i = 0;
  bool sawDigit = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      plain += c;
      // Set by digits on either side of the point, so ".5" and "5." both read but a lone "." does
      // not.
      sawDigit = true;
    } else if (c == ',' && sawDigit) {
      // Separators are dropped without checking group sizes, so "1,2" reads as 12; one before the
      // first digit is refused.
      continue;
    } else {
      break;
    }
  }
  if (i < text.size() && text[i] == '.') {
    plain += text[i++];
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
      plain += text[i];
      sawDigit = true;
    }
  }
  if (!sawDigit) throw std::invalid_argument(kFormatMessage);
  int exponentSign = 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    plain += text[i++];
    exponentSign = 1;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
      if (text[i] == '-') exponentSign = -1;
      plain += text[i++];
    }
    const std::size_t start = i;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) plain += text[i];
    if (i == start) throw std::invalid_argument(kFormatMessage);
  }
  if (i != text.size()) throw std::invalid_argument(kFormatMessage);
  double value = 0;
  auto res = std::from_chars(plain.data(), plain.data() + plain.size(), value, std::chars_format::general);
  // On this error from_chars leaves value untouched and does not say whether the number was too
  // large or too small.
  if (res.ec == std::errc::result_out_of_range) {
    // Too large or too small: decide by where the first significant digit lands.
    const auto ePos = plain.find_first_of("eE");
    const std::string_view mantissa = std::string_view(plain).substr(0, ePos);
    long long exponent = 0;
    if (ePos != std::string::npos) {
      std::string_view e = std::string_view(plain).substr(ePos + 1);
      if (!e.empty() && e.front() == '+') e.remove_prefix(1);
      auto er = std::from_chars(e.data(), e.data() + e.size(), exponent);
      // An exponent too long even for 64 bits is replaced by a huge one of the same sign, since
      // only its direction matters.
      if (er.ec != std::errc()) exponent = exponentSign < 0 ? -1000000 : 1000000;
    }
    const auto point = mantissa.find('.');
    const auto first = mantissa.find_first_of("123456789");
    const long long intDigits = static_cast<long long>(point == std::string::npos ? mantissa.size() : point);
    // The position of the first non-zero digit relative to the point: 3 for "123", -2 for "0.001".
    // Adding the exponent gives the true magnitude, so "1e400" yields 401 and reads as infinity.
    const long long position = first == std::string::npos ? 0
                               : static_cast<long long>(first) < intDigits ? intDigits - static_cast<long long>(first)
                                                                           : intDigits - static_cast<long long>(first) + 1;
    value = (position + exponent > 0) ? INFINITY : 0.0;
  } else if (res.ec != std::errc() || res.ptr != plain.data() + plain.size()) {
    throw std::invalid_argument(kFormatMessage);
  }
  return negative ? -value : value;
}

std::int32_t NumberText::ParseInt32(std::string_view text) {
  text = Trim(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // Requiring a digit here refuses a second sign such as "--5", which from_chars would otherwise
  // accept.
  if (text.empty() || text.front() < '0' || text.front() > '9') throw std::invalid_argument(kFormatMessage);
  // Read in 64 bits so that 2147483648 fits before negation; -2147483648 is then accepted while
  // the positive number is refused.
  std::int64_t value = 0;
  auto res = std::from_chars(text.data(), text.data() + text.size(), value);
  if (res.ec != std::errc() || res.ptr != text.data() + text.size()) throw std::invalid_argument(kFormatMessage);
  if (negative) value = -value;
  if (value < INT32_MIN || value > INT32_MAX) throw std::invalid_argument(kFormatMessage);
  return static_cast<std::int32_t>(value);
}

std::string NumberText::Integer(std::int64_t value) { return std::to_string(value); }

}  // namespace Generic
