/*
 * Plays the shipped scene headless and checks what a player sees, hears and feels after a find, at
 * the end of a level and in the settings panel. Tests queue pointer or key events, run frames of
 * 1/60 s and then read texts, sound counts and pulses. Stored preferences carry state into a
 * level, so they have to be written before the load that should use them. Vehicles drive on with
 * every frame, so a screen position goes stale quickly and a tap must follow soon after the
 * search.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "audio/AudioPlayer.h"
#include "audio/SettingController.h"
#include "catalogue/Item.h"
#include "hud/UIManager.h"
#include "level/GameManager.h"
#include "platform/audio/SilentAudio.h"
#include "platform/content/SceneFile.h"
#include "platform/core/ServiceLocator.h"
#include "platform/haptics/RecordingHaptics.h"
#include "platform/headless/HeadlessInput.h"
#include "platform/navigation/recast/RecastNavigation.h"
#include "platform/scene/Camera.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputFrameSystem.h"
#include "platform/ui/Text.h"
#include "support/EngineFixture.h"

namespace {

using platform::InputEvent;
using platform::Vector2;
using platform::Vector3;

// The shipped game scene with the services of a headless run: scripted pointer
// input through the UI event system, silent audio that counts what it starts,
// recorded pulses, tweens and the real navigation. Every tap goes through the
// pointer, as a player's would.
class ShippedFeedback : public ::testing::Test {
 protected:
  // The scene loader only runs on LoadSceneNow, by which time the other members exist. Clock,
  // random seed and screen size are shared beyond this fixture, so they are set here before any
  // scene is built; the fixed seed keeps the random draws repeatable.
  ShippedFeedback()
      : store_(platform::CreateMemoryPreferenceStore()),
        engine_([this](int, platform::Scene& scene) {
          platform::SceneFile::LoadScene(assets_.root() / "scenes/main.json", scene, assets_);
        }, 1) {
    platform::Time::Reset();
    platform::Random::Seed(7);
    platform::Camera::SetScreenSize({540, 960});
    ticks_.push_back(engine_.AddSystem(platform::FramePhase::Input, inputFrame_));
    ticks_.push_back(engine_.AddSystem(platform::FramePhase::Animation, tweens_));
    ticks_.push_back(engine_.AddSystem(platform::FramePhase::Animation, audio_));
    navigation_.AttachTo(engine_);
  }
  ~ShippedFeedback() override { platform::Time::Reset(); }

  // Loading only builds the scene; the frame after it runs the start steps, which fill in the
  // level and the HUD.
  void Load() {
    engine_.LoadSceneNow(0);
    Frame();
  }
  // Events are queued before the frame runs, so their effects can be checked as soon as this
  // returns.
  void Frame(std::initializer_list<InputEvent> events = {}) {
    for (const InputEvent& event : events) input_.Queue(event);
    engine_.RunFrame(1.0f / 60.0f);
  }
  // Part frames are dropped: 0.5 s gives 30 frames.
  void Wait(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) Frame();
  }
  platform::Scene& scene() { return engine_.activeScene(); }
  // Looked up on every call, because a reload replaces the scene and a kept reference would
  // dangle.
  GameManager& game() { return *scene().FindObjectOfType<GameManager>(); }
  UIManager& hud() { return *scene().FindObjectOfType<UIManager>(); }
  // Throws on an unknown name, so a renamed object fails the test with its name instead of through
  // a null pointer.
  platform::GameObject& Object(const std::string& name) {
    for (const auto& object : scene().objects())
      if (object->name() == name) return *object;
    throw std::invalid_argument("no object named " + name);
  }
  // The reference points into the component, so use it before a reload or take a copy.
  const std::string& Text(const std::string& name) { return Object(name).GetComponent<platform::Text>()->text; }
  Vector2 CentreOf(const std::string& uiObject) {
    const platform::Rect rect = Object(uiObject).GetComponent<platform::Graphic>()->DrawnRect();
    return {rect.x + rect.width / 2, rect.y + rect.height / 2};
  }
  void TapAt(Vector2 at) {
    Frame({InputEvent::PointerDown(at)});
    Frame({InputEvent::PointerUp(at)});
  }

  // Waits, up to a minute of traffic, for a wanted vehicle of `type` to stand
  // clear of the HUD, and returns where it is on the screen.
  // Zooms all the way out with the wheel about the middle of the view, as a player
  // looking for a car would, then waits for one of the model to drive into view.
  Item& WaitForVisibleWanted(Generic::EnumClass::ItemType type, Vector2& at) {
    // The pointer goes to the middle of the 540 by 960 screen first, since the zoom works about
    // the pointer.
    Frame({InputEvent::PointerMove({270, 480})});
    for (int notch = 0; notch < 12; ++notch) Frame({InputEvent::Wheel(-1)});
    // 3600 frames are 60 s of game time. The vehicles are checked before the first of these frames
    // runs, so one already in view is taken at once.
    for (int frame = 0; frame < 3600; ++frame, Frame())
      for (const auto& item : game().vehicle_List) {
        if (!item || item->_type != type || !item->gameObject().activeInHierarchy()) continue;
        const Vector3 screen = platform::Camera::main()->WorldToScreenPoint(item->transform().position() + Vector3(0, 1, 0));
        // Leaves a margin of 60 at three sides and a strip of 300 at the high end of y, where a
        // tap could land on the HUD.
        if (screen.z > 0 && screen.x > 60 && screen.x < 480 && screen.y > 60 && screen.y < 660) {
          at = {screen.x, screen.y};
          return *item;
        }
      }
    throw std::runtime_error("no wanted vehicle came into view");
  }
  // A tap on the vehicle that follows it the frame between press and release.
  void TapVehicle(Item& vehicle, Vector2 at) {
    Frame({InputEvent::PointerDown(at)});
    const Vector3 now = platform::Camera::main()->WorldToScreenPoint(vehicle.transform().position() + Vector3(0, 1, 0));
    Frame({InputEvent::PointerUp({now.x, now.y})});
  }

  // The order of these members matters: each service stands before the scope that registers it, so
  // on destruction the registration ends before the service does.
  std::unique_ptr<platform::PlayerPrefsService> store_;
  platform::ScopedService<platform::PlayerPrefsService> storeScope_{*store_};
  platform::AssetLibrary assets_{TOWNSPOT_DEFAULT_ASSETS};
  platform::ScopedService<platform::AssetLibrary> assetsScope_{assets_};
  platform::HeadlessInput input_;
  platform::ScopedService<platform::InputService> inputScope_{input_};
  platform::SilentAudio audio_;
  platform::ScopedService<platform::AudioService> audioScope_{audio_};
  platform::RecordingHaptics haptics_;
  platform::ScopedService<platform::HapticsService> hapticsScope_{haptics_};
  platform::TweenSystem tweens_;
  platform::ScopedService<platform::TweenService> tweensScope_{tweens_};
  platform::RecastNavigation navigation_;
  platform::ScopedService<platform::NavigationService> navigationScope_{navigation_};
  platform::InputFrameSystem inputFrame_;
  platform::Engine engine_;  // it goes first, while the services it ticks still stand
  // Declared after the engine, so the registrations are dropped while the engine they belong to
  // still exists.
  std::vector<platform::SystemRegistration> ticks_;
};

// True means the player has it on; the stored preferences hold the reverse.
struct Switches {
  bool sound, vibration;
};
class FindFeedback : public ShippedFeedback, public ::testing::WithParamInterface<Switches> {};

TEST_P(FindFeedback, AFindUpdatesCardAndTotalInOneFrameAndSoundsAndPulsesAsTheSwitchesSay) {
  const auto [sound, vibration] = GetParam();
  // The stored value is a mute flag: 0 is on and 1 is off. Both are written before Load so that
  // even the level's opening obeys them.
  platform::PlayerPrefs::SetInt(SettingController::sfx, sound ? 0 : 1);
  platform::PlayerPrefs::SetInt(SettingController::haptic, vibration ? 0 : 1);
  Load();
  const auto wanted = game()._currentLvl.items.at(0).itemType;
  Vector2 at;
  Item& vehicle = WaitForVisibleWanted(wanted, at);
  ASSERT_EQ(Text("FoundCount"), "0");
  int total = 0;
  // Sums the vehicles to find over all entries, which is what the total text and the bar count
  // against.
  for (const Items_data& entry : game()._currentLvl.items) total += entry.itemTotalCount;
  ASSERT_EQ(Text("TotalCount"), std::to_string(total));
  ASSERT_EQ(audio_.timesStarted("sounds/item_clicked"), 0);

  TapVehicle(vehicle, at);
  ASSERT_FALSE(vehicle.gameObject().activeSelf()) << "the tap found the vehicle";
  EXPECT_EQ(audio_.timesStarted("sounds/item_clicked"), sound ? 1 : 0);
  EXPECT_EQ(audio_.timesStarted("sounds/wrong_tap"), 0);
  // Card 0 belongs to entry 0 of the level, the entry whose model was searched for.
  EXPECT_EQ(hud().element_List.at(0)->currentCount_text->text, "1");
  EXPECT_EQ(Text("FoundCount"), "1") << "in the same frame as the card";
  // One find out of the whole level: with a total of 4 the bar would stand at 0.25.
  EXPECT_NEAR(hud().fillUpImage->fillAmount, 1.0f / total, 1e-6f);
  if (vibration) EXPECT_FALSE(haptics_.pulses().empty());
  else EXPECT_TRUE(haptics_.pulses().empty()) << "not even the level-load pulse";
}

// Both on, then each one off alone, which shows that neither switch affects the other.
INSTANTIATE_TEST_SUITE_P(Switches, FindFeedback,
                         ::testing::Values(Switches{true, true}, Switches{true, false}, Switches{false, true}));

TEST_F(ShippedFeedback, TheLastFindFillsTheBarShowsTheLevelAndStarsAndNextSoundsThroughTheReload) {
  Load();
  // A copy, because the reload below replaces the controller that owns the level.
  const Items_data last = game()._currentLvl.items.back();
  for (const Items_data& entry : game()._currentLvl.items)  // every find but one made in an earlier run
    platform::PlayerPrefs::SetInt(Generic::ItemTypeName(entry.itemType) + "ItemCount",
                                  entry.itemTotalCount - (entry.itemType == last.itemType ? 1 : 0));
  // The second load starts the level from the stored counts; the running one had already begun
  // without them.
  engine_.LoadSceneNow(0);
  Frame();
  Vector2 at;
  TapVehicle(WaitForVisibleWanted(last.itemType, at), at);

  ASSERT_TRUE(Object("LevelCompletePanel").activeInHierarchy());
  EXPECT_FLOAT_EQ(hud().fillUpImage->fillAmount, 1.0f);
  EXPECT_EQ(Text("FoundCount"), Text("TotalCount"));
  EXPECT_EQ(audio_.timesStarted("sounds/level_complete"), 1);
  EXPECT_EQ(Text("LevelNumber"), "Level 1");
  EXPECT_EQ(Text("PanelLevelNumber"), "Level 1");
  // The comma and space matter: "0 wrong taps" alone would also match a summary with 10 wrong
  // taps.
  EXPECT_NE(Text("Summary").find(", 0 wrong taps"), std::string::npos) << Text("Summary");
  // A star counts as lit when its text has exactly the HUD's lit colour; each comparison adds 0 or
  // 1.
  int lit = 0;
  for (const char* star : {"Star0", "Star1", "Star2"})
    lit += Object(star).GetComponent<platform::Text>()->color == hud().starLitColor;
  EXPECT_GE(lit, 2) << "no wrong tap earns a star whatever the time";

  Wait(1.0f);  // the Next button pops in
  TapAt(CentreOf("NextButton"));
  EXPECT_EQ(audio_.timesStarted("sounds/next"), 1);
  // The tap on Next starts the reload; after one more frame the texts of the new level are in
  // place.
  Frame();
  EXPECT_EQ(Text("LevelNumber"), "Level 2");
  bool nextStillPlays = false;
  // The search goes through the persistent scene, which outlives the reload, and not the active
  // one, which has just been replaced.
  for (AudioPlayer* player : engine_.persistentScene().FindObjectsOfType<AudioPlayer>())
    nextStillPlays |= player->GetAudioSource() && player->GetAudioSource()->isPlaying();
  EXPECT_TRUE(nextStillPlays) << "the Next sound is not cut by the reload it starts";
}

TEST_F(ShippedFeedback, TheSettingsCloseOnBackAndOnATapOutsideTheCardButNotOnTheCard) {
  Load();
  platform::GameObject& panel = Object("SettingsPanel");
  // Taken while the panel is closed and used for both openings.
  const Vector2 gear = CentreOf("SettingsButton");
  TapAt(gear);
  ASSERT_TRUE(panel.activeInHierarchy());
  // The key takes the same queue as the pointer events, so the panel is already closed when the
  // frame ends.
  Frame({InputEvent::KeyDown(platform::Key::Back)});
  EXPECT_FALSE(panel.activeInHierarchy()) << "Back closes it";

  TapAt(gear);
  ASSERT_TRUE(panel.activeInHierarchy());
  Wait(0.5f);  // the card pops in
  TapAt(CentreOf("settings_title"));
  EXPECT_TRUE(panel.activeInHierarchy()) << "a tap on the card keeps it open";
  // Opening the panel may have clicked too, so later checks compare with this count and not with
  // zero.
  const int clicks = audio_.timesStarted("sounds/click");
  TapAt({270, 30});
  EXPECT_FALSE(panel.activeInHierarchy()) << "a tap outside the card closes it";
  EXPECT_EQ(audio_.timesStarted("sounds/click"), clicks + 1);
  // The count of finds is still zero, so the tap ended at the panel.
  EXPECT_EQ(game().currentCount, 0) << "and reaches no vehicle beneath";

  Frame({InputEvent::KeyDown(platform::Key::Back)});
  EXPECT_FALSE(panel.activeInHierarchy()) << "Back with the panel closed changes nothing";
  // The same figure as before: pressing Back on a closed panel adds no click.
  EXPECT_EQ(audio_.timesStarted("sounds/click"), clicks + 1);
}

}  // namespace
