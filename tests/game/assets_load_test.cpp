// Every file the game ships must read cleanly with the game's own components
// registered: a broken template or scene fails here, not in front of a player.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/assets/validate.h"
#include "engine/core/world_api.h"
#include "game/localisation/translate.h"
#include "game/localisation/translation_table.h"

namespace {

TEST(AssetsLoad, EveryShippedAssetReads) {
  std::vector<std::string> errors;
#ifdef ZS_GENERATED_DIR
  const bool ok = eng::ValidateAllAssets(ZS_ASSETS_DIR, {ZS_GENERATED_DIR}, errors);
#else
  const bool ok = eng::ValidateAllAssets(ZS_ASSETS_DIR, errors);
#endif
  std::string listing;
  for (const std::string& e : errors) listing += "\n  " + e;
  EXPECT_TRUE(ok) << errors.size() << " broken asset(s):" << listing;
}

// A plain text file, so the check above reads it without looking inside.
TEST(AssetsLoad, TheTranslationTableReadsWithoutAFault) {
  eng::World world;
  world.Service<eng::Resources>().SetRoots({std::filesystem::path(ZS_ASSETS_DIR) / "Resources"});
  const auto text = world.Service<eng::Resources>().LoadText(game::Translate::kTable);
  ASSERT_TRUE(text);
  std::string listing;
  for (const std::string& p : game::ParseTranslationTable(*text, game::Translate::kTable).problems)
    listing += "\n  " + p;
  EXPECT_TRUE(listing.empty()) << listing;
}

}  // namespace
