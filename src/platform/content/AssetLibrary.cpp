/*
 * Turns an asset id into a live object: a known id is answered from memory, otherwise the file is
 * looked for under several endings, checked, built and remembered. Load and LoadFromDisk choose
 * the source, and the helpers read JSON, WAV and Ogg Vorbis files. byId_ leads from an id to a
 * handle and idOf_ from an object back to its id, so both are filled together. Loading can
 * recurse, because reading a field may ask for another asset. Unusable content is reported as a
 * ContentError.
 */
#include "platform/content/AssetLibrary.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/content/ContentPath.h"
#include "platform/content/FieldCodec.h"
#include "platform/core/Log.h"
#include "platform/content/SceneFile.h"

namespace platform {
namespace {

// Reads the fields of a data asset; it may refer to other assets but to no objects.
class AssetReadContext : public ReadContext {
 public:
  AssetReadContext(std::string file, AssetLibrary& assets) : file_(std::move(file)), assets_(assets) {}
  GameObject* FindObject(std::string_view) override { return nullptr; }
  // Wraps a failure in the referenced asset with this file and field, so the message of a nested
  // load reads as a chain from the outer file to the inner one.
  Object* LoadAsset(std::string_view id, std::type_index kind) override {
    try {
      return assets_.Load(id, kind);
    } catch (const ContentError& error) {
      Fail(error.what());
    }
  }
  std::string Where() const override { return field_.empty() ? file_ : file_ + ": field '" + field_ + "'"; }
  // Set by the loader before it reads each field; Where() reports whatever was set last.
  std::string field_;

 private:
  std::string file_;
  AssetLibrary& assets_;
};

// Deeper values crash a recursive reader; real content nests less than 20 deep.
constexpr int kDeepestNesting = 256;
// The newest content format this game reads.
constexpr std::int64_t kNewestFormat = 1;
// Sprites are UI pictures: a side of more pixels is a typing slip.
constexpr float kLargestSpriteSide = 4096;

// Counts brackets outside strings, before the parser sees the text.
void RefuseDeepNesting(const std::string& text, const std::filesystem::path& path) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      // Steps over the escaped character, so an escaped quote does not end the string and brackets
      // after it stay uncounted.
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kDeepestNesting)
        throw ContentError(path.string() + ": values nested more than " + std::to_string(kDeepestNesting) +
                           " deep");
    } else if (c == ']' || c == '}') {
      // May fall below zero on an unmatched closer; the parser rejects such text at that point
      // anyway.
      --depth;
    }
  }
}

// A file without "format" is of format 1.
void CheckFormat(const Json& document, const std::filesystem::path& path) {
  // A document of another shape passes here; LoadJsonAsset refuses it with its own message.
  if (!document.is_object()) return;
  auto it = document.find("format");
  if (it == document.end()) return;
  if (!it->is_number_integer() || (!it->is_number_unsigned() && it->get<std::int64_t>() < 1))
    throw ContentError(path.string() + ": \"format\" must be a whole number of 1 or more, found " +
                       codec_detail::Excerpt(*it));
  // Compared as unsigned, so a number beyond the signed 64-bit range counts as too new and does
  // not wrap to a negative one.
  if (it->is_number_unsigned() && it->get<std::uint64_t>() > static_cast<std::uint64_t>(kNewestFormat))
    throw ContentError(path.string() + ": written in content format " + codec_detail::Excerpt(*it) +
                       ", newer than this game reads (" + std::to_string(kNewestFormat) +
                       "); update the game to read it");
}

// The text under `key`, or "" when it is absent; any other kind of value is an error.
std::string TextOf(const Json& document, const char* key, const std::filesystem::path& path) {
  // An absent key and an empty text give the same result, so callers that must tell them apart ask
  // document.contains first.
  auto it = document.find(key);
  if (it == document.end()) return "";
  if (!it->is_string())
    throw ContentError(path.string() + ": field '" + key + "': expected a text, found " + codec_detail::Excerpt(*it));
  return it->get<std::string>();
}

