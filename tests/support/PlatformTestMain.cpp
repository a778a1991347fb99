#include <gtest/gtest.h>

#include "platform/PlatformTypes.h"

// The engine layer's test programs link no game code, so they register the platform's kinds alone.
int main(int argc, char** argv) {
  platform::RegisterPlatformTypes();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
