#pragma once
// The second page of the settings panel: reduce motion, text size, high
// contrast, calm traffic and colour aids. A button on the first page opens it
// in place of the first page's card, its back button returns; closing the panel
// from here shows the first page next time. Every change is stored at once and
// takes effect at once; the stored settings take effect in the start step.
#include <string>
#include <vector>

#include "access/AccessibilitySwitch.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/math/Math.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

class AccessibilityPage : public platform::Component {
 public:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Puts the stored settings into effect: traffic speed, palette, text size.
  void ApplyStored() const;

  static void DescribeFields(platform::FieldList<AccessibilityPage>& fields);

 private:
  void ShowPage(bool accessibility);
  void Flip(const AccessibilitySwitch& row);
  void NextTextSize();
  void ShowStates() const;
  void PlayClickFeedback() const;

  platform::Ref<platform::GameObject> panel;      // the whole settings panel
  platform::Ref<platform::GameObject> firstCard;  // the sound switches' card
  platform::Ref<platform::GameObject> card;       // this page's card
  platform::Ref<platform::Button> openButton;     // on the first card
  platform::Ref<platform::Button> backButton;
  std::vector<AccessibilitySwitch> switches;
  platform::Ref<platform::Button> textSizeButton;
  platform::Ref<platform::Text> textSizeValue;
  std::vector<std::string> textSizeNames;  // one per step
  std::vector<std::string> textSizeIds;    // their string ids
  // The high-contrast palette: contrastFrom[k] is drawn as contrastTo[k].
  std::vector<platform::Color> contrastFrom;
  std::vector<platform::Color> contrastTo;
};
