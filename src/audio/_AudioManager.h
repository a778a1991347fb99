#pragma once
// An empty component kind, kept so that scene data naming it still loads.
#include "platform/core/Component.h"

class _AudioManager : public platform::Component {};
