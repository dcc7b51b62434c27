/*
 * Draws one PNG icon per pet by casting rays at a small model described in JSON. A template
 * becomes a tree of nodes, with its base read first, then its own fields, then its overrides. The
 * tree is flattened into parts in camera space, each pixel is sampled against those parts, and a
 * second pass adds the rim and the alpha. One reader serves all the pets, and its error string
 * carries the reason for a failed read up to the entry point, which puts the pet's name in front.
 * The inverse matrices must be filled in after flattening and before the first ray.
 */
#include "pet_icons.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

#include "icon_paint.h"

namespace {

using nlohmann::json;

struct V3 {
  float x = 0, y = 0, z = 0;
};
V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 operator*(V3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
float Dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V3 Cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
// A zero vector comes back unchanged, which avoids a division by zero.
V3 Normalized(V3 a) {
  const float l = std::sqrt(Dot(a, a));
  return l > 0 ? a * (1 / l) : a;
}

// A 3x3 matrix by columns: M * v = c[0] v.x + c[1] v.y + c[2] v.z.
struct M3 {
  std::array<V3, 3> c{V3{1, 0, 0}, V3{0, 1, 0}, V3{0, 0, 1}};
  V3 operator*(V3 v) const { return c[0] * v.x + c[1] * v.y + c[2] * v.z; }
  // Each column of the product is this matrix applied to that column of `o`, so `o` acts on a
  // vector first and this matrix second.
  M3 operator*(const M3& o) const { return {{*this * o.c[0], *this * o.c[1], *this * o.c[2]}}; }
  M3 Transposed() const {
    return {{V3{c[0].x, c[1].x, c[2].x}, V3{c[0].y, c[1].y, c[2].y}, V3{c[0].z, c[1].z, c[2].z}}};
  }
  // Empty when the determinant is nearly zero, as for a part with a scale of 0 on one axis, which
  // cannot be mapped back. The cross products are rows while the matrix stores columns, so the x
  // of all three goes into the first column.
  std::optional<M3> Inverse() const {
    const V3 r0 = Cross(c[1], c[2]), r1 = Cross(c[2], c[0]), r2 = Cross(c[0], c[1]);
    const float det = Dot(c[0], r0);
    if (std::fabs(det) < 1e-12f) return std::nullopt;
    // The rows of the inverse are the cross products over the determinant.
    return M3{{V3{r0.x, r1.x, r2.x}, V3{r0.y, r1.y, r2.y}, V3{r0.z, r1.z, r2.z}}}.Scaled(1 / det);
  }
  M3 Scaled(float s) const { return {{c[0] * s, c[1] * s, c[2] * s}}; }
};

// Each column is the place where that axis ends up. For 90 degrees about y, cs is 0 and sn is 1,
// so the third column is (1, 0, 0) and +z lands on +x. Any other axis number leaves the identity.
M3 Axis(int axis, float deg) {
  const float a = deg * 3.14159265f / 180.0f, cs = std::cos(a), sn = std::sin(a);
  M3 m;
  // The engine's rotations: about +y, +z turns towards +x; about +x, +y
  // towards +z; about +z, +x towards +y.
  if (axis == 0) m.c = {V3{1, 0, 0}, V3{0, cs, sn}, V3{0, -sn, cs}};
  if (axis == 1) m.c = {V3{cs, 0, -sn}, V3{0, 1, 0}, V3{sn, 0, cs}};
  if (axis == 2) m.c = {V3{cs, sn, 0}, V3{-sn, cs, 0}, V3{0, 0, 1}};
  return m;
}

// Euler angles as the engine applies them: z, then x, then y.
M3 Euler(V3 deg) { return Axis(1, deg.y) * Axis(0, deg.x) * Axis(2, deg.z); }

enum class Mesh { None, Cube, Sphere, Capsule, Cylinder };

// An entity relative to its parent, with the rotation in degrees. The defaults matter: a JSON
// field that is absent leaves the member as it is, so they hold until a base, a template or an
// override sets something else.
struct Node {
  std::string name;
  V3 position, rotation, scale{1, 1, 1};
  bool active = true;
  Mesh mesh = Mesh::None;
  std::string material;
  std::vector<Node> children;
};

struct Reader {
  std::filesystem::path resources;
  std::string error;

  std::optional<json> Load(const std::string& ref) {
    // "@Pets/PetBase" names Pets/PetBase.json below the resource folder.
    const std::filesystem::path file = resources / (ref.substr(ref[0] == '@' ? 1 : 0) + ".json");
    std::ifstream in(file);
    // Parsing runs with exceptions off, so malformed text yields a discarded value, which the
    // check below turns into an error message.
    json j = json::parse(in, nullptr, false);
    if (!in || j.is_discarded() || !j.is_object()) {
      error = file.string() + ": not a readable JSON object";
      return std::nullopt;
    }
    return j;
  }

  // An absent key counts as success and leaves `out` alone, which lets an override change one
  // vector and inherit the others. Only a key with the wrong shape fails.
  static bool Vec(const json& j, const char* key, V3& out) {
    if (!j.contains(key)) return true;
    const json& v = j[key];
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
      return false;
    out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
    return true;
  }

  // The fields of `j` that a node or an override may set.
  bool Apply(const json& j, Node& n, const std::string& where) {
    if (!Vec(j, "position", n.position) || !Vec(j, "rotation", n.rotation) || !Vec(j, "scale", n.scale)) {
      error = where + ": position, rotation and scale are 3-vectors";
      return false;
    }
    if (j.contains("active") && j["active"].is_boolean()) n.active = j["active"].get<bool>();
    if (j.contains("components") && j["components"].is_array()) {
      for (const json& c : j["components"]) {
        if (!c.is_object() || c.value("type", "") != "MeshRenderer") continue;
        // Mesh and material are set independently, so an override that names just a material keeps
        // the inherited mesh. An unlisted mesh name becomes None, and the node is then not drawn.
        if (c.contains("mesh")) {
          const std::string m = c.value("mesh", "");
          n.mesh = m == "Cube"       ? Mesh::Cube
                   : m == "Sphere"   ? Mesh::Sphere
                   : m == "Capsule"  ? Mesh::Capsule
                   : m == "Cylinder" ? Mesh::Cylinder
                                     : Mesh::None;
        }
        if (c.contains("sharedMaterial") && c["sharedMaterial"].is_string())
          n.material = c["sharedMaterial"].get<std::string>();
      }
    }
    if (j.contains("children") && j["children"].is_array()) {
      for (const json& child : j["children"]) {
        Node c;
        c.name = child.value("name", "");
        if (!Apply(child, c, where + "/" + c.name)) return false;
        // Children are appended, never merged by name: a template that repeats a child of its base
        // gets a second one. Inherited entities are changed through overrides.
        n.children.push_back(std::move(c));
      }
    }
    return true;
  }

  // A template, its base first and then its overrides, by entity path.
  std::optional<Node> Template(const std::string& ref, int depth = 0) {
    std::optional<json> j = Load(ref);
    if (!j) return std::nullopt;
    Node root;
    if (j->contains("base") && (*j)["base"].is_string()) {
      // This also ends a cycle of bases. The first template has depth 0, so nine base links are
      // followed and a tenth is refused.
      if (depth > 8) {
        error = ref + ": bases nest too deep";
        return std::nullopt;
      }
      std::optional<Node> base = Template((*j)["base"].get<std::string>(), depth + 1);
      if (!base) return std::nullopt;
      root = std::move(*base);
    }
    json own = *j;
    own.erase("components");  // the root's own components draw nothing
    if (!Apply(own, root, ref)) return std::nullopt;
    if (j->contains("overrides") && (*j)["overrides"].is_array()) {
      for (const json& o : (*j)["overrides"]) {
        const std::string path = o.value("path", "");
        // Looked up afresh for each override, because applying one may append children and so move
        // the nodes in that vector. The template's own children are already in the tree and can be
        // named too.
        Node* n = Find(root, path);
        if (!n) {
          error = ref + ": the override path \"" + path + "\" names no entity";
          return std::nullopt;
        }
        if (!Apply(o, *n, ref + ": " + path)) return std::nullopt;
      }
    }
    return root;
  }

  // Walks down from the root, whose own name is not part of the path. "Body/Head" gives "Body"
  // from 0 to 4, then "Head" from 5 to 9, and start = 10 ends the loop. If siblings share a name,
  // the last one wins; a missing part gives null.
  static Node* Find(Node& root, const std::string& path) {
    Node* n = &root;
    size_t start = 0;
    while (n && start <= path.size()) {
      const size_t end = std::min(path.find('/', start), path.size());
      const std::string part = path.substr(start, end - start);
      Node* next = nullptr;
      for (Node& c : n->children)
        if (c.name == part) next = &c;
      n = next;
      start = end + 1;
    }
    return n;
  }

  // A material without a colour is white. Components after the third are ignored.
  std::optional<texgen::Colour> MaterialColour(const std::string& ref) {
    std::optional<json> j = Load(ref);
    if (!j) return std::nullopt;
    const json c = j->value("color", json::array({1, 1, 1}));
    if (!c.is_array() || c.size() < 3 || !c[0].is_number() || !c[1].is_number() || !c[2].is_number()) {
      error = ref + ": \"color\" is not [r, g, b]";
      return std::nullopt;
    }
    return texgen::Colour{c[0].get<float>(), c[1].get<float>(), c[2].get<float>()};
  }
};

// One drawn part in camera space: its local unit shape maps through `a` and `t`.
struct Part {
  Mesh mesh;
  // Stays the identity until Render inverts the matching entry of `placed`.
  M3 toLocal;  // camera space to the part's local space
  V3 t;
  texgen::Colour colour;
};

// Flattens the tree, with `a` and `t` as the parent's transform into camera space. An inactive
// node hides its whole subtree. A material that cannot be read drops the part and leaves its
// reason in the reader, so the caller has to check that error afterwards.
void Collect(Reader& r, const Node& n, const M3& a, V3 t, std::vector<Part>& parts,
             std::vector<std::pair<M3, V3>>& placed) {
  if (!n.active) return;
  const M3 scale{{V3{n.scale.x, 0, 0}, V3{0, n.scale.y, 0}, V3{0, 0, n.scale.z}}};
  // Read from the right: scale, then rotation, then the parent. The position below goes through
  // the parent's matrix alone, so a node's own scale does not move it.
  const M3 here = a * Euler(n.rotation) * scale;
  const V3 at = t + a * n.position;
  if (n.mesh != Mesh::None && !n.material.empty()) {
    if (std::optional<texgen::Colour> c = r.MaterialColour(n.material)) {
      // `parts` and `placed` grow together, since Render pairs them by index.
      parts.push_back({n.mesh, {}, at, *c});
      placed.emplace_back(here, at);
    }
  }
  // Children turn and scale with their parent, as the engine's transforms do.
  for (const Node& c : n.children) Collect(r, c, here, at, parts, placed);
}

// Nearest hit of the ray o + s e (local space) with a unit shape; s grows away
// from the camera. Returns s and the local outward normal.
bool Hit(Mesh mesh, V3 o, V3 e, float& s, V3& normal) {
  float best = 1e30f;
  auto sphere = [&](V3 centre) {
    // Solves |o + s e - centre| = 0.5 and takes the smaller root, the near side. With o = (0, 0,
    // -2), e = (0, 0, 1) and the centre at the origin, a = 1, b = -4, c = 3.75 and disc = 1, so
    // the hit is at 1.5, where z = -0.5.
    const V3 oc = o - centre;
    const float a = Dot(e, e), b = 2 * Dot(oc, e), c = Dot(oc, oc) - 0.25f;
    const float disc = b * b - 4 * a * c;
    if (disc < 0) return;
    const float hit = (-b - std::sqrt(disc)) / (2 * a);
    if (hit < best) {
      best = hit;
      normal = o + e * hit - centre;
    }
  };
  // The same equation without y. A ray parallel to the axis cannot meet the wall, and a near hit
  // beyond the half height is dropped because such a ray can only enter through an end.
  auto side = [&](float halfHeight) {
    const float a = e.x * e.x + e.z * e.z, b = 2 * (o.x * e.x + o.z * e.z),
                c = o.x * o.x + o.z * o.z - 0.25f;
    if (a < 1e-12f) return;
    const float disc = b * b - 4 * a * c;
    if (disc < 0) return;
    const float hit = (-b - std::sqrt(disc)) / (2 * a);
    const V3 p = o + e * hit;
    if (std::fabs(p.y) <= halfHeight && hit < best) {
      best = hit;
      normal = {p.x, 0, p.z};
    }
  };
  switch (mesh) {
    case Mesh::Sphere: sphere({}); break;
    case Mesh::Capsule:
      // Two units tall with a radius of a half: the caps' centres at y = ±0.5.
      side(0.5f);
      sphere({0, 0.5f, 0});
      sphere({0, -0.5f, 0});
      break;
    case Mesh::Cylinder: {
      side(1);
      for (float y : {-1.0f, 1.0f}) {
        if (std::fabs(e.y) < 1e-12f) continue;
        const float hit = (y - o.y) / e.y;
        const V3 p = o + e * hit;
        if (p.x * p.x + p.z * p.z <= 0.25f && hit < best) {
          best = hit;
          normal = {0, y, 0};
        }
      }
      break;
    }
    case Mesh::Cube: {
      // Clips the ray against three pairs of planes. `lo` is the latest entry and `hi` the
      // earliest exit, so lo > hi is a miss, and the axis entered last names the face that is
      // seen.
      float lo = -1e30f, hi = 1e30f;
      int axis = 0;
      const float oa[3] = {o.x, o.y, o.z}, ea[3] = {e.x, e.y, e.z};
      for (int i = 0; i < 3; ++i) {
        if (std::fabs(ea[i]) < 1e-12f) {
          if (std::fabs(oa[i]) > 0.5f) return false;
          continue;
        }
        float t0 = (-0.5f - oa[i]) / ea[i], t1 = (0.5f - oa[i]) / ea[i];
        if (t0 > t1) std::swap(t0, t1);
        if (t0 > lo) {
          lo = t0;
          axis = i;
        }
        hi = std::min(hi, t1);
      }
      if (lo > hi) return false;
      best = lo;
      const V3 p = o + e * lo;
      const float pa[3] = {p.x, p.y, p.z};
      normal = {};
      (axis == 0 ? normal.x : axis == 1 ? normal.y : normal.z) = pa[axis] > 0 ? 1.0f : -1.0f;
      break;
    }
    case Mesh::None: return false;
  }
  if (best > 1e29f) return false;
  s = best;
  return true;
}

bool Render(const Node& root, Reader& r, const std::filesystem::path& out) {
  // The camera looks from the pet's front left and a little above: the pet
  // faces left, as the other pictures of the store do.
  const V3 view = Normalized({0.8f, -0.42f, -0.5f});
  const V3 right = Normalized(Cross({0, 1, 0}, view));
  const V3 up = Cross(view, right);
  // The three directions are orthonormal, so the transpose is the inverse: camera x runs right, y
  // up, and z away from the viewer.
  const M3 toCamera = M3{{right, up, view}}.Transposed();

  std::vector<Part> parts;
  std::vector<std::pair<M3, V3>> placed;
  Collect(r, root, toCamera, {}, parts, placed);
  // Collect returns nothing, so a failed material shows up only here.
  if (!r.error.empty()) return false;
  // Frame the corners of every part's local box.
  float minX = 1e30f, maxX = -1e30f, minY = 1e30f, maxY = -1e30f;
  for (size_t i = 0; i < parts.size(); ++i) {
    const auto& [a, t] = placed[i];
    // Capsules and cylinders are two units tall, the other shapes one.
    const float h = parts[i].mesh == Mesh::Capsule || parts[i].mesh == Mesh::Cylinder ? 1.0f : 0.5f;
    for (float x : {-0.5f, 0.5f})
      for (float y : {-h, h})
        for (float z : {-0.5f, 0.5f}) {
          const V3 p = t + a * V3{x, y, z};
          minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
          minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        }
    const std::optional<M3> inv = a.Inverse();
    if (!inv) return false;
    parts[i].toLocal = *inv;
  }
  if (parts.empty()) {
    r.error = "the model has no mesh to draw";
    return false;
  }
  constexpr int kSize = texgen::kIcon, kSub = 3;
  constexpr float kMargin = 10;
  // The longer side fills the icon between the margins, and one scale for both axes keeps the
  // proportions.
  const float span = std::max(maxX - minX, maxY - minY);
  const float unitsPerPixel = span / (kSize - 2 * kMargin);
  const float cx = (minX + maxX) / 2, cy = (minY + maxY) / 2;
  const V3 light = Normalized({-0.5f, 0.8f, -0.6f});  // towards the light, camera space

  std::vector<float> cover(kSize * kSize), rgb(kSize * kSize * 3);
  for (int py = 0; py < kSize; ++py)
    for (int px = 0; px < kSize; ++px) {
      float covered = 0, sum[3] = {0, 0, 0};
      for (int sy = 0; sy < kSub; ++sy)
        for (int sx = 0; sx < kSub; ++sx) {
          // Image rows run down.
          const float x = cx + (px + (sx + 0.5f) / kSub - kSize / 2.0f) * unitsPerPixel;
          const float y = cy - (py + (sy + 0.5f) / kSub - kSize / 2.0f) * unitsPerPixel;
          float nearest = 1e30f;
          const Part* hit = nullptr;
          V3 hitNormal;
          for (const Part& p : parts) {
            // The view is parallel, so each ray starts on the plane z = 0 and `s` may be negative
            // for parts in front of it. `e` must not be normalised: as it is, `s` equals camera
            // depth for every part, whatever its scale, and hits can be compared.
            const V3 o = p.toLocal * (V3{x, y, 0} - p.t);
            const V3 e = p.toLocal * V3{0, 0, 1};
            float s;
            V3 n;
            if (Hit(p.mesh, o, e, s, n) && s < nearest) {
              nearest = s;
              hit = &p;
              // Normals go through the transposed inverse to stay perpendicular under uneven
              // scales. For a part stretched by 2 in x, (1, 1, 0) becomes (0.5, 1, 0) before
              // normalising.
              hitNormal = Normalized(p.toLocal.Transposed() * n);
            }
          }
          if (!hit) continue;
          // Ranges from 0.5 facing away from the light to 1.05 facing it, hence the clamp to 1
          // below.
          const float shade = 0.5f + 0.55f * std::max(0.0f, Dot(hitNormal, light));
          covered += 1;
          sum[0] += std::min(1.0f, hit->colour.r * shade);
          sum[1] += std::min(1.0f, hit->colour.g * shade);
          sum[2] += std::min(1.0f, hit->colour.b * shade);
        }
      const size_t i = static_cast<size_t>(py) * kSize + static_cast<size_t>(px);
      cover[i] = covered / (kSub * kSub);
      // Averaged over the samples that hit, not all nine, so edge pixels keep the full colour and
      // the blend with the rim happens once, in the next pass.
      for (int k = 0; k < 3; ++k) rgb[i * 3 + k] = covered > 0 ? sum[k] / covered : 0;
    }

  // The dark rim of the other icons: a few pixels round the covered ones.
  constexpr int kRim = 3;
  constexpr float kRimColour = 0.07f;
  std::vector<uint8_t> img(kSize * kSize * 4);
  for (int py = 0; py < kSize; ++py)
    for (int px = 0; px < kSize; ++px) {
      // Takes the strongest coverage within the disc, which needs the finished `cover` of the
      // neighbours, hence the separate pass. The limit of 10 lets in the offset (3, 1) but not (3,
      // 2).
      float rim = 0;
      for (int dy = -kRim; dy <= kRim; ++dy)
        for (int dx = -kRim; dx <= kRim; ++dx) {
          const int x = px + dx, y = py + dy;
          if (x < 0 || y < 0 || x >= kSize || y >= kSize || dx * dx + dy * dy > kRim * kRim + 1) continue;
          rim = std::max(rim, cover[static_cast<size_t>(y) * kSize + static_cast<size_t>(x)]);
        }
      const size_t i = static_cast<size_t>(py) * kSize + static_cast<size_t>(px);
      const float c = cover[i];
      for (int k = 0; k < 3; ++k)
        img[i * 4 + k] = static_cast<uint8_t>(std::lround((kRimColour + (rgb[i * 3 + k] - kRimColour) * c) * 255));
      img[i * 4 + 3] = static_cast<uint8_t>(std::lround(std::max(c, rim) * 255));
    }
  return stbi_write_png(out.string().c_str(), kSize, kSize, 4, img.data(), kSize * 4) != 0;
}

}  // namespace

bool WritePetIcons(const std::filesystem::path& resources, int count, const std::filesystem::path& dir,
                   std::string& error) {
  Reader r{resources, {}};
  // Numbering starts at 1. The first failure stops the run, and icons written before it stay on
  // disk.
  for (int i = 1; i <= count; ++i) {
    const std::string name = "Pets/Pet" + std::to_string(i);
    std::optional<Node> model = r.Template("@" + name);
    const std::filesystem::path out = dir / ("Pet" + std::to_string(i) + ".png");
    if (!model || !Render(*model, r, out)) {
      error = name + ": " + (r.error.empty() ? "cannot write " + out.string() : r.error);
      return false;
    }
  }
  return true;
}
