#include "platform/navigation/NavigationTypes.h"

#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/content/FieldCodec.h"

namespace platform {

void RegisterNavigationTypes() {
  RegisterType<platform::NavMeshAgent>("platform::NavMeshAgent");
  RegisterType<platform::NavMeshSource>("platform::NavMeshSource");
}

}  // namespace platform
