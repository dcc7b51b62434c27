/*
 * Fills the raw run's settings from JSON content files, stopping at the first value that is
 * missing or malformed. LoadRawSettings drives it all: it reads the layer table, parses the four
 * other files, copies numbers through pointers straight into the caller's structs, and last
 * derives each zombie's scale and reach from its life. Helpers that take `error` word the failure
 * themselves; LayerNamed and EvaluateCurve only signal it, and their callers write the message.
 * Values are stored as they are read, so after a failure the structs may be partly filled.
 */
#include "bench/stage/raw_settings.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

namespace stage_bench {
namespace {

bool ReadFile(const std::string& path, nlohmann::json& out, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = path + ": cannot be read";
    return false;
  }
  // With exceptions off, bad syntax comes back as a discarded value instead of a throw, so it ends
  // in the same message as a file whose top level is not an object.
  out = nlohmann::json::parse(in, nullptr, false);
  if (out.is_discarded() || !out.is_object()) {
    error = path + ": not a JSON object";
    return false;
  }
  return true;
}

// There is no default to fall back on: an absent key, a null and a quoted number all fail alike.
// Whole numbers pass and are converted to float.
bool ReadNumber(const nlohmann::json& node, const std::string& where, const char* key, float& out,
                std::string& error) {
  auto it = node.find(key);
  if (it == node.end() || !it->is_number()) {
    error = where + "." + key + ": must be written out as a number";
    return false;
  }
  out = it->get<float>();
  return true;
}

// The fields of one component of a template's own list (a variant's
// overrides or additions), each of them required.
bool ReadComponent(const nlohmann::json& tpl, const std::string& path, const char* type,
                   std::vector<std::pair<const char*, float*>> fields, std::string& error) {
  // The first component of the type decides, with "components" searched before "addComponents"; a
  // later one of the same type is not looked at, even to supply a field the first lacks.
  for (const char* list : {"components", "addComponents"}) {
    auto it = tpl.find(list);
    if (it == tpl.end() || !it->is_array()) continue;
    for (const auto& c : *it)
      if (c.is_object() && c.value("type", "") == type) {
        for (auto& [key, out] : fields)
          if (!ReadNumber(c, path + ": " + type, key, *out, error)) return false;
        return true;
      }
  }
  error = path + ": " + type + ": must be written out in the file";
  return false;
}

// The table maps number to name, so the search is by value and the key is the answer: {"8":
// "Enemy"} gives 8 for "Enemy". Keys must be numeric text for stoi; -1 means no layer has the
// name.
int LayerNamed(const nlohmann::json& names, const std::string& name) {
  for (auto it = names.begin(); it != names.end(); ++it)
    if (it->is_string() && it->get<std::string>() == name) return std::stoi(it.key());
  return -1;
}

// The table as the engine reads it; the engine has already refused a broken
// one in the tests, so only what the raw run needs is checked here.
bool ReadLayers(const std::string& path, RawLayers& layers, std::string& error) {
  nlohmann::json j;
  if (!ReadFile(path, j, error)) return false;
  const auto names = j.find("names");
  if (names == j.end() || !names->is_object()) {
    error = path + ".names: must be an object of layer numbers to names";
    return false;
  }
  layers.player = LayerNamed(*names, "Player");
  layers.enemy = LayerNamed(*names, "Enemy");
  if (layers.player < 0 || layers.enemy < 0) {
    error = path + ".names: must name the layers \"Player\" and \"Enemy\"";
    return false;
  }
  // Every pair collides until "ignores" takes it out, so a table without that entry leaves all
  // masks full.
  layers.masks.fill(0xffffffffu);
  const auto ignores = j.find("ignores");
  if (ignores == j.end()) return true;
  for (auto it = ignores->begin(); it != ignores->end(); ++it) {
    const int a = LayerNamed(*names, it.key());
    for (const auto& other : *it) {
      // An entry that is not a string becomes -1 too, and is reported as an unknown name.
      const int b = other.is_string() ? LayerNamed(*names, other.get<std::string>()) : -1;
      if (a < 0 || b < 0) {
        error = path + ".ignores[\"" + it.key() + "\"]: names a layer the table does not";
        return false;
      }
      // Cleared on both sides, so a pair needs listing only once and the masks stay symmetric. For
      // layers 8 and 9, masks[8] becomes 0xfffffdff and masks[9] 0xfffffeff. Layer numbers must
      // lie in 0 to 31, the size of the array and the bits of a mask.
      layers.masks[static_cast<size_t>(a)] &= ~(1u << b);
      layers.masks[static_cast<size_t>(b)] &= ~(1u << a);
    }
  }
  return true;
}

// A curve of [time, value] keys with flat tangents, as the engine reads one:
// a cubic Hermite between keys (smoothstep), the end values outside them.
bool EvaluateCurve(const nlohmann::json& keys, float t, float& out) {
  if (!keys.is_array() || keys.empty()) return false;
  // All keys are checked before any is used, so a malformed one fails the curve even when `t` lies
  // nowhere near it.
  std::vector<std::pair<float, float>> k;
  for (const auto& key : keys) {
    if (!key.is_array() || key.size() < 2 || !key[0].is_number() || !key[1].is_number()) return false;
    k.emplace_back(key[0].get<float>(), key[1].get<float>());
  }
  if (t <= k.front().first) {
    out = k.front().second;
    return true;
  }
  for (size_t i = 1; i < k.size(); ++i) {
    // Keys must ascend in time: the first one at or after `t` closes the segment. With keys [0, 1]
    // and [1, 2] and t = 0.25, h is 0.0625 * 2.5 = 0.15625 and the result 1.15625.
    if (t > k[i].first) continue;
    const float span = k[i].first - k[i - 1].first;
    const float u = span > 0 ? (t - k[i - 1].first) / span : 1;
    const float h = u * u * (3 - 2 * u);
    out = k[i - 1].second + (k[i].second - k[i - 1].second) * h;
    return true;
  }
  out = k.back().second;
  return true;
}

// As the game sizes a zombie by its life (EnemyController::UpdateGR): the
// global enemyScale curve at (life - 1) / 29, times 3, plus the zombie's own
// scaleBase; it stops steering within 0.75 times its scale squared.
bool ZombieScale(const nlohmann::json& globalVariables, const std::string& where, float maxLife,
                 float scaleBase, float& scale, float& reach2, std::string& error) {
  // A life of 1 reads the curve at 0, a life of 30 at 1. A missing enemyScale arrives as null,
  // which EvaluateCurve refuses.
  constexpr float kScaleFactor = 3, kLifeSpan = 29;
  float curve = 0;
  if (!EvaluateCurve(globalVariables.value("enemyScale", nlohmann::json()), (maxLife - 1) / kLifeSpan, curve)) {
    error = where + ": GlobalVariables.enemyScale: must be a list of [time, value] keys";
    return false;
  }
  scale = kScaleFactor * curve + scaleBase;
  // Kept squared because the chase compares it with a squared distance: a scale of 2 gives 3, a
  // reach of about 1.73.
  reach2 = 0.75f * scale * scale;
  return true;
}

}  // namespace

