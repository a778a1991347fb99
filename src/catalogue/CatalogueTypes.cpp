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
  fields.Field("items", &Levels::items);
}

void RegisterCatalogueTypes() {
  platform::RegisterType<Item>("Item");
  platform::RegisterType<LevelData>("LevelData");
  platform::RegisterType<ScriptableObjectFormat>("ScriptableObjectFormat");
}
