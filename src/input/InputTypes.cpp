#include "input/InputTypes.h"

#include "input/DragCamera2D.h"
#include "input/PanZoom.h"
#include "input/TouchScript.h"
#include "platform/content/FieldCodec.h"

void RegisterInputTypes() {
  platform::RegisterType<DragCamera2D>("DragCamera2D");
  platform::RegisterType<PanZoom>("PanZoom");
  platform::RegisterType<TouchScript>("TouchScript");
}