// Makes a misspelled key an error instead of a silently ignored setting. "kind" and "format" are
// accepted in every asset file, so callers list just the keys of their own kind.
void RefuseUnknownKeys(const Json& document, std::initializer_list<const char*> known,
                       const std::filesystem::path& path) {
  for (const auto& [key, ignored] : document.items()) {
    if (key == "kind" || key == "format") continue;
    if (std::find(known.begin(), known.end(), key) == known.end())
      throw ContentError(path.string() + ": unknown key \"" + key.substr(0, 60) + "\"");
  }
}

// Starts at the highest byte and shifts it up: the bytes 0x44 0xAC give 0xAC44, which is 44100.
// The count must be 4 at most, or the high bytes are shifted out.
std::uint32_t ReadLittle(const unsigned char* bytes, int count) {
  std::uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = (value << 8) | bytes[i];
  return value;
}

std::unique_ptr<AudioClip> ReadWaveClip(const std::filesystem::path& path) {
  ContentPath::RefuseSpecialFile(path);
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Always throws; the return type is there so that callers can write "return fail(...)".
  auto fail = [&](const std::string& problem) -> std::unique_ptr<AudioClip> {
    throw ContentError(path.string() + ": " + problem);
  };
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
    return fail("not a WAV file");
  auto clip = std::make_unique<AudioClip>();
  clip->path = path.string();
  std::uint32_t bitsPerSample = 0, dataBytes = 0;
  bool haveFormat = false, haveData = false;
  // Walks the chunks that follow the 12-byte file header. Each has a 4-byte name and a 4-byte
  // size, so its body starts at at + 8; chunks with other names are stepped over.
  for (std::size_t at = 12; at + 8 <= bytes.size();) {
    const std::uint32_t size = ReadLittle(&bytes[at + 4], 4);
    if (std::memcmp(&bytes[at], "fmt ", 4) == 0 && size >= 16 && at + 8 + 16 <= bytes.size()) {
      clip->channels = static_cast<int>(ReadLittle(&bytes[at + 10], 2));
      clip->sampleRate = static_cast<int>(ReadLittle(&bytes[at + 12], 4));
      bitsPerSample = ReadLittle(&bytes[at + 22], 2);
      haveFormat = true;
    } else if (std::memcmp(&bytes[at], "data", 4) == 0) {
      // A chunk may claim more bytes than the file holds, as in a cut-off file; the length then
      // counts the bytes really there. The loop condition keeps the subtraction from going below
      // zero.
      dataBytes = static_cast<std::uint32_t>(std::min<std::size_t>(size, bytes.size() - at - 8));
      haveData = true;
    }
    // Chunks are padded to an even size: one of 5 bytes is followed by a pad byte, so the next
    // begins 14 bytes on, not 13.
    at += 8 + size + (size & 1u);
  }
  if (!haveFormat || !haveData || clip->channels <= 0 || clip->sampleRate <= 0 || bitsPerSample == 0)
    return fail("WAV file without a usable format or data chunk");
  // Bytes divided by bytes per second. At 44100 Hz, 2 channels and 16 bits a second takes 176400
  // bytes, so 352800 bytes last 2 seconds.
  clip->length = static_cast<float>(dataBytes) /
                 (static_cast<float>(clip->sampleRate) * static_cast<float>(clip->channels) * (bitsPerSample / 8.0f));
  return clip;
}

}  // namespace

AssetLibrary::AssetLibrary(std::filesystem::path root) : root_(std::move(root)) {}
AssetLibrary::~AssetLibrary() = default;

// The nesting check needs the whole text, so the file is read into memory before parsing. Parser
// errors become a ContentError with the path, their text cut to 200 characters because it can
// quote the content.
Json AssetLibrary::ReadJsonFile(const std::filesystem::path& path) {
  ContentPath::RefuseSpecialFile(path);
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ContentError(path.string() + ": cannot be read");
  std::stringstream stream;
  stream << in.rdbuf();
  const std::string text = stream.str();
  RefuseDeepNesting(text, path);
  Json document;
  try {
    document = Json::parse(text);
  } catch (const Json::exception& error) {  // also a number beyond the double range
    std::string problem = error.what();
    if (problem.size() > 200) problem = problem.substr(0, 200) + "...";
    throw ContentError(path.string() + ": not valid JSON (" + problem + ")");
  }
  CheckFormat(document, path);
  return document;
}

