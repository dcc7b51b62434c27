#pragma once
// MeshRenderer: draws one of the built-in meshes at its entity's transform.
//
// Materials follow the sharing rule of the platform: `sharedMaterial` may be
// used by many renderers, and editing it changes all of them. The first call
// to material() gives this renderer its own copy (a Clone of the shared one),
// which is edited without touching anybody else; from then on the renderer
// draws with that copy.
#include <memory>
#include <string_view>

#include "engine/core/component.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace eng {

template <class T>
class Fields;

class MeshRenderer final : public Component {
  ENG_COMPONENT(MeshRenderer)

 public:
  static void Reflect(Fields<MeshRenderer>& f);

  // One of "Cube", "Sphere", "Capsule", "Cylinder", "Plane", "Quad", "Cone".
  PrimitiveMesh mesh = PrimitiveMesh::Cube;
  // Drawn instead of `mesh` when set (generated geometry); not read from files.
  std::shared_ptr<const MeshData> customMesh;
  // Empty draws with the platform's default white lit material.
  std::shared_ptr<Material> sharedMaterial;
  bool castShadows = true;

  // Set every frame by a LodGroup above this renderer (see lod_group.h), and
  // back to these values when the group goes: the detail its built-in mesh is
  // drawn at, and whether the group's level lets it cast a real shadow.
  int lodDetail = 0;
  bool lodCastShadows = true;

  // The geometry this renderer stands for (full detail).
  const MeshData& meshData() const;
  // What is drawn this frame: meshData() at the group's detail.
  const MeshData& drawMesh() const;
  // False for a name that is no built-in mesh; the mesh is then unchanged.
  bool SetMesh(std::string_view name);

  // This renderer's own material, made from sharedMaterial on first access.
  Material& material();
  // What the renderer draws with now: its own copy, else the shared
  // material, else the default one. Never null.
  Material* renderMaterial() const;
  bool hasOwnMaterial() const { return ownMaterial_ != nullptr; }
  // Replaces the shared material and drops this renderer's own copy.
  void SetSharedMaterial(std::shared_ptr<Material> material);
  // Draws with `copy` as this renderer's own material from now on, as if
  // material() had made it: for a caller that keeps the copies it takes of
  // sharedMaterial and hands one back, instead of cloning anew each time.
  void UseOwnMaterial(std::shared_ptr<Material> copy) { ownMaterial_ = std::move(copy); }

  void OnEnable() override;
  void OnDisable() override;

 private:
  std::shared_ptr<Material> ownMaterial_;
};

// The white Lit material drawn where none is set; one per process.
const std::shared_ptr<Material>& DefaultMaterial();

}  // namespace eng
