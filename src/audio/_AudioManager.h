#pragma once
// An empty component kind, kept so that scene data naming it still loads.
#include "platform/Component.h"

class _AudioManager : public platform::Component {};
