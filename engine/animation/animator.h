#pragma once
// Animator: named parameters (bool, float, int, trigger) that game code sets
// and pose drivers on the same entity read to pose a procedural rig. The
// parameters are declared in the template; setting one that is not declared
// logs one error per name and changes nothing, so a misspelt name in code or
// content is seen at once instead of silently doing nothing.
//
// An enabled animator advances once per frame, at FrameStage::Animate, by the
// scaled frame time times `speed`; pose drivers take that step as their time,
// so a paused game (time scale 0) or a disabled animator freezes its rig.
// Set and Get compare names without allocating; drivers that read every
// frame cache an index (FindIndex) instead.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"

namespace eng {

template <class T>
class Fields;

class Animator final : public Component {
  ENG_COMPONENT(Animator)

 public:
  enum class ParameterType { Bool, Float, Int, Trigger };
  struct Parameter {
    std::string name;
    ParameterType type = ParameterType::Bool;
    float value = 0;  // bools and triggers are 0 or 1, ints whole numbers
    static void Reflect(Fields<Parameter>& f);
  };

  static void Reflect(Fields<Animator>& f);

  std::vector<Parameter> parameters;  // declared in the template
  float speed = 1;                    // multiplies the time poses advance by

  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  void SetInteger(std::string_view name, int32_t value);
  int32_t GetInteger(std::string_view name) const;
  // A trigger stays set until a pose driver consumes it (ResetTrigger).
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool HasParameter(std::string_view name) const;

  // Index of the parameter in `parameters`, or -1; logs nothing.
  int FindIndex(std::string_view name) const;
  // This frame's step of animation time (scaled frame time x speed; 0 while
  // paused or disabled) and the sum of the steps, in seconds.
  float deltaTime() const { return deltaTime_; }
  float time() const { return static_cast<float>(time_); }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AnimationWorld;
  void Advance(float scaledDeltaTime);
  Parameter* FindParameter(std::string_view name, ParameterType type);
  const Parameter* FindParameter(std::string_view name) const;
  void Report(std::string_view name, const std::string& what) const;
  mutable std::vector<std::string> reported_;  // names already logged
  float deltaTime_ = 0;
  double time_ = 0;
};

}  // namespace eng
