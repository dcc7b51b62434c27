/*
 * Chooses the geometry and material a renderer draws with, and keeps it listed in the World's
 * RenderRegistry while enabled. A custom mesh wins over the built-in one, and an own material copy
 * wins over the shared one, which wins over the default.
 */
#include "engine/render/components/mesh_renderer.h"

#include "engine/assets/component_registry.h"
#include "engine/core/world_api.h"
#include "engine/render/components/render_registry.h"

namespace eng {

void MeshRenderer::Reflect(Fields<MeshRenderer>& f) {
  f.Enum("mesh", &MeshRenderer::mesh,
         {{"Cube", PrimitiveMesh::Cube},
          {"Sphere", PrimitiveMesh::Sphere},
          {"Capsule", PrimitiveMesh::Capsule},
          {"Cylinder", PrimitiveMesh::Cylinder},
          {"Plane", PrimitiveMesh::Plane},
          {"Quad", PrimitiveMesh::Quad},
          {"Cone", PrimitiveMesh::Cone}})
      .Field("sharedMaterial", &MeshRenderer::sharedMaterial)
      .Field("castShadows", &MeshRenderer::castShadows);
}

const MeshData& MeshRenderer::meshData() const {
  return customMesh ? *customMesh : BuiltinMesh(mesh);
}

const MeshData& MeshRenderer::drawMesh() const {
  return customMesh ? *customMesh : BuiltinMesh(mesh, lodDetail);
}

bool MeshRenderer::SetMesh(std::string_view name) {
  auto parsed = ParsePrimitiveMesh(name);
  if (!parsed) return false;
  mesh = *parsed;
  // A custom mesh left in place would still win in meshData() and drawMesh(), hiding the new
  // choice.
  customMesh.reset();
  return true;
}

Material& MeshRenderer::material() {
  // Cloned once; later calls return the same copy, so edits made to sharedMaterial after that no
  // longer reach this renderer.
  if (!ownMaterial_) {
    const std::shared_ptr<Material>& from = sharedMaterial ? sharedMaterial : DefaultMaterial();
    ownMaterial_ = from->Clone();
  }
  return *ownMaterial_;
}

Material* MeshRenderer::renderMaterial() const {
  // Same order as material(), but makes no copy, so asking leaves the renderer on its shared
  // material.
  if (ownMaterial_) return ownMaterial_.get();
  if (sharedMaterial) return sharedMaterial.get();
  return DefaultMaterial().get();
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  sharedMaterial = std::move(material);
  ownMaterial_.reset();
}

void MeshRenderer::OnEnable() { world().Service<RenderRegistry>().Add(*this); }

void MeshRenderer::OnDisable() {
  if (auto* registry = world().FindService<RenderRegistry>()) registry->Remove(*this);
}

const std::shared_ptr<Material>& DefaultMaterial() {
  // Built on the first call and then shared, so editing it changes every renderer that draws with
  // it.
  static const std::shared_ptr<Material> material =
      std::make_shared<Material>("Default-Material", ShaderKind::Lit, Color::white());
  return material;
}

}  // namespace eng

ENG_REGISTER_COMPONENT(eng::MeshRenderer)
