/*
 * Turns each frame's key and gamepad state into panning, zooming and one cursor that marks either
 * a vehicle or a button. Update first lets go of a target that is gone, then runs the panel branch
 * or the town branch, and draws last so that the ring shows where this frame left the cursor.
 * FocusTargets looks the targets up afresh on each call. Between frames the class keeps the
 * target, the last screen point and a history of vehicles, which Next and Previous read and change
 * together.
 */
#include "level/ControllerPlay.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "input/DragCamera2D.h"
#include "input/PanZoom.h"
#include "level/ItemDetector.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"

using platform::Input;
using platform::Key;
using platform::Vector2;
using platform::Vector3;

namespace {

float ShorterSide() {
  const Vector2 size = platform::Camera::ScreenSize();
  return std::min(size.x, size.y);
}

Vector2 ScreenMiddle() { return platform::Camera::ScreenSize() * 0.5f; }

float Held(Key key) { return Input::GetKey(key) ? 1.0f : 0.0f; }

// The stick's deflection past the dead zone, rescaled so that full is still 1.
Vector2 Stick(platform::GamepadAxis x, platform::GamepadAxis y, float deadZone) {
  const platform::Gamepad pad = Input::gamepad();
  const Vector2 raw(pad.axis(x), pad.axis(y));
  const float length = glm::length(raw);
  // Also keeps a centred stick, whose length is 0, out of the division below, as long as the dead
  // zone is not negative.
  if (length <= deadZone) return Vector2(0);
  // With a dead zone of 0.25, a deflection of 0.625 gives (0.625 - 0.25) / 0.75 = 0.5. The cap
  // holds a raw length above 1 at full.
  return raw / length * std::min(1.0f, (length - deadZone) / (1 - deadZone));
}

bool AnyKeyDown() {
  for (int key = 0; key < platform::kKeyCount; ++key)
    if (Input::GetKeyDown(static_cast<Key>(key))) return true;
  return false;
}

}  // namespace

void ControllerPlay::Update() {
  NoticeDevices();
  DropStaleCursor();
  const bool panelOpen = FocusTargets::PanelOpen();
  if (panelOpen && !panelWasOpen_) cursorButton_ = nullptr;  // a panel that opens takes the cursor
  panelWasOpen_ = panelOpen;
  if (panelOpen) PlayPanel();
  else PlayTown();
  DrawCursor();
}

void ControllerPlay::NoticeDevices() {
  // The press is read before the keys, so a key in the same frame wins and the ring stays on.
  if (Input::GetMouseButtonDown(0)) inUse_ = false;
  const platform::Gamepad pad = Input::gamepad();
  const bool padMoved = glm::length(Stick(platform::GamepadAxis::LeftX, platform::GamepadAxis::LeftY, stickDeadZone)) > 0 ||
                        glm::length(Stick(platform::GamepadAxis::RightX, platform::GamepadAxis::RightY, stickDeadZone)) > 0 ||
                        pad.axis(platform::GamepadAxis::LeftTrigger) > stickDeadZone ||
                        pad.axis(platform::GamepadAxis::RightTrigger) > stickDeadZone;
  if (AnyKeyDown() || padMoved) inUse_ = true;
}

void ControllerPlay::DropStaleCursor() {
  // A vehicle that was switched off or left the view is let go, but cursorPoint_ keeps its last
  // place, so Next searches on from there.
  if (Item* item = cursorVehicle_.get()) {
    const platform::Camera* camera = platform::Camera::main();
    VehicleOnScreen found;
    if (!camera || !FocusTargets::Locate(*camera, *item, found)) cursorVehicle_ = nullptr;
    else if (!freeCursorMoving_) cursorPoint_ = found.middle;  // follows its vehicle as it drives
  }
  if (platform::Button* button = cursorButton_.get()) {
    const auto reachable = FocusTargets::ReachableButtons();
    if (std::find(reachable.begin(), reachable.end(), button) == reachable.end()) cursorButton_ = nullptr;
  }
}

