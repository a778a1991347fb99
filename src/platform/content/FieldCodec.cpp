/*
 * Holds the parts of the field codecs that need no template: message texts, the unknown-key check,
 * colours and references. Codec and its helpers call these while reading a value. Each reader
 * either returns a usable result or leaves through ReadContext::Fail, which throws.
 */
#include "platform/content/FieldCodec.h"

#include <algorithm>
#include <cstdio>

namespace platform {

namespace codec_detail {

std::string Excerpt(const Json& value) {
  constexpr std::size_t kLongest = 60;
  std::string text = value.dump();
  if (text.size() > kLongest) text.replace(kLongest, std::string::npos, "...");
  return text;
}

// Ten values give the first eight names, then ", ... " and the tenth.
std::string EnumChoices(const EnumInfo& info) {
  constexpr std::size_t kNamed = 8;
  std::string text;
  for (std::size_t i = 0; i < info.values.size() && i < kNamed; ++i) {
    if (i) text += ", ";
    text += info.values[i].first;
  }
  if (info.values.size() > kNamed) text += ", ... " + info.values.back().first;
  return text + " (or their numbers)";
}

// The caller must already know that `value` is an object, because key() throws for the entries of
// a list.
void RefuseUnknownKeys(const Json& value, const std::vector<FieldInfo>& fields, ReadContext& context) {
  for (auto it = value.begin(); it != value.end(); ++it) {
    const std::string& key = it.key();
    const bool known = std::any_of(fields.begin(), fields.end(), [&](const FieldInfo& f) { return f.name == key; });
    if (!known) context.Fail("unknown key \"" + key.substr(0, 60) + "\"");
  }
}

Color ReadColor(const Json& value, ReadContext& context) {
  if (value.is_string()) {
    const std::string text = value.get<std::string>();
    unsigned r = 0, g = 0, b = 0, a = 255;
    // The length is tested as well because sscanf ignores any text after its last match. "#ff8000"
    // gives r = 1, g = 128 / 255 (about 0.5), b = 0 and keeps a = 255, which becomes 1.
    const bool ok = (text.size() == 7 && std::sscanf(text.c_str(), "#%2x%2x%2x", &r, &g, &b) == 3) ||
                    (text.size() == 9 && std::sscanf(text.c_str(), "#%2x%2x%2x%2x", &r, &g, &b, &a) == 4);
    if (!ok) context.Fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\", found " + Excerpt(value));
    return Color{r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }
  // Listed numbers only have to be finite; they are not held to 0..1.
  if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
    Color color;
    color.r = ReadNumber(value[0], context);
    color.g = ReadNumber(value[1], context);
    color.b = ReadNumber(value[2], context);
    color.a = value.size() == 4 ? ReadNumber(value[3], context) : 1.0f;
    return color;
  }
  context.Fail("expected a colour [r, g, b, a] or \"#rrggbb\", found " + Excerpt(value));
}

Json WriteColor(const Color& color) { return Json::array({color.r, color.g, color.b, color.a}); }

// When a component is wanted this returns its GameObject, for "#" and "@" alike, and Codec::Read
// then looks the component up on it.
Object* ResolveReference(const Json& value, ReadContext& context, std::type_index kind, bool wantsComponent) {
  if (value.is_null()) return nullptr;
  if (!value.is_string() || value.get_ref<const std::string&>().size() < 2)
    context.Fail("expected a reference \"#object\" or \"@asset\" or null, found " + Excerpt(value));
  const std::string& text = value.get_ref<const std::string&>();
  const std::string_view id = std::string_view(text).substr(1);
  const bool wantsObject = wantsComponent || kind == std::type_index(typeid(GameObject));
  if (text[0] == '#') {
    if (!wantsObject) context.Fail("expected an asset reference \"@id\", found " + Excerpt(value));
    GameObject* object = context.FindObject(id);
    if (!object) context.Fail("no object with id " + std::string(id) + " in this file");
    return object;
  }
  if (text[0] == '@') return context.LoadAsset(id, wantsObject ? std::type_index(typeid(GameObject)) : kind);
  context.Fail("expected a reference \"#object\" or \"@asset\" or null, found " + Excerpt(value));
}

}  // namespace codec_detail
}  // namespace platform
