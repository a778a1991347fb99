/*
 * Passes each call to the service with the stored id; a default-constructed handle has a null
 * service, so its setters still chain but change nothing.
 */
#include "platform/tween/TweenHandle.h"

#include "platform/tween/TweenService.h"

namespace platform {

TweenHandle& TweenHandle::SetEase(Ease ease) {
  if (service_) service_->SetEase(id_, ease);
  return *this;
}

TweenHandle& TweenHandle::SetIgnoreTimeScale(bool ignore) {
  if (service_) service_->SetIgnoreTimeScale(id_, ignore);
  return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> action) {
  if (service_) service_->SetOnComplete(id_, std::move(action));
  return *this;
}

// The null test comes first, so an empty handle gives false without a lookup.
bool TweenHandle::IsActive() const { return service_ && service_->IsActive(id_); }

void TweenHandle::Cancel() {
  if (service_) service_->Cancel(id_);
}

}  // namespace platform
