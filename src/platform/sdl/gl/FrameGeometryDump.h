#pragma once
// Writes what a frame asked the GPU to draw (every mesh with its instances, the
// contact shadows and the view) to a file that bench/floor_draw reads to draw the
// same geometry with the plainest GL loop. Little-endian 32-bit words:
//   "TSFD" 1 width height, viewProjection[16] eye[3] background[3] fogStart fogEnd shadows,
//   meshCount, per mesh: vertexCount {position[3] normal[3] shade color[3] gloss}...,
//   indexCount indices..., instanceCount {model[16] color[4] shininess}...,
//   shadowCount {placement[16] opacity}...
#include <string>

#include "platform/sdl/gl/SceneDrawer.h"
#include "platform/sdl/gl/ShapeBatch.h"

namespace platform {

class FrameGeometryDump {
 public:
  // Returns false (and logs why) when the file cannot be written.
  static bool Write(const std::string& path, const ShapeBatch& batch, const ModelBakery& bakery,
                    const SceneView& view, int width, int height);
};

}  // namespace platform
