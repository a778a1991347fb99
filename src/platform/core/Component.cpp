/*
 * Passes a change of a component's enabled flag on to its Scene when the component is ready for
 * it, and looks up its registered type name.
 */
#include "platform/core/Component.h"

#include "platform/core/TypeRegistry.h"
#include "platform/core/Scene.h"

namespace platform {

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  Scene& scene = owner_->scene();
  // Until Awake has run, or under an inactive object, only the flag changes.
  if (scene.dormant() || creationPending_ || !awoken_ || !owner_->activeInHierarchy()) return;
  if (enabled && !enableDelivered_) scene.EnableComponent(*this);
  if (!enabled && enableDelivered_) scene.DisableComponent(*this);
}

const std::string& Component::TypeName() const {
  static const std::string unregistered;
  const TypeInfo* info = TypeRegistry::OfObject(*this);
  return info ? info->name : unregistered;
}

}  // namespace platform
