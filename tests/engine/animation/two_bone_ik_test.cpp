/*
 * Checks the two-bone IK constraint on a bare chain whose root sits at (0, 2, 0). Each test moves
 * the target, sets the weight, ticks the world and then reads the solved positions and rotations
 * from the transforms. SetWeight alone moves nothing; the solver runs during the tick. The cases
 * cover reachable and unreachable targets, partial weights, zero-length bones and a wrongly linked
 * chain.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"
#include "tests/engine/animation/animation_fixture.h"

namespace eng::testing {
namespace {

// Both NaN and infinity fail this, in whichever component they appear.
bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

class TwoBoneIKTest : public AnimationTest {};

TEST_F(TwoBoneIKTest, TipReachesReachableTargetsWithTheElbowTowardsTheHint) {
  const struct {
    const char* what;
    float upper, lower;
    Vec3 target;
  } cases[] = {
      {"forward and down", 1, 1, {0, 1, 1}},
      {"almost straight", 1, 1, {0, 0.1f, 0.3f}},
      {"folded close to the root", 1, 1, {0.1f, 1.8f, 0.2f}},
      {"to the side", 1, 1, {1.2f, 1.5f, 0.4f}},
      {"unequal bones", 1.2f, 0.6f, {0.5f, 1.2f, 0.9f}},
      {"behind", 1, 1, {0, 1.2f, -1.0f}},
  };
  for (const auto& c : cases) {
    // Every case adds its own chain to the same world, and the chains of earlier cases keep being
    // ticked beside it.
    Chain chain = MakeChain(c.upper, c.lower);
    // Targets are world positions, so reach is measured from (0, 2, 0). The unequal case lies
    // about 1.30 away, between the shortest reach 1.2 - 0.6 = 0.6 and the longest 1.2 + 0.6 = 1.8.
    chain.target->SetPosition(c.target);
    chain.ik->SetWeight(1);
    world.Tick(kFrame);
    EXPECT_LT(Distance(chain.tip->position(), c.target), 1e-3f) << c.what;
    // Bone lengths are kept.
    EXPECT_NEAR(Distance(chain.root->position(), chain.mid->position()), c.upper, 1e-4f) << c.what;
    // Together with the check of the upper bone, this shows that the tip arrived by rotation and
    // not by stretching the chain.
    EXPECT_NEAR(Distance(chain.mid->position(), chain.tip->position()), c.lower, 1e-4f) << c.what;
    // The elbow sits on the hint's side of the root-target line.
    const Vec3 dir = (c.target - chain.root->position()).normalized();
    const Vec3 hintSide = chain.hint->position() - chain.root->position();
    const Vec3 elbowSide = chain.mid->position() - chain.root->position();
    EXPECT_GT(Dot(hintSide - dir * Dot(hintSide, dir), elbowSide - dir * Dot(elbowSide, dir)), 0)
        << c.what;
  }
}

TEST_F(TwoBoneIKTest, WeightBlendsBetweenTheAnimatedAndTheSolvedPose) {
  Chain chain = MakeChain();
  // Read before any tick, so this is the unsolved tip position, (0, 0, 0) for two bones of length
  // 1.
  const Vec3 rest = chain.tip->position();
  const Vec3 goal{0, 1, 1};
  chain.target->SetPosition(goal);

  chain.ik->SetWeight(0);
  world.Tick(kFrame);
  // Weight 0 must leave the chain exactly as it was, so this compares without a tolerance although
  // the target has moved.
  EXPECT_EQ(chain.tip->position(), rest);
  EXPECT_EQ(chain.root->localRotation(), Quat::identity());

  chain.ik->SetWeight(1);
  world.Tick(kFrame);
  const Quat solvedRoot = chain.root->localRotation();
  EXPECT_LT(Distance(chain.tip->position(), goal), 1e-3f);

  // Nothing re-poses this chain, yet each frame blends from the animated
  // pose, not from last frame's result.
  chain.ik->SetWeight(0.5f);
  // The frame before was fully solved. If the solver started from its own last result, the root
  // would stay near the full angle instead of settling at half of it.
  world.Tick(kFrame);
  world.Tick(kFrame);
  EXPECT_NEAR(Angle(chain.root->localRotation(), Quat::identity()),
              Angle(solvedRoot, Quat::identity()) / 2, 0.1f);
  const Vec3 half = chain.tip->position();
  // The tip has to be clearly away from both ends, which rules out a weight that is merely rounded
  // to 0 or 1.
  EXPECT_GT(Distance(half, rest), 0.1f);
  EXPECT_GT(Distance(half, goal), 0.1f);

  chain.ik->SetWeight(0);
  world.Tick(kFrame);
  EXPECT_LT(Distance(chain.tip->position(), rest), 1e-5f);  // back where it was
  EXPECT_FLOAT_EQ(chain.ik->weight(), 0);
  // Weights are kept within 0 to 1: 7 becomes 1, and NaN becomes 0, so a bad number turns the
  // constraint off instead of spreading into the rotations.
  chain.ik->SetWeight(7);
  EXPECT_FLOAT_EQ(chain.ik->weight(), 1);
  chain.ik->SetWeight(std::nanf(""));
  EXPECT_FLOAT_EQ(chain.ik->weight(), 0);
}

TEST_F(TwoBoneIKTest, UnreachableTargetGetsAStraightChainPointingAtIt) {
  Chain chain = MakeChain();
  const Vec3 far{3, 2, 4};  // 5 units from the root, the chain spans 2
  chain.target->SetPosition(far);
  chain.ik->SetWeight(1);
  world.Tick(kFrame);
  const Vec3 root = chain.root->position();
  // The offset (3, 0, 4) has length 5, so the direction is (0.6, 0, 0.8). The elbow is expected at
  // (0.6, 2, 0.8) and the tip at (1.2, 2, 1.6).
  const Vec3 dir = (far - root).normalized();
  EXPECT_LT(Distance(chain.mid->position(), root + dir), 1e-3f);
  EXPECT_LT(Distance(chain.tip->position(), root + dir * 2), 1e-3f);
}

TEST_F(TwoBoneIKTest, DegenerateChainsNeverGoNaN) {
  const struct {
    const char* what;
    float upper, lower;
    Vec3 target;  // relative to the root
    bool hintOnLine;
  } cases[] = {
      {"target on the root", 1, 1, {0, 0, 0}, false},
      {"zero-length upper bone", 0, 1, {0.5f, 0, 0.5f}, false},
      {"zero-length lower bone", 1, 0, {0.5f, 0, 0.5f}, false},
      {"both bones zero", 0, 0, {0.5f, 0, 0.5f}, false},
      {"straight chain, hint on its line", 1, 1, {0, -3, 0}, true},
      {"target on the root, bones zero", 0, 0, {0, 0, 0}, false},
  };
  for (const auto& c : cases) {
    Chain chain = MakeChain(c.upper, c.lower);
    const Vec3 root = chain.root->position();
    chain.target->SetPosition(root + c.target);
    // Root, target and hint are now all on the y axis, so the hint gives no sideways direction in
    // which to bend the elbow.
    if (c.hintOnLine) chain.hint->SetPosition(root + Vec3{0, -5, 0});
    chain.ik->SetWeight(1);
    world.Tick(kFrame);
    // The second tick runs the solver again after it has already written a result to these bones.
    world.Tick(kFrame);
    for (Transform* t : {chain.root, chain.mid, chain.tip}) {
      EXPECT_TRUE(Finite(t->position())) << c.what;
      const Quat q = t->localRotation();
      // A NaN or infinite component makes the whole sum non-finite, so one check covers all four.
      EXPECT_TRUE(std::isfinite(q.x + q.y + q.z + q.w)) << c.what;
    }
  }
}

TEST_F(TwoBoneIKTest, ABrokenChainIsReportedOnce) {
  Chain chain = MakeChain();
  // The target was created without a parent, so it is not a descendant of the root.
  chain.ik->mid = chain.target;  // not below the root
  chain.ik->SetWeight(1);
  LogCapture log;
  world.Tick(kFrame);
  world.Tick(kFrame);
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  EXPECT_TRUE(log.Contains("mid below root"));
  // Even at full weight a broken chain is left in its rest pose instead of being partly solved.
  EXPECT_EQ(chain.root->localRotation(), Quat::identity());
}

}  // namespace
}  // namespace eng::testing
