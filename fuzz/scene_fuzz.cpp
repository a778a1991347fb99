// Fuzz target: arbitrary bytes as a scene file, read by AssetLibrary::ReadJsonFile
// and built by SceneFile::Build into a dormant scene (no hooks run).
// A file that is not JSON or not a scene is a ContentError; anything else is a finding.
#include <unistd.h>

#include <cstddef>
#include <nlohmann/json.hpp>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "GameTypes.h"
#include "platform/content/AssetLibrary.h"
#include "platform/content/Reflection.h"
#include "platform/core/Scene.h"
#include "platform/content/SceneFile.h"

namespace {

// The object list of a scene file, or the document itself when it is a list.
const platform::Json* ObjectsOf(const platform::Json& document) {
  if (document.is_array()) return &document;
  if (document.is_object() && document.contains("objects")) return &document["objects"];
  return nullptr;
}

// One scratch file per fuzzing process, so that parallel runs do not share it.
std::filesystem::path ScratchFile() {
  return std::filesystem::temp_directory_path() / ("townspot-scene-fuzz-" + std::to_string(getpid()) + ".json");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  RegisterGameTypes();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Never destroyed: at exit the object table its assets are registered in may already be gone.
  static platform::AssetLibrary* const assets = new platform::AssetLibrary(TOWNSPOT_DEFAULT_ASSETS);
  static const std::filesystem::path file = ScratchFile();
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                 static_cast<std::streamsize>(size));
  try {
    const platform::Json document = platform::AssetLibrary::ReadJsonFile(file);
    if (const platform::Json* objects = ObjectsOf(document)) {
      platform::Scene scene("Fuzz", -1, true);
      platform::SceneFile::Build(*objects, scene, file.string(), *assets);
    }
  } catch (const platform::ContentError&) {
  }
  return 0;
}
