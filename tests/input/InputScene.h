#pragma once
// A small town view wired as the game wires it: the headless input installed as
// the InputService, the input phase and the tween service ticking, and a scene
// (rebuilt on every load) with the UI event system, a full-screen touch surface
// carrying the hub, and the camera rig with its drag camera, camera and pinch zoom.
// The camera looks straight down from 50 units above the rig.
#include <string>
#include <nlohmann/json.hpp>

#include "input/DragCamera2D.h"
#include "input/PanZoom.h"
#include "input/TouchScript.h"
#include "platform/scene/Camera.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/InputFrameSystem.h"
#include "platform/content/SceneFile.h"
#include "platform/core/ServiceLocator.h"
#include "platform/headless/HeadlessInput.h"
#include "support/TweenFixture.h"

namespace input_tests {

using platform::InputEvent;
using platform::Vector2;
using platform::Vector3;

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kScreenWidth = 540;

class InputScene : public testing_support::TweenFixture {
 protected:
  InputScene()
      : TweenFixture([this](int, platform::Scene& scene) {
          platform::SceneFile::Build(platform::Json::parse(SceneText()), scene, "input.json", assets_);
        }),
        inputScope_(input_) {
    platform::Camera::SetScreenSize({kScreenWidth, 960});
    inputTick_ = engine_.AddSystem(platform::FramePhase::Input, inputFrame_);
  }

  // Builds the scene and runs its first frame, so that every Start has run.
  void Load() {
    engine_.LoadSceneNow(0);
    Step();
  }

  // Queues the events and runs one frame of `seconds`.
  void Frame(std::initializer_list<InputEvent> events = {}, float seconds = kFrame) {
    for (const InputEvent& event : events) input_.Queue(event);
    Step(1, seconds);
  }

  TouchScript& hub() { return *scene().FindObjectOfType<TouchScript>(); }
  DragCamera2D& drag() { return *scene().FindObjectOfType<DragCamera2D>(); }
  PanZoom& pinch() { return *scene().FindObjectOfType<PanZoom>(); }
  platform::Camera& camera() { return *platform::Camera::main(); }
  Vector3 rig() { return drag().transform().localPosition(); }

  bool debugEnable_ = false;

 private:
  std::string SceneText() const {
    return std::string(R"([
      {"id": "events", "name": "EventSystem", "components": [{"type": "EventSystem"}]},
      {"id": "hud", "name": "HUD", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
        {"id": "surface", "name": "TouchSurface", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
          {"type": "Image", "color": "#ffffff00"},
          {"type": "TouchScript", "debugEnable": )") +
           (debugEnable_ ? "true" : "false") + R"(}]}]},
      {"id": "rig", "name": "CameraRig", "components": [{"type": "DragCamera2D", "cam": "#cam",
        "minFov": 15, "maxFov": 30,
        "min_xLimit_AtMinFOV": -71, "max_xLimit_AtMinFOV": 71, "min_yLimit_AtMinFOV": -60, "max_yLimit_AtMinFOV": 56,
        "min_xLimit_AtMaxFOV": -53, "max_xLimit_AtMaxFOV": 53, "min_yLimit_AtMaxFOV": -39, "max_yLimit_AtMaxFOV": 20}],
       "children": [
        {"id": "cam", "name": "MainCamera", "tag": "MainCamera", "position": [0, 50, 0], "rotation": [90, 0, 0],
         "components": [{"type": "Camera", "fieldOfView": 20}, {"type": "PanZoom", "_cam": "#cam"}]}]}
    ])";
  }

  platform::HeadlessInput input_;
  platform::ScopedService<platform::InputService> inputScope_;
  platform::InputFrameSystem inputFrame_;
  platform::SystemRegistration inputTick_;
};

}  // namespace input_tests
