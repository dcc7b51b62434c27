/*
 * Drives a HumanoidPose through animator parameters and checks the bone rotations and positions
 * that come out. A test builds a rig with the shared fixture, sets parameters, ticks the world and
 * then measures, mostly through the forward swing of the right thigh. The pose changes only as the
 * world ticks, so a parameter set by a test shows no effect until the next tick. Blends take time
 * as well, which is why many measurements wait about a second first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/log.h"
#include "tests/engine/animation/animation_fixture.h"

namespace eng::testing {
namespace {

class HumanoidPoseTest : public AnimationTest {
 protected:
  // Seconds between the thigh's forward zero crossings over `seconds`, after
  // the blend into the gait has settled.
  float LegPeriod(Rig& rig, float seconds) {
    RunFor(1);
    std::vector<float> ups;
    float last = SwingForward(*rig.rightUpperLeg);
    const int frames = static_cast<int>(seconds / kFrame);
    for (int i = 1; i <= frames; ++i) {
      world.Tick(kFrame);
      const float now = SwingForward(*rig.rightUpperLeg);
      // A change from below zero to zero or above happens once per stride cycle, on the forward
      // swing; the way back is not counted.
      if (last < 0 && now >= 0) ups.push_back(static_cast<float>(i) * kFrame);
      last = now;
    }
    // One crossing marks no interval, so a leg that does not swing gives 0, which no expected
    // period comes near.
    if (ups.size() < 2) return 0;
    // Averaging over the whole span evens out the frame rounding: crossings at 1.0, 2.0 and 3.0
    // seconds give (3 - 1) / 2 = 1 second.
    return (ups.back() - ups.front()) / static_cast<float>(ups.size() - 1);
  }
  // Largest swing away from straight down in either direction, in degrees, while the world runs
  // for the given time. The caller lets the gait settle first, or the old stride would count too.
  float MaxSwing(Rig& rig, float seconds) {
    float most = 0;
    for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
      world.Tick(kFrame);
      most = std::max(most, std::fabs(SwingForward(*rig.rightUpperLeg)));
    }
    return most;
  }
};

TEST_F(HumanoidPoseTest, WalkPaceAndStrideFollowTheWalkSpeed) {
  Rig rig = MakeRig();
  const float cycles = rig.pose->cyclesPerSecond;
  // Larger than any real period, so the first speed passes the comparison below.
  float previousPeriod = 1e9f;
  for (float speed : {0.75f, 1.0f, 1.4f}) {
    rig.animator->SetFloat("InputY", speed);
    const float period = LegPeriod(rig, 4);
    // Pace grows in proportion to speed, so twice the speed would halve the period. Crossings are
    // seen only at whole frames, and 0.03 seconds allows for nearly two of them.
    EXPECT_NEAR(period, 1 / (cycles * speed), 0.03f) << speed;
    EXPECT_LT(period, previousPeriod) << speed;
    previousPeriod = period;
  }
  rig.animator->SetFloat("InputY", 0.75f);
  RunFor(1);
  const float slowStride = MaxSwing(rig, 1);
  rig.animator->SetFloat("InputY", 1);
  RunFor(1);
  // A faster walk also takes a longer stride, here by more than 3 degrees, and not merely quicker
  // steps.
  EXPECT_GT(MaxSwing(rig, 1), slowStride + 3);
}

TEST_F(HumanoidPoseTest, ZeroWalkSpeedIsTheIdlePoseAndBlendsThereWithoutAPop) {
  Rig rig = MakeRig();
  const Vec3 hipsRest = rig.pose->hips->localPosition();
  RunFor(1);
  // Exact equality is meant: with no walk speed the leg must not be moved at all, not even by a
  // rounding error.
  EXPECT_EQ(rig.rightUpperLeg->localRotation(), Quat::identity());
  EXPECT_EQ(rig.pose->hips->localPosition(), hipsRest);
  // The arms still breathe while standing.
  const Quat armBefore = rig.rightUpperArm->localRotation();
  RunFor(1);
  EXPECT_GT(Angle(rig.rightUpperArm->localRotation(), armBefore), 0.1f);

  rig.animator->SetFloat("InputY", 1);
  RunFor(1.3f);
  rig.animator->SetFloat("InputY", 0);
  // Records the largest change between two neighbouring frames during the second after the stop,
  // which is where a sudden snap to the idle pose would show.
  float biggestStep = 0;
  float last = SwingForward(*rig.rightUpperLeg);
  for (int i = 0; i < 60; ++i) {
    world.Tick(kFrame);
    const float now = SwingForward(*rig.rightUpperLeg);
    biggestStep = std::max(biggestStep, std::fabs(now - last));
    last = now;
  }
  // A full stride swings ~13 degrees a frame at most; stopping never jumps.
  EXPECT_LT(biggestStep, 14);
  EXPECT_LT(std::fabs(last), 1);
}

TEST_F(HumanoidPoseTest, APausedGameFreezesThePose) {
  Rig rig = MakeRig();
  rig.animator->SetFloat("InputY", 1);
  rig.animator->SetBool("Explode", true);
  RunFor(0.4f);
  world.time().timeScale = 0;
  // The snapshot is taken after the time scale is set but before the next tick, so it holds the
  // last pose of the running game.
  const Quat leg = rig.rightUpperLeg->localRotation();
  const Quat hips = rig.pose->hips->localRotation();
  const Vec3 hipsAt = rig.pose->hips->localPosition();
  RunFor(1);
  EXPECT_EQ(rig.rightUpperLeg->localRotation(), leg);
  EXPECT_EQ(rig.pose->hips->localRotation(), hips);
  EXPECT_EQ(rig.pose->hips->localPosition(), hipsAt);
  world.time().timeScale = 1;
  world.Tick(kFrame);
  // One tick after resuming is enough to move the leg, so the pose was held and not switched off.
  EXPECT_NE(rig.rightUpperLeg->localRotation(), leg);
}

TEST_F(HumanoidPoseTest, ASpinLetGoFinishesItsTurn) {
  Rig rig = MakeRig();
  rig.pose->spinSpeed = 720;
  rig.animator->SetBool("Explode", true);
  RunFor(0.2f);  // 144 degrees in
  EXPECT_NEAR(rig.pose->spinAngle(), 144, 1);
  rig.animator->SetBool("Explode", false);
  world.Tick(kFrame);
  EXPECT_GT(rig.pose->spinAngle(), 144);  // keeps turning the same way
  // One frame turns 720 / 60 = 12 degrees, so the spin stands at about 156 and has 204 left, or
  // 0.28 seconds. The 0.35 seconds run here cover that, and the angle then rests at 0 instead of
  // starting another turn.
  RunFor(0.35f);
  EXPECT_FLOAT_EQ(rig.pose->spinAngle(), 0);
  EXPECT_LT(Angle(rig.pose->hips->localRotation(), Quat::identity()), 0.01f);
}

TEST_F(HumanoidPoseTest, TriggersHoldAGaitAndAreConsumed) {
  Rig rig = MakeRig();
  rig.animator->SetTrigger("Walk");
  RunFor(1);
  EXPECT_FALSE(rig.animator->GetBool("Walk"));
  // InputY is still 0 here, so the gait comes from the trigger alone and outlasts the trigger
  // being consumed.
  EXPECT_NEAR(rig.pose->gait(), rig.pose->triggerWalkSpeed, 0.01f);
  rig.animator->SetTrigger("Idle");
  RunFor(1);
  EXPECT_NEAR(rig.pose->gait(), 0, 0.01f);
}

TEST_F(HumanoidPoseTest, SameInputsGiveTheSamePose) {
  Rig a = MakeRig("A");
  Rig b = MakeRig("B");
  // Both rigs live in one world and get the same ticks, so exact equality holds only if the pose
  // depends on nothing but its inputs and the time.
  for (Rig* r : {&a, &b}) {
    r->animator->SetFloat("InputY", 0.9f);
    r->animator->SetBool("Shooting", true);
  }
  RunFor(0.7f);
  a.animator->SetBool("Goal", true);
  b.animator->SetBool("Goal", true);
  RunFor(0.4f);
  EXPECT_EQ(a.rightUpperLeg->localRotation(), b.rightUpperLeg->localRotation());
  EXPECT_EQ(a.rightUpperArm->localRotation(), b.rightUpperArm->localRotation());
  EXPECT_EQ(a.pose->hips->localPosition(), b.pose->hips->localPosition());
}

TEST_F(HumanoidPoseTest, BadParameterNamesAreReportedOnceAndIgnored) {
  LogCapture log;
  Rig rig = MakeRig();
  rig.pose->walkSpeedParameter = "Speed";  // not declared
  rig.pose->aimParameter = "InputY";       // a Float, not a Bool
  rig.animator->parameters.push_back({"Extra", Animator::ParameterType::Bool});
  RunFor(0.5f);
  // Thirty frames with two bad names give two errors, one per name and not one per frame.
  EXPECT_EQ(log.Count(LogLevel::Error), 2u);
  EXPECT_TRUE(log.Contains("walkSpeedParameter \"Speed\" is not declared"));
  EXPECT_TRUE(log.Contains("aimParameter \"InputY\" is not a Bool"));
  EXPECT_EQ(rig.rightUpperLeg->localRotation(), Quat::identity());

  // Clearing the log makes sure that the message checked below comes from the new component, whose
  // entity has no Animator.
  log.Clear();
  world.BeginConstruction();
  auto& lonely = world.CreateEntity("Lonely").AddComponent<HumanoidPose>();
  world.EndConstruction();
  RunFor(0.1f);
  (void)lonely;
  EXPECT_TRUE(log.Contains(LogLevel::Error, "no animator"));
}

}  // namespace
}  // namespace eng::testing
