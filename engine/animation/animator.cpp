/*
 * Keeps a list of named parameters, each value held as a float whatever its type, and a step of
 * animation time. Setters go through the typed FindParameter, which refuses an undeclared name or
 * a wrong type; getters check the name only. Both leave failures to Report. Enabling puts the
 * animator on the list of its World's AnimationWorld, whose Step calls Advance before the pose
 * drivers run, so they read the step of the same frame.
 */
#include "engine/animation/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/animation_world.h"
#include "engine/assets/component_registry.h"
#include "engine/assets/fields.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/world_api.h"

namespace eng {
namespace {

// Spells the types as Reflect does, so a logged mismatch names them the way content declares them.
const char* ParameterTypeName(Animator::ParameterType type) {
  switch (type) {
    case Animator::ParameterType::Bool: return "Bool";
    case Animator::ParameterType::Float: return "Float";
    case Animator::ParameterType::Int: return "Int";
    case Animator::ParameterType::Trigger: return "Trigger";
  }
  return "?";
}

}  // namespace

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

void Animator::Awake() {
  // A second declaration of a name would never be read (lookups find the
  // first), so it is a content mistake worth a line.
  for (size_t i = 0; i < parameters.size(); ++i)
    for (size_t j = 0; j < i; ++j)
      if (parameters[j].name == parameters[i].name) {
        Report(parameters[i].name, "declared twice");
        break;
      }
}

void Animator::OnEnable() { AnimationWorld::Of(world()).Add(*this); }

void Animator::OnDisable() {
  // Advance stops once the animator is off the list; without this a pose driver would go on moving
  // by the last step every frame.
  deltaTime_ = 0;
  // Only looked up, since Of would create a missing module and its frame hook just to leave it.
  if (AnimationWorld* aw = world().FindService<AnimationWorld>()) aw->Remove(*this);
}

void Animator::Advance(float scaledDeltaTime) {
  // A negative or non-finite speed from content would run poses backwards or
  // poison them; such an animator stands still.
  const float step = scaledDeltaTime * speed;
  deltaTime_ = std::isfinite(step) && step > 0 ? step : 0.0f;
  // Summed in double, so that small steps still count after hours of play.
  time_ += deltaTime_;
}

int Animator::FindIndex(std::string_view name) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == name) return static_cast<int>(i);
  return -1;
}

// One line per name, whichever problem came first: a name reported as declared twice stays quiet
// on a later type mismatch.
void Animator::Report(std::string_view name, const std::string& what) const {
  if (std::find(reported_.begin(), reported_.end(), name) != reported_.end()) return;
  reported_.emplace_back(name);
  Log::Error("Animator on " + entity().name() + ": parameter \"" + std::string(name) + "\" " +
             what);
}

const Animator::Parameter* Animator::FindParameter(std::string_view name) const {
  const int i = FindIndex(name);
  if (i >= 0) return &parameters[static_cast<size_t>(i)];
  Report(name, "is not declared");
  return nullptr;
}

// The pointer leads into `parameters`, so it holds only until that vector changes.
Animator::Parameter* Animator::FindParameter(std::string_view name, ParameterType type) {
  const int i = FindIndex(name);
  if (i < 0) {
    Report(name, "is not declared");
    return nullptr;
  }
  Parameter& p = parameters[static_cast<size_t>(i)];
  if (p.type != type) {
    Report(name, std::string("is a ") + ParameterTypeName(p.type) + ", not a " + ParameterTypeName(type));
    return nullptr;
  }
  return &p;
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
  // A float holds every whole number up to 16777216 exactly; 16777217 reads back as 16777216.
  if (Parameter* p = FindParameter(name, ParameterType::Int)) p->value = static_cast<float>(value);
}
// Reads any type: a Float of 2.7 gives 2, an undeclared name 0.
int32_t Animator::GetInteger(std::string_view name) const {
  const Parameter* p = FindParameter(name);
  return p ? static_cast<int32_t>(p->value) : 0;
}
void Animator::SetTrigger(std::string_view name) {
  if (Parameter* p = FindParameter(name, ParameterType::Trigger)) p->value = 1;
}
void Animator::ResetTrigger(std::string_view name) {
  if (Parameter* p = FindParameter(name, ParameterType::Trigger)) p->value = 0;
}
bool Animator::HasParameter(std::string_view name) const { return FindIndex(name) >= 0; }

}  // namespace eng

ENG_REGISTER_COMPONENT(eng::Animator)
