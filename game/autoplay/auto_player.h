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
// level" on the victory summary; after a death it waits (nothing is pressed
// on the death summary). Once the game puts a fresh character in the lobby,
// it taps again.
//
// It reads the World and never changes it: the finger is its only output,
// fed into the input exactly as a replay or the window would, so a recording
// of its finger plays the same run again. It draws no random numbers (the
// World's would shift the game's own draws) and reads no clock.
//
// Each change of what it is doing is said in one info log line starting
// "autoplay:", with the frame, so a failing run can be read.
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/math/vector.h"
#include "engine/navigation/nav_mesh_path.h"
#include "game/autoplay/finger.h"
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

class AutoPlayer {
 public:
  // Frames the lobby is left to settle after the level is built before the tap.
  static constexpr int kSettleFrames = 30;
  // The victory summary's button that goes on to the next level.
  static constexpr const char* kNextLevelButton = "NextLevel";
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

  SteeringTuning steering;

  // The finger for the frame about to run.
  Finger Decide(eng::World& world);

 private:
  enum class Doing { Waiting, Starting, ToGoal, Hunting, Dead, Won, Next };

  Finger Lobby(eng::World& world, GameManager& manager);
  Finger Play(eng::World& world, GameManager& manager, Player& player, eng::Transform& body);
  Finger Summary(eng::RectTransform& next);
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
};

}  // namespace game
