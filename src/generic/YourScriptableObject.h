#pragma once
// The template's starting point for a new data asset: it has no fields yet.
#include "platform/content/Asset.h"

class YourScriptableObject : public platform::DataAsset {};
