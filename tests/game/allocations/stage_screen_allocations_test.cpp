// The stage screen allocates nothing per frame once warmed up: the bar
// counting kills, the victory summary opening, the death summary opening and
// its countdown running to the end, all drawn on the real "Game" canvas.
#include <gtest/gtest.h>

#include "bench/alloc_counter.h"
#include "tests/support/game_fixture.h"
#include "engine/core/entity.h"
#include "engine/ui/label.h"
#include "game/ui/gui_controller.h"
#include "game/ui/ui_stage.h"

namespace game {
namespace {

using testing_support::GameRun;

TEST(StageScreenAllocations, SummariesAndTheCountdownAllocateNothingOnceWarmedUp) {
  GameRun run;
  ASSERT_TRUE(run.UntilLobby());
  run.StopRecording();
  eng::Entity* canvas = run.world().Find("Canvas");
  GUIController* hud = canvas->GetComponent<GUIController>();
  UIStage* screen = canvas->GetComponent<UIStage>();
  ASSERT_TRUE(hud && screen);
  // The screen alone: the stage is shown without starting the game's stage.
  auto cycle = [&] {
    hud->InitStage();
    for (int k = 1; k <= 12; ++k) {
      hud->UpdateBar(k == 12 ? "1" : "0.5");
      hud->AddProp();
      run.Frames(1);
    }
    hud->ToSumary();
    run.Frames(30);
    hud->ToSumaryDead();
    run.Frames(9 * 60);
  };
  cycle();
  const long before = bench::AllocationCount();
  cycle();
  EXPECT_EQ(bench::AllocationCount() - before, 0);
  EXPECT_FALSE(screen->countingDown());
  EXPECT_EQ(screen->kills->text.substr(0, 4), "12 /");
}

}  // namespace
}  // namespace game
