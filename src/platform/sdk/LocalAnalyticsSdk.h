#pragma once
// An analytics SDK that stays on this machine: each initialise call is a line in
// the services record file. Switched off (`enabled` false) it records nothing.
#include <string>

#include "platform/sdk/AnalyticsService.h"
#include "platform/sdk/ServiceRecordFile.h"

namespace platform {

class LocalAnalyticsSdk : public AnalyticsService {
 public:
  LocalAnalyticsSdk(std::string recordPath, bool enabled) : record_(std::move(recordPath)), enabled_(enabled) {}

  void Initialize() override;
  bool enabled() const { return enabled_; }

 private:
  ServiceRecordFile record_;
  bool enabled_;
};

}  // namespace platform
