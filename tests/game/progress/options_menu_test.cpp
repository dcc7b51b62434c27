/*
 * Drives the settings panel in a running lobby and checks that its toggles and the stored flags
 * agree in both directions. One test goes through screen taps, the other activates the panel and
 * sets the toggles directly; both also count the events sent. The lobby must be reached before the
 * panel is looked up.
 */
#include "game/progress/options_menu.h"

#include <gtest/gtest.h>

#include "game/core/game_global.h"
#include "game/progress/game_progress.h"
#include "tests/support/game_fixture.h"

namespace game {
namespace {

using testing_support::GameRun;

GameProgress& Progress() { return *GameGlobal::Instance().gameProgress; }

// The lobby at 540x960: the settings button sits at the top left, and the
// sound toggle in the middle of the opened panel.
constexpr float kSettingsX = 55, kSettingsY = 905;
constexpr float kCentreX = 270, kCentreY = 480;

TEST(OptionsMenuTest, TheSettingsButtonOpensThePanelAndItsTogglesWriteTheFlags) {
  GameRun run;
  ASSERT_TRUE(run.UntilLobby());
  eng::Entity* panel = run.world().Find("Canvas/Settings");
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->activeSelf());
  run.Tap(kSettingsX, kSettingsY);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(run.events().Count("InitTouch"), 0) << "the button took the finger";

  auto* menu = panel->GetComponent<OptionsMenu>();
  ASSERT_TRUE(menu->sound);
  EXPECT_TRUE(menu->sound->isOn());
  // The sound toggle was on, so one tap turns it off: the flag goes from 1 to 0 and StopSound is
  // sent once.
  run.Tap(kCentreX, kCentreY);
  EXPECT_EQ(Progress().useSound, 0);
  EXPECT_FALSE(menu->sound->isOn());
  EXPECT_EQ(run.events().Count("StopSound"), 1);
  EXPECT_EQ(run.events().Count("InitStage"), 0) << "the panel is not the start control";
}

TEST(OptionsMenuTest, OpeningShowsTheStoredFlagsWithoutWritingThem) {
  GameRun run(std::string(R"({"useSound":0,"useVibration":1,"useControll":0})"));
  ASSERT_TRUE(run.UntilLobby());
  eng::Entity* panel = run.world().Find("Canvas/Settings");
  // Activation must copy the flags into the toggles silently. If showing the stored sound value 0
  // counted as a change, StopSound would be sent here.
  panel->SetActive(true);
  auto* menu = panel->GetComponent<OptionsMenu>();
  EXPECT_FALSE(menu->sound->isOn());
  EXPECT_TRUE(menu->vibration->isOn());
  EXPECT_FALSE(menu->controll->isOn());
  EXPECT_EQ(run.events().Count("StopSound"), 0);

  menu->sound->SetIsOn(true);
  EXPECT_EQ(Progress().useSound, 1);
  EXPECT_EQ(run.events().Count("PlaySound"), 1);
  menu->controll->SetIsOn(true);
  menu->vibration->SetIsOn(false);
  EXPECT_EQ(Progress().useControll, 1);
  EXPECT_EQ(Progress().useVibration, 0);
}

}  // namespace
}  // namespace game
