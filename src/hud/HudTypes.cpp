#include "hud/HudTypes.h"

#include "hud/AnimateMe.h"
#include "hud/Element.h"
#include "hud/ImageMove.h"
#include "hud/ObstacleAnimation.h"
#include "hud/OnScreenErrorFlash.h"
#include "hud/ScaleAnimation.h"
#include "hud/UIManager.h"
#include "platform/content/FieldCodec.h"

void RegisterHudTypes() {
  platform::RegisterType<AnimateMe>("AnimateMe");
  platform::RegisterType<Element>("Element");
  platform::RegisterType<ImageMove>("ImageMove");
  platform::RegisterType<ObstacleAnimation>("ObstacleAnimation");
  platform::RegisterType<OnScreenErrorFlash>("OnScreenErrorFlash");
  platform::RegisterType<ScaleAnimation>("ScaleAnimation");
  platform::RegisterType<UIManager>("UIManager");
}
