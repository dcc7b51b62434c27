/*
 * Places shipped pick-ups in front of the shipped character and checks the exchange between them:
 * the offered weapon and ammunition go to the progress record and the weapon manager, while the
 * held weapon and what it had left go into the pick-up. Each test calls Hold first, then places a
 * pick-up and runs a frame so that it starts. The exchange is set off either by calling DoChange
 * or by moving the character's body into the trigger.
 */
#include "game/weapons/weapon_picker.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/assets/template_ref.h"
#include "engine/core/entity.h"
#include "engine/core/transform.h"
#include "game/player/player.h"
#include "game/progress/game_progress.h"
#include "game/weapons/weapon_aim.h"
#include "game/weapons/weapon_manager.h"
#include "tests/game/player/character_fixture.h"

namespace game {
namespace {

using testing_support::CharacterWorld;

constexpr const char* kPickup = "Weapons/Pickups/WeaponPickup";

class WeaponPickerTest : public ::testing::Test {
 protected:
  // The shipped character holding `second` with `bullets` left.
  void Hold(int second, float bullets) {
    // Progress is written before the spawn so that the character starts out with this weapon. The
    // flag follows from the index: 1 with a second weapon, 0 without.
    cw.progress().secondWeapon = second;
    cw.progress().currentWeapon = second != 0 ? 1 : 0;
    cw.progress().bullets = bullets;
    player = cw.Spawn();
    ASSERT_NE(player, nullptr);
  }
  // Gives null when the template cannot be instantiated or has no picker on its root entity, so
  // callers assert on the result before using it.
  WeaponPicker* Place(eng::Vec3 at = {0, 0, 6}, const char* name = kPickup) {
    eng::Entity* e = eng::Instantiate(eng::TemplateRef(name), at, eng::Quat::identity());
    return e ? e->GetComponent<WeaponPicker>() : nullptr;
  }
  // Usable only after Hold, which sets `player`.
  WeaponManager& Manager() { return *player->weapon1->manager; }
  // The one display model shown, as a weapon index; 0 for none, -1 for several.
  static int Shown(const WeaponPicker& p) {
    // The first active model sets its index plus one; another active one turns the result into -1,
    // and it stays there. Only the model at index 2 active gives 3; those at 0 and 2 give -1.
    int shown = 0;
    for (size_t i = 0; i < p.weapons.size(); ++i)
      if (p.weapons[i]->activeSelf()) shown = shown == 0 ? static_cast<int>(i) + 1 : -1;
    return shown;
  }

