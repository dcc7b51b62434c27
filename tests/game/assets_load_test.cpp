// Every file the game ships must read cleanly with the game's own components
// registered: a broken template or scene fails here, not in front of a player.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/validate.h"

namespace {

TEST(AssetsLoad, EveryShippedAssetReads) {
  std::vector<std::string> errors;
  const bool ok = eng::ValidateAllAssets(ZS_ASSETS_DIR, errors);
  std::string listing;
  for (const std::string& e : errors) listing += "\n  " + e;
  EXPECT_TRUE(ok) << errors.size() << " broken asset(s):" << listing;
}

}  // namespace
