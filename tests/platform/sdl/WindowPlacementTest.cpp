/*
 * Checks the arithmetic that places the game window on a display and the pixels of its icon, with
 * no window opened. The expected rectangles are worked out by hand from the usable area, rounding
 * included, so a change of rounding or centring shows as a difference of one point.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/sdl/WindowIcon.h"
#include "platform/sdl/WindowPlacement.h"

namespace platform {
// GoogleTest finds this by the argument's namespace, so it has to stand in platform; a failure
// then prints 467,0 432x768 instead of raw bytes.
void PrintTo(const ScreenRect& rect, std::ostream* out) {
  *out << rect.x << "," << rect.y << " " << rect.width << "x" << rect.height;
}
}  // namespace platform

using platform::ScreenRect;
using platform::WindowPlacement;

namespace {

struct PortraitCase {
  const char* name;
  ScreenRect usable;
  ScreenRect expected;
};

class LargestPortrait : public testing::TestWithParam<PortraitCase> {};

// On the laptop, 768 * 9 / 16 = 432 wide and (1366 - 432) / 2 = 467 from the left. Below the
// panel, 1053 gives 592 whole points of width, and the height follows from that width: 592 * 16 /
// 9 = 1052.
TEST_P(LargestPortrait, FillsTheUsableHeightOrWidthAt9By16AndIsCentred) {
  EXPECT_EQ(WindowPlacement::LargestPortrait(GetParam().usable), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Displays, LargestPortrait,
    testing::Values(
        // The laptop screen on which the window used to open 76 points above the top.
        PortraitCase{"Laptop", {0, 0, 1366, 768}, {467, 0, 432, 768}},
        // A top panel of 27 points: the window starts below it.
        PortraitCase{"WithTopPanel", {0, 27, 1920, 1053}, {664, 27, 592, 1052}},
        // A second display to the right of the first.
        PortraitCase{"SecondDisplay", {1920, 0, 1080, 1920}, {1920, 0, 1080, 1920}},
        // A phone-shaped display narrower than 9:16: the width binds.
        PortraitCase{"Narrow", {0, 0, 600, 1400}, {0, 167, 600, 1066}},
        // Smaller than the minimum: the minimum, even if it overhangs.
        PortraitCase{"Tiny", {0, 0, 200, 300}, {-35, -90, 270, 480}}),
    [](const testing::TestParamInfo<PortraitCase>& info) { return std::string(info.param.name); });

TEST(WindowPlacement, ARememberedWindowComesBackOnlyWhereItCanStillBeMovedAndFits) {
  const ScreenRect usable{0, 0, 1366, 768};
  const ScreenRect portrait = WindowPlacement::LargestPortrait(usable);
  EXPECT_EQ(WindowPlacement::Restored(usable, {100, 20, 400, 700}), (ScreenRect{100, 20, 400, 700}));
  EXPECT_EQ(WindowPlacement::Restored(usable, {100, -76, 540, 960}), portrait) << "title bar above the screen";
  EXPECT_EQ(WindowPlacement::Restored(usable, {100, 0, 540, 960}), portrait) << "taller than the display";
  EXPECT_EQ(WindowPlacement::Restored(usable, {2000, 10, 400, 700}), portrait) << "on a display that is gone";
  EXPECT_EQ(WindowPlacement::Restored(usable, {100, 10, 100, 100}), portrait) << "below the minimum size";
}

TEST(WindowPlacement, AnAskedSizeIsShrunkToTheDisplayAndKeptAboveTheMinimum) {
  const ScreenRect usable{0, 24, 1366, 744};
  // Each side is limited by itself, without keeping the shape: 960 is cut to 744 while 540 stays,
  // and x is (1366 - 540) / 2 = 413.
  EXPECT_EQ(WindowPlacement::Centred(usable, 540, 960), (ScreenRect{413, 24, 540, 744}));
  EXPECT_EQ(WindowPlacement::Centred(usable, 10, 10), (ScreenRect{548, 156, 270, 480}));
  // The frame takes 30 from the top and 4 from the bottom: y is 24 + 30 = 54 and the height 744 -
  // 34 = 710.
  const ScreenRect inFrame = WindowPlacement::InsideFrame(usable, 30, 4);
  EXPECT_EQ(inFrame, (ScreenRect{0, 54, 1366, 710}));
  EXPECT_EQ(WindowPlacement::LargestPortrait(inFrame), (ScreenRect{483, 54, 399, 709}))
      << "the title bar fits above the window and the border below";
}

TEST(WindowIcon, IsATileWithTransparentCornersARoadACarAndTheFoundRing) {
  const auto pixels = platform::WindowIcon::Pixels();
  constexpr int size = platform::WindowIcon::kSize;
  ASSERT_EQ(pixels.size(), static_cast<std::size_t>(size * size * 4));
  // Four bytes a pixel, row by row: index 0 is red, 1 green, 2 blue and 3 alpha.
  auto at = [&](int x, int y) { return &pixels[static_cast<std::size_t>((y * size + x) * 4)]; };
  EXPECT_EQ(at(0, 0)[3], 0) << "rounded corner";
  EXPECT_EQ(at(size / 2, size / 2)[0], 228) << "the car in the middle is red";
  EXPECT_GT(at(3, size / 2)[1], at(3, size / 2)[0]) << "grass at the edge";
  EXPECT_EQ(at(size / 2, size / 2 - 25)[2], 40) << "the yellow ring round the car";
}

}  // namespace