void ControllerPlay::PlayPanel() {
  cursorVehicle_ = nullptr;
  const auto buttons = FocusTargets::ReachableButtons();
  if (buttons.empty()) return;
  // While a pointer is in use nothing is aimed at; the first key or stick movement brings the
  // cursor in.
  if (!cursorButton_ && inUse_) AimAt(FirstOfPanel(buttons));
  if (Input::GetKeyDown(Key::Next) || Input::GetKeyDown(Key::Right) || Input::GetKeyDown(Key::Down))
    StepButtons(buttons, 1);
  if (Input::GetKeyDown(Key::Previous) || Input::GetKeyDown(Key::Left) || Input::GetKeyDown(Key::Up))
    StepButtons(buttons, -1);
  if (Input::GetKeyDown(Key::Activate)) Activate();
}

// The panel's own first button, before those drawn over it from elsewhere (the gear).
platform::Button* ControllerPlay::FirstOfPanel(const std::vector<platform::Button*>& buttons) {
  const platform::GameObject* panel = FocusTargets::OpenPanel();
  for (platform::Button* button : buttons)
    if (panel && FocusTargets::Within(*button, *panel)) return button;
  // PlayPanel returns early on an empty list, so there is a front to return here.
  return buttons.front();
}

void ControllerPlay::StepButtons(const std::vector<platform::Button*>& buttons, int step) {
  const auto at = std::find(buttons.begin(), buttons.end(), cursorButton_.get());
  // With no current button, a step forward enters at the first and a step back at the last.
  if (at == buttons.end()) return AimAt(step > 0 ? buttons.front() : buttons.back());
  const auto count = static_cast<long>(buttons.size());
  // Adding count keeps the left side of % from going negative: of 3 buttons, back from the first
  // is (0 - 1 + 3) % 3 = 2, the last.
  AimAt(buttons[static_cast<std::size_t>(((at - buttons.begin()) + step + count) % count)]);
}

void ControllerPlay::PlayTown() {
  PanAndZoom();
  if (Input::GetKeyDown(Key::Next)) NextInTown();
  if (Input::GetKeyDown(Key::Previous)) PreviousInTown();
  AimFreeCursor();
  // Comes last, so that Next and Activate pressed in one frame act on the new target.
  if (Input::GetKeyDown(Key::Activate)) Activate();
}

void ControllerPlay::PanAndZoom() {
  // Unscaled time keeps the pace when the game's time is slowed or frozen.
  const float dt = platform::Time::unscaledDeltaTime();
  Vector2 pan(Held(Key::Right) - Held(Key::Left), Held(Key::Up) - Held(Key::Down));
  // Two keys held give a length of 1.41; without this, diagonals would pan faster.
  if (glm::length(pan) > 1) pan = glm::normalize(pan);
  pan += Stick(platform::GamepadAxis::LeftX, platform::GamepadAxis::LeftY, stickDeadZone);
  if (glm::length(pan) > 1) pan = glm::normalize(pan);
  const Vector3 middle(ScreenMiddle(), 0);
  if (pan != Vector2(0)) {
    DragCamera2D* rig = platform::FindObjectOfType<DragCamera2D>();
    Vector3 ground;
    // The ground now under the middle is shifted against the pan, so the view travels with it. At
    // full push, with a shorter side of 1000 pixels and a frame of 0.02 s, that is 0.6 * 1000 *
    // 0.02 = 12 pixels.
    if (rig && rig->GroundUnder(middle, ground))
      rig->KeepGroundUnder(middle - Vector3(pan * panScreensPerSecond * ShorterSide() * dt, 0), ground);
  }
  const platform::Gamepad pad = Input::gamepad();
  // A key and its trigger together count as at most 1, and opposite directions cancel.
  const float zoomIn = std::clamp(Held(Key::ZoomIn) + pad.axis(platform::GamepadAxis::RightTrigger), 0.0f, 1.0f) -
                       std::clamp(Held(Key::ZoomOut) + pad.axis(platform::GamepadAxis::LeftTrigger), 0.0f, 1.0f);
  // Trigger readings up to 0.05 are ignored. A full second of zooming in multiplies up to 1 / 1.8,
  // about 0.56, at any frame rate, because the factor is a power of the elapsed time.
  if (std::fabs(zoomIn) > 0.05f)
    if (PanZoom* zoom = platform::FindObjectOfType<PanZoom>())
      zoom->ZoomAbout(middle, middle, std::pow(zoomFactorPerSecond, -zoomIn * dt));
}

