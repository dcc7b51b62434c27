#pragma once
// SoundEmitter: lets a control or an animation cue on a template request or
// stop one effect of the sound controller by id.
#include <string>

#include "engine/assets/reflect.h"
#include "engine/core/component.h"

namespace game {

class SoundEmitter : public eng::Component {
  ENG_COMPONENT(SoundEmitter)

 public:
  std::string id;

  void PlaySound();
  void StopSound();

  static void Reflect(eng::Fields<SoundEmitter>& f);
};

}  // namespace game
