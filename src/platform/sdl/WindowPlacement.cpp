/*
 * Computes window rectangles from a usable screen area, without keeping any state. Restored falls
 * back to LargestPortrait, which sizes the window and leaves its position to Centred. InsideFrame
 * instead shrinks the area itself, leaving room for a frame.
 */
#include "platform/sdl/WindowPlacement.h"

#include <algorithm>

namespace platform {

ScreenRect WindowPlacement::LargestPortrait(const ScreenRect& usable) {
  // 9:16 in whole pixels: the height follows the width, whichever side binds.
  int width = std::min(usable.width, usable.height * 9 / 16);
  // Integer division rounds down: a usable area 1000 high gives width 562 and height 999, so the
  // result never outgrows the area before the minimums apply.
  int height = width * 16 / 9;
  width = std::max(width, kMinimumWidth);
  height = std::max(height, kMinimumHeight);
  return Centred(usable, width, height);
}

ScreenRect WindowPlacement::Centred(const ScreenRect& usable, int width, int height) {
  // The minimum is applied last and beats the usable size: an area 200 wide still gives 270,
  // starting 35 to the left of it.
  width = std::max(kMinimumWidth, std::min(width, usable.width));
  height = std::max(kMinimumHeight, std::min(height, usable.height));
  return {usable.x + (usable.width - width) / 2, usable.y + (usable.height - height) / 2, width, height};
}

ScreenRect WindowPlacement::Restored(const ScreenRect& usable, const ScreenRect& remembered) {
  const bool sizeFits = remembered.width >= kMinimumWidth && remembered.height >= kMinimumHeight &&
                        remembered.width <= usable.width && remembered.height <= usable.height;
  // The top edge carries the title bar: it must be on screen to move the window.
  const bool topOnScreen = remembered.y >= usable.y && remembered.y < usable.y + usable.height &&
                           remembered.x + remembered.width > usable.x && remembered.x < usable.x + usable.width;
  if (!sizeFits || !topOnScreen) return LargestPortrait(usable);
  return remembered;
}

// The limits keep an odd frame size from eating the window: with a height of 1000, title and
// border take at most 250 and 125.
ScreenRect WindowPlacement::InsideFrame(const ScreenRect& usable, int top, int bottom) {
  const int title = std::clamp(top, 0, usable.height / 4);
  const int border = std::clamp(bottom, 0, usable.height / 8);
  return {usable.x, usable.y + title, usable.width, usable.height - title - border};
}

}  // namespace platform
