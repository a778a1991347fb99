/*
 * Centres, enlarges and fades a tap mark, then destroys it, all on one duration.
 */
#include "hud/MissMark.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

void MissMark::ShowAt(platform::Vector2 screenPoint) {
  if (auto* rect = GetComponent<platform::RectTransform>()) {
    const platform::Vector2 size = rect->ScreenRect().size();
    // The rectangle is given by its lower-left corner: a 40 by 40 mark at (100, 200) starts at
    // (80, 180).
    rect->PlaceAt({screenPoint.x - size.x / 2, screenPoint.y - size.y / 2, size.x, size.y});
  }
  platform::GameObject& mark = gameObject();
  mark.transform().SetLocalScale(platform::Vector3(StartScale));
  platform::Tween::ScaleTo(mark, platform::Vector3(1), FadeSeconds).SetEase(platform::Ease::OutQuad);
  if (auto* picture = GetComponent<platform::Image>()) {
    platform::Color clear = picture->color;
    // Only alpha changes, so the mark keeps its hue while fading.
    clear.a = 0;
    platform::Tween::ColorTo(
        *picture, [picture] { return picture->color; }, [picture](const platform::Color& c) { picture->color = c; },
        clear, FadeSeconds);
  }
  platform::Destroy(mark, FadeSeconds);
}
