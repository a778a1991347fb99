#include "generic/GenericTypes.h"

#include "generic/NewBehaviourScript.h"
#include "generic/SerializableDecimal.h"
#include "generic/YourScriptableObject.h"
#include "platform/content/FieldCodec.h"

void RegisterGenericTypes() {
  platform::RegisterType<NewBehaviourScript>("NewBehaviourScript");
  platform::RegisterType<SerializableDecimal>("SerializableDecimal");
  platform::RegisterType<YourScriptableObject>("YourScriptableObject");
}
