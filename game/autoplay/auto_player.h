#pragma once
// AutoPlayer: a built-in player for tests, benchmarks, demos and the
// difficulty tool. Asked once before each frame, it decides what the one
// finger does in that frame. In the lobby it taps the start control; in a
// stage it hands the finger to its StagePlayer, the kind of player it is:
//  - skilled (SkilledPlayer): plays to win, with a person's limits;
//  - novice (NovicePlayer): a newcomer, holding and dragging toward the goal.
// After a win it taps "next level" on the victory summary, or when its
// player wants the coin video first; after a death it takes the rewarded
// continue when offered and its player takes continues, and gives up
// otherwise; the "no video" panel is closed. Once the game puts a fresh
// character in the lobby, it taps again.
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
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "game/autoplay/finger.h"
#include "game/autoplay/hand.h"
#include "game/autoplay/shopper.h"
#include "game/autoplay/stage_player.h"

namespace eng {
class RectTransform;
class World;
}

namespace game {

class GameManager;
class UIStage;

// The kinds of built-in player, as `--autoplay` names them.
enum class PlayStyle { Skilled, Novice };
std::optional<PlayStyle> ParsePlayStyle(std::string_view name);
const char* PlayStyleName(PlayStyle style);

class AutoPlayer {
 public:
  // Frames the lobby is left to settle after the level is built before the tap.
  static constexpr int kSettleFrames = 30;
  // The victory summary's button that goes on to the next level.
  static constexpr const char* kNextLevelButton = "NextLevel";
  // Its button that doubles the stage's coins by a rewarded video.
  static constexpr const char* kCoinVideoButton = "CoinVideo";

  explicit AutoPlayer(uint64_t seed = 0, PlayStyle style = PlayStyle::Skilled);
  ~AutoPlayer();
  AutoPlayer(const AutoPlayer&) = delete;
  AutoPlayer& operator=(const AutoPlayer&) = delete;

  PlayStyle style() const { return style_; }

  // The finger for the frame about to run.
  Finger Decide(eng::World& world);

 private:
  enum class Doing { Waiting, Starting, Playing, Dead, Won, Next };

  Finger Lobby(eng::World& world);
  // The victory summary: the coin video when the player wants it, else next
  // level; the "no video" panel is closed and the level goes on.
  Finger Summary(UIStage& screen);
  Finger Tap(eng::RectTransform& button, const std::string& what);
  // The death summary's choice, tapped once it has settled.
  Finger DeathSummary(eng::RectTransform& button, const char* what);
  void Say(Doing doing, const std::string& detail);

  PlayStyle style_;
  std::unique_ptr<StagePlayer> stage_;
  Hand hand_;
  Doing doing_ = Doing::Waiting;
  int frame_ = 0;  // of the frame about to run
  int lobbyFrames_ = 0;
  int summaryFrames_ = 0;
  int pressedAt_ = 0;  // frame of the tap on the start control
  Shopper shopper_;    // the store, visited in the lobby before the tap
  int wins_ = 0;       // counted of the run, for the draws
  bool summaryCounted_ = false;  // this victory summary's win is counted
  bool coinChosen_ = false;      // this summary's coin video is to be pressed
  bool coinPressed_ = false;     // and was
};

}  // namespace game
