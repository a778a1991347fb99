/*
 * Checks the path of a haptic pulse from the static Haptics facade to whichever backend the
 * service locator holds, here one that records and logs. ScopedService installs that backend for
 * the length of a test, and without one the pulse goes nowhere.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/haptics/Haptics.h"
#include "platform/core/Log.h"
#include "platform/haptics/RecordingHaptics.h"

using platform::HapticsService;
using platform::RecordingHaptics;

namespace {

TEST(Haptics, TheFacadeReachesTheInstalledBackendWhichRecordsAndLogsEveryPulse) {
  RecordingHaptics recorder;
  platform::ScopedService<HapticsService> scope(recorder);
  platform::LogCapture log;
  platform::Haptics::Pulse(HapticsService::LightImpact, false);
  platform::Haptics::Pulse(HapticsService::HeavyImpact, true);
  platform::Haptics::Pulse(HapticsService::LightImpact, false);

  using Pulse = RecordingHaptics::RecordedPulse;
  // The kinds are compared by number: light impact is 4 and heavy impact 6, the same positions as
  // in the name list of the last test.
  EXPECT_EQ(recorder.pulses(), (std::vector<Pulse>{{4, false}, {6, true}, {4, false}}));
  EXPECT_EQ(log.Texts(platform::LogLevel::Debug),
            (std::vector<std::string>{"haptic pulse light impact fallback=0", "haptic pulse heavy impact fallback=1",
                                      "haptic pulse light impact fallback=0"}));
}

TEST(Haptics, APulseWithNoBackendInstalledIsDropped) {
  // Guards the premise: a backend left installed by another test would make the next check
  // meaningless.
  ASSERT_EQ(platform::ServiceLocator<platform::HapticsService>::TryGet(), nullptr);
  EXPECT_NO_THROW(platform::Haptics::Pulse(HapticsService::Failure, false));
}

TEST(Haptics, EveryKindHasItsNameAndUnknownKindsSayTheirNumber) {
  const std::vector<std::string> names{"selection",    "success",       "warning",      "failure",
                                       "light impact", "medium impact", "heavy impact", "none"};
  for (int kind = 0; kind < static_cast<int>(names.size()); ++kind)
    EXPECT_EQ(HapticsService::KindName(kind), names[static_cast<std::size_t>(kind)]);
  // 8 is the first number past the eight names.
  EXPECT_EQ(HapticsService::KindName(8), "kind 8");
  EXPECT_EQ(HapticsService::KindName(-1), "kind -1");
}

}  // namespace
