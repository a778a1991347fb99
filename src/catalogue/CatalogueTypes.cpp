/*
 * Describes the catalogue's classes to the platform field by field and registers their types and
 * the model names. LevelData leads to LevelListClass, then to Levels and Items_data, each
 * described by its own list. The quoted strings are the names used for the data, so renaming one
 * also changes what existing data must say.
 */
#include "catalogue/CatalogueTypes.h"

#include "catalogue/Item.h"
#include "catalogue/LevelData.h"
#include "catalogue/Items_data.h"
#include "catalogue/LevelListClass.h"
#include "catalogue/Levels.h"
#include "platform/content/FieldCodec.h"

void Item::DescribeFields(platform::FieldList<Item>& fields) {
  fields.Field("_type", &Item::_type);
}

void Items_data::DescribeFields(platform::FieldList<Items_data>& fields) {
  fields.Field("itemType", &Items_data::itemType)
      .Field("itemPrefab", &Items_data::itemPrefab)
      .Field("itemTotalCount", &Items_data::itemTotalCount)
      .Field("itemImage", &Items_data::itemImage)
      .Field("item_list", &Items_data::item_list);
}

void LevelData::DescribeFields(platform::FieldList<LevelData>& fields) {
  fields.Field("levelsList", &LevelData::levelsList);
}

void LevelListClass::DescribeFields(platform::FieldList<LevelListClass>& fields) {
  fields.Field("levels", &LevelListClass::levels);
}

void Levels::DescribeFields(platform::FieldList<Levels>& fields) {
  fields.Field("items", &Levels::items)
      .Field("fillerCount", &Levels::fillerCount)
      .Field("lookalikeFillers", &Levels::lookalikeFillers);
}

namespace {
// none, type0 ... type249: the same names as the preference keys use.
void RegisterItemTypeNames() {
  using ItemType = Generic::EnumClass::ItemType;
  platform::EnumInfo info;
  // The bound is inclusive: 0 is "none" and 250 is "type249", 251 names in all. It has to match
  // the range in ItemTypeName.
  for (std::int32_t value = 0; value <= 250; ++value)
    info.values.emplace_back(Generic::ItemTypeName(static_cast<ItemType>(value)), value);
  platform::TypeRegistry::RegisterEnum(typeid(ItemType), std::move(info));
}
}  // namespace

// Only the component and the asset kinds are registered by name; Items_data, Levels and
// LevelListClass are plain values held inside LevelData.
void RegisterCatalogueTypes() {
  RegisterItemTypeNames();
  platform::RegisterType<Item>("Item");
  platform::RegisterType<LevelData>("LevelData");
  platform::RegisterType<ScriptableObjectFormat>("ScriptableObjectFormat");
}
