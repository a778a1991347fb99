/*
 * Keeps an animator's live values in a list parallel to its authored parameters and looks them up
 * by name. Setters, getters and ConsumeTrigger go through Find, which first brings the value list
 * to the right length, then checks name and kind, and hands back a slot or nullptr. A trigger
 * shares the bool slot of its value, so setting, resetting and consuming one just flips that bool.
 */
#include "platform/scene/Animator.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace platform {
namespace {

const char* KindWithArticle(AnimatorParameter::Kind kind) {
  switch (kind) {
    case AnimatorParameter::Kind::Float: return "a float";
    case AnimatorParameter::Kind::Int: return "an int";
    case AnimatorParameter::Kind::Bool: return "a bool";
    case AnimatorParameter::Kind::Trigger: return "a trigger";
  }
  return "?";
}

}  // namespace

// Linear search; with duplicate names the first entry wins and later ones cannot be reached by
// name.
int Animator::IndexOf(std::string_view name) const {
  for (std::size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == name) return static_cast<int>(i);
  return -1;
}

// Only the lengths are compared. When they differ, every value restarts from its default,
// including those already set; when they match, edited defaults have no effect.
void Animator::SyncValuesWithParameters() const {
  // Authoring may have grown or shrunk the list since the last call.
  if (values_.size() == parameters.size()) return;
  values_.resize(parameters.size());
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    const AnimatorParameter& parameter = parameters[i];
    // A trigger authored with defaultBool true still starts false, because the kind test comes
    // first.
    values_[i] = Value{parameter.defaultFloat, parameter.defaultInt,
                       parameter.kind == AnimatorParameter::Kind::Bool && parameter.defaultBool};
  }
}

// The returned pointer goes into values_, so use it at once: a later call that resizes the list
// can leave it dangling.
Animator::Value* Animator::Find(std::string_view name, AnimatorParameter::Kind kind, bool acceptsTrigger) const {
  SyncValuesWithParameters();
  const int index = IndexOf(name);
  const std::string owner = "Animator on '" + gameObject().name() + "': ";
  if (index < 0) {
    Log::Warning(owner + "parameter '" + std::string(name) + "' does not exist");
    return nullptr;
  }
  const AnimatorParameter::Kind actual = parameters[static_cast<std::size_t>(index)].kind;
  // GetBool on a trigger passes through the second test; SetBool on the same trigger does not, and
  // warns that it is a trigger, not a bool.
  if (actual != kind && !(acceptsTrigger && actual == AnimatorParameter::Kind::Trigger)) {
    Log::Warning(owner + "parameter '" + std::string(name) + "' is " + KindWithArticle(actual) + ", not " +
                 KindWithArticle(kind));
    return nullptr;
  }
  return &values_[static_cast<std::size_t>(index)];
}

void Animator::SetFloat(std::string_view name, float value) {
  if (Value* slot = Find(name, AnimatorParameter::Kind::Float)) slot->floatValue = value;
}

void Animator::SetInteger(std::string_view name, int value) {
  if (Value* slot = Find(name, AnimatorParameter::Kind::Int)) slot->intValue = value;
}

void Animator::SetBool(std::string_view name, bool value) {
  if (Value* slot = Find(name, AnimatorParameter::Kind::Bool)) slot->boolValue = value;
}

void Animator::SetTrigger(std::string_view name) {
  if (Value* slot = Find(name, AnimatorParameter::Kind::Trigger)) slot->boolValue = true;
}

void Animator::ResetTrigger(std::string_view name) {
  if (Value* slot = Find(name, AnimatorParameter::Kind::Trigger)) slot->boolValue = false;
}

float Animator::GetFloat(std::string_view name) const {
  const Value* slot = Find(name, AnimatorParameter::Kind::Float);
  return slot ? slot->floatValue : 0.0f;
}

int Animator::GetInteger(std::string_view name) const {
  const Value* slot = Find(name, AnimatorParameter::Kind::Int);
  return slot ? slot->intValue : 0;
}

bool Animator::GetBool(std::string_view name) const {
  const Value* slot = Find(name, AnimatorParameter::Kind::Bool, /*acceptsTrigger=*/true);
  return slot && slot->boolValue;
}

// Reads and clears in one call, so one SetTrigger yields true once, however often it was set
// before.
bool Animator::ConsumeTrigger(std::string_view name) {
  Value* slot = Find(name, AnimatorParameter::Kind::Trigger);
  if (!slot || !slot->boolValue) return false;
  slot->boolValue = false;
  return true;
}

}  // namespace platform
