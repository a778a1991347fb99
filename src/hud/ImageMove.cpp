/*
 * Sends a found model's icon to its task card with two tweens that run at once.
 */
#include "hud/ImageMove.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/tween/Tween.h"

void ImageMove::SetProperty(const platform::Ref<platform::Sprite>& img, platform::RectTransform& targetPosition) {
  if (auto* picture = GetComponent<platform::Image>()) picture->sprite = img;
  target = targetPosition.transform().position();

  platform::GameObject& icon = gameObject();
  platform::Tween::MoveTo(icon, target, FlightSeconds).OnComplete([&icon] {
    // The icon must outlive its flight, as the callback holds a reference; it goes about 1.2 s
    // after the start.
    platform::Destroy(icon, LingerSeconds);
  });
  platform::Tween::ScaleTo(icon, platform::Vector3(2, 2, 2), GrowSeconds);
}