bool LoadRawSettings(const std::string& resourcesDir, RawNavSettings& nav, RawZombieSettings& z,
                     RawLayers& layers, std::string& error) {
  if (!ReadLayers(resourcesDir + "/Data/Layers.json", layers, error)) return false;
  const std::string navPath = resourcesDir + "/BenchMaps/Navigation.json";
  const std::string bodyPath = resourcesDir + "/BenchMaps/ZombieBody.json";
  const std::string agentPath = resourcesDir + "/BenchMaps/ZombieAgent.json";
  const std::string globalPath = resourcesDir + "/00GameGlobal.json";
  nlohmann::json n, body, agent, global;
  if (!ReadFile(navPath, n, error) || !ReadFile(bodyPath, body, error) || !ReadFile(agentPath, agent, error) ||
      !ReadFile(globalPath, global, error))
    return false;
  // maxAgents is read as a float like the rest; RunRaw casts it to int.
  const std::pair<const char*, float*> navFields[] = {
      {"agentRadius", &nav.agentRadius}, {"agentHeight", &nav.agentHeight}, {"maxClimb", &nav.maxClimb},
      {"maxSlope", &nav.maxSlope},       {"cellSize", &nav.cellSize},       {"cellHeight", &nav.cellHeight},
      {"minRegionArea", &nav.minRegionArea}, {"maxAgentRadius", &nav.maxAgentRadius},
      {"maxAgents", &nav.maxAgents}};
  for (const auto& [key, out] : navFields)
    if (!ReadNumber(n, navPath, key, *out, error)) return false;
  // The chain stops at the first failure, so `error` keeps that one's message. Capsule sizes are
  // stored unscaled, and RunRaw multiplies them by the scales derived below.
  if (!ReadComponent(body, bodyPath, "Rigidbody", {{"mass", &z.bodyMass}}, error) ||
      !ReadComponent(body, bodyPath, "EnemyMovementZombieRB", {{"speed", &z.bodySpeed}}, error) ||
      !ReadComponent(body, bodyPath, "CapsuleCollider",
                     {{"radius", &z.bodyCapsuleRadius}, {"height", &z.bodyCapsuleHeight}}, error) ||
      !ReadComponent(agent, agentPath, "NavMeshAgent",
                     {{"speed", &z.agentSpeed}, {"radius", &z.agentRadius}, {"height", &z.agentHeight}},
                     error) ||
      !ReadComponent(agent, agentPath, "CapsuleCollider",
                     {{"radius", &z.agentCapsuleRadius}, {"height", &z.agentCapsuleHeight}}, error))
    return false;
  float agentLife = 0, agentBase = 0, bodyLife = 0, bodyBase = 0;
  if (!ReadComponent(agent, agentPath, "EnemyController", {{"MaxLife", &agentLife}, {"scaleBase", &agentBase}},
                     error) ||
      !ReadComponent(body, bodyPath, "EnemyController", {{"MaxLife", &bodyLife}, {"scaleBase", &bodyBase}}, error))
    return false;
  // Points into `global`, which must outlive it. Without a break, the last GlobalVariables in the
  // list is the one used.
  const nlohmann::json* variables = nullptr;
  if (auto it = global.find("components"); it != global.end() && it->is_array())
    for (const auto& c : *it)
      if (c.is_object() && c.value("type", "") == "GlobalVariables") variables = &c;
  if (!variables) {
    error = globalPath + ": GlobalVariables: must be written out in the file";
    return false;
  }
  return ZombieScale(*variables, globalPath, agentLife, agentBase, z.agentScale, z.agentReach2, error) &&
         ZombieScale(*variables, globalPath, bodyLife, bodyBase, z.bodyScale, z.bodyReach2, error);
}

}  // namespace stage_bench
