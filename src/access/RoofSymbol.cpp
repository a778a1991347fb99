/*
 * Draws each symbol twice, as text for a card and as thin flat solids for a roof. Both public
 * methods wrap the index first, so any integer picks one of the Count symbols. The glyph table and
 * the switch in InkOf must list the symbols in the same order, or card and roof would disagree.
 */
#include "access/RoofSymbol.h"

#include <array>

#include <glm/gtc/quaternion.hpp>

namespace {

constexpr float kPlateSide = 1.5f;   // metres: wide enough to read from the highest zoom
constexpr float kThickness = 0.04f;
const platform::Color kPlate{0.97f, 0.97f, 0.95f, 1};
const platform::Color kInk{0.10f, 0.13f, 0.20f, 1};

// `y` is the underside, so the centre lies half a thickness higher: y = 1.25 gives a centre at
// 1.27 and a top at 1.29.
platform::Shape Flat(platform::Shape::Kind kind, float x, float z, float sizeX, float sizeZ, float y,
                     float turnDegrees = 0) {
  platform::Shape shape;
  shape.kind = kind;
  shape.center = {x, y + kThickness / 2, z};
  shape.size = {sizeX, kThickness, sizeZ};
  shape.rotation = glm::angleAxis(glm::radians(turnDegrees), platform::Vector3(0, 1, 0));
  shape.color = kInk;
  return shape;
}

using Kind = platform::Shape::Kind;

// Expects a wrapped index; the default case is symbol 7. The forms must stay inside the plate's
// half side of 0.75: the three dots reach furthest along x, to 0.45 + 0.18 = 0.63.
std::vector<platform::Shape> InkOf(int symbol, float y) {
  switch (symbol) {
    case 0: return {Flat(Kind::Cylinder, 0, 0, 0.95f, 0.95f, y)};
    case 1: return {Flat(Kind::Box, 0, 0, 0.85f, 0.85f, y)};
    case 2: return {Flat(Kind::Box, 0, 0, 0.75f, 0.75f, y, 45)};
    case 3: return {Flat(Kind::Box, 0, 0, 1.1f, 0.32f, y), Flat(Kind::Box, 0, 0, 0.32f, 1.1f, y)};
    case 4: return {Flat(Kind::Box, 0, 0, 1.2f, 0.28f, y, 45), Flat(Kind::Box, 0, 0, 1.2f, 0.28f, y, -45)};
    case 5: return {Flat(Kind::Box, 0, 0, 1.2f, 0.4f, y)};
    case 6: return {Flat(Kind::Cylinder, -0.32f, 0, 0.5f, 0.5f, y), Flat(Kind::Cylinder, 0.32f, 0, 0.5f, 0.5f, y)};
    default:
      return {Flat(Kind::Cylinder, -0.45f, 0, 0.36f, 0.36f, y), Flat(Kind::Cylinder, 0, 0, 0.36f, 0.36f, y),
              Flat(Kind::Cylinder, 0.45f, 0, 0.36f, 0.36f, y)};
  }
}

// The remainder of a negative number is negative in C++, hence the second step: -1 gives -1 + 8 =
// 7, and 9 gives 1.
int Wrapped(int index) { return ((index % RoofSymbol::Count) + RoofSymbol::Count) % RoofSymbol::Count; }

}  // namespace

std::string RoofSymbol::Glyph(int index) {
  // Disc, square, diamond, plus, cross, bar, two dots, three dots: the same order as InkOf.
  static const std::array<const char*, Count> glyphs{"\u25CF", "\u25A0", "\u25C6", "\u271A",
                                                     "\u2716", "\u25AC", "\u25CF\u25CF", "\u25CF\u25CF\u25CF"};
  return glyphs[static_cast<std::size_t>(Wrapped(index))];
}

std::vector<platform::Shape> RoofSymbol::RoofShapes(int index, float roofTop) {
  platform::Shape plate = Flat(Kind::Box, 0, 0, kPlateSide, kPlateSide, roofTop);
  plate.color = kPlate;
  std::vector<platform::Shape> shapes{plate};
  // The ink starts at the plate's top face, one thickness up, so the two do not overlap and the
  // plate cannot cover the symbol.
  for (platform::Shape& ink : InkOf(Wrapped(index), roofTop + kThickness)) shapes.push_back(ink);
  return shapes;
}
