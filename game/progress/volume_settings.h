#pragma once
// VolumeSettings: applies the player's music and effects volumes (0..1, kept
// by GameProgress) to the audio mixer's two groups, as decibels. It sits on
// the global entity, so it runs from the first frame of a run to its end.
//
// The mixer's tree is configured by the sound side of the game, possibly
// after this component has started and again later; so each frame the two
// group levels are compared with the settings and set where they differ (two
// look-ups, nothing allocated). A group the mixer does not have is left
// alone: there is nothing of it to make louder or quieter.
#include <string>

#include "engine/assets/reflect.h"
#include "engine/core/component.h"

namespace game {

class VolumeSettings : public eng::Component {
  ENG_COMPONENT(VolumeSettings)

 public:
  std::string musicGroup = "Music";      // mixer group of the music sources
  std::string effectsGroup = "Effects";  // mixer group of the effect sources

  void Update() override;
  // Sets both groups now; Update calls it.
  void Apply();

  static void Reflect(eng::Fields<VolumeSettings>& f);
};

}  // namespace game
