/*
 * Checks how bones are found by name under a model's Root1 child, on small hierarchies built by
 * hand. ModelData and PlayerGeneration sit on the same model and run their own Generate, and both
 * must pick the same right hand. Further calls cover a root chosen beforehand and a model that has
 * no Root1.
 */
#include "game/player/model_data.h"

#include <gtest/gtest.h>

#include "engine/core/world_api.h"
#include "game/player/player_generation.h"

namespace game {
namespace {

TEST(ModelDataTest, FindsTheArmBonesBreadthFirstBelowRoot1) {
  eng::World world;
  auto make = [&](const char* name, eng::Entity& parent) -> eng::Entity& {
    return world.CreateEntity(name, &parent.transform());
  };
  eng::Entity& model = world.CreateEntity("Model");
  auto& data = model.AddComponent<ModelData>();
  auto& gen = model.AddComponent<PlayerGeneration>();
  eng::Entity& root = make("Root1", model);
  eng::Entity& spine = make("Spine", root);
  // This RightHand is five levels below Root1 and the one under RightArm is four. The deep branch
  // is created first, so a depth-first search would meet the wrong hand before the right one.
  eng::Entity& deepHand = make("RightHand", make("Deepest", make("Deep", make("Deeper", spine))));
  eng::Entity& arm = make("RightUpperArm", spine);
  eng::Entity& hand = make("RightHand", make("RightArm", arm));
  (void)deepHand;

  data.Generate();
  gen.Generate();
  EXPECT_EQ(data.root.get(), &root.transform());
  EXPECT_EQ(data.upperArmR.get(), &arm.transform());
  EXPECT_EQ(data.handR.get(), &hand.transform()) << "the shallower of two RightHands";
  EXPECT_EQ(gen.handR.get(), &hand.transform());
  EXPECT_FALSE(data.handL) << "a missing bone stays none";

  // A root set beforehand is the search root and stays.
  data.root = &arm.transform();
  data.Generate();
  EXPECT_EQ(data.root.get(), &arm.transform());
  EXPECT_EQ(data.upperArmR.get(), &arm.transform()) << "the search root itself counts";
  EXPECT_FALSE(data.armL);
  EXPECT_EQ(data.handR.get(), &hand.transform());

  // Without a Root1 child nothing is found.
  eng::Entity& bare = world.CreateEntity("Bare");
  auto& none = bare.AddComponent<ModelData>();
  make("Spine", bare);
  make("RightHand", bare);
  none.Generate();
  EXPECT_FALSE(none.root);
  EXPECT_FALSE(none.handR);
}

}  // namespace
}  // namespace game
