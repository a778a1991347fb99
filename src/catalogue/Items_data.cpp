#include "catalogue/Items_data.h"

#include "catalogue/StoredCount.h"
#include "platform/store/PlayerPrefs.h"

std::string Items_data::CountKey() const { return Generic::ItemTypeName(itemType) + PlayerPrefs_ItemCount; }

std::int32_t Items_data::ItemCurrentCount() const { return StoredCount::ReadCreatingZero(CountKey()); }

void Items_data::SetItemCurrentCount(std::int32_t count) const { platform::PlayerPrefs::SetInt(CountKey(), count); }

void Items_data::ResetCountIn(platform::PreferenceBatch& batch) const { batch.SetInt(CountKey(), 0); }
