#pragma once
// Starts the analytics SDK with the scene. Every call reaches the SDK, which
// decides what a repeated initialise means.
#include "platform/core/Component.h"

class GA_init : public platform::Component {
 public:
  void Start() override;
  // For scene data that binds it (a button, an event); same as the start step.
  void Initilized_GA();
};
