/*
 * Pairs string keys with members of the HUD classes, and registers the component classes and the
 * AnimationType values under their names. A DescribeFields function only fills the list it is
 * given and needs no object of its class. RegisterHudTypes is the entry point: enum names first,
 * then the component types. The keys are plain literals, so renaming a member in C++ leaves its
 * key as it was, while editing a literal changes the key.
 */
#include "hud/HudTypes.h"

#include "hud/AnimateMe.h"
#include "hud/Element.h"
#include "hud/FocusRing.h"
#include "hud/ImageMove.h"
#include "hud/MissMark.h"
#include "hud/ObstacleAnimation.h"
#include "hud/OnScreenErrorFlash.h"
#include "hud/OrientationSwitch.h"
#include "hud/OrientedPlacement.h"
#include "hud/ScaleAnimation.h"
#include "hud/TaskList.h"
#include "hud/UIManager.h"
#include "platform/content/FieldCodec.h"

void AnimateMe::DescribeFields(platform::FieldList<AnimateMe>& fields) {
  fields.Field("animationType", &AnimateMe::animationType)
      .Field("IsDelay", &AnimateMe::IsDelay)
      .Field("IsDelayOnTimeScale", &AnimateMe::IsDelayOnTimeScale)
      .Field("DelayRange", &AnimateMe::DelayRange)
      .Field("IsFadeToo", &AnimateMe::IsFadeToo)
      .Field("IsReverseScale", &AnimateMe::IsReverseScale)
      .Field("IsSelfOffEnabled", &AnimateMe::IsSelfOffEnabled)
      .Field("IsBounceEffect", &AnimateMe::IsBounceEffect);
}

void Element::DescribeFields(platform::FieldList<Element>& fields) {
  // _itemType is what UIManager::FirstElementOf compares when it looks for the card of a model.
  fields.Field("item_Image", &Element::item_Image)
      .Field("currentCount_text", &Element::currentCount_text)
      .Field("totalCount_text", &Element::totalCount_text)
      .Field("name_text", &Element::name_text)
      .Field("_itemType", &Element::_itemType)
      .Field("status", &Element::status)
      .Field("_totalcount", &Element::_totalcount);
}

void FocusRing::DescribeFields(platform::FieldList<FocusRing>& fields) { fields.Field("margin", &FocusRing::margin); }

void ImageMove::DescribeFields(platform::FieldList<ImageMove>& fields) {
  // A value given to target lasts only until SetProperty, which overwrites it with the position of
  // the task element.
  fields.Field("isMove", &ImageMove::isMove).Field("target", &ImageMove::target);
}

// The timing and start scale are compile-time constants, so there is no per-object value to list.
void MissMark::DescribeFields(platform::FieldList<MissMark>&) {}

void ObstacleAnimation::DescribeFields(platform::FieldList<ObstacleAnimation>& fields) {
  // randomOffset is left out because Start draws it afresh for each object.
  fields.Field("speed", &ObstacleAnimation::speed)
      .Field("strength", &ObstacleAnimation::strength)
      .Field("swayCentre", &ObstacleAnimation::swayCentre);
}

void OnScreenErrorFlash::DescribeFields(platform::FieldList<OnScreenErrorFlash>& fields) {
  fields.Field("_text", &OnScreenErrorFlash::_text);
}

void OrientedPlacement::DescribeFields(platform::FieldList<OrientedPlacement>& fields) {
  // These are plain values held in OrientationSwitch::landscape, not components, which is why
  // RegisterHudTypes has no line for this class.
  fields.Field("target", &OrientedPlacement::target)
      .Field("anchorMin", &OrientedPlacement::anchorMin)
      .Field("anchorMax", &OrientedPlacement::anchorMax)
      .Field("pivot", &OrientedPlacement::pivot)
      .Field("anchoredPosition", &OrientedPlacement::anchoredPosition)
      .Field("sizeDelta", &OrientedPlacement::sizeDelta);
}

