/*
 * Builds a checked tree of volume groups from a config or JSON text and answers level queries from
 * it. Text becomes a config in ParseAudioMixerConfig, which tries it on a throwaway mixer;
 * Configure then turns names into a flat list of groups linked by parent index, with the root at
 * index 0. The setters only change a group's stored decibels, and GroupGain multiplies up the
 * parent links on each call, so a new level counts from the next query. Exposed parameters hold
 * indices into the same list.
 */
#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/assets/asset_kinds.h"
#include "engine/audio/decibel.h"
#include "engine/core/log.h"

namespace eng {

bool ParseAudioMixerConfig(std::string_view text, const std::string& source,
                           AudioMixerConfig& out, std::string* error) {
  auto fail = [&](const std::string& what) {
    if (error) *error = source + ": " + what;
    return false;
  };
  // The last argument turns exceptions off, so a syntax error comes back as a discarded value.
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded()) return fail("not valid JSON");
  if (!j.is_object()) return fail("expected an object with \"groups\"");
  AudioMixerConfig config;
  // A new config already holds a "Master" group and a "MasterVolume" binding. Left in, they would
  // stand before the file's own entries, and a file that defines "Master" would be refused as a
  // duplicate.
  config.groups.clear();
  config.exposed.clear();
  for (const auto& [key, value] : j.items())
    if (key != "groups" && key != "exposed") return fail("unknown member \"" + key + "\"");
  if (!j.contains("groups") || !j["groups"].is_array() || j["groups"].empty())
    return fail("\"groups\" must be a non-empty list");
  for (size_t i = 0; i < j["groups"].size(); ++i) {
    const auto& g = j["groups"][i];
    const std::string where = "groups[" + std::to_string(i) + "]";
    if (!g.is_object()) return fail(where + ": expected an object");
    AudioMixerGroupConfig group;
    for (const auto& [key, value] : g.items()) {
      // A known key with a value of the wrong type falls past its own branch to the "wrong kind"
      // error. The volume is range-checked as a double first, since a number such as 1e39 is valid
      // JSON but does not fit a float.
      if (key == "name" && value.is_string()) group.name = value.get<std::string>();
      else if (key == "parent" && value.is_string()) group.parent = value.get<std::string>();
      else if (key == "volume" && value.is_number() &&
               std::fabs(value.get<double>()) <= std::numeric_limits<float>::max())
        group.volume = value.get<float>();
      else if (key == "name" || key == "parent" || key == "volume")
        return fail(where + "." + key + ": wrong kind of value");
      else return fail(where + ": unknown member \"" + key + "\"");
    }
    config.groups.push_back(std::move(group));
  }
  if (j.contains("exposed")) {
    if (!j["exposed"].is_object()) return fail("\"exposed\" must map names to group names");
    for (const auto& [name, group] : j["exposed"].items()) {
      if (!group.is_string()) return fail("exposed." + name + ": expected a group name");
      config.exposed.emplace_back(name, group.get<std::string>());
    }
  }
  // Tree checks are Configure's; run them here too so a file's error names the file.
  AudioMixer probe;
  std::string why;
  if (!probe.Configure(config, &why)) return fail(why);
  // Reached only when every check has passed, so a failed parse leaves the caller's `out` as it
  // was.
  out = std::move(config);
  return true;
}

// The default config gives one root group, and Configure refuses an empty list, so index 0 and
// rootName() are valid from here on.
AudioMixer::AudioMixer() { Configure(AudioMixerConfig{}, nullptr); }

int AudioMixer::Find(std::string_view name) const {
  for (size_t i = 0; i < groups_.size(); ++i)
    if (groups_[i].name == name) return static_cast<int>(i);
  return -1;
}

