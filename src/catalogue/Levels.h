#pragma once
// One level: its task entries, in the order of the HUD elements and of spawning,
// and how busy its streets are.
#include <cstdint>
#include <vector>

#include "catalogue/Items_data.h"
#include "platform/core/TypeRegistry.h"

class Levels {
 public:
  // fillerCount of a level that leaves the traffic to the controller's totalVehicleCount,
  // as every level did before levels had their own; a catalogue without the field reads so.
  static constexpr std::int32_t FillToTotalVehicleCount = -1;

  std::vector<Items_data> items;
  // Filler spawn passes after the wanted vehicles (a pass that draws a wanted model
  // places nothing), or FillToTotalVehicleCount.
  std::int32_t fillerCount = FillToTotalVehicleCount;
  // Whether fillers may share a lookalike group with a wanted model (Vehicle::lookalikeGroup):
  // early levels keep them out so that the wanted vehicles stand out.
  bool lookalikeFillers = true;

  static void DescribeFields(platform::FieldList<Levels>& fields);
};
