// Which pet the progress record's `currentPet` makes, and where it is put.
#include "game/pets/pet_manager.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/core/entity.h"
#include "game/core/event_manager.h"
#include "game/core/event_names.h"
#include "game/core/game_global.h"
#include "game/pets/follow.h"
#include "game/progress/game_progress.h"
#include "tests/game/pets/pet_world.h"

namespace game {
namespace {

using testing_support::PetWorld;

// The tests store a pet number in the progress record, run a few frames and check which pet
// PetManager has made, where it stands and which events were raised. The number counts from 1 into
// the manager's list, and 0 means no pet. CurrentPet returns a reference into the record itself,
// so it serves for both setting and reading. Each test builds its ManagerWorld first and sets the
// number before the frames in which the manager reads it.
int& CurrentPet() { return GameGlobal::Instance().gameProgress->myProgress.currentPet; }

// The pets made so far (copies named after their template).
int Pets(eng::World& world, const std::string& name) {
  int n = 0;
  // The comparison adds 1 or 0 per entity. Inactive copies are left out, so a pet that has been
  // switched off does not count.
  world.ForEachEntity([&](eng::Entity& e) { n += e.name() == name + "(Clone)" && e.activeSelf(); });
  return n;
}

struct ManagerWorld : PetWorld {
  // Initialised after the PetWorld base is complete, so world() can be used. The list is filled in
  // before the first frame, in which the manager's Start runs.
  PetManager& manager = MakeManager();
  PetManager& MakeManager() {
    auto& m = world().CreateEntity("PetManager").AddComponent<PetManager>();
    m.pets = {"Pets/Pet1", "Pets/Pet2"};
    return m;
  }
};

TEST(PetManagerTest, TheSelectedPetIsMadeAndPutOneUnitBehindThePlayer) {
  ManagerWorld w;
  CurrentPet() = 2;
  w.body().SetPosition({3, 0, 5});
  w.Frames(2);  // Start, and the pet 0.001 s later
  ASSERT_TRUE(w.manager.pet);
  EXPECT_EQ(w.manager.pet->name(), "Pet2(Clone)");
  EXPECT_EQ(w.manager.pet->transform().parent(), nullptr);
  const testing_support::RaisedEvent* raised = w.events().Last(ev::kRelocatePet);
  ASSERT_NE(raised, nullptr);
  EXPECT_EQ(raised->payload, std::optional<std::string>("aa"));
  w.Frames(2);  // relocated a frame later
  // One unit back along z from the player at {3, 0, 5}. The player was moved off the origin so
  // that a pet left where it was made would not pass.
  EXPECT_EQ(w.manager.pet->transform().position(), (eng::Vec3{3, 0, 4}));
  EXPECT_EQ(w.manager.pet->transform().localRotation(), eng::Quat::identity());

  // A relocated player takes the pet along, whatever the payload says.
  w.body().SetPosition({-2, 0, 9});
  EventManager::instance().InvokeEvent(ev::kRelocatePlayer, "{\"x\":-2.0,\"y\":0.0,\"z\":9.0}");
  w.Frames(1);
  EXPECT_EQ(w.manager.pet->transform().position(), (eng::Vec3{-2, 0, 8}));
}

TEST(PetManagerTest, NoPetOrOneOutsideTheListMakesNone) {
  struct Case {
    int stored;
    size_t errors;
  };
  // With two pets listed, 3 is the first number past the end and -1 lies below the range; both are
  // errors. 0 is a valid choice of no pet and must log nothing.
  for (const Case& c : {Case{0, 0}, Case{3, 1}, Case{-1, 1}, Case{99, 1}}) {
    SCOPED_TRACE(c.stored);
    ManagerWorld w;
    CurrentPet() = c.stored;
    eng::LogCapture log;
    w.Frames(5);
    EXPECT_FALSE(w.manager.pet);
    EXPECT_EQ(w.events().Count(ev::kRelocatePet), 0);
    EXPECT_EQ(log.Count(eng::LogLevel::Error), c.errors);
    if (c.errors) {
      EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "currentPet " + std::to_string(c.stored)));
    }
    EXPECT_EQ(CurrentPet(), c.stored) << "the record keeps what was stored";
  }
}

TEST(PetManagerTest, ChangePetReplacesThePetAndNoneRemovesIt) {
  ManagerWorld w;
  CurrentPet() = 1;
  w.Frames(2);
  ASSERT_TRUE(w.manager.pet);
  CurrentPet() = 2;
  EventManager::instance().InvokeEvent(ev::kChangePet);
  // Two selections within the delay still leave one pet.
  EventManager::instance().InvokeEvent(ev::kChangePet);
  // Both requests have run out by now: the old pet is gone, and the second request has not added
  // another copy of Pet2.
  w.Frames(2);
  EXPECT_EQ(Pets(w.world(), "Pet1"), 0);
  EXPECT_EQ(Pets(w.world(), "Pet2"), 1);
  CurrentPet() = 0;
  EventManager::instance().InvokeEvent(ev::kChangePet);
  w.Frames(2);
  EXPECT_FALSE(w.manager.pet);
  EXPECT_EQ(Pets(w.world(), "Pet2"), 0);
}

}  // namespace
}  // namespace game
