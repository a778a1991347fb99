// The accessibility page of the shipped settings panel, played through the real
// pointer path, and what each of its settings changes in the running game.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "generic/AccessibilityPrefs.h"
#include "access/ColourAidMarks.h"
#include "access/RoofSymbol.h"
#include "hud/Element.h"
#include "hud/UIManager.h"
#include "level/ShippedTown.h"
#include "platform/scene/CameraShake.h"
#include "platform/scene/CameraShaker.h"
#include "platform/ui/Text.h"

namespace {

using platform::Vector2;

// The helpers find scene objects by name, so renaming an object in the shipped scene breaks these
// tests at the lookup.
class AccessibilityPageTest : public level_test::ShippedTown {
 protected:
  // The text scale is static: without this reset, a test that enlarged the text would leave it
  // enlarged for later tests in the same process.
  ~AccessibilityPageTest() override { platform::Text::SetSizeScale(1.0f); }

  void TapOn(const std::string& name) {
    Tap(CentreOf(name));
    Step(30);  // a pop-in, if any, is over
  }
  // Needs the panel closed at the start, since the second tap relies on the panel opening at its
  // first page.
  void OpenPage() {
    TapOn("SettingsButton");
    TapOn("AccessibilityButton");
  }
  // Counts the parents too: a page inside a closed panel is not shown, even if its own flag is
  // still on.
  bool Shown(const std::string& name) { return Object(name).activeInHierarchy(); }
  // The default of -1 tells a key that was never written from one stored as 0, which means
  // switched off.
  static int Stored(std::string_view key) { return platform::PlayerPrefs::GetInt(key, -1); }
  // Reads the colour as drawn, because high contrast shows there.
  platform::Color DrawnColourOf(const std::string& name) {
    return Object(name).GetComponent<platform::Text>()->DrawnColor();
  }
};

TEST_F(AccessibilityPageTest, OpensInPlaceOfTheFirstPageAndTheFirstPageIsBackAfterBackOrClosing) {
  OpenPage();
  EXPECT_TRUE(Shown("AccessibilityCard"));
  EXPECT_FALSE(Shown("AccessibilityButton")) << "the first card gives way";
  TapOn("AccessibilityBackButton");
  EXPECT_FALSE(Shown("AccessibilityCard"));
  EXPECT_TRUE(Shown("AccessibilityButton"));

  // The panel is closed with the accessibility page still open, so the first page can only be back
  // if closing or reopening resets it.
  TapOn("AccessibilityButton");
  Tap({270, 30});  // outside the card: the panel closes
  Step();
  EXPECT_FALSE(Shown("SettingsPanel"));
  TapOn("SettingsButton");
  EXPECT_TRUE(Shown("AccessibilityButton")) << "it opens on the first page again";
  EXPECT_FALSE(Shown("AccessibilityCard"));
}

// Each switch row flips its stored key and its pill, and the setting takes effect at once.
TEST_F(AccessibilityPageTest, EachSwitchIsStoredShownAndTakesEffect) {
  OpenPage();
  struct Row {
    const char* button;
    std::string_view key;
    const char* pill;
  };
  // No row is switched back inside the loop, so all four settings are on together when it ends.
  for (const Row& row : {Row{"Reduce motionButton", AccessibilityPrefs::reduceMotion, "Reduce motionOn"},
                         Row{"High contrastButton", AccessibilityPrefs::highContrast, "High contrastOn"},
                         Row{"Calm trafficButton", AccessibilityPrefs::calmTraffic, "Calm trafficOn"},
                         Row{"Colour aidsButton", AccessibilityPrefs::colourAids, "Colour aidsOn"}}) {
    SCOPED_TRACE(row.button);
    EXPECT_EQ(Stored(row.key), -1) << "never stored before the first change";
    EXPECT_FALSE(Shown(row.pill));
    TapOn(row.button);
    EXPECT_EQ(Stored(row.key), 1);
    EXPECT_TRUE(Shown(row.pill));
  }
  EXPECT_FLOAT_EQ(navigation_.speedShare, AccessibilityPrefs::CalmTrafficSpeedShare) << "calm traffic";
  // Channels run from 0 to 1, so they are scaled to 255 and given a tolerance of 1: 0x3d is 61,
  // and a red of 60 to 62 passes.
  const platform::Color muted = DrawnColourOf("TotalCount");
  EXPECT_NEAR(muted.r * 255, 0x3d, 1) << "high contrast: the muted count is drawn darker";
  EXPECT_NEAR(muted.b * 255, 0x55, 1);

  // A second tap stores 0 rather than removing the key, which would read as -1. The muted red goes
  // from 61 back up to 0x5a, which is 90.
  TapOn("Calm trafficButton");
  TapOn("High contrastButton");
  EXPECT_EQ(Stored(AccessibilityPrefs::calmTraffic), 0);
  EXPECT_FLOAT_EQ(navigation_.speedShare, 1.0f);
  EXPECT_NEAR(DrawnColourOf("TotalCount").r * 255, 0x5a, 1) << "back to the default look";
}

// Three taps take the stored step from 0 to 1, 2 and back to 0, so the last check expects 0 and
// not the -1 of an untouched key.
TEST_F(AccessibilityPageTest, TheTextSizeStepsThroughThreeSizesAndBackToTheFirst) {
  OpenPage();
  // A reference to the live component: each tap's new text is seen without another lookup.
  const auto& value = *Object("access_text_size_value").GetComponent<platform::Text>();
  EXPECT_EQ(value.text, "Standard");
  for (const auto& [name, scale] : {std::pair{"Large", 1.2f}, std::pair{"Larger", 1.4f}, std::pair{"Standard", 1.0f}}) {
    TapOn("TextSizeButton");
    EXPECT_EQ(value.text, name);
    EXPECT_FLOAT_EQ(platform::Text::sizeScale(), scale);
  }
  EXPECT_EQ(Stored(AccessibilityPrefs::textSize), 0);
}

TEST_F(AccessibilityPageTest, StoredSettingsTakeEffectWhenTheGameStarts) {
  // The store is written directly and no switch is tapped, so the checks hold only if loading the
  // scene applies what is stored. Step 2 is the third size, "Larger", at 1.4.
  AccessibilityPrefs::SetOn(AccessibilityPrefs::calmTraffic, true);
  AccessibilityPrefs::SetTextSizeStep(2);
  engine_.LoadSceneNow(0);
  Step();
  EXPECT_FLOAT_EQ(navigation_.speedShare, AccessibilityPrefs::CalmTrafficSpeedShare);
  EXPECT_FLOAT_EQ(platform::Text::sizeScale(), 1.4f);
  OpenPage();
  EXPECT_TRUE(Shown("Calm trafficOn"));
  EXPECT_EQ(Object("access_text_size_value").GetComponent<platform::Text>()->text, "Larger");
}

TEST_F(AccessibilityPageTest, ReduceMotionKeepsTheViewStillOnAWrongTap) {
  OpenPage();
  TapOn("Reduce motionButton");
  // The page and then the panel are closed first, so that the tap on the vehicle reaches the town.
  TapOn("AccessibilityBackButton");
  Tap({270, 30});
  Step(30);
  // A filler is traffic the level does not ask for, which makes a tap on it a wrong one.
  Item& filler = *Fillers().at(0);
  StandAlone(filler, {270, 400});
  Step();
  const platform::Vector3 rest = camera().transform().position();
  // Drops earlier pulses, so the single one counted below belongs to this tap.
  haptics_.Clear();
  Tap(ScreenPointOf(filler.transform().position()));
  // Without this check a tap that missed the vehicle would also leave the camera still, and the
  // test would pass for nothing.
  ASSERT_EQ(haptics_.pulses().size(), 1u) << "the wrong tap was taken";
  EXPECT_EQ(haptics_.pulses()[0].kind, platform::HapticsService::Failure);
  // There may be no shaker at all; that counts as zero shakes.
  const platform::CameraShaker* shaker = platform::CameraShake::MainShaker();
  EXPECT_EQ(shaker ? shaker->activeShakeCount() : 0u, 0u);
  // The position is compared exactly on each of twenty frames, so a shake that starts late fails
  // too.
  for (int frame = 0; frame < 20; ++frame) {
    Step();
    EXPECT_EQ(camera().transform().position(), rest);
  }
}

// Card k shows symbol k, and each wanted vehicle of card k's model carries it on its roof.
TEST_F(AccessibilityPageTest, ColourAidsMarkEachCardAndItsModelsRoofsAlikeOnlyWhileOn) {
  const auto& cards = scene().FindObjectOfType<UIManager>()->element_List;
  ASSERT_GE(cards.size(), 2u);
  // A card must have its symbol even while the aids are off, so a missing one throws instead of
  // returning null.
  auto symbolOf = [](Element& card) -> platform::GameObject& {
    for (platform::Transform* child : card.transform().children())
      if (child->gameObject().name() == ColourAidMarks::CardSymbolName) return child->gameObject();
    throw std::logic_error("no symbol on the card");
  };
  // Null is a valid answer here: fillers are expected to have no mark.
  auto roofOf = [](Item& vehicle) -> platform::GameObject* {
    for (platform::Transform* child : vehicle.transform().children())
      if (child->gameObject().name() == ColourAidMarks::RoofMarkName) return &child->gameObject();
    return nullptr;
  };
  EXPECT_FALSE(symbolOf(*cards[0]).activeInHierarchy()) << "off by default";

  OpenPage();
  TapOn("Colour aidsButton");
  for (std::size_t k = 0; k < cards.size(); ++k) {
    platform::GameObject& symbol = symbolOf(*cards[k]);
    EXPECT_TRUE(symbol.activeInHierarchy());
    EXPECT_EQ(symbol.GetComponent<platform::Text>()->text, RoofSymbol::Glyph(static_cast<int>(k)));
  }
  // Counts the vehicles compared, so that empty item lists cannot let the loop pass unchecked.
  int marked = 0;
  for (const Items_data& entry : game()._currentLvl.items) {
    // The card is found by model, not by the entry's place in the level, so the two lists may
    // differ in order. A model on the card at index 2 must carry symbol 2.
    const auto card = std::find_if(cards.begin(), cards.end(), [&](const auto& c) { return c->_itemType == entry.itemType; });
    ASSERT_NE(card, cards.end());
    const int symbol = static_cast<int>(card - cards.begin());
    for (const auto& vehicle : entry.item_list) {
      platform::GameObject* roof = roofOf(*vehicle);
      ASSERT_NE(roof, nullptr);
      EXPECT_TRUE(roof->activeSelf());
      const auto& shapes = roof->GetComponent<platform::ShapeRenderer>()->shapes;
      const auto expected = RoofSymbol::RoofShapes(symbol, 0);
      ASSERT_EQ(shapes.size(), expected.size());
      for (std::size_t s = 0; s < shapes.size(); ++s) {
        EXPECT_EQ(shapes[s].kind, expected[s].kind);
        EXPECT_EQ(shapes[s].size, expected[s].size);
      }
      EXPECT_GT(shapes[0].center.y, 1.0f) << "on the roof, not the road";
      ++marked;
    }
  }
  EXPECT_GT(marked, 0);
  for (Item* filler : Fillers()) EXPECT_EQ(roofOf(*filler), nullptr) << "traffic that is not asked for stays plain";

  // Switching off hides the marks but keeps them: the roof mark is still found on the vehicle,
  // only inactive.
  TapOn("Colour aidsButton");
  EXPECT_FALSE(symbolOf(*cards[0]).activeInHierarchy());
  EXPECT_FALSE(roofOf(*WantedVehicles().at(0))->activeSelf());
}

}  // namespace
