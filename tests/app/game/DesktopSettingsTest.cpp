/*
 * Checks that the desktop settings survive a save and a load, and that trouble with the file costs
 * a warning and not the run. The tests write desktop.ini in a scratch folder, through Save or by
 * hand, and look at what Load makes of it. Where a warning is expected, a LogCapture set up before
 * the call collects it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "app/game/DesktopSettings.h"
#include "platform/core/Log.h"

namespace {

class DesktopSettingsFile : public testing::Test {
 protected:
  DesktopSettingsFile() : folder_(std::filesystem::path(testing::TempDir()) / ("desktop_" + std::to_string(getpid()))) {
    std::filesystem::create_directories(folder_);
  }
  ~DesktopSettingsFile() override { std::filesystem::remove_all(folder_); }
  std::filesystem::path file() const { return folder_ / "desktop.ini"; }

  std::filesystem::path folder_;
};

TEST_F(DesktopSettingsFile, WhatIsSavedComesBackAndAMissingFileGivesTheDefaults) {
  // Nothing has been saved yet, so this loads from a missing file.
  const app::DesktopSettings defaults = app::DesktopSettings::Load(file());
  EXPECT_FALSE(defaults.window.has_value());
  EXPECT_FALSE(defaults.fullscreen);
  EXPECT_TRUE(defaults.pauseOnFocusLoss);

  app::DesktopSettings saved;
  // The negative x is deliberate: a window on a screen left of the main one has such a position.
  // The other values all differ from the defaults too, so a field that was not stored would show.
  saved.window = platform::ScreenRect{-1200, 27, 432, 768};
  saved.fullscreen = true;
  saved.pauseOnFocusLoss = false;
  saved.Save(file());
  const app::DesktopSettings loaded = app::DesktopSettings::Load(file());
  ASSERT_TRUE(loaded.window.has_value());
  EXPECT_EQ(*loaded.window, (platform::ScreenRect{-1200, 27, 432, 768}));
  EXPECT_TRUE(loaded.fullscreen);
  EXPECT_FALSE(loaded.pauseOnFocusLoss);
  // No file with the added ".new" may remain beside the settings after a save.
  EXPECT_FALSE(std::filesystem::exists(file().string() + ".new"));
}

TEST_F(DesktopSettingsFile, ADamagedFileCostsTheWindowsPlaceWithOneWarningAndKeepsTheRest) {
  // The y value is no number and "garbage" has no equals sign. The two bad lines must give one
  // warning together, and the good last line must still be read.
  std::ofstream(file()) << "x=10\ny=ten\nwidth=400\nheight=700\ngarbage\npause_on_focus_loss=0\n";
  platform::LogCapture log;
  const app::DesktopSettings loaded = app::DesktopSettings::Load(file());
  EXPECT_FALSE(loaded.window.has_value());
  EXPECT_FALSE(loaded.pauseOnFocusLoss);
  ASSERT_EQ(log.Texts(platform::LogLevel::Warning).size(), 1u);
  EXPECT_NE(log.Texts(platform::LogLevel::Warning)[0].find("desktop.ini is damaged"), std::string::npos);
}

TEST_F(DesktopSettingsFile, AnUnwritableFolderIsAWarningAndLeavesTheOldFile) {
  app::DesktopSettings first;
  first.fullscreen = true;
  first.Save(file());
  platform::LogCapture log;
  // The folder does not exist. Save neither throws nor ends the program, but logs one warning.
  app::DesktopSettings().Save(folder_ / "missing" / "desktop.ini");
  EXPECT_EQ(log.Texts(platform::LogLevel::Warning).size(), 1u);
  // Fullscreen is off by default, so true can only come from the first save.
  EXPECT_TRUE(app::DesktopSettings::Load(file()).fullscreen);
}

}  // namespace
