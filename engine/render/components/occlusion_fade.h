#pragma once
// OcclusionFade: keeps one target in sight of the camera it sits on. Every
// frame the renderers on the chosen layers whose bounds cross the line from
// the camera to the target fade towards `fadedAlpha` of their own alpha; once
// the line is clear again they fade back and draw with their shared material
// once more, so a scene at rest batches as before. It knows nothing of what
// the target is: whoever owns the target sets it.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/math/vector.h"

namespace eng {

template <class T>
class Fields;
class Material;
class MeshRenderer;

class OcclusionFade final : public Component {
  ENG_COMPONENT(OcclusionFade)

 public:
  static void Reflect(Fields<OcclusionFade>& f);

  Ref<Transform> target;          // what must stay in sight; empty fades everything back
  Vec3 targetOffset{0, 1, 0};     // the point looked at, from the target's origin (world units)
  std::vector<int> layers;        // layers (0..31) whose renderers may fade
  float radius = 0.4f;            // the line's half thickness, world units
  float fadedAlpha = 0.3f;        // share of a renderer's own alpha while it hides the target
  float fadeSeconds = 0.15f;      // time of a whole fade, either way (unscaled)

  // Renderers faded now, or on their way back.
  size_t fadedCount() const { return faded_.size(); }

  void LateUpdate() override;
  void OnDisable() override;

 private:
  struct Faded {
    Ref<MeshRenderer> renderer;
    std::shared_ptr<Material> shared;  // given back when the fade is over
    bool hadOwn = false;               // the renderer had its own copy before: keep it
    float alpha0 = 1;                  // its alpha before the fade
    float share = 1;                   // 1 clear .. fadedAlpha hiding
    bool hit = false;                  // on the line this frame
  };
  // The copy a renderer faded with last time, kept after the fade so that
  // fading it again takes no new material: a horde running round a pillar
  // fades it in and out every few seconds.
  struct Copy {
    Ref<MeshRenderer> renderer;
    const Material* source = nullptr;  // the shared material it was made from
    uint64_t sourceVersion = 0;        // and that material's version then
    std::shared_ptr<Material> material;
  };
  bool Hides(const MeshRenderer& r, Vec3 from, Vec3 to) const;
  void Restore(Faded& f);
  void TakeCopy(MeshRenderer& r);

  std::vector<Faded> faded_;
  std::vector<Copy> copies_;
};

}  // namespace eng
