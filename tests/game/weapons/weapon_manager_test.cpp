/*
 * Runs a weapon manager and its weapons in a simulated character world, stepping time by hand, and
 * checks what they do to the shared progress record, the shown entities and the recorded events. A
 * manager test that depends on a stored choice writes the progress fields before the first frame,
 * because the manager picks its starting pair from them then. Build makes the pairs, Frames starts
 * them, and only then do the calls under test follow. Time steps and rates are chosen so that each
 * expected moment can be worked out by counting frames. The last test builds its own world around
 * a single projectile weapon.
 */
#include "game/weapons/weapon_manager.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/particles/particle_system.h"
#include "game/progress/game_progress.h"
#include "game/weapons/weapon.h"
#include "game/weapons/weapon_3d.h"
#include "tests/game/player/character_fixture.h"

namespace game {
namespace {

using testing_support::CharacterWorld;

// A manager with `pairs` pairs of particle-stream weapons, each weapon an
// entity with its stream as a child; every weapon is infinite unless the
// test says otherwise.
class WeaponManagerTest : public ::testing::Test {
 protected:
  // The weapon list and each weapon's fields are filled in between BeginConstruction and
  // EndConstruction, so the manager and its pairs are complete when construction closes. A pair's
  // index in the list is its weapon number, and number 0 is the main pair.
  void Build(int pairs) {
    eng::World& w = cw.world();
    w.BeginConstruction();
    eng::Entity& root = w.CreateEntity("Weapons");
    manager = &root.AddComponent<WeaponManager>();
    for (int i = 0; i < pairs; ++i) {
      Weapon* left = MakeWeapon(root, "L" + std::to_string(i));
      Weapon* right = MakeWeapon(root, "R" + std::to_string(i));
      manager->weapons.emplace_back(left, right);
    }
    w.EndConstruction();
  }
  // The entity owns the weapon, so the returned pointer is only borrowed and lasts as long as the
  // entity does. Tests that need ammunition to be spent turn `infinite` off after Build.
  Weapon* MakeWeapon(eng::Entity& root, const std::string& name) {
    eng::Entity& e = cw.world().CreateEntity(name, &root.transform());
    auto& weapon = e.AddComponent<Weapon>();
    weapon.infinite = true;
    eng::Entity& stream = cw.world().CreateEntity("Stream", &e.transform());
    weapon.bullets = &stream.AddComponent<eng::ParticleSystem>();
    return &weapon;
  }
  Weapon& Left(int pair) { return *manager->weapons[static_cast<size_t>(pair)].left; }
  Weapon& Right(int pair) { return *manager->weapons[static_cast<size_t>(pair)].right; }
  // Both halves of the pair must be active here, while ShownPairs counts left weapons only.
  // Together, Shown(2) and a count of 1 mean that pair 2 is whole and no other left weapon is
  // visible.
  bool Shown(int pair) {
    return Left(pair).entity().activeSelf() && Right(pair).entity().activeSelf();
  }
  int ShownPairs() {
    int n = 0;
    for (size_t i = 0; i < manager->weapons.size(); ++i)
      n += Left(static_cast<int>(i)).entity().activeSelf();
    return n;
  }

