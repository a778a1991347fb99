/*
 * Turns the catalogue into JSON text and back, and keeps that text in the preference store. The
 * field codec walks the catalogue, while the writer and reader below decide how object references
 * are saved and resolved. Saving and fetching are thin wrappers around the two text functions.
 */
#include "catalogue/LevelData.h"

#include "platform/content/AssetLibrary.h"
#include "platform/content/FieldCodec.h"
#include "platform/store/PlayerPrefs.h"

namespace {

// Writes references to assets as "@id"; anything else (scene objects and their
// components) has no lasting identity and is written as null.
class AssetReferenceWriter : public platform::WriteContext {
 public:
  platform::Json ReferenceTo(const platform::Object* object) override {
    if (!object) return nullptr;
    // A component is saved as its game object, because the id is looked up for the object; the
    // reader gets the wanted kind separately.
    if (auto* component = dynamic_cast<const platform::Component*>(object)) object = &component->gameObject();
    platform::AssetLibrary* assets = platform::ServiceLocator<platform::AssetLibrary>::TryGet();
    // Without a content library the id stays empty, so the reference is written as null instead of
    // failing.
    const std::string id = assets ? assets->IdOf(object) : std::string();
    if (id.empty()) return nullptr;
    return "@" + id;
  }
  bool WritesEnumNames() const override { return false; }
};

class AssetReferenceReader : public platform::ReadContext {
 public:
  // Stored text belongs to no scene, so a scene object never resolves.
  platform::GameObject* FindObject(std::string_view) override { return nullptr; }
  platform::Object* LoadAsset(std::string_view id, std::type_index kind) override {
    platform::AssetLibrary* assets = platform::ServiceLocator<platform::AssetLibrary>::TryGet();
    // Fail must throw, as the next line uses the library.
    if (!assets) Fail("no content library to resolve @" + std::string(id));
    return assets->Load(id, kind);
  }
  // Built by appending: GCC 12 warns falsely (-Warray-bounds) on the chained + form.
  std::string Where() const override {
    std::string where = "stored text under \"";
    where += LevelData::PlayerPrefsKey;
    where += '"';
    return where;
  }
};

}  // namespace

std::string LevelData::ToJsonText(const std::optional<LevelListClass>& catalogue) {
  AssetReferenceWriter writer;
  return platform::Codec<std::optional<LevelListClass>>::Write(catalogue, writer).dump();
}

std::optional<LevelListClass> LevelData::FromJsonText(const std::string& text) {
  AssetReferenceReader reader;
  // Reading fills a local value, so a failure halfway never reaches the caller's catalogue. JSON
  // null leaves it absent.
  std::optional<LevelListClass> catalogue;
  try {
    platform::Codec<std::optional<LevelListClass>>::Read(catalogue, platform::Json::parse(text), reader);
  } catch (const platform::Json::exception& error) {
    // Turns a JSON error into the platform's content error, with the place from Where in it.
    reader.Fail(std::string("not a catalogue: ") + error.what());
  }
  return catalogue;
}

void LevelData::SaveToJson() const { platform::PlayerPrefs::SetString(PlayerPrefsKey, ToJsonText(levelsList)); }

void LevelData::FetchJson() {
  const std::string text = platform::PlayerPrefs::GetString(PlayerPrefsKey);
  // Empty text is not valid JSON, so it has to be caught before parsing.
  if (text.empty()) {
    levelsList.reset();
    return;
  }
  levelsList = FromJsonText(text);
}
