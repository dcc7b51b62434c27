#include "game/autoplay/auto_player.h"

#include <vector>

#include "engine/core/entity.h"
#include "engine/core/transform.h"
#include "engine/core/world_api.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "game/autoplay/notes.h"
#include "game/autoplay/novice_player.h"
#include "game/autoplay/skilled_player.h"
#include "game/core/game_manager.h"
#include "game/core/lobby_ui.h"
#include "game/player/player.h"
#include "game/ui/ui_stage.h"

namespace game {
namespace {

// The lobby's start control: the pointer relay inside the lobby panel. Its
// rectangle comes from the canvas, so the tap lands on it whatever the
// window size and layout.
eng::RectTransform* FindStartControl(eng::World& world) {
  eng::RectTransform* found = nullptr;
  world.ForEachEntity([&](eng::Entity& e) {
    if (found || !e.activeInHierarchy() || !e.GetComponent<LobbyUI>()) return;
    if (auto* relay = e.GetComponentInChildren<eng::PointerEvents>())
      found = relay->entity().GetComponent<eng::RectTransform>();
  });
  return found;
}

// The stage screen while its victory summary is up and the stage not yet
// left.
UIStage* FindVictory(eng::World& world) {
  UIStage* found = nullptr;
  world.ForEachEntity([&](eng::Entity& e) {
    if (found) return;
    UIStage* screen = e.GetComponent<UIStage>();
    eng::Entity* summary = screen ? screen->sumary.get() : nullptr;
    if (summary && summary->activeInHierarchy() && !screen->left()) found = screen;
  });
  return found;
}

// A shown button under `panel`, by name; any shown one for an empty name.
eng::RectTransform* FindButton(eng::Entity* panel, const char* name) {
  if (!panel || !panel->activeInHierarchy()) return nullptr;
  std::vector<eng::Button*> buttons;
  panel->GetComponentsInChildren<eng::Button>(buttons);
  for (eng::Button* b : buttons)
    if ((!*name || b->entity().name() == name) && b->entity().activeInHierarchy())
      return b->entity().GetComponent<eng::RectTransform>();
  return nullptr;
}

// What the death summary offers now, in the order a player takes it: close
// the "no video" panel, take the rewarded continue (when `takeContinue`),
// or give up. Null while there is nothing to press yet: a player who takes
// no continue waits for the give-up button.
eng::RectTransform* FindDeathChoice(eng::World& world, bool takeContinue, const char** what) {
  eng::RectTransform* found = nullptr;
  world.ForEachEntity([&](eng::Entity& e) {
    if (found) return;
    const UIStage* screen = e.GetComponent<UIStage>();
    if (!screen || screen->left()) return;
    eng::Entity* dead = screen->sumaryDead.get();
    if (!dead || !dead->activeInHierarchy()) return;
    auto shown = [](const eng::Ref<eng::Entity>& ref) -> eng::RectTransform* {
      eng::Entity* b = ref.get();
      return b && b->activeInHierarchy() ? b->GetComponent<eng::RectTransform>() : nullptr;
    };
    if (eng::Entity* panel = screen->noVideo.get(); panel && panel->activeInHierarchy()) {
      std::vector<eng::Button*> buttons;
      panel->GetComponentsInChildren<eng::Button>(buttons);
      for (eng::Button* b : buttons)
        if (b->entity().activeInHierarchy()) {
          found = b->entity().GetComponent<eng::RectTransform>();
          *what = "no video: close the panel";
          return;
        }
    }
    if (screen->waitingVideo) return;
    if (takeContinue && (found = shown(screen->ContinueVideoBTN))) {
      *what = "died: take the rewarded continue";
    } else if ((found = shown(screen->NoContinueBTN))) {
      *what = takeContinue ? "died again: give up" : "died: give up rather than watch a video";
    } else if ((found = shown(screen->ContinueBTN))) {
      *what = "died: the offer ran out; go on";
    }
  });
  return found;
}

std::unique_ptr<StagePlayer> MakeStagePlayer(PlayStyle style, uint64_t seed) {
  if (style == PlayStyle::Novice) return std::make_unique<NovicePlayer>();
  return std::make_unique<SkilledPlayer>(seed);
}

}  // namespace

std::optional<PlayStyle> ParsePlayStyle(std::string_view name) {
  if (name == "skilled") return PlayStyle::Skilled;
  if (name == "novice") return PlayStyle::Novice;
  return std::nullopt;
}

const char* PlayStyleName(PlayStyle style) { return style == PlayStyle::Novice ? "novice" : "skilled"; }

AutoPlayer::AutoPlayer(uint64_t seed, PlayStyle style)
    : style_(style), stage_(MakeStagePlayer(style, seed)) {}

AutoPlayer::~AutoPlayer() = default;

void AutoPlayer::Say(Doing doing, const std::string& detail) {
  doing_ = doing;
  AutoplayNote(frame_, detail);
}

Finger AutoPlayer::Decide(eng::World& world) {
  frame_ = world.time().frameCount + 1;
  GameManager* manager = GameManager::instance;
  if (!manager) return hand_.Up();
  Player* player = manager->player.get();
  eng::Transform* body = player ? player->playerRotation.get() : nullptr;
  const bool alive = player && player->life > 0 && body && body->entity().activeInHierarchy();

  if (manager->inStage && alive && player->inStage) {
    lobbyFrames_ = 0;
    summaryCounted_ = false;
    if (doing_ == Doing::Starting)
      stage_->BeginStage(manager->currentLevel, frame_);
    else if (doing_ != Doing::Playing)
      stage_->Resume();
    doing_ = Doing::Playing;
    return stage_->Play({world, *manager, *player, body->position(), frame_}, hand_);
  }
  if (!manager->inStage && alive && manager->SceneReady && manager->TimeReady && manager->lastLevel) {
    summaryCounted_ = false;
    return Lobby(world);
  }

  lobbyFrames_ = 0;
  if (UIStage* victory = FindVictory(world)) return Summary(*victory);
  summaryCounted_ = false;
  const char* what = "";
  if (eng::RectTransform* choice = FindDeathChoice(world, stage_->TakesContinue(), &what))
    return DeathSummary(*choice, what);
  summaryFrames_ = 0;
  if (doing_ == Doing::Playing) {
    if (player && player->life <= 0)
      Say(Doing::Dead, "the character died; waiting for the game to offer a restart");
    else if (player)
      Say(Doing::Won, "the stage ended; waiting for the next one");
    else
      Say(Doing::Waiting, "no character; waiting");
  }
  return hand_.Up();
}

Finger AutoPlayer::Lobby(eng::World& world) {
  if (++lobbyFrames_ < kSettleFrames) return hand_.Up();
  if (Finger shopping; doing_ != Doing::Starting && stage_->Shops() && shopper_.Shop(world, frame_, shopping))
    return shopping;
  // Lifted before each new press, so the game sees a fresh finger.
  if (hand_.down() && doing_ != Doing::Starting) return hand_.Up();
  // A press that started nothing is lifted and tried again.
  if (hand_.down() && frame_ - pressedAt_ > kSettleFrames) {
    Say(Doing::Waiting, "the tap started no stage; lift and tap again");
    return hand_.Up();
  }
  eng::RectTransform* control = FindStartControl(world);
  if (!control) {
    if (doing_ != Doing::Waiting || lobbyFrames_ == kSettleFrames)
      Say(Doing::Waiting, "the lobby shows no start control; waiting");
    return hand_.Up();
  }
  const eng::Vec2 at = control->GetScreenRect().center();
  if (doing_ != Doing::Starting) {
    Say(Doing::Starting, "lobby: tap the start control at " + NotePixel(at));
    pressedAt_ = frame_;
  }
  return hand_.Press(at);
}

Finger AutoPlayer::Summary(UIStage& screen) {
  if (!summaryCounted_) {
    summaryCounted_ = true;
    ++wins_;
    coinChosen_ = stage_->CoinVideo(wins_);
    coinPressed_ = false;
  }
  // Left to settle as a player would look at it, then one tap: down for a
  // frame, then up over the button, which is what clicks it.
  if (++summaryFrames_ < kSettleFrames) return hand_.Up();
  if (hand_.down()) {
    summaryFrames_ = 0;  // the next choice settles first
    return hand_.Up();
  }
  // The coin video plays; its end leaves the stage by itself.
  if (screen.waitingVideo) return hand_.Up();
  if (eng::RectTransform* close = FindButton(screen.noVideo.get(), ""))
    return Tap(*close, "no video: close the panel");
  if (coinChosen_ && !coinPressed_)
    if (eng::RectTransform* coin = FindButton(screen.sumary.get(), kCoinVideoButton)) {
      coinPressed_ = true;
      return Tap(*coin, "victory: press the coin video");
    }
  if (eng::RectTransform* next = FindButton(screen.sumary.get(), kNextLevelButton))
    return Tap(*next, "victory: tap next level");
  return hand_.Up();
}

Finger AutoPlayer::Tap(eng::RectTransform& button, const std::string& what) {
  const eng::Vec2 at = button.GetScreenRect().center();
  Say(Doing::Next, what + " at " + NotePixel(at));
  return hand_.Press(at);
}

Finger AutoPlayer::DeathSummary(eng::RectTransform& button, const char* what) {
  if (++summaryFrames_ < kSettleFrames) return hand_.Up();
  if (hand_.down()) {
    // Lifted over the button, which clicks it; the next choice settles first.
    summaryFrames_ = 0;
    return hand_.Up();
  }
  const eng::Vec2 at = button.GetScreenRect().center();
  Say(Doing::Dead, std::string(what) + " at " + NotePixel(at));
  return hand_.Press(at);
}

}  // namespace game