  CharacterWorld cw;
  Player* player = nullptr;
};

struct TakeCase {
  const char* label;
  int held;
  float heldBullets;
  int offered;
  float offeredBullets;
};

// Taking a pick-up always gives its weapon and ammunition; what the character
// held, if anything, stays behind with the ammunition it had left.
const TakeCase kTakes[] = {
    {"NoSecondWeapon", 0, 0, 2, 300},
    {"HoldingAnother", 4, 120, 2, 300},
    {"HoldingTheSame", 3, 12.5f, 3, 40},
};

class WeaponPickerTake : public WeaponPickerTest, public ::testing::WithParamInterface<TakeCase> {};

TEST_P(WeaponPickerTake, GivesItsWeaponAndLeavesTheHeldOneBehind) {
  const TakeCase& c = GetParam();
  Hold(c.held, c.heldBullets);
  WeaponPicker* picker = Place();
  ASSERT_NE(picker, nullptr);
  cw.Frames(1);
  // Set after the first frame, because starting replaces the pick-up's ammunition with the default
  // for its weapon and would overwrite the case's value.
  picker->ChangeWeapon(c.offered);
  picker->bullets = c.offeredBullets;
  // Drops the events from spawning and setup, so the single ChangeWeapon counted below belongs to
  // DoChange.
  cw.events().Clear();

  picker->DoChange();

  EXPECT_FLOAT_EQ(cw.progress().bullets, c.offeredBullets);
  EXPECT_EQ(cw.progress().secondWeapon, c.offered);
  EXPECT_EQ(cw.progress().currentWeapon, 1);
  EXPECT_EQ(Manager().current, c.offered);
  ASSERT_EQ(cw.events().Count("ChangeWeapon"), 1);
  EXPECT_EQ(*cw.events().Last("ChangeWeapon")->payload, std::to_string(c.offered));
  // With nothing held there is nothing to leave behind, so the pick-up disappears and the checks
  // on its new contents do not apply.
  if (c.held == 0) {
    EXPECT_FALSE(picker->entity().activeSelf()) << "taken for good";
    return;
  }
  EXPECT_TRUE(picker->entity().activeSelf());
  EXPECT_EQ(picker->currentWeapon, c.held);
  EXPECT_EQ(Shown(*picker), c.held);
  // When both sides hold weapon 3, the ammunition alone shows that an exchange took place: 40 goes
  // to the character and 12.5 stays here.
  EXPECT_FLOAT_EQ(picker->bullets, c.heldBullets);
}

INSTANTIATE_TEST_SUITE_P(Table, WeaponPickerTake, ::testing::ValuesIn(kTakes),
                         [](const auto& param) { return std::string(param.param.label); });

TEST_F(WeaponPickerTest, StartsOnItsWeaponWithinTheModelsAndWithThatWeaponsAmmunition) {
  Hold(0, 0);
  // The start clamps the weapon to 1 through 4, the shipped models: 0 and -2 rise to 1, and 7
  // drops to 4. The configured ammunition is replaced whatever it was; weapon 4, for example,
  // takes entry 3 of the defaults.
  struct Case {
    int configured;
    float configuredBullets;
    int offered;  // after the start
  } cases[] = {{3, 5, 3}, {0, 5, 1}, {-2, -1, 1}, {7, 0, 4}};
  for (const Case& c : cases) {
    WeaponPicker* picker = Place();
    ASSERT_NE(picker, nullptr);
    picker->currentWeapon = c.configured;
    picker->bullets = c.configuredBullets;
    cw.Frames(1);
    SCOPED_TRACE("configured weapon " + std::to_string(c.configured));
    EXPECT_EQ(picker->currentWeapon, c.offered);
    EXPECT_EQ(Shown(*picker), c.offered);
    EXPECT_FLOAT_EQ(picker->bullets, picker->defaultBullets[static_cast<size_t>(c.offered) - 1]);
  }
}

TEST_F(WeaponPickerTest, ARandomPickupWithThreeModelsOffersEachOfThemAndNoOther) {
  Hold(0, 0);
  std::set<int> offered;
  // If the three weapons are equally likely, the chance that 40 draws miss one of them is below
  // one in a million.
  for (int i = 0; i < 40; ++i) {
    WeaponPicker* picker = Place({static_cast<float>(i) * 3, 0, 6});
    ASSERT_NE(picker, nullptr);
    picker->random = true;
    // Hidden by hand, since the picker can no longer reach this model once it is off the list.
    picker->weapons[3]->SetActive(false);
    picker->weapons.resize(3);
    cw.Frames(1);
    offered.insert(picker->currentWeapon);
    EXPECT_EQ(Shown(*picker), picker->currentWeapon);
  }
  EXPECT_EQ(offered, (std::set<int>{1, 2, 3}));
}

// The character's body walks into the trigger: one take per entry, however
// long it stays, and walking out and in again swaps back.
TEST_F(WeaponPickerTest, WalkingIntoItTakesItOncePerEntry) {
  Hold(4, 120);
  WeaponPicker* picker = Place({0, 0, 6});
  ASSERT_NE(picker, nullptr);
  // Chosen before the first frame, so the start also supplies weapon 2's default ammunition, the
  // 300 expected below.
  picker->currentWeapon = 2;
  cw.Frames(2);
  cw.events().Clear();
  // The test moves this transform rather than the player's root, because it is the body that meets
  // the trigger.
  eng::Transform& body = *player->playerRotation;

  body.SetPosition({0, 0, 6});
  cw.Frames(30);
  ASSERT_EQ(cw.events().Count("ChangeWeapon"), 1);
  EXPECT_EQ(cw.progress().secondWeapon, 2);
  EXPECT_FLOAT_EQ(cw.progress().bullets, 300);
  EXPECT_EQ(picker->currentWeapon, 4);

  // The frames spent away let the trigger see the body leave. Moving out and back with no frame
  // between would not count as a new entry.
  body.SetPosition({0, 0, 0});
  cw.Frames(5);
  body.SetPosition({0, 0, 6});
  cw.Frames(5);
  // The total includes the first take. The second one hands weapon 4 back and leaves 2 in the
  // pick-up, as before the first.
  EXPECT_EQ(cw.events().Count("ChangeWeapon"), 2);
  EXPECT_EQ(cw.progress().secondWeapon, 4);
  EXPECT_EQ(picker->currentWeapon, 2);
}

}  // namespace
}  // namespace game
