/*
 * Checks which map a level number gets, when the biome changes, and which catalogue files are
 * refused. The fixture fills a small catalogue by hand inside a started game, because the choice
 * of map also reads and writes the game's saved progress. Asking for a map is thus not a plain
 * lookup: it can switch the biome and uses up a map from the random or boss list. Tests ask for
 * levels in rising order and read the biome before each call. The file test needs no game and
 * loads JSON through a bare world.
 */
#include "game/levels/maps_loader.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>

#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/render/texture.h"
#include "game/core/game_global.h"
#include "game/progress/game_progress.h"
#include "tests/engine/assets/asset_dir.h"
#include "tests/support/game_fixture.h"

namespace game {
namespace {

using testing_support::GameRun;

// A reference to the shared progress, not a copy, so tests can both read the biome and set it. It
// is reachable only once the game has started.
DTOGameProgress& Progress() { return GameGlobal::Instance().gameProgress->myProgress; }

class MapsLoaderTest : public ::testing::Test {
 protected:
  // Three fixed maps, three random ones, two bosses and a period of 5: small enough for the tests
  // to run through each list. Two biomes make the index either 0 or 1.
  void SetUp() override {
    ASSERT_TRUE(run.started()) << run.startError();
    catalogue.maps = {"Map1", "Map2", "Map3"};
    catalogue.randomMaps = {"Crossroads", "Alleys", "Courtyard"};
    catalogue.BossMaps = {"Arena", "Fortress"};
    catalogue.bossFrequency = 5;
    for (int i = 0; i < 2; ++i)
      catalogue.Biomes.push_back({eng::MakeSolidTexture("g" + std::to_string(i), {}),
                                  eng::MakeSolidTexture("f" + std::to_string(i), {})});
    catalogue.biomeGrounds = std::make_shared<eng::Material>("ground", eng::ShaderKind::Block);
    catalogue.biomeFaces = std::make_shared<eng::Material>("faces", eng::ShaderKind::Block);
    // Comes after the lists are filled; a test that empties a list calls it again.
    catalogue.Init();
  }
  // Gives the part of the template name before the slash, so "BossMaps/Arena" becomes "BossMaps",
  // and "none" when there is no map. It calls GetMap, with all its effects on the biome and the
  // lists.
  std::string Folder(int level) {
    eng::TemplateRef t = catalogue.GetMap(level);
    return t ? t.name().substr(0, t.name().find('/')) : "none";
  }
  GameRun run;
  MapsLoader catalogue;
};

TEST_F(MapsLoaderTest, LevelsFollowTheFixedListThenTheBossPeriod) {
  struct Case {
    int level;
    const char* folder;
    bool biomeChanges;
  };
  // Multiples of 5 are boss levels, and the biome changes on the level after each boss, 6 and 11.
  // Level 1 sits at the same place in the period but is a fixed map, so it changes nothing.
  const Case cases[] = {
      {1, "InitialMaps", false}, {3, "InitialMaps", false}, {4, "RandomMaps", false},
      {5, "BossMaps", false},    {6, "RandomMaps", true},   {7, "RandomMaps", false},
      {9, "RandomMaps", false},  {10, "BossMaps", false},   {11, "RandomMaps", true},
  };
  for (const Case& c : cases) {
    // Read before Folder is called, since that call is what may change it.
    const int biomeBefore = Progress().currentBiome;
    EXPECT_EQ(Folder(c.level), c.folder) << "level " << c.level;
    EXPECT_EQ(Progress().currentBiome != biomeBefore, c.biomeChanges) << "level " << c.level;
  }
  EXPECT_EQ(catalogue.GetMap(2).name(), "InitialMaps/Map2");
}

TEST_F(MapsLoaderTest, EveryRandomMapIsPlayedBeforeAnyRepeats) {
  std::set<std::string> seen;
  // Level 5 is left out because it draws from the boss list. Three draws from three maps must give
  // three names, whatever the order.
  for (int level : {4, 6, 7}) seen.insert(catalogue.GetMap(level).name());
  EXPECT_EQ(seen.size(), 3u);
  std::set<std::string> bosses;
  for (int level : {5, 10}) bosses.insert(catalogue.GetMap(level).name());
  EXPECT_EQ(bosses.size(), 2u);
}

TEST_F(MapsLoaderTest, BiomeChangesSwitchBetweenTwoAndKeepASingleOne) {
  for (int i = 0; i < 5; ++i) {
    const int before = Progress().currentBiome;
    catalogue.ChangeBiome();
    // With two biomes the index flips between 0 and 1, which is what 1 - before says.
    EXPECT_EQ(Progress().currentBiome, 1 - before);
  }
  catalogue.Biomes.resize(1);
  // Back to 0 first, because five flips may have left the index at 1, past the end of a list of
  // one.
  Progress().currentBiome = 0;
  catalogue.ChangeBiome();
  EXPECT_EQ(Progress().currentBiome, 0);
}

TEST_F(MapsLoaderTest, TheBiomeTexturesGoToTheirSlots) {
  // The second biome is chosen so that textures left over from the first would show. Its ground
  // goes on the top of both materials, its face on the two sides.
  Progress().currentBiome = 1;
  catalogue.AplyBiome();
  EXPECT_EQ(catalogue.biomeGrounds->GetTexture("_Top"), catalogue.Biomes[1].ground);
  EXPECT_EQ(catalogue.biomeFaces->GetTexture("_Top"), catalogue.Biomes[1].ground);
  EXPECT_EQ(catalogue.biomeFaces->GetTexture("_Side"), catalogue.Biomes[1].face);
  EXPECT_EQ(catalogue.biomeFaces->GetTexture("_Side2"), catalogue.Biomes[1].face);
}

TEST_F(MapsLoaderTest, BoundaryPeriods) {
  // With no fixed maps, even level 1 goes through the period.
  catalogue.maps.clear();
  catalogue.Init();
  // Every level is a multiple of 1, and of -1 as well, since 3 % -1 is 0 in C++; both periods give
  // a boss.
  catalogue.bossFrequency = 1;
  EXPECT_EQ(Folder(3), "BossMaps");
  catalogue.bossFrequency = -1;
  EXPECT_EQ(Folder(3), "BossMaps");
  catalogue.bossFrequency = 0;
  const int before = Progress().currentBiome;
  EXPECT_EQ(Folder(1), "RandomMaps");
  EXPECT_NE(Progress().currentBiome, before);  // level 1, not fixed: r = 1

  // Below level 1 there is no map, whatever the period.
  eng::LogCapture log;
  // The lowest int is included because subtracting from it or negating it would overflow. Each of
  // the three levels must log exactly one error.
  for (int level : {0, -1, std::numeric_limits<int>::min()}) EXPECT_EQ(Folder(level), "none");
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 3u);
}

// A period below 1 is not a period: 0 never gives a boss level and -1 makes
// every random level one. The catalogue file is refused, naming the field.
TEST(MapsLoaderFile, RefusesABossPeriodBelowOne) {
  eng::World world;
  eng::testing::AssetDir dir;
  eng::Resources& res = world.Service<eng::Resources>();
  res.SetRoots({dir.resources()});
  // The same minimal file with a valid period loads, so the refusals below can only come from the
  // period.
  dir.Write("Data/Good.json", R"({"type": "MapsLoader", "bossFrequency": 5})");
  eng::LoadResult<eng::DataAsset> good = res.LoadDataAsset("Data/Good");
  ASSERT_TRUE(good) << good.error;
  EXPECT_EQ(static_cast<const MapsLoader&>(*good).bossFrequency, 5);
  struct Case {
    const char* name;
    const char* fields;
  } cases[] = {{"Zero", R"(, "bossFrequency": 0)"}, {"Minus", R"(, "bossFrequency": -1)"}, {"Absent", ""}};
  // Leaving the field out is refused like a bad value, so a catalogue cannot fall back on a
  // default period without notice.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = dir.Write(std::string("Data/") + c.name + ".json",
                                       std::string(R"({"type": "MapsLoader")") + c.fields + "}");
    eng::LoadResult<eng::DataAsset> bad = res.LoadDataAsset(std::string("Data/") + c.name);
    EXPECT_FALSE(bad);
    EXPECT_NE(bad.error.find(file), std::string::npos) << bad.error;
    EXPECT_NE(bad.error.find("MapsLoader.bossFrequency"), std::string::npos) << bad.error;
  }
}

}  // namespace
}  // namespace game