void OrientationSwitch::DescribeFields(platform::FieldList<OrientationSwitch>& fields) {
  // Only the landscape side is listed; portrait_ is captured at run time from the targets
  // themselves.
  fields.Field("landscape", &OrientationSwitch::landscape);
}

void TaskList::DescribeFields(platform::FieldList<TaskList>& fields) {
  // Scale, step and scroll position are left out: ArrangeLayout and the drag handlers work them
  // out.
  fields.Field("spacing", &TaskList::spacing).Field("minScale", &TaskList::minScale);
}

void ScaleAnimation::DescribeFields(platform::FieldList<ScaleAnimation>& fields) {
  // With scaleMin 1, scaleMax 1.5 and speed 2, a clock of 0.25 s is half a cycle and gives scale
  // 1.25.
  fields.Field("scaleMin", &ScaleAnimation::scaleMin)
      .Field("scaleMax", &ScaleAnimation::scaleMax)
      .Field("speed", &ScaleAnimation::speed);
}

void UIManager::DescribeFields(platform::FieldList<UIManager>& fields) {
  // Private members are listed too, which a member function may do. levelCompletePanel and NextBtn
  // must be set before Start runs, as it uses them directly; the level, summary and best-result
  // texts may stay empty.
  fields.Field("image", &UIManager::image)
      .Field("element_prefab", &UIManager::element_prefab)
      .Field("element_prefab_parent", &UIManager::element_prefab_parent)
      .Field("fillUpImage", &UIManager::fillUpImage)
      .Field("currentCount_Text", &UIManager::currentCount_Text)
      .Field("totalCount_Text", &UIManager::totalCount_Text)
      .Field("levelNumber_Text", &UIManager::levelNumber_Text)
      .Field("panelLevel_Text", &UIManager::panelLevel_Text)
      .Field("panelStars", &UIManager::panelStars)
      .Field("panelSummary_Text", &UIManager::panelSummary_Text)
      .Field("panelBest_Text", &UIManager::panelBest_Text)
      .Field("starLitColor", &UIManager::starLitColor)
      .Field("starUnlitColor", &UIManager::starUnlitColor)
      .Field("levelCompletePanel", &UIManager::levelCompletePanel)
      .Field("NextBtn", &UIManager::NextBtn)
      .Field("element_List", &UIManager::element_List)
      .Field("camera_ui", &UIManager::camera_ui)
      .Field("ImagePrefab", &UIManager::ImagePrefab)
      .Field("ImageParent", &UIManager::ImageParent);
}

namespace {
void RegisterEnumNames() {
  // Each name is tied to its enumerator, not to a number, so reordering the enum does not shift
  // the names. A new enumerator needs its own row to have one.
  platform::RegisterEnum<AnimationType>({{"None", AnimationType::None},
                                         {"FromLeftPosition", AnimationType::FromLeftPosition},
                                         {"FromRightPosition", AnimationType::FromRightPosition},
                                         {"FromTopPosition", AnimationType::FromTopPosition},
                                         {"FromBottomPosition", AnimationType::FromBottomPosition},
                                         {"Scale", AnimationType::Scale}});
}
}  // namespace

void RegisterHudTypes() {
  RegisterEnumNames();
  platform::RegisterType<AnimateMe>("AnimateMe");
  platform::RegisterType<Element>("Element");
  platform::RegisterType<FocusRing>("FocusRing");
  platform::RegisterType<ImageMove>("ImageMove");
  platform::RegisterType<MissMark>("MissMark");
  platform::RegisterType<ObstacleAnimation>("ObstacleAnimation");
  platform::RegisterType<OnScreenErrorFlash>("OnScreenErrorFlash");
  platform::RegisterType<OrientationSwitch>("OrientationSwitch");
  platform::RegisterType<ScaleAnimation>("ScaleAnimation");
  platform::RegisterType<TaskList>("TaskList");
  platform::RegisterType<UIManager>("UIManager");
}
