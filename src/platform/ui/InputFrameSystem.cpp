/*
 * Takes new input, then lays out the canvases, so pointer events meet this frame's rectangles; an
 * absent service or event system is skipped.
 */
#include "platform/ui/InputFrameSystem.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/input/InputService.h"
#include "platform/core/ServiceLocator.h"

namespace platform {

void InputFrameSystem::Tick() {
  if (InputService* input = ServiceLocator<InputService>::TryGet()) input->BeginFrame();
  Canvas::ForceUpdateCanvases();
  if (EventSystem* events = EventSystem::current()) events->Process();
}

}  // namespace platform
