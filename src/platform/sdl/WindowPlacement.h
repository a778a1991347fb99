#pragma once
// Where the window goes on the screen: plain rectangle arithmetic, kept apart
// from SDL so that every rule can be checked without a display.
namespace platform {

struct ScreenRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const ScreenRect&) const = default;
};

class WindowPlacement {
 public:
  // Below this the HUD's texts and buttons no longer fit.
  static constexpr int kMinimumWidth = 270;
  static constexpr int kMinimumHeight = 480;

  // The largest 9:16 rectangle inside `usable`, centred in it.
  static ScreenRect LargestPortrait(const ScreenRect& usable);
  // A window of the asked size, shrunk to fit `usable` and centred in it.
  static ScreenRect Centred(const ScreenRect& usable, int width, int height);
  // A remembered window when its title bar is still on `usable` and its size
  // fits there; otherwise the largest portrait window.
  static ScreenRect Restored(const ScreenRect& usable, const ScreenRect& remembered);
  // The part of `usable` left for the drawing area once the window manager's
  // frame (a title bar of `top`, a border of `bottom`) is around it.
  static ScreenRect InsideFrame(const ScreenRect& usable, int top, int bottom);
};

}  // namespace platform
