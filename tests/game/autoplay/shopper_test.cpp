/*
 * Runs purchases through the real store by feeding fingers into the game frame by frame, first
 * from the whole AutoPlayer and then from a Shopper alone. Coins are written straight into the
 * progress record once the lobby is up, and the same record is read back afterwards for what was
 * bought and what is left.
 */
#include "game/autoplay/shopper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/input.h"
#include "game/autoplay/auto_player.h"
#include "game/core/game_global.h"
#include "game/progress/game_progress.h"
#include "tests/support/game_fixture.h"

namespace game {
namespace {

using testing_support::GameRun;

// Returns a reference, so the tests' writes change the progress the running game uses.
DTOGameProgress& Record() { return GameGlobal::Instance().gameProgress->myProgress; }

// A raised finger is fed as an empty touch list, or the last touch would stay down.
void Feed(GameRun& run, const Finger& f) {
  if (f.down)
    run.world().input().SetTouches({{0, f.position}});
  else
    run.world().input().SetTouches({});
  run.Frames(1);
}

bool StoreShown(GameRun& run) {
  eng::Entity* e = run.world().Find("Canvas/Store");
  return e && e->activeInHierarchy();
}

TEST(Shopper, TheBuiltInPlayerBuysTheCheapestItemThenStartsTheStage) {
  GameRun run;
  ASSERT_TRUE(run.UntilLobby());
  Record().currency1 = 30;
  eng::LogCapture log;
  AutoPlayer player;
  for (int i = 0; i < 60 * 30 && run.events().Count("InitStage") == 0; ++i) Feed(run, player.Decide(run.world()));
  ASSERT_EQ(run.events().Count("InitStage"), 1);
  EXPECT_EQ(Record().skins[1], 1);
  EXPECT_EQ(Record().currentSkin, 1);
  EXPECT_EQ(Record().currency1, 22);
  EXPECT_FALSE(StoreShown(run));
  EXPECT_TRUE(log.Contains(eng::LogLevel::Info, "store: buy skin 1 for 8 of 30 coins"));
  EXPECT_TRUE(log.Contains(eng::LogLevel::Info, "store: bought skin 1; close"));
  // Bought before the tap that started the stage.
  EXPECT_LT(run.events().IndexOf("ChangePlayer"), run.events().IndexOf("InitTouch"));
}

TEST(Shopper, KindsTakeTurnsAndAVisitWithNothingInReachTapsNothing) {
  GameRun run;
  ASSERT_TRUE(run.UntilLobby());
  Record().currency1 = 100;
  Shopper shopper;
  int frame = 0;
  // One lobby visit: the shopper's fingers until it is done; the taps made.
  auto visit = [&] {
    // The last visit broke off at the frame where Shop returned false, so this leaves a gap of 10.
    frame += 10;  // not the frame after the last call: a new visit
    int taps = 0;
    for (int i = 0; i < 600; ++i, ++frame) {
      Finger f;
      if (!shopper.Shop(run.world(), frame, f)) break;
      // Counts frames with the finger down, not separate presses.
      taps += f.down ? 1 : 0;
      Feed(run, f);
    }
    return taps;
  };
  struct Buy {
    // Bound to the record's own list, so the check after a visit sees the purchase.
    std::vector<int32_t>& owned;
    int id;
  };
  // Skins come round again after pets, now with the next id.
  const Buy buys[] = {{Record().skins, 1}, {Record().habilities, 1}, {Record().pets, 1}, {Record().skins, 2}};
  int coins = 100;
  for (const Buy& b : buys) {
    SCOPED_TRACE(b.id);
    EXPECT_GT(visit(), 0);
    EXPECT_EQ(b.owned[static_cast<size_t>(b.id)], 1);
    EXPECT_FALSE(StoreShown(run));
    EXPECT_LT(Record().currency1, coins);
    coins = Record().currency1;
  }
  // Leaves 55 coins.
  EXPECT_EQ(coins, 100 - 8 - 15 - 10 - 12);

  Record().currency1 = 5;
  eng::LogCapture log;
  EXPECT_EQ(visit(), 0);
  EXPECT_FALSE(StoreShown(run));
  EXPECT_TRUE(log.Contains(eng::LogLevel::Info, "store: nothing new within 5 coins"));
}

}  // namespace
}  // namespace game
