#pragma once
// Number texts of the large-number type, written and read with a fixed decimal
// point "." and minus sign "-" whatever the machine's locale.
#include <cstdint>
#include <string>
#include <string_view>

namespace Generic {

class NumberText {
 public:
  // The number rounded to 15 significant digits: fixed point when the power of
  // ten of its first digit is -4 to 14 ("5", "0.5", "-7"), otherwise one digit,
  // the rest after a point, "E", the sign and at least two exponent digits
  // ("1E-05", "1E+15"). Zero (either sign) is "0"; "NaN", "Infinity", "-Infinity".
  static std::string General(double value);

  // The layout of General with the fewest digits that read back to exactly this
  // double (up to 17): 0.1 is "0.1", 1/3 is "0.3333333333333333". Stored texts use it.
  static std::string RoundTrip(double value);

  // The pattern "#.##": rounded half away from zero to two decimals from the
  // 15-digit form, no leading zero ("0.5" is ".5"), no trailing zeros, no point
  // without decimals, and empty text when nothing but zero remains.
  static std::string TwoDecimal(double value);

  // A caller's numeric format. Accepted: "" and "G" (the general text); custom
  // patterns of '#', '0', ',' and one '.' ("#.##", "0.00", "#,##0.#", "0");
  // "F" / "N" with an optional count of decimals 0..15 ("F2", "N0"; N groups
  // thousands with ","; without a count two decimals). Every other format text
  // throws std::invalid_argument("Format specifier was invalid.").
  static std::string WithFormat(double value, std::string_view format);

  // Reads a double: white space around, a leading sign, digits with ","
  // thousands separators before the point, a point, an exponent part, or
  // "NaN" / "Infinity" (any case). Magnitudes beyond the double range read as
  // infinity, those below it as zero. Anything else throws
  // std::invalid_argument("Input string was not in a correct format.").
  static double ParseDouble(std::string_view text);

  // Reads a 32-bit integer: white space around and a leading sign. Anything
  // else, an out-of-range number included, throws std::invalid_argument as above.
  static std::int32_t ParseInt32(std::string_view text);

  // Decimal digits with a leading "-" when negative.
  static std::string Integer(std::int64_t value);
};

}  // namespace Generic
