/*
 * One tick begins the input frame, then updates the canvases, then lets the event system process,
 * skipping input or events when none is present.
 */
#include "platform/InputFrameSystem.h"

#include "platform/Canvas.h"
#include "platform/EventSystem.h"
#include "platform/InputService.h"
#include "platform/ServiceLocator.h"

namespace platform {

void InputFrameSystem::Tick() {
  if (InputService* input = ServiceLocator<InputService>::TryGet()) input->BeginFrame();
  Canvas::ForceUpdateCanvases();
  if (EventSystem* events = EventSystem::current()) events->Process();
}

}  // namespace platform
