/*
 * Builds the preference key of a model's found count and reads, writes or resets the count there.
 * The key is scope, model name, then "ItemCount": scope "x_" and type7 give "x_type7ItemCount".
 */
#include "catalogue/Items_data.h"

#include "catalogue/StoredCount.h"
#include <utility>

#include "platform/store/PlayerPrefs.h"

namespace {
// Shared by all entries; changing it moves no counts already stored.
std::string countScope;
}  // namespace

void Items_data::SetCountScope(std::string scope) { countScope = std::move(scope); }

std::string Items_data::CountKeyIn(const std::string& scope) const {
  return scope + Generic::ItemTypeName(itemType) + PlayerPrefs_ItemCount;
}

std::string Items_data::CountKey() const { return CountKeyIn(countScope); }

std::int32_t Items_data::ItemCurrentCount() const { return StoredCount::ReadCreatingZero(CountKey()); }

void Items_data::SetItemCurrentCount(std::int32_t count) const { platform::PlayerPrefs::SetInt(CountKey(), count); }

void Items_data::ResetCountIn(platform::PreferenceBatch& batch) const { batch.SetInt(CountKey(), 0); }

void Items_data::ResetCountIn(platform::PreferenceBatch& batch, const std::string& scope) const {
  // The given scope replaces the current one; they are not joined.
  batch.SetInt(CountKeyIn(scope), 0);
}
