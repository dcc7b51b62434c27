/*
 * Checks the Animator as a store of typed parameters and as a clock. The fixture adds one more
 * builder to the shared world, and the tests read and write parameters by name, provoke wrong
 * names and types while capturing the log, and tick the world to compare animator time with world
 * time. A parameter must be declared in the list before it can be set, and its declared type
 * decides which setter accepts it.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "tests/engine/animation/animation_fixture.h"

namespace eng::testing {
namespace {

using T = Animator::ParameterType;

class AnimatorTest : public AnimationTest {
 protected:
  // Parameters and speed are filled in between BeginConstruction and EndConstruction, so the
  // animator already has its full list when construction ends. The list order matters to
  // FindIndex: InputY is second and so has index 1.
  Animator& Make(float speed = 1) {
    world.BeginConstruction();
    auto& a = world.CreateEntity("Model").AddComponent<Animator>();
    a.parameters = {{"Shooting", T::Bool}, {"InputY", T::Float}, {"Level", T::Int},
                    {"Attack", T::Trigger}};
    a.speed = speed;
    world.EndConstruction();
    return a;
  }
};

TEST_F(AnimatorTest, DeclaredParametersReadBackWhatWasSet) {
  Animator& a = Make();
  a.SetBool("Shooting", true);
  a.SetFloat("InputY", 0.75f);
  a.SetInteger("Level", -3);
  a.SetTrigger("Attack");
  EXPECT_TRUE(a.GetBool("Shooting"));
  EXPECT_FLOAT_EQ(a.GetFloat("InputY"), 0.75f);
  EXPECT_EQ(a.GetInteger("Level"), -3);
  // A pending trigger reads as true through GetBool, and ResetTrigger makes it read false again.
  EXPECT_TRUE(a.GetBool("Attack"));
  a.ResetTrigger("Attack");
  a.SetBool("Shooting", false);
  EXPECT_FALSE(a.GetBool("Attack"));
  EXPECT_FALSE(a.GetBool("Shooting"));
  EXPECT_EQ(a.FindIndex("InputY"), 1);
  EXPECT_EQ(a.FindIndex("inputy"), -1);  // names are case-sensitive
}

TEST_F(AnimatorTest, UndeclaredOrMistypedNamesLogOnceAndChangeNothing) {
  Animator& a = Make();
  struct Case {
    const char* what;
    void (*call)(Animator&);
    const char* logged;
  };
  const Case cases[] = {
      {"undeclared set", [](Animator& x) { x.SetBool("Shootin", true); }, "\"Shootin\" is not declared"},
      {"undeclared get", [](Animator& x) { (void)x.GetFloat("Speed"); }, "\"Speed\" is not declared"},
      {"bool set as float", [](Animator& x) { x.SetFloat("Shooting", 1); }, "\"Shooting\" is a Bool, not a Float"},
      {"float set as trigger", [](Animator& x) { x.SetTrigger("InputY"); }, "\"InputY\" is a Float, not a Trigger"},
  };
  for (const Case& c : cases) {
    // A new capture for each case keeps the counts apart. The call is made twice, so a count of 1
    // shows that the repeat stays silent.
    LogCapture log;
    c.call(a);
    c.call(a);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u) << c.what;
    EXPECT_TRUE(log.Contains(c.logged)) << c.what;
  }
  // The rejected SetBool and SetFloat calls left the starting values, false and 0, in place.
  EXPECT_FALSE(a.GetBool("Shooting"));
  EXPECT_FLOAT_EQ(a.GetFloat("InputY"), 0);
  LogCapture quiet;
  EXPECT_FALSE(a.HasParameter("Nothing"));  // asking is not a mistake
  EXPECT_EQ(quiet.Count(LogLevel::Error), 0u);
}

TEST_F(AnimatorTest, ANameDeclaredTwiceIsReported) {
  LogCapture log;
  world.BeginConstruction();
  auto& a = world.CreateEntity("Model").AddComponent<Animator>();
  a.parameters = {{"Goal", T::Bool}, {"Goal", T::Float}};
  // The capture has to exist before this point, because the duplicate is reported without a single
  // tick.
  world.EndConstruction();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "\"Goal\" declared twice"));
}

TEST_F(AnimatorTest, TimeRunsWithScaledTimeAndSpeedOnlyWhileEnabled) {
  Animator& normal = Make();
  Animator& fast = Make(2);
  Animator& broken = Make(-1);
  // Half a second is 30 frames of 1/60, so speed 2 gives 30 * 2/60 = 1.0.
  RunFor(0.5f);
  EXPECT_NEAR(normal.time(), 0.5f, 1e-4f);
  EXPECT_NEAR(fast.time(), 1.0f, 1e-4f);
  EXPECT_FLOAT_EQ(broken.time(), 0);  // never backwards
  EXPECT_NEAR(fast.deltaTime(), 2 * kFrame, 1e-6f);

  world.time().timeScale = 0;
  RunFor(0.5f);
  EXPECT_NEAR(normal.time(), 0.5f, 1e-4f);
  EXPECT_FLOAT_EQ(normal.deltaTime(), 0);

  world.time().timeScale = 1;
  normal.SetEnabled(false);
  RunFor(0.5f);
  EXPECT_NEAR(normal.time(), 0.5f, 1e-4f);
  EXPECT_FLOAT_EQ(normal.deltaTime(), 0);
  // The fast animator had 1.0, gained nothing while the time scale was 0, and now gains 0.5 * 2,
  // which makes 2.0.
  EXPECT_NEAR(fast.time(), 2.0f, 1e-4f);
}

}  // namespace
}  // namespace eng::testing
