/*
 * Builds one settings value in layers: the struct's defaults, then the data asset if it loads,
 * then a zero video length when nobody watches, then the environment. Later layers win, so their
 * order decides the result. Asset fields are checked by the predicates listed in Reflect.
 * Environment text is parsed and range-checked on its own path, and reaches a setting only once it
 * has passed, so a bad variable leaves the earlier layer's value standing.
 */
#include "engine/services/ad_settings.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "engine/assets/component_registry.h"
#include "engine/assets/fields.h"
#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/core/world_api.h"

namespace eng {
namespace {

// NaN fails both comparisons, so it is rejected without a test of its own.
bool UnitInterval(float v) { return v >= 0 && v <= 1; }
bool NotNegative(int32_t v) { return v >= 0; }
// The comparison alone would let infinity through, hence the isfinite test.
bool FiniteNonNegative(float v) { return std::isfinite(v) && v >= 0; }

std::string NumberText(float v) {
  std::string s = std::to_string(v);
  // "0.500000" reads worse than "0.5" in an error line.
  while (s.size() > 1 && s.back() == '0') s.pop_back();
  // The loop above stops at the point, so whole numbers keep their own zeros: 10 goes "10.000000",
  // "10.", "10".
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

// The whole text must be one number: "0.5x" leaves end on the x and fails. On failure out may
// already have been written, so callers pass a scratch variable.
bool ParseNumber(const char* text, float& out) {
  if (!text || !*text) return false;
  // strtod sets errno on a range error but never clears it, so an old error would otherwise reject
  // a good number.
  errno = 0;
  char* end = nullptr;
  const double v = std::strtod(text, &end);
  if (errno != 0 || end == text || *end != '\0' || !std::isfinite(v)) return false;
  out = static_cast<float>(v);
  // Checked again after narrowing: 1e39 is finite as a double but too large for a float.
  return std::isfinite(out);
}

bool ParseFlag(const char* text, bool& out) {
  const std::string_view t = text ? text : "";
  // The comma operator assigns out first, then returns its right-hand value, "recognised".
  // Matching is case-sensitive, and out stays untouched when no word matches.
  if (t == "1" || t == "true" || t == "yes" || t == "on") return out = true, true;
  if (t == "0" || t == "false" || t == "no" || t == "off") return out = false, true;
  return false;
}

bool ApplyNumber(const EnvLookup& lookup, const char* name, float& value, float min, float max,
                 const char* range) {
  const char* text = lookup(name);
  // An unset variable counts as success, while one set to empty text is an error.
  if (!text) return true;
  float parsed = 0;
  if (ParseNumber(text, parsed) && parsed >= min && parsed <= max) {
    value = parsed;
    return true;
  }
  Log::Error(std::string(name) + ": \"" + text + "\" is not a number " + range + "; keeping " +
             NumberText(value));
  return false;
}

bool ApplyFlag(const EnvLookup& lookup, const char* name, bool& value) {
  const char* text = lookup(name);
  if (!text) return true;
  if (ParseFlag(text, value)) return true;
  Log::Error(std::string(name) + ": \"" + text + "\" is not 0 or 1; keeping " +
             (value ? "1" : "0"));
  return false;
}

}  // namespace

void AdNetworkSettings::Reflect(Fields<AdNetworkSettings>& f) {
  f.Field("loadLatency", &AdNetworkSettings::loadLatency).Check(NonNegative, "must be 0 or more")
      .Field("fillRate", &AdNetworkSettings::fillRate).Check(UnitInterval, "must be from 0 to 1")
      .Field("loadFailure", &AdNetworkSettings::loadFailure)
      .Field("showFailure", &AdNetworkSettings::showFailure)
      .Field("videoSeconds", &AdNetworkSettings::videoSeconds).Check(NonNegative, "must be 0 or more")
      .Field("interstitialSkipFirst", &AdNetworkSettings::interstitialSkipFirst)
      .Check(NotNegative, "must be 0 or more")
      .Field("interstitialGapSeconds", &AdNetworkSettings::interstitialGapSeconds)
      .Check(FiniteNonNegative, "must be a finite number of 0 or more")
      .Field("referenceWidth", &AdNetworkSettings::referenceWidth).Check(Positive, "must be above 0")
      .Field("smartBannerHeight", &AdNetworkSettings::smartBannerHeight)
      .Check(Positive, "must be above 0")
      .Field("adaptiveBannerAspect", &AdNetworkSettings::adaptiveBannerAspect)
      .Check(Positive, "must be above 0")
      .Field("closeButtonSize", &AdNetworkSettings::closeButtonSize).Check(Positive, "must be above 0")
      .Field("bannerColor", &AdNetworkSettings::bannerColor)
      .Field("bannerAccentColor", &AdNetworkSettings::bannerAccentColor)
      .Field("bannerTextColor", &AdNetworkSettings::bannerTextColor)
      .Field("bannerText", &AdNetworkSettings::bannerText)
      .Field("videoColor", &AdNetworkSettings::videoColor)
      .Field("videoAccentColor", &AdNetworkSettings::videoAccentColor)
      .Field("videoTextColor", &AdNetworkSettings::videoTextColor)
      .Field("videoText", &AdNetworkSettings::videoText)
      .Field("closeText", &AdNetworkSettings::closeText);
}

bool ApplyAdEnvironment(AdNetworkSettings& s, const EnvLookup& lookup) {
  bool ok = true;
  // &= does not short-circuit as && would, so every variable is still applied and reported after
  // an earlier one fails.
  ok &= ApplyNumber(lookup, "ZS_ADS_LOAD_LATENCY", s.loadLatency, 0, 3600, "from 0 to 3600");
  ok &= ApplyNumber(lookup, "ZS_ADS_FILL_RATE", s.fillRate, 0, 1, "from 0 to 1");
  ok &= ApplyFlag(lookup, "ZS_ADS_LOAD_FAIL", s.loadFailure);
  ok &= ApplyFlag(lookup, "ZS_ADS_SHOW_FAIL", s.showFailure);
  ok &= ApplyNumber(lookup, "ZS_ADS_VIDEO_SECONDS", s.videoSeconds, 0, 3600, "from 0 to 3600");
  return ok;
}

AdNetworkSettings LoadAdNetworkSettings(World& world, bool watched, const EnvLookup& lookup) {
  AdNetworkSettings settings;
  static constexpr std::string_view kAssetName = "Data/AdNetwork";
  if (auto* resources = world.FindService<Resources>(); resources && resources->Exists(kAssetName)) {
    if (auto loaded = resources->Load<AdNetworkSettings>(kAssetName)) settings = *loaded;
  }
  // Must sit between asset and environment: with 5 in the asset and nobody watching this gives 0,
  // yet ZS_ADS_VIDEO_SECONDS=2 still yields 2.
  if (!watched) settings.videoSeconds = 0;
  ApplyAdEnvironment(settings, lookup);
  return settings;
}

ENG_REGISTER_ASSET(AdNetworkSettings)

}  // namespace eng
