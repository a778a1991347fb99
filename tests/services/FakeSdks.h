#pragma once
// SDK stand-ins whose outcome a test chooses. Both write their calls into one
// shared list, so a test sees the order across the two SDKs.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/sdk/AnalyticsService.h"
#include "platform/sdk/SocialService.h"

namespace services_testing {

class FakeSocialSdk : public platform::SocialService {
 public:
  FakeSocialSdk(std::vector<std::string>& calls, bool initSucceeds) : calls_(calls), initSucceeds_(initSucceeds) {}

  bool IsInitialized() const override { return initialized_; }
  void Init(std::function<void()> onInitComplete) override {
    calls_.push_back("social.Init");
    pending_.push_back(std::move(onInitComplete));
  }
  void ActivateApp() override { calls_.push_back("social.ActivateApp"); }

  // Ends every initialisation asked for so far, as the SDK would at a later frame.
  void FinishInit() {
    initialized_ = initSucceeds_;
    auto handlers = std::move(pending_);
    pending_.clear();
    for (auto& handler : handlers) handler();
  }
  std::size_t pendingInits() const { return pending_.size(); }

 private:
  std::vector<std::string>& calls_;
  bool initSucceeds_;
  bool initialized_ = false;
  std::vector<std::function<void()>> pending_;
};

class FakeAnalyticsSdk : public platform::AnalyticsService {
 public:
  explicit FakeAnalyticsSdk(std::vector<std::string>& calls) : calls_(calls) {}
  void Initialize() override { calls_.push_back("analytics.Initialize"); }

 private:
  std::vector<std::string>& calls_;
};

}  // namespace services_testing
