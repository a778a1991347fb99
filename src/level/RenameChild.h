#pragma once
// Sits on the object whose children are the town's road paths and lists them.
#include <vector>

#include "level/NavigationPath.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/Ref.h"

class RenameChild : public platform::Component {
 public:
  std::vector<platform::Ref<NavigationPath>> paths;  // in child order

  // Authoring command "renameChild": names the children "Path0", "Path1", ... and
  // lists their NavigationPath components in that order.
  void RenameAndGetPaths();

  static void DescribeFields(platform::FieldList<RenameChild>& fields);
};
