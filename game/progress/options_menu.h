#pragma once
// OptionsMenu: the settings panel. Its three toggles mirror the vibration,
// sound and joystick flags while the panel is open and write them back as
// they change; the flags are saved with the progress.
#include "engine/assets/reflect.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/toggle.h"

namespace game {

class OptionsMenu : public eng::Component {
  ENG_COMPONENT(OptionsMenu)

 public:
  eng::Ref<eng::Toggle> vibration;
  eng::Ref<eng::Toggle> sound;
  eng::Ref<eng::Toggle> controll;

  void OnEnable() override;
  void ToggleVibration(bool v);
  void ToggleSound(bool v);
  void ToggleControll(bool v);

  static void Reflect(eng::Fields<OptionsMenu>& f);
};

}  // namespace game
