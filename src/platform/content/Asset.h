#pragma once
// Content loaded once per run by the AssetLibrary and shared by every scene:
// data assets, sprites and sound clips. Templates are GameObjects, see AssetLibrary.
#include <string>

#include "platform/core/math/Math.h"
#include "platform/core/Object.h"

namespace platform {

class Asset : public Object {
 public:
  // The id under which content files refer to it ("@sprites/icons/taxi" has id "sprites/icons/taxi").
  const std::string& id() const { return id_; }
  void SetId(std::string id) { id_ = std::move(id); }

 private:
  std::string id_;
};

// An authored data asset with described fields (a catalogue, a sound list...).
class DataAsset : public Asset {};

// A picture for the UI: an image file, the rendered icon of a template's model,
// or a plain colour. The window backend turns it into a texture on first use.
class Sprite : public Asset {
 public:
  enum class Source { Color, ImageFile, ModelIcon };
  Source source = Source::Color;
  std::string imagePath;     // ImageFile: absolute path of a PNG
  std::string iconTemplate;  // ModelIcon: id of the template whose model is drawn
  Color color;               // Color; also the tint of the other sources
  Vector2 size{128, 128};    // pixels
};

// A sound clip file. Its length is read from the file when it is loaded.
class AudioClip : public Asset {
 public:
  std::string path;     // absolute path of a WAV or Ogg Vorbis file
  bool streamed = false;  // Ogg Vorbis: decoded from the file as it plays, never whole
  float length = 0;     // seconds
  int sampleRate = 0;
  int channels = 0;
};

}  // namespace platform
