/*
 * Ties the UI components to content by name. Each DescribeFields pairs a field name with a pointer
 * to the member that holds it, and RegisterUiTypes registers the enums and component types under
 * their own names. The strings are separate from the C++ identifiers: a member can be renamed
 * freely, but changing its string affects the content that uses it.
 */
#include "platform/ui/UiTypes.h"

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Text.h"
#include "platform/content/FieldCodec.h"

namespace platform {
namespace {

// The fields every widget shares, described by each widget kind.
template <class Self>
void DescribeGraphicFields(FieldList<Self>& fields) {
  // FieldList is typed by the widget, so this is a template; the pointers to Graphic members work
  // for each class derived from it. The state tint is not described, as it is set at run time.
  fields.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}

}  // namespace

void Button::DescribeFields(FieldList<Button>& fields) {
  // The three colours are the button's own fields, so DescribeGraphicFields is not called here.
  fields.Field("interactable", &Button::interactable)
      .Field("targetGraphic", &Button::targetGraphic)
      .Field("normalColor", &Button::normalColor)
      .Field("pressedColor", &Button::pressedColor)
      .Field("disabledColor", &Button::disabledColor);
}

void Canvas::DescribeFields(FieldList<Canvas>& fields) {
  // The scale factor that RectTransform reads comes from a method and is not a described field.
  fields.Field("sortOrder", &Canvas::sortOrder)
      .Field("worldCamera", &Canvas::worldCamera)
      .Field("scaleWithScreenSize", &Canvas::scaleWithScreenSize)
      .Field("referenceResolution", &Canvas::referenceResolution)
      .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
}

void EventSystem::DescribeFields(FieldList<EventSystem>& fields) {
  fields.Field("dragThresholdMillimetres", &EventSystem::dragThresholdMillimetres);
}

void HorizontalLayoutGroup::DescribeFields(FieldList<HorizontalLayoutGroup>& fields) {
  // Lengths stay in canvas units here; ArrangeChildren multiplies them by the canvas scale, so a
  // spacing of 10 is 20 pixels at scale 2.
  fields.Field("paddingLeft", &HorizontalLayoutGroup::paddingLeft)
      .Field("paddingRight", &HorizontalLayoutGroup::paddingRight)
      .Field("paddingTop", &HorizontalLayoutGroup::paddingTop)
      .Field("paddingBottom", &HorizontalLayoutGroup::paddingBottom)
      .Field("spacing", &HorizontalLayoutGroup::spacing)
      .Field("childAlignment", &HorizontalLayoutGroup::childAlignment);
}

void Image::DescribeFields(FieldList<Image>& fields) {
  DescribeGraphicFields(fields);
  // fillOrigin and fillAmount have no effect on a Simple image, whose drawn fraction is 1 whatever
  // they hold.
  fields.Field("sprite", &Image::sprite)
      .Field("imageType", &Image::type)  // "type" names the component in files
      .Field("fillOrigin", &Image::fillOrigin)
      .Field("fillAmount", &Image::fillAmount);
}

void RectTransform::DescribeFields(FieldList<RectTransform>& fields) {
  // These five fields fully define the rectangle within its parent. The cached links and the last
  // written position are left out because they are rebuilt at run time.
  fields.Field("anchorMin", &RectTransform::anchorMin)
      .Field("anchorMax", &RectTransform::anchorMax)
      .Field("pivot", &RectTransform::pivot)
      .Field("anchoredPosition", &RectTransform::anchoredPosition)
      .Field("sizeDelta", &RectTransform::sizeDelta);
}

void Scrollbar::DescribeFields(FieldList<Scrollbar>& fields) {
  // A value written straight to the member passes by SetValue, so it is neither clamped nor
  // announced to listeners; PlaceHandle clamps its own copies of value and size for that reason.
  fields.Field("value", &Scrollbar::value)
      .Field("size", &Scrollbar::size)
      .Field("direction", &Scrollbar::direction)
      .Field("handleRect", &Scrollbar::handleRect);
}

void Text::DescribeFields(FieldList<Text>& fields) {
  DescribeGraphicFields(fields);
  // text is described beside textId because it is what stays on screen when the table has no entry
  // for the id. The placeholder arguments are not described; they come only from SetLocalized.
  fields.Field("text", &Text::text).Field("fontSize", &Text::fontSize).Field("alignment", &Text::alignment)
      .Field("textId", &Text::textId);
}

void RegisterUiTypes() {
  RegisterEnum<Image::Type>({{"Simple", Image::Type::Simple}, {"HorizontalFill", Image::Type::HorizontalFill}});
  RegisterEnum<Image::FillOrigin>({{"Left", Image::FillOrigin::Left}, {"Right", Image::FillOrigin::Right}});
  RegisterEnum<Scrollbar::Direction>({{"LeftToRight", Scrollbar::Direction::LeftToRight},
                                      {"RightToLeft", Scrollbar::Direction::RightToLeft},
                                      {"BottomToTop", Scrollbar::Direction::BottomToTop},
                                      {"TopToBottom", Scrollbar::Direction::TopToBottom}});
  // The numeric values matter as well as the names: they run in rows of three, and the fraction
  // helpers split them by remainder and quotient. MiddleRight is 5, so 5 % 3 = 2 gives 1 across
  // and 5 / 3 = 1 gives 0.5 up.
  RegisterEnum<TextAnchor>({{"UpperLeft", TextAnchor::UpperLeft}, {"UpperCenter", TextAnchor::UpperCenter},
                            {"UpperRight", TextAnchor::UpperRight}, {"MiddleLeft", TextAnchor::MiddleLeft},
                            {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
                            {"LowerLeft", TextAnchor::LowerLeft}, {"LowerCenter", TextAnchor::LowerCenter},
                            {"LowerRight", TextAnchor::LowerRight}});
  // Graphic is abstract and has no entry; its fields reach content through Image and Text.
  RegisterType<platform::Button>("platform::Button");
  RegisterType<platform::Canvas>("platform::Canvas");
  RegisterType<platform::EventSystem>("platform::EventSystem");
  RegisterType<platform::HorizontalLayoutGroup>("platform::HorizontalLayoutGroup");
  RegisterType<platform::Image>("platform::Image");
  RegisterType<platform::RectTransform>("platform::RectTransform");
  RegisterType<platform::Scrollbar>("platform::Scrollbar");
  RegisterType<platform::Text>("platform::Text");
}

}  // namespace platform
