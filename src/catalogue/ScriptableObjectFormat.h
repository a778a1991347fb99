#pragma once
// An empty data asset kind, kept as the base of the game's data assets.
#include "platform/content/Asset.h"

class ScriptableObjectFormat : public platform::DataAsset {
 public:
  void Method1() {}
  void Method2() {}
};
