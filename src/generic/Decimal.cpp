#include "generic/Decimal.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <system_error>

namespace Generic {
namespace {

using U128 = unsigned __int128;
constexpr U128 kMax96 = (U128(1) << 96) - 1;
constexpr const char* kFormatMessage = "Input string was not in a correct format.";
constexpr const char* kOverflowMessage = "Value was either too large or too small for a Decimal.";

U128 Join(std::uint32_t lo, std::uint32_t mid, std::uint32_t hi) {
  return U128(lo) | (U128(mid) << 32) | (U128(hi) << 64);
}

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

Decimal::Decimal(std::int32_t value) : Decimal(static_cast<std::int64_t>(value)) {}
Decimal::Decimal(std::uint32_t value) : Decimal(static_cast<std::uint64_t>(value)) {}
// The magnitude is taken in unsigned arithmetic, so the lowest 64-bit value, whose positive does
// not fit in int64, gives 2^63 without signed overflow.
Decimal::Decimal(std::int64_t value)
    : Decimal(value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value)) {
  negative_ = value < 0;
}
Decimal::Decimal(std::uint64_t value)
    : lo_(static_cast<std::uint32_t>(value)), mid_(static_cast<std::uint32_t>(value >> 32)) {}

Decimal::Decimal(std::uint32_t lo, std::uint32_t mid, std::uint32_t hi, bool negative, int scale)
    : lo_(lo), mid_(mid), hi_(hi), negative_(negative) {
  // Checked before the cast to 8 bits, which would otherwise turn 256 into 0.
  if (scale < 0 || scale > MaxScale) throw std::out_of_range("Decimal's scale factor must be between 0 and 28.");
  scale_ = static_cast<std::uint8_t>(scale);
}

Decimal Decimal::FromDouble(double value) {
  if (std::isnan(value) || std::fabs(value) >= 79228162514264337593543950336.0) {
    throw std::overflow_error(kOverflowMessage);
  }
  if (value == 0) return Decimal();
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
  std::string_view text(buf, static_cast<std::size_t>(res.ptr - buf));
  // d.dddddddddddddde±x: digits times 10^(x - 14).
  const bool negative = text.front() == '-';
  if (negative) text.remove_prefix(1);
  const auto ePos = text.find('e');
  int exponent = 0;
  // from_chars takes no leading plus sign, so a "+" after the "e" is stepped over.
  std::from_chars(text.data() + ePos + 1 + (text[ePos + 1] == '+'), text.data() + text.size(), exponent);
  U128 m = 0;
  for (char c : text.substr(0, ePos)) {
    if (c != '.') m = m * 10 + static_cast<unsigned>(c - '0');
  }
  int shift = exponent - 14;  // value = m * 10^shift
  // Strips the padding zeros: 1.5 arrives as 150000000000000 with shift -14 and leaves as 15 with
  // shift -1, so scale 1.
  while (shift < 0 && m % 10 == 0) {
    m /= 10;
    ++shift;
  }
  for (; shift > 0; --shift) m *= 10;
  int scale = -shift;
  // A magnitude below 10^-28 keeps only what scale 28 holds, rounded half away from zero.
  if (scale > MaxScale) {
    unsigned last = 0;
    for (; scale > MaxScale; --scale) {
      // After the loop this holds the highest digit dropped, which alone decides the rounding:
      // 2.5e-28 starts as 25 at scale 29, drops the 5 and becomes 3 at scale 28.
      last = static_cast<unsigned>(m % 10);
      m /= 10;
    }
    if (last >= 5) ++m;
  }
  if (m > kMax96) throw std::overflow_error(kOverflowMessage);
  return Decimal(static_cast<std::uint32_t>(m), static_cast<std::uint32_t>(m >> 32),
                 static_cast<std::uint32_t>(m >> 64), negative && m != 0, scale);
}

Decimal Decimal::Parse(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsSpace(text[i])) ++i;
  std::size_t end = text.size();
  while (end > i && IsSpace(text[end - 1])) --end;
  bool negative = false;
  if (i < end && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  U128 m = 0;
  int scale = 0;
  int digitCount = 0;
  bool inFraction = false;
  bool roundUp = false;
  bool dropping = false;
  for (; i < end; ++i) {
    const char c = text[i];
    if (c == '.' && !inFraction) {
      inFraction = true;
      continue;
    }
    if (c < '0' || c > '9') throw std::invalid_argument(kFormatMessage);
    ++digitCount;
    if (dropping) continue;
    if (inFraction && scale == MaxScale) {
      roundUp = c >= '5';
      dropping = true;
      continue;
    }
    m = m * 10 + static_cast<unsigned>(c - '0');
    // Tested after each digit, so m is within 96 bits before the next multiplication and cannot
    // overflow 128.
    if (m > kMax96) throw std::overflow_error(kOverflowMessage);
    if (inFraction) ++scale;
  }
  // A point needs a digit on one side only: "5." and ".5" pass, while a lone sign or point ends
  // here.
  if (digitCount == 0) throw std::invalid_argument(kFormatMessage);
  if (roundUp && ++m > kMax96) throw std::overflow_error(kOverflowMessage);
  return Decimal(static_cast<std::uint32_t>(m), static_cast<std::uint32_t>(m >> 32),
                 static_cast<std::uint32_t>(m >> 64), negative, scale);
}

std::string Decimal::ToString() const {
  U128 m = Join(lo_, mid_, hi_);
  char reversed[64];
  std::size_t count = 0;
  // Runs on until there is a digit before the point: integer 5 at scale 3 yields 5, 0, 0, 0 and
  // prints as 0.005.
  do {
    reversed[count++] = static_cast<char>('0' + static_cast<int>(m % 10));
    m /= 10;
  } while (m != 0 || count <= scale_);
  std::string text;
  text.reserve(count + 2);
  if (negative_ && !IsZero()) text += '-';
  for (std::size_t i = count; i-- > 0;) {
    text += reversed[i];
    if (i == scale_ && scale_ > 0) text += '.';
  }
  return text;
}

double Decimal::ToDouble() const {
  // The text is exact, so reading it back rounds correctly once.
  const std::string text = ToString();
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

bool operator==(const Decimal& a, const Decimal& b) {
  // Drops trailing zeros of the fraction, so 150 at scale 2 and 15 at scale 1 meet as the same
  // pair; zeros of the whole part stay because the scale stops at 0.
  auto reduce = [](const Decimal& d, U128& m, int& scale) {
    m = Join(d.lo_, d.mid_, d.hi_);
    scale = d.scale_;
    while (scale > 0 && m % 10 == 0) {
      m /= 10;
      --scale;
    }
  };
  U128 ma, mb;
  int sa, sb;
  reduce(a, ma, sa);
  reduce(b, mb, sb);
  if (ma == 0 && mb == 0) return true;
  return ma == mb && sa == sb && a.negative_ == b.negative_;
}

}  // namespace Generic
