#pragma once
// A decimal number: a sign, a 96-bit unsigned integer and a scale of 0 to 28,
// the number being (sign) integer / 10^scale. Trailing zeros are kept
// (1.50 has integer 150 and scale 2) and compare equal to their shorter forms.
// Texts use a fixed decimal point whatever the machine's locale.
#include <cstdint>
#include <string>
#include <string_view>

namespace Generic {

class Decimal {
 public:
  static constexpr int MaxScale = 28;

  constexpr Decimal() = default;
  Decimal(std::int32_t value);   // NOLINT(google-explicit-constructor): exact, as the built-in widenings
  Decimal(std::uint32_t value);  // NOLINT(google-explicit-constructor)
  Decimal(std::int64_t value);   // NOLINT(google-explicit-constructor)
  Decimal(std::uint64_t value);  // NOLINT(google-explicit-constructor)
  // The integer lo + mid * 2^32 + hi * 2^64, negated when `negative`, divided by 10^scale.
  // Throws std::out_of_range when scale is above 28.
  Decimal(std::uint32_t lo, std::uint32_t mid, std::uint32_t hi, bool negative, int scale);

  // The nearest decimal to `value` with at most 15 significant digits (the
  // digits of its shortest 15-digit text). Throws std::overflow_error for a
  // value that is not a number or whose magnitude is 2^96 or more.
  static Decimal FromDouble(double value);
  // Reads [white space][sign]digits[.digits][white space]; digits beyond scale 28
  // are rounded half away from zero. Throws std::invalid_argument("Input string
  // was not in a correct format.") for other text and std::overflow_error when
  // the integer does not fit in 96 bits.
  static Decimal Parse(std::string_view text);

  // The nearest double (correctly rounded).
  double ToDouble() const;
  // Plain decimal digits with the scale's decimals, a leading "-" when negative
  // and not zero: 1.50 is "1.50", -3 is "-3".
  std::string ToString() const;

  std::uint32_t Lo() const { return lo_; }
  std::uint32_t Mid() const { return mid_; }
  std::uint32_t Hi() const { return hi_; }
  bool IsNegative() const { return negative_; }
  int Scale() const { return scale_; }
  bool IsZero() const { return lo_ == 0 && mid_ == 0 && hi_ == 0; }

  // Numeric equality: 1.5 == 1.50, and 0 == -0.
  friend bool operator==(const Decimal& a, const Decimal& b);

 private:
  std::uint32_t lo_ = 0;
  std::uint32_t mid_ = 0;
  std::uint32_t hi_ = 0;
  bool negative_ = false;
  std::uint8_t scale_ = 0;
};

}  // namespace Generic
