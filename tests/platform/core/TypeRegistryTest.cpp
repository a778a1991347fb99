/*
 * Checks the registry that maps a type's name to its description. Registering a kind again changes
 * nothing, the description says whether a kind brings its own update, and two classes cannot share
 * one name. The registry is reached through static calls and outlives a test, so each test first
 * calls RegisterPlatformTypes and passes alone or after the others.
 */
#include <gtest/gtest.h>

#include "platform/PlatformTypes.h"
#include "platform/content/FieldCodec.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/scene/Camera.h"

namespace {

namespace elsewhere {
// Shares only its unqualified name with platform::Camera, which is enough for a clash.
class Camera : public platform::Component {};
}  // namespace elsewhere

TEST(TypeRegistry, RunningTheListsAgainLeavesEveryKindAsItWas) {
  platform::RegisterPlatformTypes();
  const platform::TypeInfo* camera = platform::TypeRegistry::Find("Camera");
  const platform::TypeInfo* text = platform::TypeRegistry::Find("Text");
  ASSERT_NE(camera, nullptr);
  ASSERT_NE(text, nullptr);
  const std::size_t cameraFields = camera->fields.size();

  platform::RegisterPlatformTypes();
  platform::RegisterType<platform::Camera>("platform::Camera");

  // Compares addresses, not contents: code that kept a TypeInfo pointer from the first
  // registration can go on using it.
  EXPECT_EQ(platform::TypeRegistry::Find("Camera"), camera);
  EXPECT_EQ(platform::TypeRegistry::Find("Text"), text);
  EXPECT_EQ(platform::TypeRegistry::Of<platform::Camera>(), camera);
  EXPECT_EQ(camera->fields.size(), cameraFields);
}

TEST(TypeRegistry, AKindHasItsOwnUpdateWhenItOrABaseOverridesIt) {
  platform::RegisterPlatformTypes();
  struct Case {
    const char* kind;
    bool hasOwnUpdate;
  };
  for (const Case& c : {Case{"BoxCollider", false}, Case{"ShapeRenderer", false}, Case{"CameraShaker", true},
                        Case{"Image", false}, Case{"Button", true}}) {
    const platform::TypeInfo* info = platform::TypeRegistry::Find(c.kind);
    ASSERT_NE(info, nullptr) << c.kind;
    EXPECT_EQ(info->hasOwnUpdate, c.hasOwnUpdate) << c.kind;
  }
}

TEST(TypeRegistryDeathTest, ASecondKindUnderATakenNameIsAProgrammingError) {
  platform::RegisterPlatformTypes();
  EXPECT_DEATH(platform::RegisterType<elsewhere::Camera>("elsewhere::Camera"), "takes the name of a type registered before");
}

}  // namespace
