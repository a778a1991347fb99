#include "platform/scene/SceneTypes.h"

#include "platform/scene/Animator.h"
#include "platform/scene/AnimatorParameter.h"
#include "platform/scene/Camera.h"
#include "platform/scene/CameraShaker.h"
#include "platform/scene/MeshFilter.h"
#include "platform/scene/ParticleBurst.h"
#include "platform/scene/ShapeRenderer.h"
#include "platform/content/FieldCodec.h"

namespace platform {

void RegisterSceneTypes() {
  RegisterType<platform::AnimatorParameter>("platform::AnimatorParameter");
  RegisterType<platform::Animator>("platform::Animator");
  RegisterType<platform::Camera>("platform::Camera");
  RegisterType<platform::CameraShaker>("platform::CameraShaker");
  RegisterType<platform::MeshFilter>("platform::MeshFilter");
  RegisterType<platform::ParticleBurst>("platform::ParticleBurst");
  RegisterType<platform::ShapeRenderer>("platform::ShapeRenderer");
}

}  // namespace platform
