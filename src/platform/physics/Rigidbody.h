#pragma once
// A rigid body. Townspot's bodies are kinematic: moved by their agent or transform,
// never by forces; the component marks the object as a physical body for contacts.
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace platform {

class Rigidbody : public Component {
 public:
  bool isKinematic = true;
  bool useGravity = false;

  static void DescribeFields(FieldList<Rigidbody>& fields);
};

}  // namespace platform
