/*
 * Binds the field names of the content files to the members of the settings page and its rows, and
 * registers the folder's two components by name. The quoted strings are the content format: a
 * member may be renamed freely, but a string has to keep matching the files that use it.
 */
#include "access/AccessTypes.h"

#include "access/AccessibilityPage.h"
#include "access/AccessibilitySwitch.h"
#include "access/ColourAidMarks.h"
#include "platform/content/FieldCodec.h"

void AccessibilitySwitch::DescribeFields(platform::FieldList<AccessibilitySwitch>& fields) {
  fields.Field("key", &AccessibilitySwitch::key)
      .Field("button", &AccessibilitySwitch::button)
      .Field("on", &AccessibilitySwitch::on)
      .Field("off", &AccessibilitySwitch::off);
}

void AccessibilityPage::DescribeFields(platform::FieldList<AccessibilityPage>& fields) {
  fields.Field("panel", &AccessibilityPage::panel)
      .Field("firstCard", &AccessibilityPage::firstCard)
      .Field("card", &AccessibilityPage::card)
      .Field("openButton", &AccessibilityPage::openButton)
      .Field("backButton", &AccessibilityPage::backButton)
      .Field("switches", &AccessibilityPage::switches)
      .Field("textSizeButton", &AccessibilityPage::textSizeButton)
      .Field("textSizeValue", &AccessibilityPage::textSizeValue)
      .Field("textSizeNames", &AccessibilityPage::textSizeNames)
      .Field("textSizeIds", &AccessibilityPage::textSizeIds)
      .Field("contrastFrom", &AccessibilityPage::contrastFrom)
      .Field("contrastTo", &AccessibilityPage::contrastTo);
}

// AccessibilitySwitch has no entry here because it is a plain value inside the page's `switches`
// list, not a component.
void RegisterAccessTypes() {
  platform::RegisterType<AccessibilityPage>("AccessibilityPage");
  platform::RegisterType<ColourAidMarks>("ColourAidMarks");
}
