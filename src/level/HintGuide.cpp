/*
 * Leads the player to a vehicle that is still wanted in three presses: a text clue naming the
 * model and a nearby landmark, a camera move to the vehicle, then a pulsing glow on it. Press
 * moves step_ forward, while Update runs the timers that follow the vehicle, end the glow and hide
 * the clue. All the steps work on target_, chosen when the hint starts, and the hint is dropped if
 * that vehicle disappears. One charge pays for the whole sequence; charges refill over time and
 * their count is kept in the preferences.
 */
#include "level/HintGuide.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "audio/GameFeedback.h"
#include "generic/AccessibilityPrefs.h"
#include "level/Landmark.h"
#include "level/ViewArea.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/scene/GizmoDrawer.h"
#include "platform/scene/ShapeRenderer.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/tween/Tween.h"

using Generic::EnumClass;
using platform::Vector3;

namespace {
// The glow swings between these highlight alphas, so it stays visible even at its dimmest.
constexpr float kGlowLow = 0.2f, kGlowHigh = 0.85f, kGlowBeatsPerSecond = 2;
}

void HintGuide::Start() {
  // A first run gets startCharges; a stored count outside 0 to maxCharges is pulled back into
  // range.
  charges_ = std::clamp(platform::PlayerPrefs::GetInt(StoredCharges, startCharges), 0, maxCharges);
  if (hintButton) hintButton->onClick.AddListener([this] { Press(); });
  if (clueLine) clueLine->SetActive(false);
  ShowTexts();
}

void HintGuide::Update() {
  const float dt = platform::Time::deltaTime();
  if (platform::Input::GetKeyDown(platform::Key::Hint) && platform::Time::timeScale() > 0) Press();
  Recharge(dt);
  // Checked before following and glowing, so neither works on a vehicle that has been hidden or
  // removed since the last frame.
  if (step_ != Step::None && (!target_ || !target_->gameObject().activeInHierarchy())) EndHint();
  // Comes before Follow, so the camera already stays put in the frame the finger lands.
  if (NewPress()) followLeft_ = 0;
  Follow(dt);
  if (pulseLeft_ > 0) {
    pulseClock_ += dt;
    pulseLeft_ -= dt;
    if (pulseLeft_ <= 0) {
      Glow(0);
      step_ = Step::None;
      // The clue line outlives the glow by clueSeconds; its countdown runs while no hint is
      // active.
      clueLeft_ = clueSeconds;
    } else {
      // The cosine starts the beat at 0. With two beats per second it reaches 1 at 0.25 s, giving
      // alpha 0.85, and is back at 0 at 0.5 s, giving 0.2.
      const float beat = 0.5f - 0.5f * std::cos(2 * 3.14159265f * kGlowBeatsPerSecond * pulseClock_);
      Glow(kGlowLow + (kGlowHigh - kGlowLow) * beat);
    }
  }
  if (step_ == Step::None && clueLeft_ > 0) {
    clueLeft_ -= dt;
    if (clueLeft_ <= 0 && clueLine) clueLine->SetActive(false);
  }
  ShowTexts();
}

void HintGuide::Press() {
  switch (step_) {
    case Step::None:
      if (StartHint()) GameFeedback::HintStep();
      else GameFeedback::NoHint();
      return;
    case Step::Clue:
      Glide();
      GameFeedback::HintStep();
      return;
    case Step::Glide:
      StartPulse();
      GameFeedback::HintStep();
      return;
    case Step::Pulse:
      return;  // the glow runs its two seconds; the next hint comes after it
  }
}

bool HintGuide::StartHint() {
  if (charges_ <= 0 || !game) return false;
  const auto& items = game->_currentLvl.items;
  for (std::size_t tried = 0; tried < items.size(); ++tried) {
    // Starts at the card after the last one hinted and wraps round: with three cards and nextCard_
    // at 2 the order is 2, 0, 1. An empty list skips the loop, so the modulo never divides by
    // zero.
    const std::size_t card = (nextCard_ + tried) % items.size();
    const EnumClass::ItemType type = items[card].itemType;
    Item* vehicle = StillWanted(type) ? NearestVehicleOf(type) : nullptr;
    if (!vehicle) continue;
    nextCard_ = card + 1;
    model_ = type;
    target_ = platform::Ref<Item>(vehicle);
    clueLandmark_ = platform::Ref<Landmark>(NearestLandmark(vehicle->transform().position()));
    ShowClue();
    step_ = Step::Clue;
    // Clears a countdown left by the previous hint, which would otherwise go on to hide the new
    // clue after this hint's glow.
    clueLeft_ = 0;
    if (clueLine) clueLine->SetActive(true);
    // Spent once a vehicle has been found, so a press that finds none costs nothing.
    SetCharges(charges_ - 1);
    return true;
  }
  return false;
}

