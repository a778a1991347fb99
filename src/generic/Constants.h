#pragma once
// Names shared by the template's animation, tag and preference code. The game
// itself stores nothing under the preference keys below.

namespace Generic {

class Constants {
 public:
  static constexpr const char* Anim_Bust = "bust";
  static constexpr const char* Anim_Bird = "SmallBirdAnimation";
  static constexpr const char* Tag_Egg = "Egg";
  static constexpr const char* Tag_Bird = "Bird";
  static constexpr const char* PLAYERPREFS_FirstPlay = "firstPlay";
  static constexpr const char* PLAYERPREFS_RoomData = "room_data";
  static constexpr const char* PLAYERPREFS_RoomSpecificData = "room";
  static constexpr const char* PLAYERPREFS_Cash = "money";
  static constexpr const char* PLAYERPREFS_Gems = "Gems";
  static constexpr const char* PLAYERPREFS_BirdsCount = "count";
  static constexpr const char* PLAYERPREFS_tutorial = "tutorial";
};

}  // namespace Generic
