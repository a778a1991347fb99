/*
 * Visits each grid cell once and lets a random draw choose a wall; the first cell without one
 * takes the player.
 */
#include "level/LevelGenerator.h"

#include "platform/core/Engine.h"
#include "platform/core/Random.h"

void LevelGenerator::GenerateLevel() {
  for (std::int32_t x = 0; x <= width; x += 2)
    for (std::int32_t z = 0; z <= height; z += 2) FillCell(static_cast<float>(x), static_cast<float>(z));
}

void LevelGenerator::FillCell(float x, float z) {
  // Half the extent is subtracted to centre the grid: width 10 turns x = 0 to 10 into -5 to 5.
  const float w = static_cast<float>(width) * 0.5f;
  const float h = static_cast<float>(height) * 0.5f;
  const platform::Quaternion noRotation(1, 0, 0, 0);
  if (platform::Random::value() > WallThreshold) {
    platform::Instantiate(*wall, platform::Vector3(x - w, WallHeight, z - h), noRotation, &transform());
  } else if (!playerSpawned) {
    platform::Instantiate(*player, platform::Vector3(x - w, PlayerHeight, z - h), noRotation);
    playerSpawned = true;
  }
}
