/*
 * Checks events whose calls are set in a template file, and events that have only listeners added
 * in code. Two copies of one template are made so that a call reaching the wrong copy's Receiver
 * would show up. The first test then works on one event in steps (invoke, drop the listeners,
 * destroy the target), so its expectations build on one another.
 */
#include "engine/assets/bindable_event.h"

#include <gtest/gtest.h>

#include "engine/assets/resources.h"
#include "engine/core/world_api.h"
#include "tests/engine/assets/asset_dir.h"
#include "tests/engine/assets/test_components.h"

namespace eng::testing {
namespace {

TEST(BindableEvent, CallsBoundMethodsOfItsOwnCopyThenListeners) {
  AssetDir dir;
  World world;
  world.Service<Resources>().SetRoots({dir.resources()});
  dir.Write("Trap.json", R"({"name": "Trap",
      "components": [{"type": "Probe",
        "onHit": [{"target": "Target", "component": "Receiver", "method": "Hit"},
                  {"target": "Target", "component": "Receiver", "method": "Ping"}],
        "onPing": [{"target": "Target", "component": "Receiver", "method": "Ping"}]}],
      "children": [{"name": "Target", "components": [{"type": "Receiver"}]}]})");
  Entity* a = Instantiate(TemplateRef("Trap"));
  Entity* b = Instantiate(TemplateRef("Trap"));
  ASSERT_TRUE(a && b);
  auto* probe = a->GetComponent<Probe>();
  auto* mine = a->transform().Find("Target")->entity().GetComponent<Receiver>();
  auto* theirs = b->transform().Find("Target")->entity().GetComponent<Receiver>();

  std::vector<int> heard;
  probe->onHit.AddListener([&](int v) { heard.push_back(v); });
  probe->onHit.Invoke(3);
  // This adds a second Ping behind the two entries left by onHit, which is why the list below has
  // three.
  probe->onPing.Invoke();
  // A method without parameters is called without the event's arguments.
  EXPECT_EQ(mine->calls, (std::vector<std::string>{"Hit 3", "Ping", "Ping"}));
  EXPECT_TRUE(theirs->calls.empty());
  EXPECT_EQ(heard, (std::vector<int>{3}));

  // Removing listeners keeps the calls the file set.
  probe->onHit.RemoveAllListeners();
  probe->onHit.Invoke(4);
  EXPECT_EQ(heard.size(), 1u);
  EXPECT_EQ(mine->calls.back(), "Ping");
  EXPECT_EQ(probe->onHit.persistentCount(), 2u);

  // A destroyed target is skipped.
  world.Destroy(mine->entity());
  // Invoked once between Destroy and the flush and once after it. `mine` must not be read from
  // here on, since its entity is gone after the flush.
  probe->onHit.Invoke(5);
  world.FlushDestroyed();
  probe->onHit.Invoke(6);
  EXPECT_EQ(b->GetComponent<Probe>()->onHit.persistentCount(), 2u);
}

TEST(BindableEvent, ListenersAloneWorkWithoutATemplate) {
  BindableEvent<std::string, float> e;
  std::string seen;
  // The cast to int makes 2.0f print as "2"; to_string on the float itself would give "2.000000".
  e.AddListener([&](std::string s, float f) { seen = s + std::to_string(static_cast<int>(f)); });
  e.Invoke("x", 2.0f);
  EXPECT_EQ(seen, "x2");
  EXPECT_EQ(e.listenerCount(), 1u);
}

}  // namespace
}  // namespace eng::testing
