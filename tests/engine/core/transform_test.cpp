/*
 * Puts a small transform hierarchy through a list of edits and compares its world-space readers
 * with a pose recomputed from the local values alone. FromScratch recomputes, ExpectFresh
 * compares, and one Rig is carried through all the steps of the first test. Each step therefore
 * starts from the parents, poses and staleness the earlier ones left, and the order of the steps
 * matters. The second test moves the root of a wider tree several times between reads.
 */
#include "engine/core/transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/core/world_api.h"
#include "tests/engine/math/near.h"

namespace eng {
namespace {

using testing::Near;
using testing::SameRotation;

// The world pose worked out from the local poses alone, walking up the chain.
struct Pose {
  Vec3 position;
  Quat rotation;
  Vec3 scale;
  Mat4 matrix;
};

Pose FromScratch(const Transform& t) {
  Pose p{t.localPosition(), t.localRotation(), t.localScale(),
         Mat4::TRS(t.localPosition(), t.localRotation(), t.localScale())};
  for (const Transform* a = t.parent(); a; a = a->parent()) {
    // The same order as TRS applied to a point: the ancestor's scale, then its rotation, then its
    // position. Going from the nearest ancestor to the root keeps each result in the space of the
    // next one up.
    p.position = a->localRotation() * Scale(a->localScale(), p.position) + a->localPosition();
    p.rotation = a->localRotation() * p.rotation;
    // Multiplied axis by axis, ignoring rotation. For the leaf of a new Rig: (1,1,1) * (0.5,0.5,2)
    // * (1,3,1) * (2,1,0.5) = (1,1.5,1).
    p.scale = Scale(a->localScale(), p.scale);
    // The ancestor goes on the left. The matrix is carried separately because uneven scale above a
    // rotation gives shear, which position, rotation and scale cannot hold.
    p.matrix = Mat4::TRS(a->localPosition(), a->localRotation(), a->localScale()) * p.matrix;
  }
  // Normalized once at the end, so rounding from the chain of products does not count against the
  // tight rotation tolerance.
  p.rotation = p.rotation.normalized();
  return p;
}

::testing::AssertionResult NearMatrix(const Mat4& actual, const Mat4& expected) {
  for (int i = 0; i < 16; ++i)
    if (std::fabs(actual.m[i] - expected.m[i]) > 1e-4f)
      return ::testing::AssertionFailure() << "element " << i << " is " << actual.m[i]
                                           << ", from scratch " << expected.m[i];
  return ::testing::AssertionSuccess();
}

// Every world reader of `t` agrees with the from-scratch pose.
void ExpectFresh(const Transform& t) {
  SCOPED_TRACE(t.Path());
  const Pose want = FromScratch(t);
  // position() comes first, so it is the reader that meets a stale transform; those after it may
  // find the pose already refreshed. The steps that read only matrices or only rotations start
  // from other readers.
  EXPECT_TRUE(Near(t.position(), want.position, 1e-4f));
  EXPECT_TRUE(SameRotation(t.rotation(), want.rotation, 1e-6f));
  EXPECT_TRUE(Near(t.lossyScale(), want.scale, 1e-4f));
  EXPECT_TRUE(NearMatrix(t.localToWorldMatrix(), want.matrix));
  // Expected through the matrix, so the shear is included. Three different coordinates, one
  // negative, make swapped axes or signs show.
  EXPECT_TRUE(Near(t.TransformPoint({1, -2, 3}), want.matrix.MultiplyPoint({1, -2, 3}), 1e-4f));
  EXPECT_TRUE(Near(t.forward(), want.rotation * Vec3::forward(), 1e-5f));
}

// grand / parent / child / leaf, a sibling of parent, and another root; every
// level rotated and scaled unevenly, so a stale or half-updated pose shows.
struct Rig {
  // Must stay the first member: the initializers below run in order of declaration, and each calls
  // Make, which creates its entity in this world. For the same reason a parent is declared before
  // its children.
  World world;
  Transform* grand = Make("Grand", nullptr, {1, 2, 3}, {0, 30, 0}, {2, 1, 0.5f});
  Transform* parent = Make("Parent", grand, {0, 1, 2}, {20, 0, 10}, {1, 3, 1});
  Transform* child = Make("Child", parent, {1, 0, 0}, {0, 45, 0}, {0.5f, 0.5f, 2});
  Transform* leaf = Make("Leaf", child, {0, 0, 1}, {5, 5, 5}, {1, 1, 1});
  Transform* sibling = Make("Sibling", grand, {-1, 0, 0}, {0, 0, 0}, {1, 1, 1});
  Transform* other = Make("Other", nullptr, {5, 0, -5}, {0, -90, 0}, {1, 2, 1});
  Transform* made = nullptr;  // created by a step

