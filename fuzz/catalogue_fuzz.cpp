// Fuzz target: the catalogue text stored under "LevelData", read by LevelData::FetchJson.
// A text that is not a catalogue is a ContentError; anything else is a finding.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "GameTypes.h"
#include "catalogue/LevelData.h"
#include "platform/content/AssetLibrary.h"
#include "platform/store/PlayerPrefsService.h"
#include "platform/content/Reflection.h"
#include "platform/core/ServiceLocator.h"

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  RegisterGameTypes();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Kept for the whole run (loaded assets stay cached, as in the game) and never
  // destroyed: at exit the object table they are registered in may already be gone.
  static platform::PlayerPrefsService* const store = platform::CreateMemoryPreferenceStore().release();
  static platform::AssetLibrary* const assets = new platform::AssetLibrary(TOWNSPOT_DEFAULT_ASSETS);
  platform::ScopedService<platform::PlayerPrefsService> storeScope(*store);
  platform::ScopedService<platform::AssetLibrary> assetsScope(*assets);

  store->SetString(LevelData::PlayerPrefsKey, std::string_view(reinterpret_cast<const char*>(data), size));
  LevelData catalogue;
  try {
    catalogue.FetchJson();
    LevelData::ToJsonText(catalogue.levelsList);  // what was read can be written again
  } catch (const platform::ContentError&) {
  }
  return 0;
}
