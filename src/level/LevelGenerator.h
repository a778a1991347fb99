#pragma once
// Scatters wall clones over a grid when its scene starts and places one player
// clone on the first cell that is not a wall. Cells are 2 units apart, centred
// on the origin; about three cells in ten become walls.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

class LevelGenerator : public platform::Component {
 public:
  // Heights at which the clones are placed (world units).
  static constexpr float WallHeight = 1.0f;
  static constexpr float PlayerHeight = 1.25f;
  // A cell whose draw from 0 to 1 is above this becomes a wall.
  static constexpr float WallThreshold = 0.7f;

  std::int32_t width = 10;   // grid extent along x
  std::int32_t height = 10;  // grid extent along z
  platform::Ref<platform::GameObject> wall;    // cloned under this object for wall cells
  platform::Ref<platform::GameObject> player;  // cloned once, at the top level

  void Start() override { GenerateLevel(); }

  static void DescribeFields(platform::FieldList<LevelGenerator>& fields);

 private:
  // x-major over x = 0, 2, ... <= width and z = 0, 2, ... <= height; one draw per cell.
  void GenerateLevel();
  void FillCell(float x, float z);

  bool playerSpawned = false;
};
