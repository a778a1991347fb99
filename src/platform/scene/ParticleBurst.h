#pragma once
// A one-off burst of bright particles: each time the component is enabled it
// throws `particleCount` small solids out and up from its object's origin; they
// fall under gravity and shrink and fade to nothing over `lifetime` seconds of
// game time. The particles are shapes of the ShapeRenderer on the same object
// (added when missing), rewritten every frame; the object itself is not moved.
// Whoever spawns a burst destroys it when it is no longer wanted.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/math/Math.h"
#include "platform/scene/ShapeRenderer.h"

namespace platform {

class ParticleBurst : public Component {
 public:
  int particleCount = 16;
  float lifetime = 0.8f;          // seconds of game time
  float speed = 7;                // world units per second, outwards
  float upwardSpeed = 6;          // world units per second, added upwards
  float gravity = 10;             // world units per second squared, downwards
  float particleSize = 0.9f;      // world units, at the start
  std::vector<Color> colors{{1, 0.85f, 0.2f, 1}, {1, 0.4f, 0.25f, 1}, {0.35f, 0.85f, 1, 1}, {0.6f, 1, 0.4f, 1}};

  static void DescribeFields(FieldList<ParticleBurst>& fields);

  void OnEnable() override;
  void Update() override;

  // Seconds since the burst began; at or past `lifetime` nothing is drawn.
  float age() const { return age_; }
  bool finished() const { return age_ >= lifetime; }

 private:
  struct Particle {
    Vector3 velocity;
    Color color;
    Shape::Kind kind;
  };

  void Emit();
  void Draw();

  std::vector<Particle> particles_;
  float age_ = 0;
};

}  // namespace platform
