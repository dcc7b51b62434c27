#pragma once
// Animator: named parameters (bool, float, int, trigger) that game code sets
// and pose drivers on the same entity read to pose a procedural rig. The
// parameters are declared in the template; setting one that is not declared
// logs one error per name and changes nothing, so a misspelt name in code or
// content is seen at once instead of silently doing nothing.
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

 private:
  Parameter* FindParameter(std::string_view name, ParameterType type);
  const Parameter* FindParameter(std::string_view name) const;
  std::vector<std::string> reported_;  // undeclared names already logged
};

}  // namespace eng
