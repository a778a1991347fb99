#pragma once
// The template's starting point for a new component: it does nothing yet.
#include "platform/core/Component.h"

class NewBehaviourScript : public platform::Component {
 public:
  void Start() override {}
  void Update() override {}
};
