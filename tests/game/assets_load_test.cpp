// Every file the game ships must read cleanly with the game's own components
// registered: a broken template or scene fails here, not in front of a player.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/validate.h"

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

}  // namespace
