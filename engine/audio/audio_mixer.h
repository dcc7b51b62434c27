#pragma once
// AudioMixer: the World's tree of mixer groups ("Master" at the root, then
// groups such as "Music" and "Effects" below it), each with a volume in
// decibels, and the exposed parameters: names ("Volume") bound to a group's
// volume so game code and settings can set a level without knowing the tree.
// A source's loudness is its own volume times the linear gain of its group
// and of every group above it.
//
// The tree comes from a config made in code or from a JSON data file:
//   {"groups": [{"name": "Master"},
//               {"name": "Music", "parent": "Master", "volume": -6.0}],
//    "exposed": {"Volume": "Master"}}
// A bad config is refused whole with one error naming the file and the fault;
// the mixer keeps what it had.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

struct AudioMixerGroupConfig {
  std::string name;
  std::string parent;   // empty: under the root (the first group is the root)
  float volume = 0;     // dB
};

struct AudioMixerConfig {
  std::vector<AudioMixerGroupConfig> groups{{"Master", "", 0}};
  // Exposed parameter name -> group whose volume it sets.
  std::vector<std::pair<std::string, std::string>> exposed{{"MasterVolume", "Master"}};
};

// Reads the JSON form above; `source` names the data in the error.
bool ParseAudioMixerConfig(std::string_view json, const std::string& source,
                           AudioMixerConfig& out, std::string* error);

class AudioMixer {
 public:
  AudioMixer();

  // Replaces the tree. Fails (changing nothing) on duplicate or empty group
  // names, unknown parents, loops, or exposed names bound to unknown groups.
  bool Configure(const AudioMixerConfig& config, std::string* error);
  // Reads and applies a JSON mixer file; logs the error too.
  bool LoadFromFile(const std::string& path, std::string* error = nullptr);

  // Exposed parameters, in dB, clamped to -80..20. False for unknown names.
  bool SetFloat(std::string_view name, float dB);
  bool GetFloat(std::string_view name, float& dB) const;

  bool HasGroup(std::string_view name) const { return Find(name) >= 0; }
  const std::string& rootName() const { return groups_.front().name; }
  bool SetGroupVolume(std::string_view group, float dB);
  float GroupVolume(std::string_view group) const;  // dB; 0 for unknown groups
  // Linear gain of a group times all its parents'. An unknown or empty name
  // is the root's, so a source with a misspelt output is still heard (and a
  // muted master still mutes it).
  float GroupGain(std::string_view group) const;

 private:
  struct Group {
    std::string name;
    int parent;  // -1 for the root
    float volume;
  };
  int Find(std::string_view name) const;
  std::vector<Group> groups_;
  std::vector<std::pair<std::string, int>> exposed_;
};

}  // namespace eng