  // The pose is local to `under`; a null `under` makes a root.
  Transform* Make(const char* name, Transform* under, Vec3 p, Vec3 euler, Vec3 s) {
    Transform& t = world.CreateEntity(name, under).transform();
    t.SetLocalPosition(p);
    t.SetLocalEulerAngles(euler);
    t.SetLocalScale(s);
    return &t;
  }
  // `made` joins only once a step has set it, so callers never meet a null pointer.
  std::vector<Transform*> all() const {
    std::vector<Transform*> out{grand, parent, child, leaf, sibling, other};
    if (made) out.push_back(made);
    return out;
  }
};

// One row of the table. `reads` holds pointers to members, not transforms, so the table can be
// written before any Rig exists.
struct Step {
  const char* what;
  std::function<void(Rig&)> change;
  // Read right after the change (reading brings a transform up to date, so
  // which ones are read decides which stay stale into the next step); empty
  // reads every one.
  std::vector<Transform* Rig::*> reads;
};

TEST(TransformCache, EveryReadAgreesWithAFromScratchPose) {
  const Vec3 target{-3, 4, 7};
  const std::vector<Step> steps = {
      {"own local position", [](Rig& r) { r.child->SetLocalPosition({2, -1, 0.5f}); },
       {&Rig::child, &Rig::leaf}},
      {"own local rotation", [](Rig& r) { r.child->SetLocalEulerAngles({10, 70, -20}); },
       {&Rig::leaf}},
      {"own local scale", [](Rig& r) { r.child->SetLocalScale({1, 2, 3}); }, {&Rig::child}},
      {"parent pose",
       [](Rig& r) {
         // The step before read only the child, so the leaf comes in already stale below a fresh
         // child.
         r.parent->SetLocalPosition({0, -2, 1});
         r.parent->SetLocalRotation(Quat::Euler(0, 0, 60));
       },
       {&Rig::leaf}},
      {"grandparent pose",
       [](Rig& r) {
         r.grand->SetLocalRotation(Quat::Euler(15, -40, 0));
         r.grand->SetLocalScale({0.5f, 2, 1.5f});
       },
       {}},
      {"a stale child, then its grandparent",
       [](Rig& r) {
         // The child is already stale when the grandparent moves. Marking that stops at a stale
         // transform is right only if everything below it is stale too.
         r.child->SetLocalPosition({0, 3, 0});
         r.grand->SetLocalPosition({-4, 0, 2});
       },
       {&Rig::leaf}},
      {"parent read alone while its child is stale, then the grandparent moves",
       [](Rig& r) {
         // Reading the parent leaves a fresh transform above a stale child. The leaf is then read
         // before the child, so it has to bring the child's pose up to date itself.
         r.parent->SetLocalEulerAngles({0, 90, 0});
         (void)r.parent->position();
         r.grand->SetLocalEulerAngles({0, 10, 0});
       },
       {&Rig::leaf, &Rig::child}},
      {"only the matrices read between two moves",
       [](Rig& r) {
         r.parent->SetLocalPosition({1, -1, 1});
         for (Transform* t : r.all()) (void)t->localToWorldMatrix();
         r.grand->SetLocalEulerAngles({0, 50, 5});
       },
       {}},
      {"only the rotations read between two moves",
       [](Rig& r) {
         r.parent->SetLocalScale({2, 1, 1});
         for (Transform* t : r.all()) (void)t->rotation();
         r.grand->SetLocalPosition({0, 1, 0});
       },
       {}},
      {"reparent keeping the world pose",
       [](Rig& r) {
         // Copied before the move. Scale is not compared, since under parents that are rotated and
         // unevenly scaled it cannot in general be kept.
         const Vec3 p = r.child->position();
         const Quat q = r.child->rotation();
         r.child->SetParent(r.other, true);
         EXPECT_TRUE(Near(r.child->position(), p, 1e-4f));
         EXPECT_TRUE(SameRotation(r.child->rotation(), q, 1e-6f));
       },
       {&Rig::leaf}},
      {"reparent keeping the local pose",
       [](Rig& r) {
         const Vec3 local = r.child->localPosition();
         r.child->SetParent(r.parent, false);
         // Exact equality: with false the local numbers stay untouched and the world pose changes
         // instead.
         EXPECT_EQ(r.child->localPosition(), local);
       },
       {}},
      {"reparent under a stale parent",
       [](Rig& r) {
         // The new parent is stale when the leaf arrives, so reading the leaf must refresh it
         // first.
         r.other->SetLocalPosition({6, 1, -5});
         r.leaf->SetParent(r.other, false);
       },
       {&Rig::leaf}},
      {"back to the root, keeping the world pose",
       [](Rig& r) { r.leaf->SetParent(nullptr, true); }, {&Rig::leaf, &Rig::other}},
      {"a read subtree moves under another root",
       [](Rig& r) {
         // The leaf was a root after the last step. Putting it back and reading everything makes
         // the whole subtree fresh before its top moves.
         r.leaf->SetParent(r.child, false);
         for (Transform* t : r.all()) (void)t->localToWorldMatrix();
         r.parent->SetParent(r.other, true);
       },
       {&Rig::leaf}},
      {"a moved root drags its read subtree",
       [](Rig& r) { r.other->SetLocalScale({1, 1, 3}); }, {&Rig::child, &Rig::leaf}},
      {"world position on a child of a rotated, scaled parent",
       [](Rig& r) {
         // The setter has to turn a world point into a local one through the whole parent chain;
         // reading it back checks that inverse.
         r.child->SetPosition({2, 2, 2});
         EXPECT_TRUE(Near(r.child->position(), {2, 2, 2}, 1e-4f));
       },
       {&Rig::leaf}},
      {"world rotation on a child of a rotated, scaled parent",
       [](Rig& r) {
         r.child->SetRotation(Quat::Euler(30, 60, 90));
         EXPECT_TRUE(SameRotation(r.child->rotation(), Quat::Euler(30, 60, 90), 1e-6f));
       },
       {&Rig::leaf}},
      {"world position and rotation together",
       [](Rig& r) { r.child->SetPositionAndRotation({-1, 0, 4}, Quat::Euler(0, 180, 0)); }, {}},
      {"look at a point",
       [&target](Rig& r) {
         r.child->LookAt(target);
         EXPECT_TRUE(Near(r.child->forward(), (target - r.child->position()).normalized(), 1e-4f));
       },
       {&Rig::leaf, &Rig::child}},
      {"translate and rotate in world space",
       [](Rig& r) {
         r.parent->Translate({1, 0, 0}, Space::World);
         r.parent->Rotate({0, 25, 0}, Space::World);
       },
       {&Rig::leaf}},
      {"sibling order only", [](Rig& r) { r.sibling->SetAsFirstSibling(); }, {}},
      {"a new child under read parents",
       [](Rig& r) {
         // The step before read everything, so the new entity starts below fresh ancestors.
         r.made = &r.world.CreateEntity("Made", r.leaf).transform();
         r.made->SetLocalPosition({0, 1, 0});
       },
       {&Rig::made}},
      {"the parent of the new child turns", [](Rig& r) { r.leaf->SetLocalEulerAngles({0, 0, 45}); },
       {&Rig::made}},
  };

  Rig rig;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change(rig);
    if (step.reads.empty())
      for (Transform* t : rig.all()) ExpectFresh(*t);
    for (Transform* Rig::*read : step.reads) ExpectFresh(*(rig.*read));
  }
  // Catches what the last step left unread, as it checks only `made`.
  for (Transform* t : rig.all()) ExpectFresh(*t);
}

// A root changed many times between reads, with a large subtree, still ends
// with every child up to date.
TEST(TransformCache, RepeatedMovesOfARootReachEveryChild) {
  World world;
  Transform& root = world.CreateEntity("Root").transform();
  std::vector<Transform*> kids;
  for (int i = 0; i < 50; ++i) {
    Transform& kid = world.CreateEntity("Kid", &root).transform();
    kid.SetLocalPosition({static_cast<float>(i), 0, 0});
    // Only the grandkids are kept, so each check passes through a Kid that is not checked itself.
    kids.push_back(&world.CreateEntity("Grandkid", &kid).transform());
  }
  for (int frame = 0; frame < 4; ++frame) {
    // Only the last move counts: frame 2 ends at (2,2,0), turned by 60 degrees.
    for (int move = 0; move < 3; ++move)
      root.SetLocalPosition({static_cast<float>(frame), static_cast<float>(move), 0});
    root.SetLocalEulerAngles({0, 30.0f * static_cast<float>(frame), 0});
    // On frames 0 and 2 this can refresh the root on the way, so the other 49 grandkids must still
    // know they are stale below a fresh root.
    if (frame % 2 == 0) (void)kids[7]->position();  // leaves the others stale
    for (Transform* t : kids) ExpectFresh(*t);
  }
}

}  // namespace
}  // namespace eng
