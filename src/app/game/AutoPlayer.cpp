#include "app/game/AutoPlayer.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "level/GameManager.h"
#include "platform/ui/Button.h"
#include "platform/scene/Camera.h"
#include "platform/core/Log.h"
#include "platform/core/ProcessMemory.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/core/Time.h"

namespace app {
namespace {

constexpr int kFramesBetweenTaps = 6;
constexpr std::int64_t kGiveUpFrames = 60 * 60 * 3;  // three minutes of play without finishing a level
constexpr float kEdgeMargin = 40;                    // pixels kept clear of the view's sides
constexpr float kHudShare = 0.72f;                   // the top of the view belongs to the HUD
constexpr int kDragFrames = 8;                       // a drag's moves, one a frame
constexpr int kHoldFrames = 8;                       // held still before the release: no fling
constexpr float kLongestDragShare = 0.3f;            // of the view's smaller side
constexpr float kStartZoomNotches = -3;              // towards the player: zooms out to see more

bool HasLabel(const platform::GameObject& object, const std::string& word) {
  for (platform::Text* text : object.GetComponents<platform::Text>()) {
    if (text->textId == "panel." + word) return true;
    std::string label = text->text;
    std::transform(label.begin(), label.end(), label.begin(), [](unsigned char c) { return std::tolower(c); });
    if (label.find(word) != std::string::npos) return true;
  }
  for (const platform::Transform* child : object.transform().children())
    if (HasLabel(child->gameObject(), word)) return true;
  return false;
}

// The level-complete panel's button is the one that reads "Next" (in any language: its string id).
bool IsNextButton(const platform::Button& button) {
  return button.isActiveAndEnabled() && HasLabel(button.gameObject(), "next");
}

// The point of the ground (y = 0) that the middle of the view looks at.
bool GroundAtViewCentre(const platform::Camera& camera, platform::Vector3& ground) {
  const platform::Vector2 size = platform::Camera::ScreenSize();
  const platform::Ray ray = camera.ScreenPointToRay({size.x / 2, size.y * 0.45f, 0});
  if (ray.direction.y >= -1e-4f) return false;
  ground = ray.origin + ray.direction * (-ray.origin.y / ray.direction.y);
  return true;
}

bool OnScreen(const platform::Vector3& screen) {
  const platform::Vector2 size = platform::Camera::ScreenSize();
  return screen.z > 0 && screen.x > kEdgeMargin && screen.x < size.x - kEdgeMargin && screen.y > kEdgeMargin &&
         screen.y < size.y * kHudShare;
}

}  // namespace

AutoPlayer::AutoPlayer(platform::Engine& engine, platform::InputState& input, int levels)
    : engine_(engine), input_(input), levelsWanted_(levels), firstLevelIndex_(GameManager::CurrentLevelIndex()) {}

void AutoPlayer::Tick() {
  auto* game = engine_.activeScene().FindObjectOfType<GameManager>();
  if (!game) return;
  // Before the new scene's first frame, while the stored index is still this level's.
  StartLevelIfNew(*game);
  if (PlayGesture()) return;
  if (waitFrames_ > 0) {
    --waitFrames_;
    return;
  }
  if (PressNextIfShown()) return;
  if (platform::Time::frameCount() - levelStartFrame_ > kGiveUpFrames) {
    platform::Log::Error("autoplay: level " + std::to_string(levelIndex_) + " made no progress; giving up");
    stuck_ = true;
    engine_.RequestQuit();
    return;
  }
  PlayLevel(*game);
}

void AutoPlayer::StartLevelIfNew(GameManager& game) {
  if (game_.get() == &game) return;
  // The first scene starts before the first tick, and a level already complete at
  // load has advanced the stored index by then; later scenes are seen before they start.
  levelIndex_ = sawFirstLevel_ ? GameManager::CurrentLevelIndex() : firstLevelIndex_;
  sawFirstLevel_ = true;
  game_ = &game;
  taps_ = 0;
  levelStartFrame_ = platform::Time::frameCount();
  levelCounted_ = false;
  zoomedOut_ = false;
}

// Queues the next frame's share of a gesture under way; false when there is none.
bool AutoPlayer::PlayGesture() {
  if (gesture_.empty()) return false;
  for (const platform::InputEvent& event : gesture_.front()) input_.Queue(event);
  gesture_.pop_front();
  if (gesture_.empty()) waitFrames_ = kFramesBetweenTaps;
  return true;
}

bool AutoPlayer::PressNextIfShown() {
  platform::Button* next = nullptr;
  for (platform::Button* button : engine_.activeScene().FindObjectsOfType<platform::Button>())
    if (IsNextButton(*button)) next = button;
  if (!next) return false;
  if (!levelCounted_) {
    levelCounted_ = true;
    ++completed_;
    const platform::MemoryUse memory = platform::CurrentMemoryUse();
    std::printf("autoplay: level %d complete: %d taps, %lld frames; memory %.1f MB resident, %.1f MB heap\n",
                levelIndex_, taps_, static_cast<long long>(platform::Time::frameCount() - levelStartFrame_),
                static_cast<double>(memory.residentBytes) / 1e6, static_cast<double>(memory.heapBytes) / 1e6);
    std::fflush(stdout);
    if (completed_ >= levelsWanted_) {
      engine_.RequestQuit();
      return true;
    }
  }
  auto* rect = next->gameObject().GetComponent<platform::RectTransform>();
  if (!rect) return false;
  Tap(rect->ScreenRect().center());
  return true;
}

void AutoPlayer::PlayLevel(GameManager& game) {
  platform::Camera* camera = platform::Camera::main();
  if (!camera) return;
  platform::GameObject* target = nullptr;
  float bestDistance = 1e30f;
  const platform::Vector2 centre = platform::Camera::ScreenSize() * 0.5f;
  for (const Items_data& entry : game._currentLvl.items) {
    for (const platform::Ref<Item>& item : entry.item_list) {
      if (!item || !item->gameObject().activeInHierarchy()) continue;
      platform::GameObject& vehicle = item->gameObject();
      const platform::Vector3 screen = camera->WorldToScreenPoint(vehicle.transform().position());
      if (OnScreen(screen)) {
        const float distance = glm::length(platform::Vector2(screen) - centre);
        if (distance < bestDistance) {
          bestDistance = distance;
          target = &vehicle;
        }
      } else if (!target && bestDistance > 1e29f) {
        target = &vehicle;  // remembered for a centring move if nothing is in view
      }
    }
  }
  if (!target) return;
  const platform::Vector3 screen = camera->WorldToScreenPoint(target->transform().position());
  if (OnScreen(screen)) {
    Tap({screen.x, screen.y});
    return;
  }
  if (!zoomedOut_) {
    zoomedOut_ = true;
    TurnWheel(centre, kStartZoomNotches);
    return;
  }
  if (!PanTowards(*camera, target->transform().position())) waitFrames_ = kFramesBetweenTaps;
}

// One drag that brings the target towards the middle of the view: the ground at
// the press point goes where the finger lifts, so the finger moves from the
// middle towards the point opposite the target, at most a third of the view.
bool AutoPlayer::PanTowards(const platform::Camera& camera, const platform::Vector3& target) {
  platform::Vector3 ground;
  if (!GroundAtViewCentre(camera, ground)) return false;
  const platform::Vector2 size = platform::Camera::ScreenSize();
  const platform::Vector2 from(size.x / 2, size.y * 0.45f);
  const platform::Vector3 opposite = camera.WorldToScreenPoint(ground * 2.0f - platform::Vector3(target.x, 0, target.z));
  if (opposite.z <= 0) return false;
  platform::Vector2 stroke = platform::Vector2(opposite) - from;
  const float longest = kLongestDragShare * std::min(size.x, size.y);
  const float length = glm::length(stroke);
  if (length < 1) return false;
  if (length > longest) stroke *= longest / length;
  Drag(from, from + stroke);
  return true;
}

void AutoPlayer::Tap(const platform::Vector2& screenPoint) {
  gesture_ = {{platform::InputEvent::PointerDown(screenPoint)}, {platform::InputEvent::PointerUp(screenPoint)}};
  ++taps_;
}

void AutoPlayer::Drag(const platform::Vector2& from, const platform::Vector2& to) {
  gesture_.clear();
  gesture_.push_back({platform::InputEvent::PointerDown(from)});
  for (int step = 1; step <= kDragFrames; ++step)
    gesture_.push_back({platform::InputEvent::PointerMove(from + (to - from) * (float(step) / kDragFrames))});
  for (int hold = 0; hold < kHoldFrames; ++hold) gesture_.push_back({});
  gesture_.push_back({platform::InputEvent::PointerUp(to)});
}

void AutoPlayer::TurnWheel(const platform::Vector2& at, float notches) {
  gesture_ = {{platform::InputEvent::PointerMove(at)}, {platform::InputEvent::Wheel(notches)}};
}

}  // namespace app
