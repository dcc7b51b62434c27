// Materials and textures as resources: "@Textures/x" reads x.png, "@Materials/y"
// reads y.json — {"shader":"Block","color":[1,1,1],"textures":{"_Top":"@Textures/x"}},
// with "decal": "Receiver" or "Decal" for the surfaces decals go on and the decals.
// A texture that fails to load becomes a checker stand-in (logged by LoadTexture),
// so a broken image never turns the screen black.
#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/assets/asset_kinds.h"
#include "engine/assets/json_access.h"
#include "engine/assets/resources.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"

namespace eng {
namespace {

// The error string stays untouched because LoadTexture hands back a checker instead of null, so a
// broken image still counts as a loaded texture here.
std::shared_ptr<Texture> ReadTexture(Resources&, const std::string&, const std::filesystem::path& file,
                                     std::string&) {
  return LoadTexture(file.string());
}

// Any bad member ends the load with null and a message that starts with the file path, so a
// half-built material never reaches the caller.
std::shared_ptr<Material> ReadMaterial(Resources& resources, const std::string& name,
                                       const std::filesystem::path& file, std::string& error) {
  // Read like every other JSON content file: a syntax error names its line.
  nlohmann::json j;
  if (!ReadJsonFile(file, j, error)) return nullptr;
  const std::string where = file.string() + ": ";
  if (!j.is_object()) {
    error = where + "not a JSON object";
    return nullptr;
  }
  // A missing, non-string or unknown shader all end as nullopt and share one error. The contains
  // test comes first because [] on a non-const json object inserts a null member for an absent
  // key.
  auto shader = j.contains("shader") && j["shader"].is_string()
                    ? ParseShaderKind(j["shader"].get<std::string>())
                    : std::nullopt;
  if (!shader) {
    error = where + "\"shader\" must be one of Lit, Unlit, Block, Particle, UI";
    return nullptr;
  }
  auto material = std::make_shared<Material>(name, *shader);
  if (j.contains("color")) {
    const auto& c = j["color"];
    // Each channel must fit a float before it is converted: 1e39 is a valid double but lies beyond
    // the float maximum of about 3.4e38. Negative values and values above 1 pass.
    if (!c.is_array() || (c.size() != 3 && c.size() != 4) ||
        !std::all_of(c.begin(), c.end(), [](const auto& v) {
          return v.is_number() &&
                 std::fabs(v.template get<double>()) <= std::numeric_limits<float>::max();
        })) {
      error = where + "\"color\" must be [r, g, b] or [r, g, b, a]";
      return nullptr;
    }
    material->SetColor({c[0].get<float>(), c[1].get<float>(), c[2].get<float>(),
                        c.size() == 4 ? c[3].get<float>() : 1.0f});
  }
  if (j.contains("textures")) {
    if (!j["textures"].is_object()) {
      error = where + "\"textures\" must map slot names to \"@Texture\" names";
      return nullptr;
    }
    for (const auto& [slot, value] : j["textures"].items()) {
      // Searching backwards from position 0 looks at the first character only, so "" and "x@y" are
      // both refused.
      if (!value.is_string() || value.get<std::string>().rfind('@', 0) != 0) {
        error = where + "textures." + slot + ": expected \"@Textures/Name\"";
        return nullptr;
      }
      // "@Textures/x" becomes "Textures/x", the name the resources are asked for.
      std::string tex = value.get<std::string>().substr(1);
      auto texture = resources.Load<Texture>(tex);
      if (!texture) {
        error = where + "textures." + slot + ": no texture \"" + tex + "\"";
        return nullptr;
      }
      material->SetTexture(slot, texture);
    }
  }
  if (j.contains("decal")) {
    const auto role = j["decal"].is_string() ? ParseDecalRole(j["decal"].get<std::string>())
                                             : std::nullopt;
    if (!role) {
      error = where + "\"decal\" must be one of None, Receiver, Decal";
      return nullptr;
    }
    material->decal = *role;
  }
  // Refusing unknown members makes a typo such as "colour" fail loudly instead of leaving the
  // default in place. As this runs last, a bad value in a known member is reported first.
  for (const auto& [key, value] : j.items()) {
    if (key != "shader" && key != "color" && key != "textures" && key != "decal") {
      error = where + "unknown member \"" + key + "\"";
      return nullptr;
    }
  }
  return material;
}

// Registration happens as a side effect of initialising this constant. The && means materials are
// registered only if the texture call returned true.
const bool kRegistered = RegisterAssetKind<Texture>("Texture", {".png"}, "", ReadTexture) &&
                         RegisterAssetKind<Material>("Material", {".json"}, "shader", ReadMaterial);

}  // namespace
}  // namespace eng
