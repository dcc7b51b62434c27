#pragma once
// AutoPlayer: a built-in player for tests, benchmarks and demos. Asked once
// before each frame, it decides what the one finger does in that frame: in
// the lobby it taps the start control; in a stage it walks the route to the
// goal on the navigation mesh by dragging from its press point, steering for
// room from the zombies round it (see steering.h) so it gives way to them and
// backs off while the guns work, lifts the finger to set off the blast when
// one closes in anyway, and on a boss map, while the goal is still closed,
// hunts the nearest zombie from a safe distance, keeping clear of where a
// horde's warning markers say it will appear. After a win it taps "next
// level" on the victory summary, or now and then first the coin video; after
// a death it takes the rewarded continue when offered and gives up when not.
// Once the game puts a fresh character in the lobby, it taps again.
//
// It plays as a person would, not perfectly: it looks at the zombies only
// every few frames, is now and then late on the blast, on some stages
// trusts a narrower gap than it should or looks away from the zombies for a
// moment; these limits grow with the level, so it dies now and then on the
// harder stages. When nothing has changed for a few seconds (a zombie that
// stands in the way and that the guns cannot hurt), it squeezes past for a
// while instead of waiting for ever; when the walk has got no nearer the
// goal for longer, it plans again and heads straight for the goal for a
// while.
//
// It reads the World and never changes it: the finger is its only output,
// fed into the input exactly as a replay or the window would, so a recording
// of its finger plays the same run again. Its choices come from its own seed
// (the World's random numbers would shift the game's own draws), hashed with
// what it counts of the run (stages, wins, blasts), so two runs with one seed
// play alike; it reads no clock.
//
// Each change of what it is doing is said in one info log line starting
// "autoplay:", with the frame, so a failing run can be read.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/math/vector.h"
#include "engine/navigation/nav_mesh_path.h"
#include "game/autoplay/finger.h"
#include "game/autoplay/goal_watch.h"
#include "game/autoplay/human_limits.h"
#include "game/autoplay/shopper.h"
#include "game/autoplay/steering.h"

namespace eng {
class RectTransform;
class Transform;
class World;
}

namespace game {

class EnemyData;
class GenerateHorde;
class GameManager;
class Player;
class UIStage;

class AutoPlayer {
 public:
  // Frames the lobby is left to settle after the level is built before the tap.
  static constexpr int kSettleFrames = 30;
  // The victory summary's button that goes on to the next level.
  static constexpr const char* kNextLevelButton = "NextLevel";
  // Its button that doubles the stage's coins by a rewarded video; pressed
  // after some wins (see HumanLimits).
  static constexpr const char* kCoinVideoButton = "CoinVideo";
  static constexpr int kReplanFrames = 15;      // the route is planned again this often
  static constexpr float kCornerReached = 0.6f;  // units from a corner that count as there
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

  explicit AutoPlayer(uint64_t seed = 0) : limits_(seed) {}

  SteeringTuning steering;

  // The finger for the frame about to run.
  Finger Decide(eng::World& world);

 private:
  enum class Doing { Waiting, Starting, ToGoal, Hunting, Dead, Won, Next };

  Finger Lobby(eng::World& world, GameManager& manager);
  Finger Play(eng::World& world, GameManager& manager, Player& player, eng::Transform& body);
  // The victory summary: the coin video once in a while, else next level;
  // the "no video" panel is closed and the level goes on.
  Finger Summary(UIStage& screen);
  Finger Tap(eng::RectTransform& button, const std::string& what);
  // Draws this stage's limits from the seed.
  void BeginStage(int level);
  // The death summary: the rewarded continue when it is offered (the first
  // death of a stage), giving up otherwise; the "no video" panel is closed.
  Finger DeathSummary(eng::RectTransform& button, const char* what);
  Finger Up();
  // Adds the places of a boss's horde that is about to appear to the zombies.
  void WatchHordes(eng::Vec3 p);
  // The finger at the press point plus `drag`; re-pressed at the centre of
  // the screen when the drag would leave it.
  Finger Drag(eng::World& world, eng::Vec2 drag);
  void Say(Doing doing, const std::string& detail);
  void Note(const std::string& detail) const;

  HumanLimits limits_;
  Doing doing_ = Doing::Waiting;
  int frame_ = 0;  // of the frame about to run
  int lobbyFrames_ = 0;
  int summaryFrames_ = 0;
  bool down_ = false;
  eng::Vec2 press_;  // where the finger went down
  int pressedAt_ = 0;  // frame of the tap on the start control
  int lastBlast_ = -1000000;
  SteerIntent intent_ = SteerIntent::Hold;
  Shopper shopper_;  // the store, visited in the lobby before the tap
  // The route and what it was planned to.
  eng::NavMeshPath route_;
  size_t corner_ = 0;
  eng::Vec3 planned_;
  eng::Vec3 middle_;  // halfway from the map's start to its goal
  int plannedAt_ = -1000000;
  bool routed_ = false;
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
  int stages_ = 0, wins_ = 0, blasts_ = 0;
  bool summaryCounted_ = false;  // this victory summary's win is counted
  bool coinChosen_ = false;      // this summary's coin video is to be pressed
  bool coinPressed_ = false;     // and was
  StageLimits stage_;  // this stage's limits
  int stageAt_ = 0;    // frame it began
  int lookedAt_ = -1000000;
  SteerResult steer_;           // as last looked
  int lateUntil_ = -1;          // frame before which a due blast waits
  // The stand-off watch.
  eng::Vec3 anchor_;
  int anchorAt_ = 0;
  int squeezeUntil_ = -1;
  GoalWatch goalWatch_{kGoalWatchFrames, kGoalProgress};
  int straightUntil_ = -1;
};

}  // namespace game
