#pragma once
// UIStage: the screen over a running stage. It shows the progress bar, hosts
// the joystick and owns the panels that follow one another in a stage: the
// in-stage panel (with the pause button and its pause panel), the victory
// summary and the death summary with its continue countdown. Its public
// operations are the screen's button actions; each ends in bus events the
// game manager acts on, may show a video first and reports analytics. It
// subscribes to nothing: the HUD controller forwards the stage events.
//
// The countdown and the two video waits are polled in Update rather than run
// as sequences, so opening a summary and counting down allocate nothing.
// Stopping "every timed sequence of the screen" stops those three.
//
// One press per stage leaves it: once an action has ended the stage (or a
// video it waits for is pending) further presses do nothing until Init.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/reflect.h"
#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/ref.h"
#include "engine/services/ad_network.h"

namespace eng {
class Image;
class Label;
class VerticalLayoutGroup;
}

namespace game {

class UIStage : public eng::Component {
  ENG_COMPONENT(UIStage)

 public:
  eng::Ref<eng::Entity> joystick;
  eng::Ref<eng::Entity> noVideo;
  eng::Ref<eng::Label> percent;
  eng::Ref<eng::Image> bar;
  eng::Ref<eng::Entity> stage;
  eng::Ref<eng::Entity> sumary;
  std::vector<eng::Ref<eng::Image>> stars;  // in order; three expected
  eng::Ref<eng::Label> lvl;
  eng::Ref<eng::Label> kills;
  eng::Ref<eng::Label> propsEarneds;
  std::vector<eng::Ref<eng::Entity>> step3;
  eng::Ref<eng::VerticalLayoutGroup> layout;
  eng::Ref<eng::Entity> sumaryDead;
  eng::Ref<eng::Entity> NoContinueBTN;
  eng::Ref<eng::Entity> ContinueBTN;
  eng::Ref<eng::Entity> ContinueVideoBTN;
  eng::Ref<eng::Image> fill;
  std::string tickSound;  // effect at each whole second of the continue countdown
  float fillTime = 8;
  float toButton = 3;
  // Shown exactly while the screen is paused.
  eng::Ref<eng::Entity> pausePanel;
  // What a rewarded video says while it plays, as keys of the translation
  // table: its title, what the continue and the coin video give, when the
  // reward is earned ("{s}": the seconds left) and what closing early costs.
  std::string rewardTitle, rewardContinue, rewardCoins, rewardWhen, rewardNote;
  // The weapon buttons: shown with the in-stage panel, hidden behind the
  // summaries, whose buttons they would crowd.
  eng::Ref<eng::Entity> weaponButtons;

  int props = 0;
  int enemies = 0;
  float percentValue = 0;
  bool pause = false;
  bool rewarded = false;
  bool alive = false;
  bool waitingVideo = false;
  bool coins = false;
  bool videoEnd = false;

  // Called by the HUD controller.
  void Init();
  void UpdateBarInternal(float f);
  void AddProp();
  void DisableJoystick();
  void LoadSumary();
  void LoadSumaryDead();

  // Button actions.
  void Pause();
  void Continue();
  void CoinReward();
  void NextLevel();
  void ReloadLevel();
  void ToMain();
  void NextLevelInternal();
  void ReloadInternal();
  void ToMainInternal();

  // Reward, end and failure actions handed to the ads.
  void AliveReward() { alive = true; }
  void CoinsReward() { coins = true; }
  void ToContinue() { waitingVideo = false; }

  void ToStage();
  void FixLayout();

  // What the countdown and the waits are doing; for tests and the built-in player.
  bool countingDown() const { return countdown_; }
  bool left() const { return left_; }

  void Update() override;

  static void Reflect(eng::Fields<UIStage>& f);

 private:
  enum class Wait : uint8_t { None, Continue, Coins };

  void ShowReward(void (UIStage::*reward)(), void (UIStage::*end)());
  // What the rewarded video for `reward` says while it plays.
  eng::RewardCaption RewardCaptionFor(void (UIStage::*reward)()) const;
  void SendVideo(const char* placement, bool reward);
  void SendLevelEnd(bool success);
  void SendLevelSkip();
  void SendLevelFinish(const char* result);
  void StopTimers();
  void EndContinueWait();
  void EndCoinWait();
  // Ends the stage: "EndStage" then "ReloadStage", once per stage.
  void LeaveStage();
  bool Ads() const;  // false while ads are switched off
  // False when the press must do nothing (a video pending, the stage left).
  bool Accepts() const { return !waitingVideo && !left_; }

  bool countdown_ = false;
  int countdownFrom_ = 0;  // frame the countdown started in; it first steps on the next one
  float timer_ = 0;
  float toBtn_ = 0;
  Wait wait_ = Wait::None;
  bool left_ = false;
  int pausedAt_ = -1;  // frame of the last pause press
};

// Adds `amount` coins to the progress record, kept within 0 and the 32-bit
// maximum.
void AddCoins(int64_t amount);

}  // namespace game
