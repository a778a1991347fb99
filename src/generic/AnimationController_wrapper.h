#pragma once
// Sets animation parameters by name. Unknown names change nothing (the Animator
// writes a warning line).
#include <string_view>

#include "platform/scene/Animator.h"

namespace Generic {

class AnimationController_wrapper {
 public:
  static void PlayAnim(platform::Animator& a_anim, std::string_view a_name, int a_value) {
    a_anim.SetInteger(a_name, a_value);
  }
  static void PlayAnim(platform::Animator& a_anim, std::string_view a_name, float a_value) {
    a_anim.SetFloat(a_name, a_value);
  }
  static void PlayAnim(platform::Animator& a_anim, std::string_view a_name, bool a_value) {
    a_anim.SetBool(a_name, a_value);
  }
  // Fires the named trigger.
  static void PlayAnim(platform::Animator& a_anim, std::string_view a_name) { a_anim.SetTrigger(a_name); }
};

}  // namespace Generic
