#pragma once
// One task entry of a level: the model asked for, the template its vehicles are
// cloned from, its HUD icon and how many must be found. The found count is kept
// in the preference store per model, so entries of the same model in different
// levels share it.
#include <cstdint>
#include <vector>

#include "catalogue/EnumClass.h"
#include "catalogue/Item.h"
#include "platform/content/Asset.h"
#include "platform/content/FieldCodec.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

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

  static void DescribeFields(platform::FieldList<Items_data>& fields) {
    fields.Field("itemType", &Items_data::itemType)
        .Field("itemPrefab", &Items_data::itemPrefab)
        .Field("itemTotalCount", &Items_data::itemTotalCount)
        .Field("itemImage", &Items_data::itemImage)
        .Field("item_list", &Items_data::item_list);
  }

 private:
  std::string CountKey() const;
};
