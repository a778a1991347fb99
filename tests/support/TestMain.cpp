/*
 * Registers the game's types before GoogleTest runs the linked tests.
 */
#include <gtest/gtest.h>

#include "GameTypes.h"

int main(int argc, char** argv) {
  RegisterGameTypes();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
