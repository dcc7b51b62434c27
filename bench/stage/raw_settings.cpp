/*
 * Reads three JSON files into two plain structs of floats and accepts no default for a missing
 * value. All three are parsed before any field is copied; then the nav values come from the top
 * level of their file, and the zombie values from the components listed in theirs. The first
 * failure ends the load with its text in the error string, so the structs may be only partly
 * filled when the result is false.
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
  // With exceptions turned off, a syntax error comes back as a discarded value, which the next
  // test turns into an error text.
  out = nlohmann::json::parse(in, nullptr, false);
  if (out.is_discarded() || !out.is_object()) {
    error = path + ": not a JSON object";
    return false;
  }
  return true;
}

bool ReadNumber(const nlohmann::json& node, const std::string& where, const char* key, float& out,
                std::string& error) {
  auto it = node.find(key);
  // Integers pass as well as fractions, but a number in quotes or a null does not.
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
  for (const char* list : {"components", "addComponents"}) {
    auto it = tpl.find(list);
    if (it == tpl.end() || !it->is_array()) continue;
    for (const auto& c : *it)
      if (c.is_object() && c.value("type", "") == type) {
        // The first component of the type decides: if it lacks a field the load fails, even when a
        // later one has it.
        for (auto& [key, out] : fields)
          if (!ReadNumber(c, path + ": " + type, key, *out, error)) return false;
        return true;
      }
  }
  error = path + ": " + type + ": must be written out in the file";
  return false;
}

}  // namespace

bool LoadRawSettings(const std::string& resourcesDir, RawNavSettings& nav, RawZombieSettings& z,
                     std::string& error) {
  const std::string navPath = resourcesDir + "/BenchMaps/Navigation.json";
  const std::string bodyPath = resourcesDir + "/BenchMaps/ZombieBody.json";
  const std::string agentPath = resourcesDir + "/BenchMaps/ZombieAgent.json";
  nlohmann::json n, body, agent;
  if (!ReadFile(navPath, n, error) || !ReadFile(bodyPath, body, error) || !ReadFile(agentPath, agent, error))
    return false;
  const std::pair<const char*, float*> navFields[] = {
      {"agentRadius", &nav.agentRadius}, {"agentHeight", &nav.agentHeight}, {"maxClimb", &nav.maxClimb},
      {"maxSlope", &nav.maxSlope},       {"cellSize", &nav.cellSize},       {"cellHeight", &nav.cellHeight},
      {"minRegionArea", &nav.minRegionArea}, {"maxAgentRadius", &nav.maxAgentRadius},
      {"maxAgents", &nav.maxAgents}};
  for (const auto& [key, out] : navFields)
    if (!ReadNumber(n, navPath, key, *out, error)) return false;
  // Both files are asked for a CapsuleCollider, so the file, not the type name, decides which
  // capsule fields are filled.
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
  return true;
}

}  // namespace stage_bench
