// Every shipped map gets a nav mesh with room to walk: a map whose ground is
// missing, mislayered or covered by its blocks fails here.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/assets/template_ref.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/navigation/nav_mesh_surface.h"
#include "engine/navigation/navigation.h"

namespace {

std::vector<std::string> ShippedMaps() {
  std::vector<std::string> names;
  const std::filesystem::path root = std::filesystem::path(ZS_ASSETS_DIR) / "Resources";
  for (const char* folder : {"InitialMaps", "RandomMaps", "BossMaps"})
    for (const auto& file : std::filesystem::directory_iterator(root / folder))
      if (file.path().extension() == ".json")
        names.push_back(std::string(folder) + "/" + file.path().stem().string());
  return names;
}

TEST(MapNavMesh, EveryShippedMapBuildsAWalkableMesh) {
  const std::vector<std::string> maps = ShippedMaps();
  ASSERT_FALSE(maps.empty());
  for (const std::string& name : maps) {
    SCOPED_TRACE(name);
    eng::LogCapture log;
    eng::World world;
    eng::Resources& res = world.Service<eng::Resources>();
    res.SetRoots({std::filesystem::path(ZS_ASSETS_DIR) / "Resources", ZS_GENERATED_DIR});
    res.LoadDataAsset("Data/Layers");
    eng::Entity* copy = eng::TemplateRef(name).Instantiate();
    ASSERT_NE(copy, nullptr);
    world.Tick(1.0f / 60);
    std::vector<eng::NavMeshSurface*> surfaces;
    copy->GetComponents(surfaces);
    ASSERT_EQ(surfaces.size(), 1u) << "the map's root needs one NavMeshSurface";
    const eng::NavMeshSurface* surface = surfaces.front();
    EXPECT_NE(surface->settings, nullptr) << "the surface names its settings";
    EXPECT_TRUE(surface->built());
    EXPECT_GT(surface->polygonCount(), 0);
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0u);
    // The mesh is under the map's middle somewhere near the ground.
    eng::Vec3 onMesh;
    EXPECT_TRUE(eng::Navigation::SamplePosition(copy->transform().position(), 60, onMesh));
  }
}

}  // namespace
