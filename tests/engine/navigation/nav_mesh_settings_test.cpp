// The navigation settings as content: read from their data file, and a bad
// value refused with the file and the field named.
#include "engine/navigation/nav_mesh_settings.h"

#include <gtest/gtest.h>

#include "engine/assets/resources.h"
#include "engine/core/world_api.h"
#include "tests/engine/assets/asset_dir.h"

namespace eng::testing {
namespace {

TEST(NavMeshSettingsFile, ReadsItsFieldsAndRefusesBadValues) {
  World world;
  AssetDir dir;
  Resources& res = world.Service<Resources>();
  // The root has to be set before loading, since asset names such as Nav/Good are given relative
  // to it and without the extension.
  res.SetRoots({dir.resources()});
  dir.Write("Nav/Good.json", R"({"type": "NavMeshSettings", "agentRadius": 0.3, "cellSize": 0.25,
      "walkable": ["Floor", "Ramp"], "obstacles": [], "maxAgents": 64, "queryExtents": [2, 1, 2]})");
  LoadResult<DataAsset> good = res.LoadDataAsset("Nav/Good");
  ASSERT_TRUE(good) << good.error;
  // The cast does no check of its own; it relies on the file's type field naming NavMeshSettings.
  const auto& s = static_cast<const NavMeshSettings&>(*good);
  EXPECT_FLOAT_EQ(s.agentRadius, 0.3f);
  EXPECT_FLOAT_EQ(s.cellSize, 0.25f);
  EXPECT_EQ(s.walkable, (std::vector<std::string>{"Floor", "Ramp"}));
  // An explicit empty list is a value in its own right and must come through as empty.
  EXPECT_TRUE(s.obstacles.empty());
  EXPECT_EQ(s.maxAgents, 64);
  EXPECT_EQ(s.queryExtents, (Vec3{2, 1, 2}));
  EXPECT_FLOAT_EQ(s.agentHeight, 2) << "unset fields keep their defaults";

  // Each case spoils one field. The name serves as file name and trace label, fields is spliced
  // into the JSON object, and expected is a part of the error text. Layer gives a string where a
  // list belongs, so only the field's name is matched, not the wording after it.
  struct Case {
    const char* name;
    const char* fields;
    const char* expected;
  } cases[] = {
      {"ZeroCell", R"("cellSize": 0)", "NavMeshSettings.cellSize: must be above 0"},
      {"NoAgents", R"("maxAgents": 0)", "NavMeshSettings.maxAgents: must be 1 or more"},
      {"Flat", R"("queryExtents": [1, -1, 1])", "NavMeshSettings.queryExtents: must be 0 or more"},
      {"Layer", R"("walkable": "Ground")", "NavMeshSettings.walkable"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file =
        dir.Write(std::string("Nav/") + c.name + ".json",
                  std::string(R"({"type": "NavMeshSettings", )") + c.fields + "}");
    LoadResult<DataAsset> bad = res.LoadDataAsset(std::string("Nav/") + c.name);
    EXPECT_FALSE(bad);
    // The error must hold the path that Write returned, so whoever edits the content can find the
    // file.
    EXPECT_NE(bad.error.find(file), std::string::npos) << bad.error;
    EXPECT_NE(bad.error.find(c.expected), std::string::npos) << bad.error;
  }
}

}  // namespace
}  // namespace eng::testing