void HintGuide::Glide() {
  // The step advances even when the camera cannot be moved, so the next press still reaches the
  // glow.
  step_ = Step::Glide;
  Vector3 rig;
  if (!dragCamera || !RigTargetFor(target_->transform().position(), rig)) return;
  dragCamera->MoveCameraForCenterWithoutOffset(
      rig,
      [self = platform::Ref<HintGuide>(this)] {
        // The glide may finish after the player has pressed on or the hint has ended; the step
        // check keeps a late arrival from restarting the follow.
        if (self && self->step_ == Step::Glide) self->followLeft_ = self->pulseSeconds;
      },
      GlideSecondsTo(rig), true, true);
}

// With reduce motion the glide keeps to a gentle pace, measured in widths of the
// free view so that it feels the same at every zoom. The width is taken along the
// view's bottom row, the nearest ground, which crosses the screen fastest: so no
// part of the view pans faster, wherever the HUD leaves the free view's middle.
float HintGuide::GlideSecondsTo(const Vector3& rig) const {
  const platform::Rect area = FreeArea();
  Vector3 left, right;
  const float nearY = area.min().y;
  if (!ViewArea::GroundAt({area.min().x, nearY}, left) || !ViewArea::GroundAt({area.max().x, nearY}, right))
    return glideSeconds;
  const float viewWidth = glm::length(right - left);
  const Vector3 now = dragCamera->transform().position();
  // Height is left out because RigTargetFor always returns y as 0.
  const float moved = glm::length(Vector3(rig.x - now.x, 0, rig.z - now.z));
  // The distance is passed in view widths: a move of 60 over a view 40 wide counts as 1.5. A zero
  // width passes 0 instead of dividing.
  return AccessibilityPrefs::PanGlideSeconds(viewWidth > 0 ? moved / viewWidth : 0, glideSeconds);
}

void HintGuide::StartPulse() {
  step_ = Step::Pulse;
  pulseLeft_ = pulseSeconds;
  pulseClock_ = 0;
  followLeft_ = pulseSeconds;
  Glow(kGlowLow);
}

void HintGuide::EndHint() {
  // Must come before target_ is cleared, since Glow does nothing without a target.
  Glow(0);
  step_ = Step::None;
  pulseLeft_ = 0;
  followLeft_ = 0;
  target_ = {};
  clueLeft_ = 0;
  if (clueLine) clueLine->SetActive(false);
}

// The first entry of the type decides; a type the level does not list counts as not wanted. Relies
// on the caller having checked game.
bool HintGuide::StillWanted(EnumClass::ItemType type) const {
  for (const Items_data& entry : game->_currentLvl.items)
    if (entry.itemType == type) return entry.ItemCurrentCount() < entry.itemTotalCount;
  return false;
}

Item* HintGuide::NearestVehicleOf(EnumClass::ItemType type) const {
  // Starts at the origin so the search has a defined centre, as the result of the ground lookup is
  // not checked.
  Vector3 middle(0);
  ViewArea::GroundAtCentre(FreeArea(), middle);
  Item* nearest = nullptr;
  float best = std::numeric_limits<float>::max();
  for (const Items_data& entry : game->_currentLvl.items) {
    if (entry.itemType != type) continue;
    for (const auto& item : entry.item_list) {
      if (!item || !item->gameObject().activeInHierarchy()) continue;
      const Vector3 offset = item->transform().position() - middle;
      // Squared ground distance is enough for comparing: offsets of 3 and 4 give 25, which beats
      // 36. Height is ignored, and the earlier vehicle wins a tie.
      const float distance = offset.x * offset.x + offset.z * offset.z;
      if (distance < best) best = distance, nearest = item.get();
    }
  }
  return nearest;
}

// Takes the name from the model's HUD card, so the clue uses the word the player sees there, with
// a general word when no card has text.
std::string HintGuide::ModelName(EnumClass::ItemType type) const {
  if (game && game->_uiManger)
    for (const auto& card : game->_uiManger->element_List)
      if (card && card->_itemType == type && card->name_text && !card->name_text->text.empty())
        return card->name_text->text;
  return platform::StringTable::Lookup("hint.vehicle").value_or("vehicle");
}

// Returns null in a scene without landmarks, which PlaceText turns into a general phrase.
// StartHint keeps the result, so the clue names the place where the vehicle was when the hint
// began.
Landmark* HintGuide::NearestLandmark(const Vector3& where) const {
  Landmark* nearest = nullptr;
  float best = std::numeric_limits<float>::max();
  for (Landmark* landmark : gameObject().scene().FindObjectsOfType<Landmark>()) {
    const Vector3 offset = landmark->transform().position() - where;
    const float distance = offset.x * offset.x + offset.z * offset.z;
    if (distance < best) best = distance, nearest = landmark;
  }
  return nearest;
}

std::string HintGuide::PlaceText() const {
  if (!clueLandmark_) return platform::StringTable::Lookup("place.somewhere").value_or("somewhere in town");
  return platform::StringTable::Lookup(clueLandmark_->placeId).value_or(clueLandmark_->place);
}

