/*
 * Draws random numbers, plane points and partitions, formats times, and turns plain records into
 * JSON text and back. Partitions, points and GetRandom take their numbers from platform::Random,
 * while rng() keeps a separate generator for the header's Shuffle. The header's record templates
 * pass their codec calls as callbacks to WriteJson and ReadJson, which supply the context and, on
 * reading, turn JSON and content errors into std::invalid_argument. GetPartitionIndexRange lays
 * the parts from MagicNumberGenerate end to end.
 */
#include "generic/Utility.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/content/Reflection.h"
#include "platform/core/Log.h"
#include "platform/scene/MeshFilter.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"

namespace Generic {
namespace {

constexpr std::size_t kPlaneVerticesNeeded = 121;

// "{0:00}": at least two digits, a minus sign before them when negative.
std::string TwoDigits(long long value) {
  const std::string digits = std::to_string(value < 0 ? -value : value);
  // 5 gives "05", -5 gives "-05" and 123 stays "123".
  return (value < 0 ? "-" : "") + (digits.size() < 2 ? "0" + digits : digits);
}

// Casting a float outside the int range is undefined, so the limits are tested first. INT_MAX as a
// float rounds up to 2147483648, hence >= rather than >. NaN fails both comparisons and needs its
// own test.
int TruncateToInt(float time) {
  if (std::isnan(time)) return 0;
  if (time >= static_cast<float>(INT_MAX)) return INT_MAX;
  if (time <= static_cast<float>(INT_MIN)) return INT_MIN;
  return static_cast<int>(time);
}

// Plain records live outside any file: references have nothing to point at.
class PlainRecordWriter : public platform::WriteContext {
 public:
  platform::Json ReferenceTo(const platform::Object*) override { return nullptr; }
  bool WritesEnumNames() const override { return false; }
};

class PlainRecordReader : public platform::ReadContext {
 public:
  // The body has no return value, so it relies on Fail leaving by an exception.
  platform::GameObject* FindObject(std::string_view id) override {
    Fail("a plain record holds no references, found #" + std::string(id));
  }
  platform::Object* LoadAsset(std::string_view id, std::type_index) override {
    Fail("a plain record holds no references, found @" + std::string(id));
  }
  std::string Where() const override { return "JSON text"; }
};

}  // namespace

std::mt19937& Utility::rng() {
  // Created on first use, once per run, from the clock.
  static std::mt19937 generator(static_cast<std::mt19937::result_type>(
      std::chrono::system_clock::now().time_since_epoch().count() ^
      std::chrono::steady_clock::now().time_since_epoch().count()));
  return generator;
}

platform::Vector3 Utility::GetRandomPointOnPlane(const platform::GameObject& a_Plane) {
  const auto* mesh = a_Plane.GetComponent<platform::MeshFilter>();
  if (!mesh) throw std::invalid_argument("object '" + a_Plane.name() + "' has no mesh to pick a point on");
  if (mesh->vertices.size() < kPlaneVerticesNeeded)
    throw std::out_of_range("the mesh of '" + a_Plane.name() + "' has " + std::to_string(mesh->vertices.size()) +
                            " vertices; a plane of 11 x 11 (121) is needed");
  const platform::Transform& transform = a_Plane.transform();
  // The corners are moved to world space before they are combined, so the object's position,
  // rotation and scale are all in the result.
  const platform::Vector3 a = transform.TransformPoint(mesh->vertices[0]);
  const platform::Vector3 b = transform.TransformPoint(mesh->vertices[10]);
  const platform::Vector3 c = transform.TransformPoint(mesh->vertices[110]);
  const float u = platform::Random::value();
  const float w = platform::Random::value();
  return a + u * (b - a) + w * (c - a);
}

platform::Vector3 Utility::GetRandomPointOnPlane(const std::any&) {
  throw std::logic_error("The method or operation is not implemented.");
}

std::string Utility::FormatTime(float time, int returnType) {
  const long long t = TruncateToInt(time);
  // 3725.9 becomes 3725, giving "62:05", or just "05" for a non-zero returnType.
  if (returnType != 0) return TwoDigits(t % 60);
  return TwoDigits(t / 60) + ":" + TwoDigits(t % 60);
}

float Utility::GetRandom(float mix, float man) { return platform::Random::Range(mix, man); }

int Utility::GetRandom(int min, int max) { return platform::Random::Range(min, max); }

void Utility::Enable_Disable_Debug(bool value) { platform::Log::SetEnabled(value); }

std::vector<int> Utility::MagicNumberGenerate(int total, int count) {
  std::vector<int> parts(static_cast<std::size_t>(std::max(count, 0)), 0);
  if (count <= 0 || total == 0) return parts;
  // 64 bits: 2 * count must not overflow for any int count.
  std::int64_t sum = 0;
  // Less the sum so far, this is the exclusive upper bound that leaves at least 2 for each later
  // part. For total 20 and count 3 it starts at 14 and grows by 2 per part, as one part fewer
  // remains to be provided for.
  std::int64_t a = static_cast<std::int64_t>(total) - 2 * static_cast<std::int64_t>(count);
  for (int i = 0; i < count; ++i) {
    const int partsAfter = count - 1 - i;
    if (partsAfter == 0) {
      // The last part is not drawn: it takes the remainder, which makes the sum exact.
      parts[static_cast<std::size_t>(i)] = static_cast<int>(total - sum);
    } else {
      // The quotient passes once through single precision, as the template always did.
      const double quotient = static_cast<float>(total / partsAfter);
      // Single precision can round a quotient near INT_MAX up to 2147483648, so it is clamped
      // before it becomes an int bound.
      const std::int64_t b = static_cast<std::int64_t>(std::clamp(quotient, double{INT_MIN}, double{INT_MAX}));
      // For total 20 and count 3 the first bound is min(14, 10) = 10, so the draw is 2 to 9. After
      // a 5 the second is min(16 - 5, 20) = 11, a draw of 2 to 10. After a 10 the last part is 5.
      const std::int64_t bound = std::clamp<std::int64_t>(std::min(a - sum, b), INT_MIN, INT_MAX);
      // An empty or reversed range gives 2 (the shared source returns its lower bound).
      parts[static_cast<std::size_t>(i)] = platform::Random::Range(2, static_cast<int>(bound));
      sum += parts[static_cast<std::size_t>(i)];
    }
    a += 2;
  }
  return parts;
}

std::vector<Utility::IndexRange> Utility::GetPartitionIndexRange(int total, int count) {
  std::vector<IndexRange> ranges;
  int start = 0;
  for (int part : MagicNumberGenerate(total, count)) {
    // Parts 5, 10, 5 give [0, 5), [5, 15), [15, 20): each range starts where the one before ended,
    // without gaps. Total 0 gives `count` empty ranges at 0.
    ranges.push_back({start, start + part});
    start += part;
  }
  return ranges;
}

std::string Utility::WriteJson(const std::function<platform::Json(platform::WriteContext&)>& write) {
  PlainRecordWriter writer;
  return write(writer).dump();
}

void Utility::ReadJson(const std::string& text,
                       const std::function<void(const platform::Json&, platform::ReadContext&)>& read) {
  PlainRecordReader reader;
  try {
    // Parsing and the codec callback share the try block, so malformed text and a wrong kind of
    // value reach the caller as the same exception type.
    read(platform::Json::parse(text), reader);
  } catch (const platform::Json::exception& error) {
    throw std::invalid_argument(std::string("JSON text: ") + error.what());
  } catch (const platform::ContentError& error) {
    throw std::invalid_argument(error.what());
  }
}

}  // namespace Generic