  CharacterWorld cw;
  WeaponManager* manager = nullptr;
};

TEST_F(WeaponManagerTest, StartsOnTheSecondWeaponWithEveryOtherPairHidden) {
  // `secondWeapon` is an index into the pairs, but `currentWeapon` is a flag: 0 selects the main
  // pair and 1 the second weapon. With 2 and 1 stored, the manager must therefore start on pair 2,
  // not on pair 1.
  cw.progress().secondWeapon = 2;
  cw.progress().currentWeapon = 1;
  Build(4);
  cw.Frames(1);
  EXPECT_EQ(manager->current, 2);
  EXPECT_TRUE(Shown(2));
  EXPECT_EQ(ShownPairs(), 1);
}

TEST_F(WeaponManagerTest, RunningOutOfAmmunitionFallsBackToTheMainPairOnce) {
  cw.progress().secondWeapon = 1;
  cw.progress().currentWeapon = 1;
  cw.progress().bullets = 1.0f;
  Build(2);
  // Only the left weapon draws on the stock, since the right one stays infinite. At 10 bullets a
  // second, the stock of 1 lasts 0.1 s.
  Left(1).infinite = false;
  Left(1).bulletsPerSecond = 10;
  cw.Frames(1);
  manager->Shoot();
  cw.Frames(2, 0.05f);  // 0.1 s of firing spends the one bullet
  EXPECT_EQ(cw.events().Count("ChangeWeapon"), 1);
  EXPECT_EQ(*cw.events().Last("ChangeWeapon")->payload, "0");
  EXPECT_EQ(manager->current, 0);
  EXPECT_TRUE(Shown(0));
  EXPECT_FALSE(Shown(1));
  EXPECT_EQ(cw.progress().secondWeapon, 0);
  EXPECT_EQ(cw.progress().currentWeapon, 0);

  // The main pair is infinite: firing it spends nothing and asks nothing.
  const float left = cw.progress().bullets;
  manager->Shoot();
  cw.Frames(10, 0.05f);
  // An exact float comparison is right here, because an infinite weapon must leave the value
  // untouched rather than change it by a small amount.
  EXPECT_EQ(cw.progress().bullets, left);
  // The events are not cleared after the fallback, so a total of 1 covers both bursts of firing.
  EXPECT_EQ(cw.events().Count("ChangeWeapon"), 1);
}

TEST_F(WeaponManagerTest, ToggleSwapsBetweenTheMainAndTheSecondWeapon) {
  // A second weapon of 0 means there is none. The flag starts at 1 so that the first toggle has
  // something to change: it drops to 0 while the pair shown stays the main one.
  cw.progress().secondWeapon = 0;
  cw.progress().currentWeapon = 1;
  Build(3);
  cw.Frames(1);
  manager->ToggleWeapon();  // no second weapon: nothing changes but the flag
  EXPECT_EQ(manager->current, 0);
  EXPECT_EQ(cw.progress().currentWeapon, 0);

  cw.progress().secondWeapon = 2;
  manager->ToggleWeapon();
  EXPECT_EQ(manager->current, 2);
  EXPECT_EQ(cw.progress().currentWeapon, 1);
  EXPECT_TRUE(Shown(2));
  manager->ToggleWeapon();
  EXPECT_EQ(manager->current, 0);
  EXPECT_EQ(cw.progress().currentWeapon, 0);
  EXPECT_EQ(ShownPairs(), 1);
}

TEST_F(WeaponManagerTest, ChangingToTheShownPairStillStopsItAndMakesItTheSecondWeapon) {
  cw.progress().secondWeapon = 3;
  cw.progress().currentWeapon = 1;
  Build(4);
  cw.Frames(1);
  // Firing starts first so that the stop can be observed. The progress fields are then zeroed
  // while pair 3 is still shown, so finding 3 and 1 in them afterwards shows that ChangeWeapon
  // wrote them even though the pair did not change.
  manager->Shoot();
  ASSERT_TRUE(Left(3).isPlaying);
  cw.progress().secondWeapon = 0;
  cw.progress().currentWeapon = 0;
  manager->ChangeWeapon("3");
  EXPECT_FALSE(Left(3).isPlaying);
  EXPECT_FALSE(manager->shooting);
  EXPECT_TRUE(Shown(3));
  EXPECT_EQ(cw.progress().secondWeapon, 3);
  EXPECT_EQ(cw.progress().currentWeapon, 1);
}

TEST_F(WeaponManagerTest, ABadWeaponNumberChangesNothingAndSaysSo) {
  cw.progress().secondWeapon = 1;
  cw.progress().currentWeapon = 1;
  cw.progress().bullets = 40;
  Build(3);
  cw.Frames(1);
  // With three pairs the valid numbers are 0 to 2, so "3" is the first one past the end and "-1"
  // the first below. "1x" and " 1" contain a valid digit but are not wholly a number, and
  // "99999999999" does not fit a 32-bit int. A new log capture for each input keeps the error
  // counts separate.
  for (const char* bad : {"3", "-1", "two", "1x", "", " 1", "99999999999"}) {
    eng::LogCapture log;
    manager->ChangeWeapon(bad);
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 2u) << bad;  // "Change" and the fault
    EXPECT_TRUE(log.Contains("is not the number of one of the 3 weapon pairs")) << bad;
    EXPECT_EQ(manager->current, 1) << bad;
    EXPECT_TRUE(Shown(1)) << bad;
    EXPECT_EQ(cw.progress().secondWeapon, 1) << bad;
    EXPECT_EQ(cw.progress().bullets, 40) << bad;
  }
}

TEST_F(WeaponManagerTest, AStoredSecondWeaponBeyondTheListShowsTheMainPair) {
  cw.progress().secondWeapon = 7;
  cw.progress().currentWeapon = 1;
  cw.progress().bullets = 40;
  Build(2);
  // The capture opens before the first frame, so the one error counted is the one raised when the
  // manager starts with index 7 and only pairs 0 and 1. It is counted before the toggle, which has
  // to cope with the same index again.
  eng::LogCapture log;
  cw.Frames(1);
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 1u);
  EXPECT_EQ(manager->current, 0);
  EXPECT_TRUE(Shown(0));
  EXPECT_EQ(cw.progress().bullets, 40);
  manager->ToggleWeapon();  // still no pair 7 to go to
  EXPECT_EQ(manager->current, 0);
  EXPECT_TRUE(Shown(0));
}

