#pragma once
// LodGroup: levels of detail for a character or prop built from several
// mesh renderers (the group is every MeshRenderer on its entity and below).
// Each frame the scene bridge measures how tall the group stands on the main
// camera's screen and picks one level for the whole group, so its parts
// always change together: the detail of their built-in meshes, and whether
// they cast real shadows, a blob shadow (a soft dark disc on the ground under
// the group's origin) or none. Far away a crowd then costs a few dozen
// triangles per member and nothing in the shadow map.
//
// Choosing allocates nothing; the renderers are gathered when the group is
// enabled (a part added later joins on the next enable).
#include <span>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"

namespace eng {

template <class T>
class Fields;
class MeshRenderer;

enum class LodShadow { Cast, Blob, None };

struct LodLevel {
  // The level is used while the group is at least this tall on screen, as a
  // fraction of the screen's height (0.1 = a tenth). Finest level first,
  // thresholds falling; below every threshold the last level stays, so
  // nothing vanishes.
  float screenHeight = 0;
  // Mesh detail of the group's built-in meshes: 0 full, 1 coarse, 2 low,
  // 3 lowest (see BuiltinMesh).
  int detail = 0;
  LodShadow shadow = LodShadow::Cast;

  static void Reflect(Fields<LodLevel>& f);
};

class LodGroup final : public Component {
  ENG_COMPONENT(LodGroup)

 public:
  static void Reflect(Fields<LodGroup>& f);

  std::vector<LodLevel> levels;
  // Height of the group at scale 1 in its entity's units (about 2 for a
  // standing character); measured from the origin up, scaled by the entity.
  float size = 2;
  // A group goes back to a finer level only once it stands this much taller
  // than that level's threshold (0.15 = 15 %), so one hovering at a
  // threshold does not flicker between two levels.
  float hysteresis = 0.15f;
  // The blob shadow's radius at scale 1 and its darkness at the centre (0..1).
  float blobRadius = 0.5f;
  float blobDarkness = 0.45f;

  // The level for a group `screenHeight` tall that is at `current` now (-1
  // for none yet); -1 when there are no levels.
  static int ChooseLevel(std::span<const LodLevel> levels, float screenHeight, int current,
                         float hysteresis);

  // Picks this frame's level for a camera at `eye` whose vertical field of
  // view has tan(fov / 2) = `tanHalfFov`, and hands its detail and shadow
  // choice to the group's renderers. Returns the level (-1: no levels).
  int Choose(Vec3 eye, float tanHalfFov);
  int currentLevel() const { return current_; }
  const LodLevel* current() const;
  // How tall the group stands on screen from `eye` (fraction of the height).
  float ScreenHeight(Vec3 eye, float tanHalfFov) const;
  // Triangles the group's enabled renderers draw at `level`, hidden ones
  // included.
  int64_t TriangleCount(int level) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  void Apply(const LodLevel* level);

  std::vector<Ref<MeshRenderer>> renderers_;
  std::vector<MeshRenderer*> found_;  // scratch for gathering them
  int current_ = -1;
};

}  // namespace eng
