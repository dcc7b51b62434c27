#pragma once
// AdUnits: the ad unit identifiers of a build, a data asset ("Data/AdUnits")
// so that a release sets its own units without touching code. The values the
// code starts with are the ad network's published test units.
#include <string>

#include "engine/assets/data_asset.h"
#include "engine/assets/reflect.h"

namespace game {

class AdUnits : public eng::DataAsset {
 public:
  std::string ApplicationId = "ca-app-pub-3940256099942544";  // publisher part of every unit
  std::string android = "3347511713";
  std::string ios = "1458002511";
  std::string BannerIDAndroid = "6300978111";
  std::string BannerIDIos = "2934735716";
  std::string videoRewardIDAndroid = "5224354917";
  std::string videoRewardIDIos = "1712485313";
  std::string videoIDAndroid = "1033173712";
  std::string videoIDIos = "4411468910";

  static void Reflect(eng::Fields<AdUnits>& f);
};

}  // namespace game
