#include "catalogue/CatalogueTypes.h"

#include "catalogue/Item.h"
#include "catalogue/LevelData.h"
#include "platform/content/FieldCodec.h"

void RegisterCatalogueTypes() {
  platform::RegisterType<Item>("Item");
  platform::RegisterType<LevelData>("LevelData");
}
