/*
 * Starts hidden, then activates and places the frame around the rectangle given to each Show.
 */
#include "hud/FocusRing.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

void FocusRing::Awake() { Hide(); }

void FocusRing::Show(const platform::Rect& screenRect) {
  gameObject().SetActive(true);
  auto* rect = gameObject().GetComponent<platform::RectTransform>();
  if (!rect) return;
  // Margin 6 at canvas scale 2 adds 12 pixels per side, so a width of 100 becomes 124.
  const float grow = margin * rect->scaleFactor();
  rect->PlaceAt({screenRect.x - grow, screenRect.y - grow, screenRect.width + 2 * grow, screenRect.height + 2 * grow});
}

void FocusRing::Hide() { gameObject().SetActive(false); }

bool FocusRing::shown() const { return gameObject().activeSelf(); }
