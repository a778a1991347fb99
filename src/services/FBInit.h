#pragma once
// Starts the social SDK with the scene and reports each activation of the app:
// the first scene of a run initialises the SDK and activates once it is ready;
// every later scene finds it ready and activates at once.
#include "platform/core/Component.h"

class FBInit : public platform::Component {
 public:
  void Awake() override;
  // The SDK's completion handler: activates when initialisation succeeded, else
  // writes one warning line. Nothing is retried until the next scene load.
  void InitCallback();
};
