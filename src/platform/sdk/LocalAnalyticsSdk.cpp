/*
 * Records each initialise call as one line while switched on.
 */
#include "platform/sdk/LocalAnalyticsSdk.h"

namespace platform {

void LocalAnalyticsSdk::Initialize() {
  if (enabled_) record_.Append("analytics initialise");
}

}  // namespace platform
