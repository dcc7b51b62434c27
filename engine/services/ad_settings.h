#pragma once
// AdNetworkSettings: how the local ad network behaves. This build has no real
// network, so the client serves house ads of its own; these values decide how
// long a load takes, how often it fills, whether loads or shows fail, how long
// a video runs and how the house ads look. The data asset
// "Data/AdNetwork" sets them for the shipped game; the environment overrides
// a few for tests and CI (ZS_ADS_LOAD_LATENCY, ZS_ADS_FILL_RATE,
// ZS_ADS_LOAD_FAIL, ZS_ADS_SHOW_FAIL, ZS_ADS_VIDEO_SECONDS). A bad value is
// reported once, naming the setting and the value, and the previous value is
// kept.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/assets/data_asset.h"
#include "engine/math/color.h"

namespace eng {

template <class T>
class Fields;
class World;

struct AdNetworkSettings : DataAsset {
  static void Reflect(Fields<AdNetworkSettings>& f);

  float loadLatency = 0;   // seconds of unscaled time from a load to its outcome
  float fillRate = 1;      // 0..1: the share of loads that get an ad
  bool loadFailure = false;  // every load fails (a network error)
  bool showFailure = false;  // every video fails to show
  float videoSeconds = 5;  // length of a house video where one is watched
  // The network's frequency cap on interstitials, as any network keeps one
  // for its advertisers: the first `interstitialSkipFirst` requests to show
  // one in a run (since Initialize) get none, and after one has shown, none
  // shows for `interstitialGapSeconds` of the client's clock (unscaled: it
  // runs through pauses and videos, as the player's own time does), counted
  // from the start of the last one shown. A refused show fails with
  // "frequency cap". Rewarded videos, which the player asks for, are never
  // capped. 0 and 0: no cap.
  int32_t interstitialSkipFirst = 0;
  float interstitialGapSeconds = 0;

  // House ads are laid out in units of a screen this many pixels wide, like a
  // canvas that follows the width.
  float referenceWidth = 1080;
  float smartBannerHeight = 150;        // units; the screen-wide banner
  float adaptiveBannerAspect = 6.4f;    // width / height of the adaptive banner
  float closeButtonSize = 140;          // units; the video's close control
  Color bannerColor{0.12f, 0.12f, 0.16f, 1};
  Color bannerAccentColor{0.95f, 0.75f, 0.15f, 1};
  Color bannerTextColor = Color::white();
  std::string bannerText = "Ad";
  Color videoColor{0.05f, 0.05f, 0.08f, 1};
  Color videoAccentColor{0.95f, 0.75f, 0.15f, 1};
  Color videoTextColor = Color::white();
  std::string videoText = "Ad";
  std::string closeText = "X";
};

// Reads one environment variable; null when it is not set. The real
// environment by default, a table in tests.
using EnvLookup = std::function<const char*(const char* name)>;

// Applies the ZS_ADS_* variables that are set. Each bad one logs one error
// ("ZS_ADS_FILL_RATE: \"lots\" is not a number from 0 to 1; keeping 1") and
// leaves its setting unchanged. Returns false when any was bad.
bool ApplyAdEnvironment(AdNetworkSettings& settings, const EnvLookup& lookup);

// The settings of a run: the data asset "Data/AdNetwork" from the World's
// resources when it exists and reads (a broken one is reported by Resources
// and the defaults kept), videos of zero length unless `watched` (a window
// someone looks at), then the environment on top.
AdNetworkSettings LoadAdNetworkSettings(World& world, bool watched, const EnvLookup& lookup);

}  // namespace eng
