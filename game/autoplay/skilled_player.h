#pragma once
// SkilledPlayer: the built-in player that plays to win. It walks the route
// to the goal, steering for room from the zombies round it (see
// steering.h), so it gives way to them and backs off while the guns work,
// lifts the finger to set off the blast when one closes in anyway, and on a
// boss map, while the goal is still closed, hunts the nearest zombie from a
// safe distance, keeping clear of where a horde's warning markers say it
// will appear. Between stages it shops, presses the coin video after some
// wins and takes the rewarded continue when offered.
//
// It plays as a person would, not perfectly: it looks at the zombies only
// every few frames, is now and then late on the blast, on some stages
// trusts a narrower gap than it should or looks away from the zombies for a
// moment; these limits grow with the level (see human_limits.h), so it dies
// now and then on the harder stages. When nothing has changed for a few
// seconds (a zombie that stands in the way and that the guns cannot hurt),
// it squeezes past for a while instead of waiting for ever; when the walk
// has got no nearer the goal for longer, it plans again and heads straight
// for the goal for a while.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/math/vector.h"
#include "game/autoplay/goal_watch.h"
#include "game/autoplay/human_limits.h"
#include "game/autoplay/route_follower.h"
#include "game/autoplay/stage_player.h"
#include "game/autoplay/steering.h"

namespace game {

class EnemyData;
class GenerateHorde;

class SkilledPlayer final : public StagePlayer {
 public:
  static constexpr int kBlastCooldownFrames = 45;
  // Zombies within this many units are steered round.
  static constexpr float kAwareRadius = 10;
  // Units per second assumed of a zombie not seen before, and the bounds of
  // what is believed of one seen; a zombie seen fast is believed fast for a
  // while (it may only have paused after a hit).
  static constexpr float kUnseenZombieSpeed = 3;
  static constexpr float kSlowestZombie = 1.5f, kFastestZombie = 6;
  static constexpr float kSpeedMemory = 0.98f;  // per frame
  // Frames a horde's places count as zombies from when it is first seen,
  // covering its warning time and its first steps.
  static constexpr int kHordeWarningFrames = 150;
  // The boss's horde spawners are looked for among the zombies this often.
  static constexpr int kSpawnerLookFrames = 60;
  // Hunting: how near the zombie to stand (inside weapon range), and how far
  // round the character to look.
  static constexpr float kHuntStandoff = 0.55f;  // of the weapon range
  static constexpr float kHuntLookRadius = 1000;
  static constexpr float kHuntSlack = 2.5f;       // units nearer than the standoff before falling back
  static constexpr float kFallBackSlant = 50;     // degrees off straight away from the prey
  // A hunted zombie that loses no life for this long while in reach is left
  // for the next one (the guns may not hurt it), as a player would.
  static constexpr int kHuntNoHarmFrames = 300;
  // Stand-off: when the character has moved less than kStandOffMove units
  // for kStandOffFrames on the way to the goal, it squeezes past for
  // kSqueezeFrames, content with the room below.
  static constexpr int kStandOffFrames = 240;
  static constexpr float kStandOffMove = 1.5f;
  static constexpr int kSqueezeFrames = 180;
  static constexpr float kSqueezeComfort = 1.8f, kSqueezeDanger = 0.9f;
  // The goal watch: a walk to the goal that has not got kGoalProgress units
  // nearer it in kGoalWatchFrames plans again and walks straight at the goal
  // (content with the squeeze's room) for kStraightFrames.
  static constexpr int kGoalWatchFrames = 600;
  static constexpr float kGoalProgress = 1;
  static constexpr int kStraightFrames = 120;
  // The room wanted on a stage played trusting narrow gaps.
  static constexpr float kBoldComfort = 2.2f, kBoldDanger = 0.8f;

  explicit SkilledPlayer(uint64_t seed = 0) : limits_(seed) {}

  SteeringTuning steering;

  void BeginStage(int level, int frame) override;
  void Resume() override { mode_ = Mode::None; }
  Finger Play(const StageTurn& turn, Hand& hand) override;

  bool Shops() const override { return true; }
  bool CoinVideo(int win) const override { return limits_.CoinVideo(win); }
  bool TakesContinue() const override { return true; }

 private:
  enum class Mode { None, ToGoal, Hunting };

  // The nearest zombie not given up on, on a boss map whose goal is still
  // closed; null when there is none to hunt. Sets `standoff`.
  EnemyData* Prey(const StageTurn& turn, float& standoff);
  // The zombies round `p` into zombies_, with how fast each was seen to move.
  void LookAround(const StageTurn& turn);
  // Adds the places of a boss's horde that is about to appear to the zombies.
  void WatchHordes(eng::Vec3 p);
  void Note(const std::string& detail) const;

  HumanLimits limits_;
  Mode mode_ = Mode::None;
  int frame_ = 0;  // of the frame about to run
  int lastBlast_ = -1000000;
  SteerIntent intent_ = SteerIntent::Hold;
  RouteFollower route_;
  eng::Vec3 middle_;  // halfway from the map's start to its goal
  // Kept between frames, so a frame of play allocates nothing.
  std::vector<EnemyData*> found_;
  struct Seen {
    const EnemyData* enemy;  // compared only, never read
    eng::Vec3 position;
    float speed;
  };
  std::vector<Seen> seen_, seenBefore_;
  std::vector<Zombie> zombies_;
  eng::Vec3 lastWay_;
  std::vector<eng::Ref<GenerateHorde>> spawners_;
  int spawnersAt_ = -1000000;
  eng::Vec3 hordeFirst_;  // the first place of the last horde seen
  int hordeAt_ = -1000000;
  // The hunted zombie and those given up on; compared only, never read.
  const EnemyData* hunted_ = nullptr;
  std::vector<const EnemyData*> givenUp_;
  float huntedLife_ = 0;
  int huntedHarmedAt_ = 0;  // frame its life last went down, or the hunt began
  // What is counted of the run, for the draws.
  int stages_ = 0, blasts_ = 0;
  StageLimits stage_;  // this stage's limits
  int stageAt_ = 0;    // frame it began
  int lookedAt_ = -1000000;
  SteerResult steer_;  // as last looked
  int lateUntil_ = -1; // frame before which a due blast waits
  // The stand-off watch.
  eng::Vec3 anchor_;
  int anchorAt_ = 0;
  int squeezeUntil_ = -1;
  GoalWatch goalWatch_{kGoalWatchFrames, kGoalProgress};
  int straightUntil_ = -1;
};

}  // namespace game
