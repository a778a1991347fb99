/*
 * Pairs the fields of the navigation agent and of the mesh source with text names, and registers
 * both types under their namespaced names.
 */
#include "platform/navigation/NavigationTypes.h"

#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/content/FieldCodec.h"

namespace platform {

void NavMeshAgent::DescribeFields(FieldList<NavMeshAgent>& fields) {
  fields.Field("speed", &NavMeshAgent::speed)
      .Field("acceleration", &NavMeshAgent::acceleration)
      .Field("angularSpeed", &NavMeshAgent::angularSpeed)
      .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
      .Field("radius", &NavMeshAgent::radius)
      .Field("height", &NavMeshAgent::height)
      .Field("avoidancePriority", &NavMeshAgent::avoidancePriority);
}

void NavMeshSource::DescribeFields(FieldList<NavMeshSource>& fields) {
  fields.Field("center", &NavMeshSource::center).Field("size", &NavMeshSource::size);
}

// The name is a plain string beside the template argument: the compiler does not compare the two,
// so a renamed class goes on registering under its old name.
void RegisterNavigationTypes() {
  RegisterType<platform::NavMeshAgent>("platform::NavMeshAgent");
  RegisterType<platform::NavMeshSource>("platform::NavMeshSource");
}

}  // namespace platform
