/*
 * Turns a map's JSON tree into a flat list of world-space boxes and a start point, then sets the
 * zombies on a grid around that start. The tree is read first, because the grid is centred on the
 * start and leaves out points covered by blocks. The grid begins at a spacing taken from the
 * ring's area and is tightened until enough points are free. The route is a plain function of time
 * and keeps no state between calls.
 */
#include "bench/stage/stage_layout.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

namespace stage_bench {
namespace {

constexpr float kDegrees = 3.14159265358979f / 180.0f;
// Room kept between a zombie and a block face.
constexpr float kBlockMargin = 1;
constexpr int kGroundLayer = 11;

// A missing key yields the fallback and counts as success; only a value of the wrong shape returns
// false.
bool ReadVec(const nlohmann::json& node, const char* key, Float3 fallback, Float3& out) {
  out = fallback;
  auto it = node.find(key);
  if (it == node.end()) return true;
  if (!it->is_array() || it->size() != 3) return false;
  for (const auto& v : *it)
    if (!v.is_number()) return false;
  out = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
  return true;
}

bool HasBoxCollider(const nlohmann::json& node) {
  auto it = node.find("components");
  if (it == node.end() || !it->is_array()) return false;
  for (const auto& c : *it)
    if (c.is_object() && c.value("type", "") == "BoxCollider") return true;
  return false;
}

// Children's positions are offset by their parents'; a parent that turns or
// scales its children is not something the bench maps do.
bool ReadBoxes(const nlohmann::json& node, Float3 offset, const std::string& path, int depth,
               std::vector<Box>& out, Float3& start, bool& startFound, std::string& error) {
  Float3 position, scale, rotation;
  if (!ReadVec(node, "position", {}, position) || !ReadVec(node, "scale", {1, 1, 1}, scale) ||
      !ReadVec(node, "rotation", {}, rotation)) {
    error = path + ": position, scale and rotation must be arrays of three numbers";
    return false;
  }
  const Float3 at{offset.x + position.x, offset.y + position.y, offset.z + position.z};
  // The map object itself is depth 0, so only its direct children can be the start. If several
  // carry the name, the last one counts.
  if (depth == 1 && node.value("name", "") == "Start") {
    start = at;
    startFound = true;
  }
  if (HasBoxCollider(node)) {
    if (rotation.x != 0 || rotation.z != 0) {
      error = path + ": a box may only turn about the up axis";
      return false;
    }
    // The scale is the full size of the box, so 4 reaches 2 to either side. A negative scale
    // mirrors the box, and its sign is dropped.
    out.push_back({at, {std::abs(scale.x) / 2, std::abs(scale.y) / 2, std::abs(scale.z) / 2}, rotation.y,
                   node.value("layer", 0)});
  }
  auto children = node.find("children");
  if (children == node.end()) return true;
  if (!children->is_array()) {
    error = path + ": children must be a list";
    return false;
  }
  // Adding up positions is right only under parents that neither turn nor scale. A box with an
  // empty child list may still do both.
  if (!children->empty() && (rotation.x != 0 || rotation.y != 0 || rotation.z != 0 || scale.x != 1 ||
                             scale.y != 1 || scale.z != 1)) {
    error = path + ": a parent may not turn or scale its children here";
    return false;
  }
  for (const auto& child : *children) {
    if (!child.is_object()) {
      error = path + ": a child is not an object";
      return false;
    }
    // The path grows with each level, so an error names the whole chain of parents.
    if (!ReadBoxes(child, at, path + "/" + child.value("name", "?"), depth + 1, out, start, startFound, error))
      return false;
  }
  return true;
}

// Tests a point against each block's footprint, seen from above; heights are not compared.
bool Blocked(const std::vector<Box>& boxes, float x, float z) {
  for (const Box& b : boxes) {
    if (b.layer == kGroundLayer) continue;
    // Into the box's own frame.
    const float c = std::cos(b.yawDegrees * kDegrees), s = std::sin(b.yawDegrees * kDegrees);
    // Undoes the turn that raw_stage.cpp gives a box's corners for the same yaw.
    const float dx = x - b.center.x, dz = z - b.center.z;
    const float lx = c * dx - s * dz, lz = s * dx + c * dz;
    // A half extent of 2 with the margin of 1 blocks points less than 3 from the centre on that
    // axis.
    if (std::abs(lx) < b.halfExtents.x + kBlockMargin && std::abs(lz) < b.halfExtents.z + kBlockMargin)
      return true;
  }
  return false;
}

// The grid points of the ring at `spacing`, nearest the start first (ties by
// row, then column, so both runs get the same order).
void GridPoints(const StageLayout& layout, float spacing, std::vector<Float3>& out) {
  struct Point {
    float d2;
    int row, column;
  };
  std::vector<Point> points;
  // Rounded up so the square of rows and columns covers the whole outer circle: a spacing of 7
  // gives 60 / 7 = 8.6, thus 9.
  const int reach = static_cast<int>(std::ceil(kOuterRadius / spacing));
  for (int row = -reach; row <= reach; ++row)
    for (int column = -reach; column <= reach; ++column) {
      const float x = static_cast<float>(column) * spacing, z = static_cast<float>(row) * spacing;
      const float d2 = x * x + z * z;
      if (d2 < kInnerRadius * kInnerRadius || d2 > kOuterRadius * kOuterRadius) continue;
      if (Blocked(layout.boxes, layout.start.x + x, layout.start.z + z)) continue;
      points.push_back({d2, row, column});
    }
  std::sort(points.begin(), points.end(), [](const Point& a, const Point& b) {
    return a.d2 != b.d2 ? a.d2 < b.d2 : a.row != b.row ? a.row < b.row : a.column < b.column;
  });
  out.clear();
  for (const Point& p : points)
    out.push_back({layout.start.x + static_cast<float>(p.column) * spacing, layout.start.y,
                   layout.start.z + static_cast<float>(p.row) * spacing});
}

}  // namespace

Float3 RouteAt(const StageLayout& layout, float seconds) {
  // Distance walked over the radius gives the angle in radians, 5 / 6 after one second. At 0
  // seconds the formula below gives the start itself.
  const float a = kRouteSpeed / kRouteRadius * seconds;
  return {layout.start.x + kRouteRadius * (1 - std::cos(a)), layout.start.y,
          layout.start.z + kRouteRadius * std::sin(a)};
}

bool LoadLayout(const std::string& mapFile, int zombies, StageLayout& layout, std::string& error) {
  layout = {};
  std::ifstream in(mapFile);
  if (!in) {
    error = mapFile + ": cannot be read";
    return false;
  }
  const nlohmann::json map = nlohmann::json::parse(in, nullptr, false);
  if (map.is_discarded() || !map.is_object()) {
    error = mapFile + ": not a JSON object";
    return false;
  }
  bool startFound = false;
  if (!ReadBoxes(map, {}, mapFile + ": " + map.value("name", "?"), 0, layout.boxes, layout.start, startFound,
                 error))
    return false;
  if (!startFound) {
    error = mapFile + ": the map has no Start child";
    return false;
  }
  // The widest spacing that holds them all: from the ring's area, narrowed
  // until the blocks leave room enough.
  const float area = 3.14159265f * (kOuterRadius * kOuterRadius - kInnerRadius * kInnerRadius);
  // A grid point takes up spacing squared, so 100 zombies in a ring of about 11109 square units
  // begin at 10.5. The max avoids dividing by zero when there are none.
  float spacing = std::sqrt(area / static_cast<float>(std::max(zombies, 1)));
  std::vector<Float3> points;
  // Each try is 3 percent tighter, such as 10.5 and then 10.2, and the first that fits is kept.
  // The lower limit of 0.5 makes sure the loop ends.
  for (;; spacing *= 0.97f) {
    if (spacing < 0.5f) {
      error = "--zombies " + std::to_string(zombies) + ": no room for so many between " +
              std::to_string(static_cast<int>(kInnerRadius)) + " and " +
              std::to_string(static_cast<int>(kOuterRadius)) + " units of the start of " + mapFile;
      return false;
    }
    GridPoints(layout, spacing, points);
    if (static_cast<int>(points.size()) >= zombies) break;
  }
  // The points are sorted nearest first, so the cut drops the farthest ones.
  points.resize(static_cast<size_t>(zombies));
  layout.zombies = std::move(points);
  layout.spacing = spacing;
  return true;
}

}  // namespace stage_bench
