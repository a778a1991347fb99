/*
 * Lists the fields that content can fill for the scene components and their nested records, and
 * registers the enums and types by name. Each DescribeFields pairs a content key with a member,
 * and RegisterSceneTypes makes the kinds known. Only authored settings are listed; the private
 * running state is left out and is rebuilt by the components themselves. A new authored member
 * therefore needs a line here as well as its declaration.
 */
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

// The live values are not listed; they are filled from the parameters' defaults on first use.
void Animator::DescribeFields(FieldList<Animator>& fields) {
  fields.Field("parameters", &Animator::parameters);
}

void AnimatorParameter::DescribeFields(FieldList<AnimatorParameter>& fields) {
  // All three defaults are listed whatever the kind. The animator reads back only the one that
  // fits, so the others have no visible effect.
  fields.Field("name", &AnimatorParameter::name)
      .Field("kind", &AnimatorParameter::kind)
      .Field("defaultFloat", &AnimatorParameter::defaultFloat)
      .Field("defaultInt", &AnimatorParameter::defaultInt)
      .Field("defaultBool", &AnimatorParameter::defaultBool);
}

void Camera::DescribeFields(FieldList<Camera>& fields) {
  // The view size is absent because it is shared by all cameras and set at run time.
  fields.Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Field("orthographic", &Camera::orthographic)
      .Field("backgroundColor", &Camera::backgroundColor)
      .Field("depth", &Camera::depth);
}

void CameraShaker::DescribeFields(FieldList<CameraShaker>& fields) {
  // The rest pose is not a field: Awake takes it from the object's local transform.
  fields.Field("defaultPosInfluence", &CameraShaker::defaultPosInfluence)
      .Field("defaultRotInfluence", &CameraShaker::defaultRotInfluence)
      .Field("ignoreTimeScale", &CameraShaker::ignoreTimeScale);
}

void MeshFilter::DescribeFields(FieldList<MeshFilter>& fields) {
  fields.Field("vertices", &MeshFilter::vertices);
}

void ParticleBurst::DescribeFields(FieldList<ParticleBurst>& fields) {
  // The only field here given bounds, 0 to 10000; each particle becomes a shape that is rebuilt
  // every frame. Emit also raises negative counts to 0, since code can set the member directly.
  fields.Field("particleCount", &ParticleBurst::particleCount, 0, 10000)
      .Field("lifetime", &ParticleBurst::lifetime)
      .Field("speed", &ParticleBurst::speed)
      .Field("upwardSpeed", &ParticleBurst::upwardSpeed)
      .Field("gravity", &ParticleBurst::gravity)
      .Field("particleSize", &ParticleBurst::particleSize)
      .Field("colors", &ParticleBurst::colors);
}

// Shapes are the elements of a ShapeRenderer's list, and this gives their fields;
// RegisterSceneTypes registers their kind enum but not the record itself by name.
void Shape::DescribeFields(FieldList<Shape>& fields) {
  fields.Field("kind", &Shape::kind)
      .Field("center", &Shape::center)
      .Field("size", &Shape::size)
      .Field("rotation", &Shape::rotation)
      .Field("color", &Shape::color)
      .Field("shininess", &Shape::shininess);
}

void FadeGroup::DescribeFields(FieldList<FadeGroup>& fields) {
  fields.Field("first", &FadeGroup::first).Field("count", &FadeGroup::count);
}

void ShapeRenderer::DescribeFields(FieldList<ShapeRenderer>& fields) {
  // The shapesChangeEachFrame flag is not listed; ParticleBurst sets it from code whenever it
  // draws.
  fields.Field("shapes", &ShapeRenderer::shapes)
      .Field("castsShadow", &ShapeRenderer::castsShadow)
      .Field("fadeGroups", &ShapeRenderer::fadeGroups);
}

void RegisterSceneTypes() {
  // These strings are the spellings for enum values, separate from the enumerator names. A kind
  // added to either enum needs an entry here too.
  RegisterEnum<Shape::Kind>({{"Box", Shape::Kind::Box}, {"Cylinder", Shape::Kind::Cylinder},
                             {"Sphere", Shape::Kind::Sphere}, {"Cone", Shape::Kind::Cone},
                             {"Wheel", Shape::Kind::Wheel}});
  RegisterEnum<AnimatorParameter::Kind>({{"Float", AnimatorParameter::Kind::Float},
                                         {"Int", AnimatorParameter::Kind::Int},
                                         {"Bool", AnimatorParameter::Kind::Bool},
                                         {"Trigger", AnimatorParameter::Kind::Trigger}});
  RegisterType<platform::AnimatorParameter>("platform::AnimatorParameter");
  RegisterType<platform::Animator>("platform::Animator");
  RegisterType<platform::Camera>("platform::Camera");
  RegisterType<platform::CameraShaker>("platform::CameraShaker");
  RegisterType<platform::MeshFilter>("platform::MeshFilter");
  RegisterType<platform::ParticleBurst>("platform::ParticleBurst");
  RegisterType<platform::ShapeRenderer>("platform::ShapeRenderer");
}

}  // namespace platform