bool ControllerPlay::Visited(const Item& item) const {
  return std::any_of(visited_.begin() + static_cast<long>(roundStart_), visited_.end(),
                     [&](const platform::Ref<Item>& seen) { return seen.get() == &item; });
}

// Older entries stay in the history for Previous but no longer count as visited.
void ControllerPlay::StartRound() { roundStart_ = visited_.size(); }

void ControllerPlay::Remember(Item& item) {
  visited_.emplace_back(&item);
  if (visited_.size() <= kHistoryLength) return;
  visited_.erase(visited_.begin());
  // The entries moved down one place, so the boundary moves too and still marks the same vehicle.
  if (roundStart_ > 0) --roundStart_;
}

// Tries in turn the button after the current one, the nearest unvisited vehicle, the first button,
// and at last a new round.
void ControllerPlay::NextInTown() {
  const auto buttons = FocusTargets::ReachableButtons();
  bool newRound = cursorPoint_.x < 0;
  if (platform::Button* current = cursorButton_.get()) {
    const auto at = std::find(buttons.begin(), buttons.end(), current);
    if (at != buttons.end() && at + 1 != buttons.end()) return AimAt(*(at + 1));
    StartRound();  // past the last button: round the vehicles again, from the middle
    newRound = true;
  }
  const platform::Camera* camera = platform::Camera::main();
  if (!camera) return;
  const Vector2 from = newRound ? ScreenMiddle() : cursorPoint_;
  const VehicleOnScreen* nearest = nullptr;
  float nearestDistance = std::numeric_limits<float>::infinity();
  // Held in a local until the return, since nearest points into it.
  const auto inView = FocusTargets::VehiclesInView(*camera);
  for (const VehicleOnScreen& vehicle : inView) {
    if (Visited(*vehicle.item)) continue;
    const float distance = glm::distance(vehicle.middle, from);
    if (distance < nearestDistance) nearest = &vehicle, nearestDistance = distance;
  }
  if (nearest) {
    Remember(*nearest->item);
    return AimAt(*nearest);
  }
  if (!buttons.empty()) return AimAt(buttons.front());
  if (roundStart_ == visited_.size()) return;  // nothing in view at all
  // The repeated call starts with an empty round, so it either finds a target or stops at the
  // check above; it cannot repeat again.
  StartRound();
  NextInTown();
}

void ControllerPlay::PreviousInTown() {
  const auto buttons = FocusTargets::ReachableButtons();
  if (platform::Button* current = cursorButton_.get()) {
    const auto at = std::find(buttons.begin(), buttons.end(), current);
    if (at != buttons.end() && at != buttons.begin()) return AimAt(*(at - 1));
    // Back from the first button, the newest vehicle in the history is the one to return to, so it
    // is not forgotten here.
    cursorButton_ = nullptr;
  } else if (!visited_.empty()) {
    Forget();  // the one the cursor is on
    // With history A, B, C, D and roundStart_ 3, leaving D makes the size 3, so the cursor goes to
    // the last button. Stepping back past the first button later reaches C.
    if (visited_.size() == roundStart_ && roundStart_ > 0 && !buttons.empty()) {
      roundStart_ = 0;  // back past this round's start: the buttons came before it
      return AimAt(buttons.back());
    }
  }
  const platform::Camera* camera = platform::Camera::main();
  // Vehicles no longer in view are dropped from the history on the way. The one aimed at stays
  // last in it, where the next Previous removes it first.
  while (camera && !visited_.empty()) {
    VehicleOnScreen found;
    if (Item* item = visited_.back().get(); item && FocusTargets::Locate(*camera, *item, found)) return AimAt(found);
    Forget();
  }
  if (!buttons.empty()) AimAt(buttons.back());
}

