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

void RegisterUiTypes() {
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