namespace {

std::uint64_t ReadLittle64(const unsigned char* bytes) {
  return (static_cast<std::uint64_t>(ReadLittle(bytes + 4, 4)) << 32) | ReadLittle(bytes, 4);
}

// An Ogg Vorbis clip is streamed from its file while it plays; its length comes
// from the stream's headers and its last page, without decoding anything.
std::unique_ptr<AudioClip> ReadOggClip(const std::filesystem::path& path) {
  ContentPath::RefuseSpecialFile(path);
  std::ifstream in(path, std::ios::binary);
  auto fail = [&](const std::string& problem) -> std::unique_ptr<AudioClip> {
    throw ContentError(path.string() + ": " + problem);
  };
  // Returns fewer bytes than asked for near the end of the file, so callers check the size. The
  // clear() matters: a short read sets the fail state, and the next seek would then do nothing.
  const auto read = [&](std::streamoff from, std::size_t count) {
    std::vector<unsigned char> bytes(count);
    in.seekg(from);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(count));
    bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(0, in.gcount())));
    in.clear();
    return bytes;
  };
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  const std::vector<unsigned char> head = read(0, 512);
  if (head.size() < 28 || std::memcmp(head.data(), "OggS", 4) != 0) return fail("not an Ogg file");
  // Byte 26 holds the number of entries in the segment table, and the first packet follows that
  // table. With one entry the packet starts at 28; with the largest count, 255, it starts at 282,
  // still well inside the 512 bytes read.
  const std::size_t packet = 27u + head[26];
  // The 16 bytes cover everything read below: 7 of signature, 4 of version, 1 of channel count and
  // 4 of sample rate.
  if (head.size() < packet + 16 || std::memcmp(&head[packet], "\x01vorbis", 7) != 0)
    return fail("an Ogg file without a Vorbis stream");
  auto clip = std::make_unique<AudioClip>();
  clip->path = path.string();
  clip->streamed = true;
  clip->channels = head[packet + 11];
  clip->sampleRate = static_cast<int>(ReadLittle(&head[packet + 12], 4));
  // An Ogg page is at most 65307 bytes, so the last one starts within this tail.
  constexpr std::streamoff kTail = 65307 + 27;
  const std::streamoff tailStart = std::max<std::streamoff>(0, size - kTail);
  const std::vector<unsigned char> tail = read(tailStart, static_cast<std::size_t>(size - tailStart));
  std::uint64_t lastGranule = 0;
  // Searches backwards, so the first match is the last page. Starting 14 bytes before the end
  // leaves room for the 8-byte position at offset 6, and at-- tests index 0 too before the loop
  // stops.
  for (std::size_t at = tail.size() >= 14 ? tail.size() - 14 : 0; at-- > 0;)
    if (std::memcmp(&tail[at], "OggS", 4) == 0) {
      lastGranule = ReadLittle64(&tail[at + 6]);
      break;
    }
  // A position with all bits set means that no packet ends on that page, so it gives no length.
  if (clip->channels <= 0 || clip->sampleRate <= 0 || lastGranule == 0 || lastGranule == ~0ull)
    return fail("Ogg Vorbis file without a usable format or length");
  // The last position counts samples per channel: 441000 at 44100 Hz is 10 seconds. The division
  // is done in double because a float cannot hold large sample counts exactly.
  clip->length = static_cast<float>(static_cast<double>(lastGranule) / clip->sampleRate);
  return clip;
}

}  // namespace

// A remembered handle whose object is gone does not resolve, and the asset is then loaded from
// disk again. A remembered object is returned without comparing it with kind, which is used just
// for the search on disk.
Object* AssetLibrary::Load(std::string_view id, std::type_index kind) {
  if (auto it = byId_.find(id); it != byId_.end()) {
    if (Object* object = Object::Resolve(it->second)) return object;
  }
  return LoadFromDisk(std::string(id), kind);
}

