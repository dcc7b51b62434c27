#pragma once
// RenderRegistry: the cameras, lights, mesh renderers and LOD groups that are enabled on
// active entities in one World, kept by the components themselves (added on
// enable, removed on disable, which always comes before a destroy). The scene
// bridge and Camera::main walk these lists instead of every entity, so a
// World full of logic-only entities costs the renderer nothing.
//
// Lists keep the order the components were enabled in; that order decides
// which camera is "first".
#include <vector>

namespace eng {

class Camera;
class Light;
class LodGroup;
class MeshRenderer;

class RenderRegistry {
 public:
  void Add(Camera& camera) { AddUnique(cameras_, &camera); }
  void Add(Light& light) { AddUnique(lights_, &light); }
  void Add(MeshRenderer& renderer) { AddUnique(renderers_, &renderer); }
  void Add(LodGroup& group) { AddUnique(lodGroups_, &group); }
  void Remove(LodGroup& group) { std::erase(lodGroups_, &group); }
  void Remove(Camera& camera) { std::erase(cameras_, &camera); }
  void Remove(Light& light) { std::erase(lights_, &light); }
  void Remove(MeshRenderer& renderer) { std::erase(renderers_, &renderer); }

  const std::vector<Camera*>& cameras() const { return cameras_; }
  const std::vector<Light*>& lights() const { return lights_; }
  const std::vector<MeshRenderer*>& renderers() const { return renderers_; }
  const std::vector<LodGroup*>& lodGroups() const { return lodGroups_; }

 private:
  template <class T>
  static void AddUnique(std::vector<T*>& list, T* item) {
    for (T* existing : list)
      if (existing == item) return;
    list.push_back(item);
  }

  std::vector<Camera*> cameras_;
  std::vector<Light*> lights_;
  std::vector<MeshRenderer*> renderers_;
  std::vector<LodGroup*> lodGroups_;
};

}  // namespace eng
