/*
 * Ties the input components to the platform's type registry: each DescribeFields pairs member
 * pointers with field names, and RegisterInputTypes registers the classes by name. The names are
 * plain strings, so renaming a member or class in C++ leaves its string as it was.
 */
#include "input/InputTypes.h"

#include "input/DragCamera2D.h"
#include "input/PanZoom.h"
#include "input/TouchScript.h"
#include "platform/content/FieldCodec.h"

void DragCamera2D::DescribeFields(platform::FieldList<DragCamera2D>& fields) {
  // Not every listed value lasts: Start overwrites distance, and with a camera the four current
  // limits are recomputed each frame from their AtMinFOV and AtMaxFOV ends.
  fields.Field("cam", &DragCamera2D::cam)
      .Field("dragEnabled", &DragCamera2D::dragEnabled)
      .Field("dragSpeed", &DragCamera2D::dragSpeed)
      .Field("flingDeceleration", &DragCamera2D::flingDeceleration)
      .Field("distance", &DragCamera2D::distance)
      .Field("maxFov", &DragCamera2D::maxFov)
      .Field("minFov", &DragCamera2D::minFov)
      .Field("min_xLimit", &DragCamera2D::min_xLimit)
      .Field("max_xLimit", &DragCamera2D::max_xLimit)
      .Field("min_xLimit_AtMaxFOV", &DragCamera2D::min_xLimit_AtMaxFOV)
      .Field("max_xLimit_AtMaxFOV", &DragCamera2D::max_xLimit_AtMaxFOV)
      .Field("min_xLimit_AtMinFOV", &DragCamera2D::min_xLimit_AtMinFOV)
      .Field("max_xLimit_AtMinFOV", &DragCamera2D::max_xLimit_AtMinFOV)
      .Field("min_yLimit", &DragCamera2D::min_yLimit)
      .Field("max_yLimit", &DragCamera2D::max_yLimit)
      .Field("min_yLimit_AtMaxFOV", &DragCamera2D::min_yLimit_AtMaxFOV)
      .Field("max_yLimit_AtMaxFOV", &DragCamera2D::max_yLimit_AtMaxFOV)
      .Field("min_yLimit_AtMinFOV", &DragCamera2D::min_yLimit_AtMinFOV)
      .Field("max_yLimit_AtMinFOV", &DragCamera2D::max_yLimit_AtMinFOV)
      .Field("_scrollBar", &DragCamera2D::_scrollBar)
      .Field("cameraRotation", &DragCamera2D::cameraRotation)
      .Field("mouselastPosition", &DragCamera2D::mouselastPosition);
}

void PanZoom::DescribeFields(platform::FieldList<PanZoom>& fields) {
  // Being a static member lets this function name the private _cam. Tap, pinch and glide state is
  // left out, so it begins from the initialisers in the class.
  fields.Field("_cam", &PanZoom::_cam)
      .Field("zoomOutMin", &PanZoom::zoomOutMin)
      .Field("zoomOutMax", &PanZoom::zoomOutMax)
      .Field("ZoomSpeed", &PanZoom::ZoomSpeed);
}

void TouchScript::DescribeFields(platform::FieldList<TouchScript>& fields) {
  fields.Field("debugEnable", &TouchScript::debugEnable);
}

// The three types do not refer to each other here, so the order of these calls carries no meaning
// between them.
void RegisterInputTypes() {
  platform::RegisterType<DragCamera2D>("DragCamera2D");
  platform::RegisterType<PanZoom>("PanZoom");
  platform::RegisterType<TouchScript>("TouchScript");
}
