/*
 * Pins down the rules of the EventManager: who is called, in which order, and what happens when
 * listeners change the list or die during its life. Listeners append their names to a shared log,
 * so a test compares the log with the exact sequence expected. Plain Listener objects cover
 * ordering and re-entry; Subscriber components cover owners that the world destroys. The bus
 * belongs to the current world, so a world must exist before instance() is used to register or
 * raise.
 */
#include "game/core/event_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world_api.h"

namespace game {
namespace {

// Filled by aggregate initialisation, so the order of the fields matters to the tests. bus and
// other are needed only by the methods that act on the bus from inside a delivery.
struct Listener {
  std::vector<std::string>* log;
  std::string name;
  EventManager* bus = nullptr;
  Listener* other = nullptr;
  void Plain() { log->push_back(name); }
  void Payload(const std::string& p) { log->push_back(name + ":" + p); }
  void RemoveOther() {
    log->push_back(name);
    bus->Remove<&Listener::Plain>("E", other);
  }
  void AddOther() {
    log->push_back(name);
    bus->Register<&Listener::Plain>("E", other);
  }
  // Limits the recursion: RaiseAgain raises "E" again only while this is above zero.
  int raisesLeft = 0;
  void RaiseAgain() {
    log->push_back(name);
    if (raisesLeft-- > 0) bus->InvokeEvent("E");
  }
};

class EventManagerTest : public ::testing::Test {
 protected:
  // Declared before bus, because instance() returns the bus of the world that exists at that
  // moment.
  eng::World world;
  EventManager& bus = EventManager::instance();
  std::vector<std::string> log;
  Listener a{&log, "a"}, b{&log, "b"};
};

TEST_F(EventManagerTest, SameListenerTwiceIsStoredOnce) {
  bus.Register<&Listener::Plain>("E", &a);
  bus.Register<&Listener::Plain>("E", &a);
  bus.InvokeEvent("E");
  EXPECT_EQ(log, std::vector<std::string>{"a"});
}

TEST_F(EventManagerTest, OneMethodUnderTwoNamesIsCalledForEach) {
  bus.Register<&Listener::Plain>("PlayerOnGoal", &a);
  bus.Register<&Listener::Plain>("EndStage", &a);
  bus.InvokeEvent("PlayerOnGoal");
  bus.InvokeEvent("EndStage");
  EXPECT_EQ(log, (std::vector<std::string>{"a", "a"}));
}

TEST_F(EventManagerTest, PlainAndPayloadMapsNeverReachEachOther) {
  bus.Register<&Listener::Plain>("E", &a);
  bus.Register<&Listener::Payload>("P", &b);
  // "E" has only a plain listener and "P" only one with a payload, so both raises use the wrong
  // form and reach nobody.
  bus.InvokeEvent("E", "x");
  bus.InvokeEvent("P");
  EXPECT_TRUE(log.empty());
  bus.InvokeEvent("P", "1");
  EXPECT_EQ(log, std::vector<std::string>{"b:1"});
}

// A raise works on the list as it stood at its start; changes made by a listener count from the
// next raise on.
TEST_F(EventManagerTest, DeliveryUsesASnapshot) {
  Listener remover{&log, "remover", &bus, &b};
  bus.Register<&Listener::RemoveOther>("E", &remover);
  bus.Register<&Listener::Plain>("E", &b);
  bus.InvokeEvent("E");
  EXPECT_EQ(log, (std::vector<std::string>{"remover", "b"}));  // removed, still called now
  log.clear();
  bus.InvokeEvent("E");
  EXPECT_EQ(log, std::vector<std::string>{"remover"});

  // The second half needs an empty bus, or the remover would still be in the log.
  bus.ClearAll();
  log.clear();
  Listener adder{&log, "adder", &bus, &a};
  bus.Register<&Listener::AddOther>("E", &adder);
  bus.InvokeEvent("E");
  EXPECT_EQ(log, std::vector<std::string>{"adder"});  // added, first called next time
  log.clear();
  bus.InvokeEvent("E");
  EXPECT_EQ(log, (std::vector<std::string>{"adder", "a"}));
}

TEST_F(EventManagerTest, ARaiseInsideADeliveryLeavesTheOuterOneWhole) {
  Listener again{&log, "r", &bus};
  again.raisesLeft = 3;
  bus.Register<&Listener::RaiseAgain>("E", &again);
  bus.Register<&Listener::Plain>("E", &b);
  bus.InvokeEvent("E");
  // With three raises left, r is called at four nested levels before any delivery gets to b. Then
  // the levels unwind, and each one still calls its own b.
  EXPECT_EQ(log, (std::vector<std::string>{"r", "r", "r", "r", "b", "b", "b", "b"}));
}

TEST_F(EventManagerTest, LastRemovalDropsTheNameAndOrderFollowsSubscription) {
  bus.Register<&Listener::Plain>("E", &b);
  bus.Register<&Listener::Plain>("E", &a);
  bus.Remove<&Listener::Plain>("E", &b);
  bus.Remove<&Listener::Plain>("E", &a);
  EXPECT_FALSE(bus.HasPlain("E"));
  // The name is already gone from the bus, so this also covers removing from an event that has no
  // entry.
  bus.Remove<&Listener::Plain>("E", &a);  // nothing to remove: silent
  bus.Register<&Listener::Plain>("E", &a);
  bus.Register<&Listener::Plain>("E", &b);
  bus.InvokeEvent("E");
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
}

struct Subscriber : eng::Component {
  ENG_COMPONENT(Subscriber)
 public:
  int calls = 0;
  void On() { ++calls; }
};

TEST_F(EventManagerTest, AComponentDestroyedWithoutUnsubscribingIsSkipped) {
  eng::Entity& e = world.CreateEntity("s");
  auto& s = e.AddComponent<Subscriber>();
  bus.Register<&Subscriber::On>("E", &s);
  bus.InvokeEvent("E");
  EXPECT_EQ(s.calls, 1);
  world.Destroy(e);
  // Destroy only requests the removal; the flush carries it out, so the next raise meets a
  // listener whose component no longer exists.
  world.FlushDestroyed();
  bus.InvokeEvent("E");  // would call freed memory
}

TEST_F(EventManagerTest, TheNameGoesWithItsLastLiveListenerWhenADeadOneWasStillListed) {
  eng::Entity& dead = world.CreateEntity("dead");
  auto& gone = dead.AddComponent<Subscriber>();
  auto& live = world.CreateEntity("live").AddComponent<Subscriber>();
  bus.Register<&Subscriber::On>("E", &gone);
  bus.Register<&Subscriber::On>("E", &live);
  world.Destroy(dead);
  world.FlushDestroyed();
  // The dead component never unsubscribed. Its leftover entry must not keep the name alive once
  // the live listener goes.
  bus.Remove<&Subscriber::On>("E", &live);
  EXPECT_FALSE(bus.HasPlain("E"));
}

TEST_F(EventManagerTest, ANewComponentAtADeadOnesAddressIsSubscribed) {
  eng::Entity& dead = world.CreateEntity("old");
  // The id is copied out now, as the component is gone after the flush.
  const eng::ObjectId deadId = dead.AddComponent<Subscriber>().id();
  world.Destroy(dead);
  world.FlushDestroyed();
  auto& fresh = world.CreateEntity("new").AddComponent<Subscriber>();
  // What the dead one left behind if the allocator gave its memory to `fresh`.
  PlainListener leftOver = Listen<&Subscriber::On>(&fresh);
  // Whether an address is reused is up to the allocator, so the case is built by hand: same object
  // and method as the live listener, but the dead owner's id. Register must not take it for a
  // duplicate.
  leftOver.owner = deadId;
  bus.RegisterEvent("E", leftOver);

  bus.Register<&Subscriber::On>("E", &fresh);
  bus.InvokeEvent("E");
  EXPECT_EQ(fresh.calls, 1);
  EXPECT_EQ(bus.PlainCount("E"), 1u);  // the dead entry went when the live one came
}

TEST(EventManagerWorlds, EachWorldHasItsOwnBus) {
  std::vector<std::string> log;
  Listener a{&log, "a"};
  {
    // The first world ends with this scope while its listener is still registered; the second must
    // not inherit it.
    eng::World first;
    EventManager::instance().Register<&Listener::Plain>("E", &a);
  }
  eng::World second;
  EventManager::instance().InvokeEvent("E");
  EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace game
