#pragma once
// The hint button. Each press for the same wanted model gives the next step:
// a clue line naming the landmark nearest one of its vehicles, then a camera
// glide that brings that vehicle into the part of the screen the HUD leaves
// free, then a two-second glow on it while the camera follows it. A hint (its
// three steps) costs one charge; charges come back one a minute of play, up to
// maxCharges, and are kept in the store so a level change does not refill them.
//
// Which model: the first task card still wanted, and each new hint moves on to
// the next still-wanted card, round the list, so a stuck player sees every model
// in turn rather than the same one again. Of that model's vehicles the hint takes
// the one nearest the middle of the view: the shortest glide.
#include <cstdint>
#include <string>
#include <vector>

#include "catalogue/EnumClass.h"
#include "catalogue/Item.h"
#include "input/DragCamera2D.h"
#include "level/GameManager.h"
#include "level/Landmark.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/math/Rect.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

class HintGuide : public platform::Component {
 public:
  enum class Step { None = 0, Clue = 1, Glide = 2, Pulse = 3 };
  static constexpr const char* StoredCharges = "hintCharges";

  platform::Ref<GameManager> game;
  platform::Ref<DragCamera2D> dragCamera;
  platform::Ref<platform::Button> hintButton;
  platform::Ref<platform::Text> buttonLabel;    // what the next press does
  platform::Ref<platform::Text> chargesText;    // charges held, or the wait for the next
  platform::Ref<platform::GameObject> clueLine; // shown while a clue stands
  platform::Ref<platform::Text> clueText;
  std::vector<platform::Ref<platform::RectTransform>> hudCovers;  // HUD parts over the town
  std::int32_t maxCharges = 3;
  std::int32_t startCharges = 1;   // held by a player who has never used a hint
  float rechargeSeconds = 60;      // game time per charge
  // How long the glide to the vehicle takes: the one value that slows or speeds it.
  float glideSeconds = 0.8f;
  float pulseSeconds = 2;
  float clueSeconds = 6;           // the clue line stays this long after the glow ends
  float followSeconds = 0.35f;     // lag of the camera behind a followed vehicle

  static void DescribeFields(platform::FieldList<HintGuide>& fields);

  void Start() override;
  void Update() override;
  void OnDrawGizmos(platform::GizmoDrawer& drawer) override;

  // One press of the button or the H key: the next step of the running hint, or a new hint.
  void Press();

  // What is going on, for the snapshot, the debug view and tests.
  Step step() const { return step_; }
  Item* target() const { return target_.get(); }
  Generic::EnumClass::ItemType model() const { return model_; }
  const std::string& clue() const { return clue_; }
  std::int32_t charges() const { return charges_; }
  float secondsToNextCharge() const;
  bool pulsing() const { return pulseLeft_ > 0; }
  bool following() const { return followLeft_ > 0; }
  // The screen rectangle the HUD leaves free.
  platform::Rect FreeArea() const;
  // Whether the hinted vehicle is inside the free area now.
  bool TargetInView() const;

 private:
  bool StartHint();
  void Glide();
  void StartPulse();
  void EndHint();
  bool StillWanted(Generic::EnumClass::ItemType type) const;
  Item* NearestVehicleOf(Generic::EnumClass::ItemType type) const;
  std::string ModelName(Generic::EnumClass::ItemType type) const;
  Landmark* NearestLandmark(const platform::Vector3& where) const;
  std::string PlaceText() const;
  // The clue sentence in the current language, so that a language change shows at once.
  void ShowClue();
  bool RigTargetFor(const platform::Vector3& where, platform::Vector3& rig) const;
  float GlideSecondsTo(const platform::Vector3& rig) const;
  void Recharge(float seconds);
  static bool NewPress();
  void Follow(float seconds);
  void Glow(float amount);
  void ShowTexts();
  void SetCharges(std::int32_t charges);

  Step step_ = Step::None;
  platform::Ref<Item> target_;
  Generic::EnumClass::ItemType model_ = Generic::EnumClass::ItemType::none;
  std::size_t nextCard_ = 0;
  std::string clue_;
  platform::Ref<Landmark> clueLandmark_;
  std::int32_t charges_ = 0;
  float rechargeClock_ = 0;
  float pulseLeft_ = 0;
  float pulseClock_ = 0;
  float followLeft_ = 0;
  float clueLeft_ = 0;
};
