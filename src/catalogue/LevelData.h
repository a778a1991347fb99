#pragma once
// The catalogue as a data asset. SaveToJson / FetchJson move it through the
// preference store as compact JSON under "LevelData"; references are written as
// "@asset-id" (or null when they are not assets) and restored through the asset library.
#include <optional>
#include <string>

#include "catalogue/LevelListClass.h"
#include "catalogue/ScriptableObjectFormat.h"
#include "platform/core/TypeRegistry.h"

class LevelData : public ScriptableObjectFormat {
 public:
  static constexpr const char* PlayerPrefsKey = "LevelData";

  // Empty when FetchJson found no stored text.
  std::optional<LevelListClass> levelsList = LevelListClass{};

  // Replaces the stored text with this catalogue (null when absent).
  void SaveToJson() const;
  // Replaces `levelsList` with the catalogue of the stored text, or makes it absent
  // when nothing is stored. Text that is not a catalogue throws platform::ContentError
  // and leaves `levelsList` unchanged.
  void FetchJson();

  // The stored form of a catalogue, and back; exposed for tools.
  static std::string ToJsonText(const std::optional<LevelListClass>& catalogue);
  static std::optional<LevelListClass> FromJsonText(const std::string& text);

  static void DescribeFields(platform::FieldList<LevelData>& fields);
};
