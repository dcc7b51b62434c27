// Trigger and collision notifications: who hears them, and that every pair
// gives exactly one enter and one exit however it ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "tests/engine/physics/physics_fixture.h"

namespace eng::testing {
namespace {

// Writes down what its entity hears, as "enter Goal" / "exit Shape", naming
// the other collider's entity at the time of the call.
class Ear final : public Component {
  ENG_COMPONENT(Ear)

 public:
  std::vector<std::string> heard;
  void OnTriggerEnter(Collider& other) override { heard.push_back("enter " + other.entity().name()); }
  void OnTriggerExit(Collider& other) override { heard.push_back("exit " + other.entity().name()); }
  void OnCollisionEnter(const Collision& c) override {
    heard.push_back("touch " + c.collider->entity().name());
    normal = c.normal;
  }
  void OnCollisionExit(const Collision& c) override {
    heard.push_back("part " + c.collider->entity().name());
  }
  Vec3 normal{};
};

using Heard = std::vector<std::string>;

class TriggerTest : public PhysicsTest {
 public:
  // A static trigger "Goal" at the origin, and "Hero": a body (without
  // gravity) whose sphere sits on a child entity "Shape". All three listen.
  void Build(bool kinematic) {
    goal = &Make("Goal", {0, 0, 0});
    goalBox = &Box(*goal, {2, 2, 2}, true);
    goalEar = &goal->AddComponent<Ear>();
    hero = &Make("Hero", {5, 0, 0});
    Body(*hero, kinematic).useGravity = false;
    heroEar = &hero->AddComponent<Ear>();
    shape = &world().CreateEntity("Shape", &hero->transform());
    ball = &shape->AddComponent<SphereCollider>();
    shapeEar = &shape->AddComponent<Ear>();
  }
  void Enter() {
    hero->transform().SetPosition({0.5f, 0, 0});
    Steps(3);
  }

  Entity *goal = nullptr, *hero = nullptr, *shape = nullptr;
  BoxCollider* goalBox = nullptr;
  SphereCollider* ball = nullptr;
  Ear *goalEar = nullptr, *heroEar = nullptr, *shapeEar = nullptr;
};

TEST_F(TriggerTest, EveryWayOfLeavingGivesOneExitToWhoeverIsStillThere) {
  struct Case {
    const char* name;
    void (*leave)(TriggerTest&);
    Heard goal, hero, shape;  // after entering, what each heard
  };
  const Heard all{"enter Shape"}, in{"enter Goal"};
  const Case cases[] = {
      {"moved away", [](TriggerTest& t) { t.hero->transform().SetPosition({5, 0, 0}); },
       {"enter Shape", "exit Shape"}, {"enter Goal", "exit Goal"}, {"enter Goal", "exit Goal"}},
      {"its collider disabled", [](TriggerTest& t) { t.ball->SetEnabled(false); },
       {"enter Shape", "exit Shape"}, {"enter Goal", "exit Goal"}, {"enter Goal", "exit Goal"}},
      {"the trigger disabled", [](TriggerTest& t) { t.goalBox->SetEnabled(false); },
       {"enter Shape", "exit Shape"}, {"enter Goal", "exit Goal"}, {"enter Goal", "exit Goal"}},
      // An inactive entity hears nothing; the other side still hears the exit.
      {"deactivated", [](TriggerTest& t) { t.hero->SetActive(false); },
       {"enter Shape", "exit Shape"}, {"enter Goal"}, {"enter Goal"}},
      // Destroyed: the goal hears the exit while the shape still exists.
      {"destroyed", [](TriggerTest& t) { t.world().Destroy(*t.hero); },
       {"enter Shape", "exit Shape"}, {}, {}},
      // Off and on again within one frame: out, then in again.
      {"switched off and on", [](TriggerTest& t) {
         t.ball->SetEnabled(false);
         t.ball->SetEnabled(true);
       },
       {"enter Shape", "exit Shape", "enter Shape"}, {"enter Goal", "exit Goal", "enter Goal"},
       {"enter Goal", "exit Goal", "enter Goal"}},
  };
  for (bool kinematic : {false, true})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (kinematic ? ", kinematic body" : ", dynamic body"));
      Restart();
      Build(kinematic);
      Enter();
      EXPECT_EQ(goalEar->heard, all);
      EXPECT_EQ(heroEar->heard, in);
      EXPECT_EQ(shapeEar->heard, in);
      // Heard = the ears' logs; destroyed ears are read before they go.
      Heard heroHeard, shapeHeard;
      Ref<Ear> heroRef(heroEar), shapeRef(shapeEar);
      c.leave(*this);
      for (int i = 0; i < 4; ++i) {
        if (heroRef) heroHeard = heroRef->heard;
        if (shapeRef) shapeHeard = shapeRef->heard;
        world().Tick(kStep);
      }
      if (c.hero.empty()) {
        EXPECT_FALSE(heroRef);
        EXPECT_EQ(heroHeard, in);  // nothing more before it went
        EXPECT_EQ(shapeHeard, in);
      } else {
        EXPECT_EQ(heroEar->heard, c.hero);
        EXPECT_EQ(shapeEar->heard, c.shape);
      }
      EXPECT_EQ(goalEar->heard, c.goal);
    }
}

TEST_F(TriggerTest, StayingInsideHearsNothingMoreAndRaysPassTriggers) {
  Build(false);
  Enter();
  Steps(50);
  EXPECT_EQ(goalEar->heard, Heard{"enter Shape"});
  // The body is inside the goal; a ray through both meets only the ball.
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({-5, 0, 0}, {1, 0, 0}, hit));
  EXPECT_EQ(hit.collider, ball);
  EXPECT_NEAR(hit.distance, 5, 1e-3f);  // the ball's surface at x = 0
  EXPECT_EQ(hit.rigidbody(), hero->GetComponent<Rigidbody>());
  ASSERT_TRUE(Physics::Raycast({-5, 0, 0}, {1, 0, 0}, hit, Physics::kInfinity, Physics::kAllLayers,
                               true));
  EXPECT_EQ(hit.collider, goalBox);
}

TEST_F(TriggerTest, SolidContactsReportEnterAndExitWithTheirNormal) {
  Ground();
  Entity& ball = Ball("Ball", {0, 1.5f, 0});
  Ear& ear = ball.AddComponent<Ear>();
  Steps(100);
  EXPECT_EQ(ear.heard, Heard{"touch Ground"});
  EXPECT_NEAR(ear.normal.y, 1, 1e-3f);  // from the ground towards the ball
  ball.transform().SetPosition({0, 5, 0});
  ball.GetComponent<Rigidbody>()->useGravity = false;
  ball.GetComponent<Rigidbody>()->SetVelocity({});
  Steps(3);
  EXPECT_EQ(ear.heard, (Heard{"touch Ground", "part Ground"}));
}

}  // namespace
}  // namespace eng::testing