bool AudioMixer::Configure(const AudioMixerConfig& config, std::string* error) {
  auto fail = [&](const std::string& what) {
    if (error) *error = what;
    return false;
  };
  if (config.groups.empty()) return fail("a mixer needs at least one group");
  std::vector<Group> groups;
  for (const auto& g : config.groups) {
    if (g.name.empty()) return fail("a mixer group has no name");
    for (const auto& other : groups)
      if (other.name == g.name) return fail("mixer group \"" + g.name + "\" is defined twice");
    // The parent stays -1 until all groups are known, so a group may name a parent listed after
    // it. Volumes are limited here: 35 dB is stored as 20, and -200 as -80.
    groups.push_back({g.name, -1, std::clamp(g.volume, kSilentDecibels, kMaxDecibels)});
  }
  auto find = [&](const std::string& name) {
    for (size_t i = 0; i < groups.size(); ++i)
      if (groups[i].name == name) return static_cast<int>(i);
    return -1;
  };
  // Starts at 1 because the first group is the root and must keep -1, which ends the walk in
  // GroupGain.
  for (size_t i = 1; i < groups.size(); ++i) {
    const std::string& parent = config.groups[i].parent;
    const int p = parent.empty() ? 0 : find(parent);
    if (p < 0)
      return fail("mixer group \"" + groups[i].name + "\" has unknown parent \"" + parent + "\"");
    if (p == static_cast<int>(i))
      return fail("mixer group \"" + groups[i].name + "\" is its own parent");
    groups[i].parent = p;
  }
  if (!config.groups[0].parent.empty())
    return fail("the first mixer group \"" + groups[0].name + "\" is the root and has no parent");
  // Every chain must reach the root within as many steps as there are groups.
  for (size_t i = 0; i < groups.size(); ++i) {
    int at = static_cast<int>(i);
    // Stops at the root, or gives up after more steps than a loop-free chain can have. With Master
    // at 0 and groups 1 and 2 naming each other, a start at 1 goes 2, 1, 2, 1 and ends above 0, so
    // it is refused. GroupGain has no step limit and relies on this check.
    for (size_t steps = 0; at > 0 && steps <= groups.size(); ++steps) at = groups[at].parent;
    if (at != 0) return fail("mixer group \"" + groups[i].name + "\" is in a loop of parents");
  }
  std::vector<std::pair<std::string, int>> exposed;
  for (const auto& [name, group] : config.exposed) {
    const int g = find(group);
    if (g < 0) return fail("exposed parameter \"" + name + "\" names unknown group \"" + group + "\"");
    exposed.emplace_back(name, g);
  }
  // Both lists are replaced together, after the last check, because the indices in exposed_ fit
  // only the groups they were looked up in.
  groups_ = std::move(groups);
  exposed_ = std::move(exposed);
  return true;
}

bool AudioMixer::LoadFromFile(const std::string& path, std::string* error) {
  std::ifstream in(path);
  std::string why;
  AudioMixerConfig config;
  bool ok = false;
  if (!in) {
    why = path + ": cannot open mixer file";
  } else {
    std::stringstream text;
    text << in.rdbuf();
    // The parse fills only the local config; Configure then installs it in this mixer. If the
    // parse fails, Configure does not run and `why` keeps the parse error.
    ok = ParseAudioMixerConfig(text.str(), path, config, &why) && Configure(config, &why);
  }
  if (!ok) {
    Log::Error(why);
    if (error) *error = why;
  }
  return ok;
}

bool AudioMixer::SetFloat(std::string_view name, float dB) {
  for (const auto& [n, g] : exposed_)
    if (n == name) {
      // NaN is tested apart because it would pass through clamp unchanged and come back from
      // GetFloat.
      groups_[g].volume = std::isnan(dB) ? kSilentDecibels : std::clamp(dB, kSilentDecibels, kMaxDecibels);
      return true;
    }
  return false;
}

bool AudioMixer::GetFloat(std::string_view name, float& dB) const {
  for (const auto& [n, g] : exposed_)
    if (n == name) {
      dB = groups_[g].volume;
      return true;
    }
  return false;
}

bool AudioMixer::SetGroupVolume(std::string_view group, float dB) {
  const int g = Find(group);
  if (g < 0) return false;
  groups_[g].volume = std::isnan(dB) ? kSilentDecibels : std::clamp(dB, kSilentDecibels, kMaxDecibels);
  return true;
}

float AudioMixer::GroupVolume(std::string_view group) const {
  const int g = Find(group);
  return g < 0 ? 0.0f : groups_[g].volume;
}

float AudioMixer::GroupGain(std::string_view group) const {
  int g = group.empty() ? 0 : Find(group);
  if (g < 0) g = 0;
  float gain = 1;
  // A group at -80 dB has gain 0, which silences everything below it. With Music at -6 dB under
  // Master at -6 dB, the result is about 0.5 * 0.5 = 0.25.
  for (; g >= 0; g = groups_[g].parent) gain *= DecibelsToLinear(groups_[g].volume);
  return gain;
}

namespace {

// Lets data name a mixer file ("@Audio/Mixer"): a field of type
// std::shared_ptr<AudioMixerConfig> reads it, and the game applies it.
std::shared_ptr<AudioMixerConfig> ReadMixerAsset(Resources&, const std::string&,
                                                 const std::filesystem::path& file,
                                                 std::string& error) {
  std::ifstream in(file);
  if (!in) {
    error = file.string() + ": cannot open mixer file";
    return nullptr;
  }
  std::stringstream text;
  text << in.rdbuf();
  auto config = std::make_shared<AudioMixerConfig>();
  // The parser puts the path in front of its message, so `error` needs nothing added.
  if (!ParseAudioMixerConfig(text.str(), file.string(), *config, &error)) return nullptr;
  return config;
}

// The registration runs as a side effect of initialising this constant, whose value nothing here
// reads.
[[maybe_unused]] const bool kRegistered =
    RegisterAssetKind<AudioMixerConfig>("AudioMixer", {".json"}, "groups", ReadMixerAsset);

}  // namespace
}  // namespace eng