Object* AssetLibrary::LoadFromDisk(const std::string& id, std::type_index kind) {
  // Each file is checked with its ending: "x.wav" may be a symlink where "x" is not.
  const auto withEnding = [&](const char* ending) {
    try {
      return ContentPath::Resolve(root_, root_, id + ending);
    } catch (const ContentError&) {
      throw ContentError("asset id '" + id.substr(0, 120) + "' is not a path inside the content folder");
    }
  };
  // Resolved even though no file has this bare name: it checks the id itself and supplies the path
  // for the "not found" message.
  const std::filesystem::path base = withEnding("");
  // The JSON file comes first, so with both x.json and x.wav present the description wins. It
  // states its own kind; the requested one is not passed on.
  if (std::filesystem::exists(withEnding(".json"))) return LoadJsonAsset(id, withEnding(".json"));
  // A picture is taken only when a Sprite is asked for; for another kind the search goes on to the
  // sound files.
  if (std::filesystem::exists(withEnding(".png")) && kind == std::type_index(typeid(Sprite))) {
    auto sprite = std::make_unique<Sprite>();
    sprite->source = Sprite::Source::ImageFile;
    sprite->imagePath = withEnding(".png").string();
    return &Add(id, std::move(sprite));
  }
  if (std::filesystem::exists(withEnding(".wav"))) return &Add(id, ReadWaveClip(withEnding(".wav")));
  if (std::filesystem::exists(withEnding(".ogg"))) return &Add(id, ReadOggClip(withEnding(".ogg")));
  // Reached when no ending gave an asset. Requests for other kinds still end in the error below.
  if (missingSoundsSilent_ && kind == std::type_index(typeid(AudioClip))) return AddSilentClip(id, withEnding(".wav"));
  throw ContentError("asset '@" + id + "' not found: no " + base.string() + ".json, .png, .wav or .ogg");
}

// A clip without a file: every audio service skips a clip with no path.
Object* AssetLibrary::AddSilentClip(const std::string& id, const std::filesystem::path& missingFile) {
  Log::Warning("sound '@" + id + "' not found (no " + missingFile.string() + " or .ogg); it stays silent");
  // Remembered like a loaded clip, so later requests find it by id and the warning is not
  // repeated.
  return &Add(id, std::make_unique<AudioClip>());
}

