// The weapon buttons and the pick-ups in the whole game, with the shipped
// content: the character walks into a pick-up on level 1, and the second
// weapon button shows its icon and ammunition; the buttons switch weapons and
// a press on them never reaches the game's touch control.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/entity.h"
#include "engine/core/transform.h"
#include "engine/platform/input.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/core/event_manager.h"
#include "game/core/event_names.h"
#include "game/core/game_manager.h"
#include "game/enemies/enemy_manager.h"
#include "game/player/player.h"
#include "game/progress/game_progress.h"
#include "game/core/game_global.h"
#include "game/weapons/weapon_aim.h"
#include "game/weapons/weapon_manager.h"
#include "game/weapons/weapon_picker.h"
#include "game/weapons/weapon_ui_controller.h"
#include "tests/support/game_fixture.h"

namespace game {
namespace {

using testing_support::GameRun;

constexpr float kX = 270, kY = 480;  // the middle of the screen

class WeaponButtons : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(run.UntilLobby());
    ui = run.world().Find("Canvas/WeaponUI")->GetComponent<WeaponUIController>();
    ASSERT_NE(ui, nullptr);
    ASSERT_NE(GameManager::instance->player.get(), nullptr);
  }
  GameProgress& Progress() { return *GameGlobal::Instance().gameProgress; }
  WeaponManager& Manager() { return *GameManager::instance->player->weapon1->manager; }
  eng::Entity& Button() { return *ui->weaponBTN; }
  const std::string& Ammo() { return ui->bullets->text; }
  // Holds a finger on a widget's centre for a few frames, then lifts it.
  void Press(const eng::Entity& widget) {
    const eng::Vec2 at = widget.GetComponent<eng::Image>()->screenRect().center();
    run.Tap(at.x, at.y);
  }

  GameRun run;
  WeaponUIController* ui = nullptr;
};

TEST_F(WeaponButtons, WalkingIntoAPickupChangesTheWeaponAndTheButtonShowsItsIconAndAmmunition) {
  std::vector<WeaponPicker*> pickups;
  GameManager::instance->lastLevel->GetComponentsInChildren(pickups);
  ASSERT_FALSE(pickups.empty()) << "level 1 has a pick-up";
  WeaponPicker& pickup = *pickups.front();
  const int offered = pickup.currentWeapon;
  const int held = Progress().secondWeapon;
  ASSERT_NE(offered, held) << "the test needs a weapon change";
  ASSERT_TRUE(Button().activeSelf()) << "the game starts with a special weapon";
  EXPECT_EQ(ui->weaponImage->sprite, ui->weapons[static_cast<size_t>(held) - 1]);

  // Steer the finger towards the pick-up, as a player would; level 1's
  // zombies, which would come for the character on the way, are put away.
  EnemyManager::instance->ClearEnemiesDead();
  eng::Transform& body = *GameManager::instance->player->playerRotation;
  eng::Input& input = run.world().input();
  run.events().Clear();
  // The drag is measured from where the finger went down.
  input.SetTouches({{0, {kX, kY}}});
  run.Frames(1);
  for (int frame = 0; frame < 60 * 6 && run.events().Count("ChangeWeapon") == 0; ++frame) {
    eng::Vec3 to = pickup.transform().position() - body.position();
    const float length = std::hypot(to.x, to.z);
    const float k = length > 0 ? 120 / length : 0;
    input.SetTouches({{0, {kX + to.x * k, kY + to.z * k}}});
    run.Frames(1);
  }
  input.SetTouches({});
  run.Frames(2);

  ASSERT_EQ(run.events().Count("ChangeWeapon"), 1) << "the character reached the pick-up";
  EXPECT_EQ(*run.events().Last("ChangeWeapon")->payload, std::to_string(offered));
  EXPECT_EQ(Progress().secondWeapon, offered);
  EXPECT_EQ(Manager().current, offered);
  EXPECT_EQ(pickup.currentWeapon, held) << "the weapon held before lies there now";
  ASSERT_TRUE(Button().activeSelf());
  EXPECT_EQ(ui->weaponImage->sprite, ui->weapons[static_cast<size_t>(offered) - 1]);
  EXPECT_EQ(Ammo(), std::to_string(Manager().GetBullets()));
  EXPECT_GT(Manager().GetBullets(), 0);
}

TEST_F(WeaponButtons, TheAmmunitionIsRoundedUpAndEmptyWithoutACharacter) {
  Progress().bullets = 12.2f;
  run.Frames(1);
  EXPECT_EQ(Ammo(), "13");
  GameManager::instance->player = {};
  run.Frames(1);
  EXPECT_EQ(Ammo(), "");
}

TEST_F(WeaponButtons, TheButtonsSwitchBetweenTheMainAndTheSecondWeapon) {
  const int second = Progress().secondWeapon;
  ASSERT_NE(second, 0);
  ASSERT_EQ(Manager().current, second);
  run.events().Clear();

  ui->ChangeToSecond();  // already selected
  EXPECT_EQ(run.events().Count("ToggleWeapon"), 0);

  ui->ChangeToMain();
  EXPECT_EQ(run.events().Count("ToggleWeapon"), 1);
  EXPECT_EQ(Manager().current, 0);
  EXPECT_TRUE(ui->selected1->activeSelf());
  EXPECT_FALSE(ui->selected2->activeSelf());
  ui->ChangeToMain();  // already selected
  EXPECT_EQ(run.events().Count("ToggleWeapon"), 1);

  ui->ChangeToSecond();
  EXPECT_EQ(run.events().Count("ToggleWeapon"), 2);
  EXPECT_EQ(Manager().current, second);
  EXPECT_TRUE(ui->selected2->activeSelf());
  EXPECT_FALSE(ui->selected1->activeSelf());
}

// A finger on a weapon button presses the button; the touch control under it
// never hears of it, so no stage starts and the character does not walk.
TEST_F(WeaponButtons, APressOnAButtonIsTheButtonsNotTheTouchControls) {
  run.events().Clear();
  Press(*run.world().Find("Canvas/WeaponUI/MainButton"));
  EXPECT_EQ(run.events().Count("ToggleWeapon"), 1);
  EXPECT_EQ(Manager().current, 0);
  Press(Button());
  EXPECT_EQ(run.events().Count("ToggleWeapon"), 2);
  EXPECT_EQ(Manager().current, Progress().secondWeapon);
  EXPECT_EQ(run.events().Count("InitTouch"), 0);
  EXPECT_EQ(run.events().Count("Touching"), 0);
}

TEST_F(WeaponButtons, TheSecondButtonHidesWhenTheSecondWeaponIsLost) {
  EventManager::instance().InvokeEvent(ev::kChangeWeapon, "0");
  run.Frames(1);
  EXPECT_FALSE(Button().activeSelf());
  EXPECT_EQ(ui->current, -1);
  EventManager::instance().InvokeEvent(ev::kChangeWeapon, "1");
  run.Frames(1);
  EXPECT_TRUE(Button().activeSelf());
  EXPECT_EQ(ui->weaponImage->sprite, ui->weapons[0]);
  EXPECT_TRUE(ui->selected2->activeSelf());
}

}  // namespace
}  // namespace game
