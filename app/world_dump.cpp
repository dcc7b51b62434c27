#include "app/world_dump.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/world_api.h"
#include "engine/physics/rigidbody.h"
#include "game/enemies/enemy_controller.h"

namespace app {

bool DumpWorld(const eng::World& world, const std::string& path, std::string& error) {
  nlohmann::ordered_json entities = nlohmann::ordered_json::array();
  world.ForEachEntity([&](eng::Entity& e) {
    if (!e.activeInHierarchy() || e.destroyRequested()) return;
    nlohmann::ordered_json j;
    j["path"] = e.transform().Path();
    eng::Vec3 p = e.transform().position();
    j["position"] = {p.x, p.y, p.z};
    j["active"] = e.activeSelf();
    j["scene"] = e.scene() ? e.scene()->name() : "";
    j["layer"] = e.layer();
    // What content authors look for first when a fight goes wrong: how a body
    // moves and how much life an enemy has left.
    if (const auto* body = e.GetComponent<eng::Rigidbody>()) {
      const eng::Vec3 v = body->velocity();
      j["velocity"] = {v.x, v.y, v.z};
    }
    if (const auto* enemy = e.GetComponent<game::EnemyController>()) j["life"] = enemy->life;
    nlohmann::ordered_json comps = nlohmann::ordered_json::array();
    for (const auto& c : e.components()) comps.push_back(std::string(c->TypeName()));
    j["components"] = std::move(comps);
    entities.push_back(std::move(j));
  });
  nlohmann::ordered_json root;
  root["frame"] = world.time().frameCount;
  root["time"] = world.time().time;
  root["entities"] = std::move(entities);
  std::ofstream out(path, std::ios::trunc);
  if (!out) {
    error = "cannot write the world dump " + path + " (" + std::strerror(errno) + ")";
    return false;
  }
  out << root.dump(1) << '\n';
  out.close();  // a full disk shows only when the buffer goes out
  if (!out) {
    error = "writing the world dump " + path + " failed (" + std::strerror(errno) + ")";
    return false;
  }
  return true;
}

}  // namespace app
