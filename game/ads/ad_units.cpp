/*
 * Binds the identifiers to the field names used in the asset's data; AdManager::Start copies the
 * resulting values over its own before it joins them into complete unit identifiers.
 */
#include "game/ads/ad_units.h"

namespace game {

void AdUnits::Reflect(eng::Fields<AdUnits>& f) {
  f.Field("ApplicationId", &AdUnits::ApplicationId)
      .Field("android", &AdUnits::android)
      .Field("ios", &AdUnits::ios)
      .Field("BannerIDAndroid", &AdUnits::BannerIDAndroid)
      .Field("BannerIDIos", &AdUnits::BannerIDIos)
      .Field("videoRewardIDAndroid", &AdUnits::videoRewardIDAndroid)
      .Field("videoRewardIDIos", &AdUnits::videoRewardIDIos)
      .Field("videoIDAndroid", &AdUnits::videoIDAndroid)
      .Field("videoIDIos", &AdUnits::videoIDIos);
}

ENG_REGISTER_ASSET(AdUnits)

}  // namespace game
