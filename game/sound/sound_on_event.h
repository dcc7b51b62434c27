#pragma once
// SoundOnEvent: requests one effect of the sound controller each time a bus
// event is raised, with or without a payload. It puts the sounds of events
// many components already raise (a zombie dying, a coin credited, the
// player's death) in the scene as data instead of in each raiser.
#include <string>

#include "engine/assets/reflect.h"
#include "engine/core/component.h"

namespace game {

class SoundOnEvent : public eng::Component {
  ENG_COMPONENT(SoundOnEvent)

 public:
  std::string eventName;  // the bus event
  std::string sound;      // the effect it plays (not `id`: that would hide Object::id)

  void Awake() override;
  void OnDestroy() override;

  void Play();
  void PlayWith(const std::string& payload);

  static void Reflect(eng::Fields<SoundOnEvent>& f);
};

}  // namespace game
