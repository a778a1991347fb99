#pragma once
// One task entry of a level: the model asked for, the template its vehicles are
// cloned from, its HUD icon and how many must be found. The found count is kept
// in the preference store per model, so entries of the same model in different
// levels share it.
#include <cstdint>
#include <vector>

#include <string>
#include "catalogue/EnumClass.h"
#include "catalogue/Item.h"
#include "platform/content/Asset.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/store/PreferenceBatch.h"

class Items_data {
 public:
  static constexpr const char* PlayerPrefs_ItemCount = "ItemCount";

  Generic::EnumClass::ItemType itemType = Generic::EnumClass::ItemType::none;
  platform::Ref<platform::GameObject> itemPrefab;
  std::int32_t itemTotalCount = 0;
  platform::Ref<platform::Sprite> itemImage;
  std::vector<platform::Ref<Item>> item_list;  // this scene's vehicles of the entry, in spawn order

  // The stored found count of the model; a missing key is created as 0.
  std::int32_t ItemCurrentCount() const;
  // Stored at once, unchecked.
  void SetItemCurrentCount(std::int32_t count) const;
  // Adds the write that starts the model's found count from zero to `batch`.
  void ResetCountIn(platform::PreferenceBatch& batch) const;
  // The same for the count kept under `scope` (see SetCountScope).
  void ResetCountIn(platform::PreferenceBatch& batch, const std::string& scope) const;

  // A prefix of every found-count key from now on: a replay or the daily town
  // counts apart from the player's place in the catalogue. Empty by default.
  static void SetCountScope(std::string scope);

  static void DescribeFields(platform::FieldList<Items_data>& fields);

 private:
  std::string CountKey() const;
  std::string CountKeyIn(const std::string& scope) const;
};