void HintGuide::ShowClue() {
  const platform::StringTable::Arguments parts{{"model", ModelName(model_)}, {"place", PlaceText()}};
  // The fallback reads parts by position, so the model must stay first and the place second.
  clue_ = platform::StringTable::Lookup("hint.clue", parts).value_or(parts[0].second + " " + parts[1].second);
  if (clueText) {
    clueText->SetLiteral(clue_);
    clueText->SetLocalized("hint.clue", parts);
  }
}

// The rig moves the camera without turning it, so moving the rig by the gap
// between the vehicle and the ground seen mid-area puts the vehicle there.
bool HintGuide::RigTargetFor(const Vector3& where, Vector3& rig) const {
  Vector3 middle;
  if (!ViewArea::GroundAtCentre(FreeArea(), middle)) return false;
  const Vector3 now = dragCamera->transform().position();
  // With the rig at x 10, the middle seen at 14 and the vehicle at 30, the rig goes to 26: a shift
  // of 16 that brings the middle to 30.
  rig = Vector3(now.x + where.x - middle.x, 0, now.z + where.z - middle.z);
  return true;
}

// A finger coming down takes the camera back from the hint. Only a new one: the
// press that asked for the glow is still lifting in the frame the glow starts.
bool HintGuide::NewPress() {
  for (int i = 0; i < platform::Input::touchCount(); ++i)
    if (platform::Input::GetTouch(i).phase == platform::TouchPhase::Began) return true;
  return false;
}

// Asks for a short new move each frame while followLeft_ lasts, because the vehicle may be driving
// on.
void HintGuide::Follow(float seconds) {
  if (followLeft_ <= 0 || !target_ || !dragCamera) return;
  followLeft_ -= seconds;
  Vector3 rig;
  if (RigTargetFor(target_->transform().position(), rig))
    dragCamera->MoveCameraForCenterWithoutOffset(rig, nullptr, followSeconds, true, true);
}

void HintGuide::Glow(float amount) {
  if (!target_) return;
  if (auto* look = target_->gameObject().GetComponentInChildren<platform::ShapeRenderer>(true))
    look->highlight.a = amount;
}

void HintGuide::Recharge(float seconds) {
  if (charges_ >= maxCharges) {
    // Holding the clock at zero while full makes the first charge spent start a complete wait.
    rechargeClock_ = 0;
    return;
  }
  rechargeClock_ += seconds;
  if (rechargeClock_ >= rechargeSeconds) {
    // Subtracting keeps the overshoot for the next charge. At most one charge is added per call,
    // so a very long frame pays out the rest over the following ones.
    rechargeClock_ -= rechargeSeconds;
    SetCharges(charges_ + 1);
  }
}

float HintGuide::secondsToNextCharge() const {
  return charges_ >= maxCharges ? 0.0f : std::max(0.0f, rechargeSeconds - rechargeClock_);
}

void HintGuide::SetCharges(std::int32_t charges) {
  charges_ = std::clamp(charges, 0, maxCharges);
  platform::PlayerPrefs::SetInt(StoredCharges, charges_);
}

platform::Rect HintGuide::FreeArea() const { return ViewArea::Free(hudCovers); }

bool HintGuide::TargetInView() const {
  return target_ && ViewArea::Shows(FreeArea(), target_->transform().position());
}

void HintGuide::ShowTexts() {
  if (buttonLabel) {
    const bool clue = step_ == Step::Clue, glide = step_ == Step::Glide;
    buttonLabel->SetLiteral(clue ? "Show me" : glide ? "Mark it" : "Hint");
    buttonLabel->SetLocalized(clue ? "hint.show_me" : glide ? "hint.mark_it" : "hint.button");
  }
  if (chargesText) {
    if (charges_ > 0) {
      chargesText->text = std::to_string(charges_);
    } else {
      // Rounded up, so 59.2 seconds left shows as 1:00 and the text does not reach 0:00 while time
      // remains.
      const int wait = static_cast<int>(std::ceil(secondsToNextCharge()));
      chargesText->text = std::to_string(wait / 60) + ":" + (wait % 60 < 10 ? "0" : "") + std::to_string(wait % 60);
    }
  }
  if (!clue_.empty() && (!clueLine || clueLine->activeSelf())) ShowClue();  // a language change shows at once
  // Stays usable at zero charges during a hint, since the later steps are already paid for.
  if (hintButton) hintButton->interactable = charges_ > 0 || step_ != Step::None;
}

void HintGuide::OnDrawGizmos(platform::GizmoDrawer& drawer) {
  if (step_ == Step::None || !target_) return;
  static const platform::Color kStepColours[] = {{1, 1, 1, 1}, {1, 0.9f, 0.2f, 1}, {0.2f, 0.8f, 1, 1}, {1, 0.3f, 0.8f, 1}};
  // The step's number picks the colour and widens the sphere, so a new step needs a colour at its
  // own position.
  drawer.SetColor(kStepColours[static_cast<int>(step_)]);
  const Vector3 at = target_->transform().position();
  drawer.DrawWireSphere(at, 3.0f + static_cast<float>(step_));
  Vector3 middle;
  if (ViewArea::GroundAtCentre(FreeArea(), middle)) drawer.DrawLine(middle, at);
}
