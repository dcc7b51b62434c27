/*
 * Runs ValidateAllAssets over small asset trees written to disk and checks both its verdict and
 * the exact lines it puts in the error list. Each test first proves that a sound tree passes, then
 * adds broken files to the same tree, so a later failure can come only from those additions.
 */
#include "engine/assets/validate.h"

#include <gtest/gtest.h>

#include "tests/engine/assets/asset_dir.h"
#include "tests/engine/assets/test_components.h"

namespace eng::testing {
namespace {

TEST(ValidateAllAssets, ListsEveryBrokenFileAndPassesGoodOnes) {
  AssetDir dir;
  dir.Write("Props/Tree.json", R"({"name": "Tree", "components": [{"type": "Probe"}]})");
  dir.Write("Data/Good.json", R"({"type": "TestData", "enemy": "@Props/Tree"})");
  dir.Write("languages_tsv.txt", "not checked");
  dir.WriteScene("Game", R"({"entities": [{"template": "@Props/Tree"}]})");
  std::vector<std::string> errors;
  EXPECT_TRUE(ValidateAllAssets(dir.root(), errors));
  // The message after << is evaluated only when the check fails, so front() is not called on the
  // empty list.
  EXPECT_TRUE(errors.empty()) << errors.front();

  const std::string badTemplate = dir.Write("Props/Bad.json", R"({"components": [{"type": "Nope"}]})");
  const std::string badData = dir.Write("Data/Bad.json", R"({"type": "TestData", "value": false})");
  const std::string badScene = dir.WriteScene("Loading", R"({"entities": [{"template": "@Props/Gone"}]})");
  const std::string garbled = dir.Write("Props/Garbled.json", "{");
  EXPECT_FALSE(ValidateAllAssets(dir.root(), errors));
  // One error per broken file: the resource files come in path order, the scene last.
  ASSERT_EQ(errors.size(), 4u);
  EXPECT_EQ(errors[0], badData + ": TestData.value: expected a whole number, got a boolean");
  EXPECT_EQ(errors[1], badTemplate + ": Bad: Nope: unknown component");
  EXPECT_EQ(errors[2].rfind(garbled + ": invalid JSON", 0), 0u);
  EXPECT_EQ(errors[3], badScene + ": Gone: template \"@Props/Gone\": no template \"Props/Gone\" in the resource folders");
}

TEST(ValidateAllAssets, ReadsLaterRootsTooAndLetsTheFirstRootShadowThem) {
  AssetDir dir, generated;
  // Made exists only in the second root, so this passes only if references resolve across roots.
  dir.Write("Props/Crate.json", R"({"children": [{"template": "@Props/Made"}]})");
  generated.Write("Props/Made.json", R"({"name": "Made"})");
  generated.Write("Props/Crate.json", R"({"components": [{"type": "Nope"}]})");  // shadowed
  std::vector<std::string> errors;
  EXPECT_TRUE(ValidateAllAssets(dir.root(), {generated.resources()}, errors));
  const std::string broken = generated.Write("Props/Broken.json", R"({"layer": -1})");
  EXPECT_FALSE(ValidateAllAssets(dir.root(), {generated.resources()}, errors));
  EXPECT_EQ(errors, (std::vector<std::string>{broken + ": Broken: layer: must be 0..31"}));
}

}  // namespace
}  // namespace eng::testing
