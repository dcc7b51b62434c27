#pragma once
// FirstTimeHints: the two lessons of a first stage, each shown until the
// player has done it once. While a stage runs and the finger has never
// dragged, a hand slides up the screen over "hold and drag". The first time
// the blast's ring is charged, "lift to blast" shows until the finger lifts
// and the blast goes off. What is done is kept in GameProgress's hint flags,
// saved under keys of their own beside the settings, never in the record.
#include "engine/assets/reflect.h"
#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"

namespace eng {
class RectTransform;
}

namespace game {

class Hability;
class HabilityManager;
class Player;

class FirstTimeHints : public eng::Component {
  ENG_COMPONENT(FirstTimeHints)

 public:
  eng::Ref<eng::Entity> dragHint;      // shown while the drag is still to be learnt
  eng::Ref<eng::RectTransform> hand;   // slides up inside dragHint, as a finger drags
  float handTravel = 180;              // canvas units of one slide
  float handPeriod = 1.4f;             // seconds of one slide and its pause
  eng::Ref<eng::Entity> blastHint;     // shown from the first full charge to the first blast
  float chargedShare = 1;              // the ring counts as charged at this share of its MaxSize

  void InitStage();
  void StageStop();
  void InitSwipe(const std::string& v);
  void Explode();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void Update() override;

  static void Reflect(eng::Fields<FirstTimeHints>& f);

 private:
  Hability* CurrentHability();
  void Show(eng::Ref<eng::Entity>& hint, bool on);

  // The character's ability manager, found once per character rather than
  // by a search through its hierarchy every frame.
  eng::Ref<Player> managerOf_;
  eng::Ref<HabilityManager> manager_;

  bool running_ = false;
  bool blastShown_ = false;
  float clock_ = 0;
  eng::Vec2 handHome_;
};

}  // namespace game