Object* AssetLibrary::LoadJsonAsset(const std::string& id, const std::filesystem::path& path) {
  static std::set<std::string> loading;  // guards against assets that need themselves
  // If a needs b and b needs a, the set holds both when a is asked for again; the insert fails and
  // the recursion ends in an error.
  if (!loading.insert(id).second) throw ContentError(path.string() + ": refers to itself while it is loaded");
  // Takes the id out on return and on a throw alike. Without it, a load that failed once would be
  // reported as referring to itself on the next try.
  struct Done {
    const std::string& id;
    ~Done() { loading.erase(id); }
  } done{id};

  const Json document = ReadJsonFile(path);
  if (!document.is_object()) throw ContentError(path.string() + ": expected an object with a \"kind\"");
  const std::string kind = TextOf(document, "kind", path);
  if (kind == "template") {
    RefuseUnknownKeys(document, {"object"}, path);
    if (!document.contains("object")) throw ContentError(path.string() + ": a template needs an \"object\"");
    // The description is wrapped in a one-element array, so the template's root is the first
    // result. It is built into templates_ and does not go into owned_, which is why the two maps
    // are filled here and not through Add.
    GameObject* root = SceneFile::Build(Json::array({document["object"]}), templates_, path.string(), *this)[0];
    byId_[id] = root->handle();
    idOf_[root] = id;
    return root;
  }
  if (kind == "data") {
    RefuseUnknownKeys(document, {"type", "fields"}, path);
    const std::string type = TextOf(document, "type", path);
    const TypeInfo* info = TypeRegistry::Find(type);
    // A described record has no create function and so cannot stand as an asset of its own.
    if (!info || !info->create) throw ContentError(path.string() + ": unknown data asset type '" + type + "'");
    std::unique_ptr<Object> created = info->create();
    // Until this check has passed, created still owns the object, so one of the wrong type is
    // destroyed by the throw.
    auto* asset = dynamic_cast<DataAsset*>(created.get());
    if (!asset) throw ContentError(path.string() + ": '" + type + "' is not a data asset type");
    created.release();
    // Registered only once every field is read: a failed read leaves no half asset behind.
    std::unique_ptr<Asset> owned(asset);
    AssetReadContext context(path.string(), *this);
    if (document.contains("fields")) {
      if (!document["fields"].is_object()) context.Fail("\"fields\" must be an object");
      for (const auto& [key, value] : document["fields"].items()) {
        // Set before the lookup, so the error for an unknown field names it too.
        context.field_ = key;
        const FieldInfo* field = info->FindField(key);
        if (!field) context.Fail("no such field on " + info->name);
        // The field functions work on an untyped pointer, so they must get the one selfOf returns;
        // the address of the Asset base need not be the same.
        field->read(info->selfOf(asset), value, context);
      }
    }
    return &Add(id, std::move(owned));
  }
  if (kind == "sprite") {
    RefuseUnknownKeys(document, {"color", "size", "image", "iconOf"}, path);
    auto sprite = std::make_unique<Sprite>();
    AssetReadContext context(path.string(), *this);
    if (document.contains("color")) {
      context.field_ = "color";
      Codec<Color>::Read(sprite->color, document["color"], context);
    }
    if (document.contains("size")) {
      context.field_ = "size";
      Codec<Vector2>::Read(sprite->size, document["size"], context);
      // Written as "not inside the range" so that a NaN, which fails every comparison here, is
      // refused too. Sides of exactly 1 and 4096 pass.
      if (!(sprite->size.x >= 1 && sprite->size.y >= 1 && sprite->size.x <= kLargestSpriteSide &&
            sprite->size.y <= kLargestSpriteSide))
        context.Fail("each side must be from 1 to " + std::to_string(static_cast<int>(kLargestSpriteSide)) +
                     " pixels");
    }
    // Both are read before the choice, so a value of the wrong type is refused even in the key
    // that goes unused. When both are given, "image" wins.
    const std::string image = TextOf(document, "image", path);
    const std::string iconOf = TextOf(document, "iconOf", path);
    if (document.contains("image")) {
      context.field_ = "image";
      sprite->source = Sprite::Source::ImageFile;
      // An image path is relative to the folder of the sprite's own file, while "iconOf" is an id
      // and starts at the content root.
      sprite->imagePath = InsideContent(path.parent_path(), image, context).string();
      ContentPath::RefuseSpecialFile(sprite->imagePath);
    } else if (document.contains("iconOf")) {
      context.field_ = "iconOf";
      sprite->source = Sprite::Source::ModelIcon;
      sprite->iconTemplate = iconOf;
      // Only checked here: the template itself may be the one asking for its icon.
      if (!std::filesystem::exists(InsideContent(root_, iconOf + ".json", context)))
        context.Fail("names no template file: " + iconOf.substr(0, 120));
    }
    return &Add(id, std::move(sprite));
  }
  throw ContentError(path.string() + ": unknown asset kind '" + kind + "' (template, data or sprite)");
}

// Resolves a written path from the given folder with root_ passed as the content root, and reports
// a failure with the file and field being read. Fail never returns, so nothing needs to follow the
// catch.
std::filesystem::path AssetLibrary::InsideContent(const std::filesystem::path& folder, const std::string& written,
                                                  ReadContext& context) const {
  try {
    return ContentPath::Resolve(root_, folder, written);
  } catch (const ContentError& error) {
    context.Fail(error.what());
  }
}

// Takes ownership and makes the asset findable in both directions. The reference stays valid after
// the move, since the object itself stays where it is. Adding an id again points byId_ to the new
// asset, while the earlier one stays in owned_.
Asset& AssetLibrary::Add(std::string id, std::unique_ptr<Asset> asset) {
  Asset& ref = *asset;
  ref.SetId(id);
  byId_[id] = ref.handle();
  idOf_[&ref] = id;
  owned_.push_back(std::move(asset));
  return ref;
}

// Adds a template from a description in memory; later loads of the id find it without going to
// disk. Both maps are filled after Build, so they are unchanged if it throws.
GameObject& AssetLibrary::AddTemplate(std::string id, const Json& objectDescription) {
  GameObject* root = SceneFile::Build(Json::array({objectDescription}), templates_, id + ".json", *this)[0];
  byId_[id] = root->handle();
  idOf_[root] = std::move(id);
  return *root;
}

// Gives an empty text for an object that was not entered. For a template just the root is entered,
// so its child objects have no id here.
std::string AssetLibrary::IdOf(const Object* object) const {
  auto it = idOf_.find(object);
  return it == idOf_.end() ? std::string() : it->second;
}

}  // namespace platform
