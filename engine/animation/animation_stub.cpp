// Placeholder bodies of the animation module until the pose drivers land:
// parameters are stored and read back, nothing is posed.
#include <algorithm>

#include "engine/animation/animator.h"
#include "engine/animation/two_bone_ik.h"
#include "engine/assets/component_registry.h"
#include "engine/assets/fields.h"
#include "engine/core/log.h"

namespace eng {

void Animator::Parameter::Reflect(Fields<Parameter>& f) {
  f.Field("name", &Parameter::name)
      .Enum("type", &Parameter::type,
            {{"Bool", ParameterType::Bool},
             {"Float", ParameterType::Float},
             {"Int", ParameterType::Int},
             {"Trigger", ParameterType::Trigger}})
      .Field("value", &Parameter::value);
}

void Animator::Reflect(Fields<Animator>& f) {
  f.Field("parameters", &Animator::parameters).Field("speed", &Animator::speed);
}

// Looks up by name alone, whatever the type, and logs nothing. A getter can therefore read a Bool
// as a float and gets 0 or 1. The pointer points into parameters, so it lasts only until that
// vector is changed.
const Animator::Parameter* Animator::FindParameter(std::string_view name) const {
  for (const Parameter& p : parameters)
    if (p.name == name) return &p;
  return nullptr;
}

// The lookup behind the setters: name and type must both match. A null result makes the setter do
// nothing.
Animator::Parameter* Animator::FindParameter(std::string_view name, ParameterType type) {
  for (Parameter& p : parameters)
    if (p.name == name && p.type == type) return &p;
  // Remembering the name keeps a setter called every frame from filling the log. Only the name is
  // kept, so one line covers each later miss on it.
  if (std::find(reported_.begin(), reported_.end(), name) == reported_.end()) {
    reported_.emplace_back(name);
    Log::Error("Animator on " + entity().name() + ": no parameter \"" + std::string(name) +
               "\" of that type");
  }
  return nullptr;
}

void Animator::SetBool(std::string_view name, bool value) {
  if (Parameter* p = FindParameter(name, ParameterType::Bool)) p->value = value ? 1.0f : 0.0f;
}
bool Animator::GetBool(std::string_view name) const {
  const Parameter* p = FindParameter(name);
  return p && p->value != 0;
}
void Animator::SetFloat(std::string_view name, float value) {
  if (Parameter* p = FindParameter(name, ParameterType::Float)) p->value = value;
}
float Animator::GetFloat(std::string_view name) const {
  const Parameter* p = FindParameter(name);
  return p ? p->value : 0.0f;
}
void Animator::SetInteger(std::string_view name, int32_t value) {
  // Every type shares one float, which holds whole numbers exactly up to 16,777,216.
  if (Parameter* p = FindParameter(name, ParameterType::Int)) p->value = static_cast<float>(value);
}
int32_t Animator::GetInteger(std::string_view name) const {
  const Parameter* p = FindParameter(name);
  // The cast drops the fraction toward zero: a Float parameter of 2.9 reads as 2, and -2.9 as -2.
  return p ? static_cast<int32_t>(p->value) : 0;
}
void Animator::SetTrigger(std::string_view name) {
  // The trigger is a stored 1, not a count, so setting it twice before a reset equals setting it
  // once.
  if (Parameter* p = FindParameter(name, ParameterType::Trigger)) p->value = 1;
}
void Animator::ResetTrigger(std::string_view name) {
  if (Parameter* p = FindParameter(name, ParameterType::Trigger)) p->value = 0;
}
// Uses the lookup without a type, so asking about an absent name leaves no error in the log.
bool Animator::HasParameter(std::string_view name) const { return FindParameter(name) != nullptr; }

void TwoBoneIKConstraint::Reflect(Fields<TwoBoneIKConstraint>& f) {
  f.Field("root", &TwoBoneIKConstraint::root)
      .Field("mid", &TwoBoneIKConstraint::mid)
      .Field("tip", &TwoBoneIKConstraint::tip)
      .Field("target", &TwoBoneIKConstraint::target)
      .Field("hint", &TwoBoneIKConstraint::hint)
      .Field("weight", &TwoBoneIKConstraint::weight_);
}

// Weights outside the range are pulled to its ends: 1.5 becomes 1 and -0.2 becomes 0.
void TwoBoneIKConstraint::SetWeight(float w) { weight_ = std::clamp(w, 0.0f, 1.0f); }

}  // namespace eng

ENG_REGISTER_COMPONENT(eng::Animator)
ENG_REGISTER_COMPONENT(eng::TwoBoneIKConstraint)
