#pragma once
// Small stateless helpers of the template: random values and points, time
// texts, random partitions of a total, JSON forms of plain records, the log switch.
#include <any>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/math/Math.h"

namespace Generic {

class Utility {
 public:
  // One piece [x, y) of a partition.
  struct IndexRange {
    int x = 0;
    int y = 0;
    bool operator==(const IndexRange&) const = default;
  };

  // A uniformly spread world point on the parallelogram spanned by vertices 0, 10
  // and 110 of the object's mesh (three corners of the engine's flat plane).
  // Throws std::invalid_argument when the object has no MeshFilter and
  // std::out_of_range when its mesh has fewer than 121 vertices.
  static platform::Vector3 GetRandomPointOnPlane(const platform::GameObject& a_Plane);
  // Not implemented: always throws std::logic_error.
  [[noreturn]] static platform::Vector3 GetRandomPointOnPlane(const std::any& roomPlane);

  // `time` in seconds, truncated to whole seconds: "mm:ss" when returnType is 0
  // (minutes are not wrapped into hours), else the seconds part "ss". Negative
  // times give negative parts ("-01:-05"); times beyond the int range are clamped.
  static std::string FormatTime(float time, int returnType);

  // From the shared random source: a float between the bounds (both included),
  // and an int from min (included) to max (excluded; min when the range is empty).
  static float GetRandom(float mix, float man);
  static int GetRandom(int min, int max);

  // Switches the platform log on or off for the whole program.
  static void Enable_Disable_Debug(bool value);

  // Shuffles in place with the template's own generator (seeded from the clock once
  // per run), every order equally likely.
  template <class T>
  static void Shuffle(std::vector<T>& list) {
    int n = static_cast<int>(list.size());
    while (n > 1) {
      const int k = std::uniform_int_distribution<int>(0, n - 1)(rng());
      --n;
      using std::swap;
      swap(list[static_cast<std::size_t>(k)], list[static_cast<std::size_t>(n)]);
    }
  }

  // `count` random parts of `total`, each at least 2, that add up to `total` when
  // total - 2 * count >= 3 and total / (count - 1) >= 3 (count >= 2). Below that
  // bound every part whose range is empty is 2 and the last takes the rest.
  // count <= 0 gives an empty list, total 0 gives count zeros.
  static std::vector<int> MagicNumberGenerate(int total, int count);
  // The parts of MagicNumberGenerate as consecutive ranges from 0 to total.
  static std::vector<IndexRange> GetPartitionIndexRange(int total, int count);

  // The two record forms below instantiate platform::Codec<T>: the calling .cpp
  // includes platform/content/FieldCodec.h.
  // Compact JSON of the record's described fields; references are written as null.
  template <class T>
  static std::string ClassToJson(const T& classObject) {
    return WriteJson([&](platform::WriteContext& context) { return platform::Codec<T>::Write(classObject, context); });
  }
  // A new record read from JSON text; fields absent from the text keep their
  // defaults. Throws std::invalid_argument naming the problem for text that is not
  // JSON, a value of the wrong kind, or a reference (plain records hold none).
  template <class T>
  static T JsonToClass(const std::string& jsonString) {
    T record{};
    ReadJson(jsonString, [&](const platform::Json& json, platform::ReadContext& context) {
      platform::Codec<T>::Read(record, json, context);
    });
    return record;
  }

 private:
  friend struct UtilityTestAccess;
  static std::mt19937& rng();
  static std::string WriteJson(const std::function<platform::Json(platform::WriteContext&)>& write);
  static void ReadJson(const std::string& text,
                       const std::function<void(const platform::Json&, platform::ReadContext&)>& read);
};

}  // namespace Generic
