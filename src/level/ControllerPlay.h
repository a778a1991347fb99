#pragma once
// Play without a pointer: keys and a gamepad pan and zoom the view through the
// drag camera and the zoom, aim a cursor at vehicles and buttons, and tap or
// press what it marks.
//
// In the town: arrows or the left stick pan, zoom keys or the triggers zoom
// (both at a pace measured in screens, so every display feels the same); Next
// (Tab) moves the cursor to the nearest vehicle in view not yet visited this
// round (the first from the screen's middle, the others from the last cursor),
// then on through the HUD's buttons, and round again; Previous (Shift+Tab) goes back;
// the right stick moves a free cursor that snaps to the vehicle nearest to it;
// Activate (Enter, Space, A) taps at the vehicle through the tap detector or
// presses the button.
// With a panel open the cursor starts on the panel's first button and moves
// over every button a pointer could reach (the panel's own and any drawn over
// it): Next,
// Right and Down forward, Previous, Left and Up back, in reading order.
// The cursor is drawn by the focus ring while keys or a pad are in use; a
// pointer press hides it until the next key.
#include <vector>

#include "catalogue/Item.h"
#include "hud/FocusRing.h"
#include "level/FocusTargets.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Button.h"

class ControllerPlay : public platform::Component {
 public:
  // Pan speed while a key is held or a stick is fully over: shares of the
  // screen's shorter side per second.
  float panScreensPerSecond = 0.6f;
  // How much the view scales each second while a zoom key or trigger is fully held.
  float zoomFactorPerSecond = 1.8f;
  // Free cursor speed with the right stick fully over, screens per second.
  float cursorScreensPerSecond = 0.8f;
  // Stick deflections below this count as the stick at rest.
  float stickDeadZone = 0.25f;
  platform::Ref<FocusRing> ring;

  void Update() override;

  // What the cursor marks; nullptr when it marks none.
  Item* cursorVehicle() const { return cursorVehicle_.get(); }
  platform::Button* cursorButton() const { return cursorButton_.get(); }

  static void DescribeFields(platform::FieldList<ControllerPlay>& fields);

 private:
  void NoticeDevices();
  void PlayPanel();
  void PlayTown();
  void PanAndZoom();
  static platform::Button* FirstOfPanel(const std::vector<platform::Button*>& buttons);
  void StepButtons(const std::vector<platform::Button*>& buttons, int step);
  void NextInTown();
  void PreviousInTown();
  void AimFreeCursor();
  void Activate();
  void AimAt(const VehicleOnScreen& vehicle);
  void AimAt(platform::Button* button);
  void DropStaleCursor();
  void DrawCursor();
  bool Visited(const Item& item) const;
  void StartRound();
  void Remember(Item& item);
  void Forget();

  platform::Ref<Item> cursorVehicle_;
  platform::Ref<platform::Button> cursorButton_;
  // Vehicles the cursor stood on, oldest first, for Previous; those from
  // roundStart_ on are this round's, which Next does not visit again.
  static constexpr std::size_t kHistoryLength = 64;
  std::vector<platform::Ref<Item>> visited_;
  std::size_t roundStart_ = 0;
  platform::Vector2 cursorPoint_{-1, -1};     // last screen point aimed at; negative: none yet
  bool freeCursorMoving_ = false;
  bool panelWasOpen_ = false;
  bool inUse_ = false;  // keys or a pad were used since the last pointer press
};
