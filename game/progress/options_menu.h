#pragma once
// OptionsMenu: the settings panel. Its three toggles mirror the vibration,
// sound and joystick flags while the panel is open and write them back as
// they change; so do the two volume sliders (music, effects) and the reduce
// camera shake toggle for their settings. All are saved with the progress.
#include "engine/assets/reflect.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"

namespace game {

class OptionsMenu : public eng::Component {
  ENG_COMPONENT(OptionsMenu)

 public:
  eng::Ref<eng::Toggle> vibration;
  eng::Ref<eng::Toggle> sound;
  eng::Ref<eng::Toggle> controll;
  eng::Ref<eng::Slider> musicVolume;
  eng::Ref<eng::Slider> effectsVolume;
  eng::Ref<eng::Toggle> reduceShake;

  void OnEnable() override;
  void ToggleVibration(bool v);
  void ToggleSound(bool v);
  void ToggleControll(bool v);
  // 0..1; a value outside is clamped.
  void SetMusicVolume(float v);
  void SetEffectsVolume(float v);
  void ToggleReduceShake(bool v);

  static void Reflect(eng::Fields<OptionsMenu>& f);
};

}  // namespace game