// Needs a non-empty history. The boundary may not pass the end, because Visited starts its search
// there.
void ControllerPlay::Forget() {
  visited_.pop_back();
  roundStart_ = std::min(roundStart_, visited_.size());
}

void ControllerPlay::AimFreeCursor() {
  const Vector2 push = Stick(platform::GamepadAxis::RightX, platform::GamepadAxis::RightY, stickDeadZone);
  if (push == Vector2(0)) {
    // The next frame's DropStaleCursor then puts the point back on the marked vehicle's middle.
    freeCursorMoving_ = false;
    return;
  }
  if (!freeCursorMoving_ && cursorPoint_.x < 0) cursorPoint_ = ScreenMiddle();
  freeCursorMoving_ = true;
  const Vector2 size = platform::Camera::ScreenSize();
  // The upper limit is one pixel short of the size, since a point at the full width or height
  // counts as off the screen.
  cursorPoint_ = glm::clamp(cursorPoint_ + push * cursorScreensPerSecond * ShorterSide() * platform::Time::unscaledDeltaTime(),
                            Vector2(0), size - Vector2(1));
  const platform::Camera* camera = platform::Camera::main();
  if (!camera) return;
  // Saved because AimAt overwrites cursorPoint_ with the vehicle's middle. Without it, each
  // frame's small step would start there again and the cursor could stick to one vehicle.
  const Vector2 aim = cursorPoint_;
  const auto inView = FocusTargets::VehiclesInView(*camera);
  const auto nearest = std::min_element(inView.begin(), inView.end(), [&](const VehicleOnScreen& a, const VehicleOnScreen& b) {
    return glm::distance(a.middle, aim) < glm::distance(b.middle, aim);
  });
  // With no vehicle in view the point still moves, and the old target stays marked.
  if (nearest == inView.end()) return;
  AimAt(*nearest);
  cursorPoint_ = aim;  // the free cursor keeps its own place while the stick is over
}

void ControllerPlay::Activate() {
  if (platform::Button* button = cursorButton_.get()) {
    button->onClick.Invoke();
    return;
  }
  Item* item = cursorVehicle_.get();
  ItemDetector* detector = platform::FindObjectOfType<ItemDetector>();
  if (!item || !detector) return;
  // The detector gets a screen point, not the item; cursorVehicle_ decides only whether there is a
  // tap.
  detector->TapAt(cursorPoint_);
}

void ControllerPlay::AimAt(const VehicleOnScreen& vehicle) {
  cursorButton_ = nullptr;
  cursorVehicle_ = vehicle.item;
  cursorPoint_ = vehicle.middle;
}

// cursorPoint_ stays as it was, so if the button vanishes, Next searches on from there.
void ControllerPlay::AimAt(platform::Button* button) {
  cursorVehicle_ = nullptr;
  cursorButton_ = button;
}

void ControllerPlay::DrawCursor() {
  FocusRing* shown = ring.get();
  if (!shown) return;
  if (!inUse_) return shown->Hide();
  if (platform::Button* button = cursorButton_.get()) return shown->Show(FocusTargets::ButtonRect(*button));
  const platform::Camera* camera = platform::Camera::main();
  VehicleOnScreen found;
  // Located again because, since DropStaleCursor ran, the view may have panned or Activate may
  // have removed the vehicle.
  if (Item* item = cursorVehicle_.get(); item && camera && FocusTargets::Locate(*camera, *item, found))
    return shown->Show(found.outline);
  shown->Hide();
}
