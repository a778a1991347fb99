#pragma once
// After a long spell without a find, wiggles the task card of a model that has a
// vehicle in plain view (inside the part of the screen the HUD leaves free),
// once; the next find starts the wait again.
#include <cstdint>
#include <vector>

#include "hud/Element.h"
#include "level/GameManager.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/RectTransform.h"

class IdleNudge : public platform::Component {
 public:
  platform::Ref<GameManager> game;
  std::vector<platform::Ref<platform::RectTransform>> hudCovers;  // HUD parts over the town
  float idleSeconds = 45;    // game time without a find before the nudge
  float wiggleSeconds = 0.6f;
  float wiggleScale = 0.16f;  // how far past its size the card swells at first

  static void DescribeFields(platform::FieldList<IdleNudge>& fields);

  void Update() override;

  // Game seconds since the last find (or the level's start).
  float idleTime() const { return idle_; }
  // The card wiggling now, if any.
  Element* wiggling() const { return wiggleLeft_ > 0 ? card_.get() : nullptr; }
  bool nudged() const { return nudged_; }

 private:
  std::int32_t VehiclesLeft() const;
  Element* CardWithVehicleInView() const;
  void Wiggle(float seconds);

  float idle_ = 0;
  bool nudged_ = false;
  std::int32_t left_ = -1;
  platform::Ref<Element> card_;
  float wiggleLeft_ = 0;
  platform::Vector3 restScale_{1, 1, 1};
};