TEST_F(WeaponManagerTest, TheFiringSoundPlaysItsSourcesHalfAClipApart) {
  Build(1);
  std::vector<eng::AudioSource*> sources;
  for (int i = 0; i < 3; ++i) {
    auto& s = cw.world().CreateEntity("Shot", &manager->transform()).AddComponent<eng::AudioSource>();
    // With automatic play off, a source can only be heard because the manager started it.
    s.playOnAwake = false;
    s.clip = eng::AudioClip::Silence("shot", 1.0f);
    sources.push_back(&s);
  }
  // Half of the 1 s clip is 0.5 s, or 4 frames. The checks fall at 0.125, 0.625 and 1.125 s, one
  // frame after each start, so none of them depends on what happens exactly on a boundary.
  constexpr float kDt = 0.125f;  // exact in binary, so the waits end on frame boundaries
  cw.Frames(1, kDt);
  // The test never fills this list: the manager has found the three child sources by itself by the
  // end of its first frame.
  ASSERT_EQ(manager->sources.size(), 3u);
  auto playing = [&] {
    std::vector<bool> out;
    for (auto* s : sources) out.push_back(s->isPlaying());
    return out;
  };
  manager->Shoot();
  cw.Frames(1, kDt);
  EXPECT_EQ(playing(), (std::vector<bool>{true, false, false}));
  cw.Frames(4, kDt);  // 0.625 s: the second began at 0.5 s
  EXPECT_EQ(playing(), (std::vector<bool>{true, true, false}));
  cw.Frames(4, kDt);  // 1.125 s: the first ended at 1.0 s, the third began
  EXPECT_EQ(playing(), (std::vector<bool>{false, true, true}));
}

TEST_F(WeaponManagerTest, GetBulletsIsTheCeilingOfTheAmmunition) {
  Build(1);
  // A started bullet counts as a whole one, so 2.1 gives 3. A slight overdraft such as -0.4 rounds
  // up to 0, so the count never shows a negative number here, and a whole value stays as it is.
  const std::pair<float, int> cases[] = {{2.1f, 3}, {-0.4f, 0}, {0.0f, 0}, {250.0f, 250}};
  for (const auto& [bullets, expected] : cases) {
    cw.progress().bullets = bullets;
    EXPECT_EQ(manager->GetBullets(), expected) << bullets;
  }
}

// A projectile weapon fires one interval after it starts, then every
// interval; a stop lets the shot of the interval under way leave.
TEST(Weapon3DTest, FiresAtItsCadenceAndOnceMoreAfterAStop) {
  testing_support::TempDir dir;
  std::filesystem::create_directories(dir.path() / "Test");
  // The projectile has no components, so nothing of its own moves or removes it. That makes the
  // number of clones a running total of shots and keeps their positions fit for the check at the
  // end.
  std::ofstream(dir.path() / "Test" / "Shot.json") << R"({"components": []})";
  CharacterWorld cw(dir.path());
  eng::World& w = cw.world();
  auto& muzzle = w.CreateEntity("Muzzle");
  muzzle.transform().SetPosition({1, 2, 3});
  w.BeginConstruction();
  auto& gun = w.CreateEntity("Gun").AddComponent<Weapon3D>();
  gun.bulletsPerSecond = 2;
  gun.bullet = eng::TemplateRef("Test/Shot");
  gun.bulletSpawn = &muzzle.transform();
  w.EndConstruction();
  auto shots = [&] {
    int n = 0;
    w.ForEachEntity([&](eng::Entity& e) { n += e.name() == "Shot(Clone)"; });
    return n;
  };
  constexpr float kDt = 0.0625f;  // exact in binary; an interval is 8 frames
  cw.Frames(1, kDt);
  gun.Shoot();
  gun.Shoot();  // a second start does not double the cadence
  cw.Frames(7, kDt);
  EXPECT_EQ(shots(), 0);
  cw.Frames(1, kDt);  // 0.5 s
  EXPECT_EQ(shots(), 1);
  cw.Frames(8, kDt);  // 1.0 s
  EXPECT_EQ(shots(), 2);
  cw.Frames(3, kDt);
  // The interval under way began at 1.0 s and ends at 1.5 s, so the third shot still leaves 5
  // frames after the stop.
  gun.Stop();  // 1.1875 s
  cw.Frames(5, kDt);  // 1.5 s
  EXPECT_EQ(shots(), 3);
  // These 24 frames span three more intervals; a cadence that was still running would bring the
  // total to 6.
  cw.Frames(24, kDt);
  EXPECT_EQ(shots(), 3);
  EXPECT_FALSE(gun.shootinCoroutine);
  // Shots must appear at the muzzle given as `bulletSpawn`, not at the gun, which was never moved
  // there.
  w.ForEachEntity([&](eng::Entity& e) {
    if (e.name() == "Shot(Clone)") {
      EXPECT_EQ(e.transform().position(), (eng::Vec3{1, 2, 3}));
    }
  });
}

}  // namespace
}  // namespace game
