/*
 * Throws a burst of particles whose whole flight follows from the velocities fixed when it is
 * enabled. Updates only advance the age; Draw works out each position afresh from velocity,
 * gravity and age, so no error builds up from frame to frame. Enabling again restarts the burst
 * from age zero.
 */
#include "platform/scene/ParticleBurst.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace platform {

namespace {

constexpr float kGoldenAngle = 2.39996323f;  // radians; spreads directions evenly without a random source

}  // namespace

void ParticleBurst::OnEnable() {
  Emit();
  Draw();
}

void ParticleBurst::Update() {
  // The update that crosses the lifetime still calls Draw, which clears the shapes; later ones
  // stop here.
  if (finished()) return;
  age_ += Time::deltaTime();
  Draw();
}

// Directions follow a golden-angle spiral with a little spread in speed, so the
// burst looks scattered yet leaves the game's shared random source untouched.
void ParticleBurst::Emit() {
  age_ = 0;
  particles_.clear();
  const int count = std::max(0, particleCount);
  for (int i = 0; i < count; ++i) {
    const float angle = kGoldenAngle * static_cast<float>(i);
    // The remainders run 0, 2, 4, 1, 3, giving factors 0.6, 0.8, 1.0, 0.7, 0.9; lift likewise
    // cycles through 0.7, 1.0, 0.9, 0.8.
    const float spread = 0.6f + 0.4f * static_cast<float>((i * 7) % 5) / 4.0f;
    const float lift = 0.7f + 0.3f * static_cast<float>((i * 3) % 4) / 3.0f;
    Particle particle;
    particle.velocity = Vector3(std::cos(angle) * speed * spread, upwardSpeed * lift, std::sin(angle) * speed * spread);
    particle.color = colors.empty() ? Color{} : colors[static_cast<std::size_t>(i) % colors.size()];
    particle.kind = i % 2 == 0 ? Shape::Kind::Sphere : Shape::Kind::Box;
    particles_.push_back(particle);
  }
}

void ParticleBurst::Draw() {
  ShapeRenderer* renderer = GetComponent<ShapeRenderer>();
  if (!renderer) {
    renderer = &gameObject().AddComponent<ShapeRenderer>();
    renderer->castsShadow = false;
  }
  renderer->shapesChangeEachFrame = true;
  renderer->shapes.clear();
  if (finished()) return;
  const float t = age_;
  // Falls from 1 to 0 and scales both size and alpha: 0.2 s into a 0.8 s life it is 0.75.
  const float left = lifetime > 0 ? 1.0f - t / lifetime : 0.0f;
  for (const Particle& particle : particles_) {
    Shape shape;
    shape.kind = particle.kind;
    shape.center = particle.velocity * t + Vector3(0, -0.5f * gravity * t * t, 0);
    shape.size = Vector3(particleSize * left);
    shape.color = particle.color;
    shape.color.a = particle.color.a * left;
    shape.shininess = 0.6f;
    renderer->shapes.push_back(shape);
  }
}

}  // namespace platform
