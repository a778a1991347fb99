#pragma once
// Reads object descriptions (scene files, templates) into a Scene and writes them back.
// An object:
//   {"id": "rig", "name": "CameraRig", "tag": "MainCamera", "active": true,
//    "position": [x, y, z], "rotation": [x, y, z] (Euler degrees), "scale": [x, y, z],
//    "components": [{"type": "DragCamera2D", "enabled": true, "dragSpeed": -0.06, ...}],
//    "children": [ ...objects... ]}
// Fields not given keep the component's defaults. References: "#id" for an object
// of the same file, "@id" for an asset, null for none.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/content/AssetLibrary.h"
#include "platform/content/Reflection.h"
#include "platform/core/Scene.h"

namespace platform {

class SceneFile {
 public:
  // Builds a list of object descriptions into `scene` (under `parent`, or at the top level).
  // All objects exist with their fields set before any hook runs (the caller's
  // Building scope, if any, decides when). Throws ContentError naming the file,
  // object and field of the first problem; then no hook of the build ever runs.
  static std::vector<GameObject*> Build(const Json& objects, Scene& scene, const std::string& fileName,
                                        AssetLibrary& assets, Transform* parent = nullptr);

  // Builds a whole scene file ({"kind": "scene", "name": ..., "objects": [...]}).
  static void LoadScene(const std::filesystem::path& path, Scene& scene, AssetLibrary& assets);
  // The two steps of LoadScene, for a caller that keeps the parsed file between
  // loads: reading (throws ContentError for a file that is unreadable, not JSON or
  // not a scene file) and building the scene from what was read.
  static Json ReadSceneDocument(const std::filesystem::path& path);
  static void BuildScene(const Json& document, Scene& scene, const std::string& fileName, AssetLibrary& assets);

  // The description of `roots` and their descendants, every described field written.
  static Json Write(const std::vector<GameObject*>& roots, AssetLibrary& assets);
};

}  // namespace platform
