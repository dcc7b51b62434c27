#pragma once
// Transform: position, rotation and scale of an entity relative to its parent,
// and the ordered list of its children. Every entity has exactly one, created
// with it; it is the entity's first component.
//
// The world pose is cached: a change of this transform or of any parent
// marks it stale, and the first read afterwards rebuilds it from the parent's
// cached pose, so reading an unchanged transform costs the same at any depth.
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/matrix.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace eng {

enum class Space { Self, World };

class Transform final : public Component {
  ENG_COMPONENT(Transform)

 public:
  Vec3 localPosition() const { return localPosition_; }
  Quat localRotation() const { return localRotation_; }
  Vec3 localScale() const { return localScale_; }
  Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    LocalPoseChanged();
  }
  void SetLocalRotation(Quat r) {
    localRotation_ = r.normalized();
    LocalPoseChanged();
  }
  void SetLocalScale(Vec3 s) {
    localScale_ = s;
    LocalPoseChanged();
  }
  void SetLocalEulerAngles(Vec3 deg) { SetLocalRotation(Quat::Euler(deg)); }

  Vec3 position() const {
    // A root's world position is its local one, exactly as its matrix would
    // hold it: thousands of bodies and agents moved every step are read
    // without the matrix being made again for each.
    if (!parent_) return localPosition_;
    const Mat4& m = CachedLocalToWorld();
    return {m.m[12], m.m[13], m.m[14]};
  }
  Quat rotation() const {
    if (rotationStale_) UpdateRotationAndScale();
    return worldRotation_;
  }
  Vec3 eulerAngles() const { return rotation().eulerAngles(); }
  Vec3 lossyScale() const {
    if (rotationStale_) UpdateRotationAndScale();
    return lossyScale_;
  }
  void SetPosition(Vec3 p);
  void SetRotation(Quat r);
  void SetEulerAngles(Vec3 deg) { SetRotation(Quat::Euler(deg)); }
  void SetPositionAndRotation(Vec3 p, Quat r) {
    SetPosition(p);
    SetRotation(r);
  }

  Vec3 forward() const { return rotation() * Vec3::forward(); }
  Vec3 right() const { return rotation() * Vec3::right(); }
  Vec3 up() const { return rotation() * Vec3::up(); }
  void SetForward(Vec3 f) { SetRotation(Quat::LookRotation(f, Vec3::up())); }

  Mat4 localToWorldMatrix() const { return CachedLocalToWorld(); }
  Mat4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }
  Vec3 TransformPoint(Vec3 p) const;
  Vec3 InverseTransformPoint(Vec3 p) const;
  Vec3 TransformDirection(Vec3 d) const { return rotation() * d; }
  Vec3 InverseTransformDirection(Vec3 d) const { return rotation().inverse() * d; }

  void Translate(Vec3 delta, Space space = Space::Self);
  void Rotate(Vec3 eulerDeg, Space space = Space::Self);
  void Rotate(Vec3 axis, float angleDeg, Space space = Space::Self);
  void LookAt(Vec3 worldPoint, Vec3 worldUp = Vec3::up());
  void LookAt(const Transform& target, Vec3 worldUp = Vec3::up()) {
    LookAt(target.position(), worldUp);
  }

  // Hierarchy.
  Transform* parent() const { return parent_; }
  // worldPositionStays keeps the world pose; otherwise the local pose is kept.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  Transform* root();
  bool IsChildOf(const Transform& other) const;
  // A child by name, or a path of names separated by '/'; null if absent.
  Transform* Find(std::string_view path) const;
  // Path from the root ("Map1(Clone)/Goal"), for messages and dumps.
  std::string Path() const;

 private:
  friend class Entity;
  friend class World;

  const Mat4& CachedLocalToWorld() const {
    if (matrixStale_) UpdateMatrix();
    return localToWorld_;
  }
  // Rebuild one part of the cached world pose, bringing stale parents up to
  // date first.
  void UpdateMatrix() const;
  void UpdateRotationAndScale() const;
  // Marks this transform and its subtree stale. Call after every change of
  // the parent; a change of the local pose calls LocalPoseChanged instead.
  void MarkWorldDirty();
  void LocalPoseChanged() {
    localMatrixStale_ = true;
    MarkWorldDirty();
  }

  Vec3 localPosition_{};
  Quat localRotation_{};
  Vec3 localScale_{1, 1, 1};
  Transform* parent_ = nullptr;
  // The world pose as of the last read. The matrix and the rotation with the
  // scale are rebuilt apart, since drawing reads only the matrix. Where a
  // part is stale it is stale in the whole subtree too (a transform is only
  // brought up to date after its parent), so marking stops at a child whose
  // parts are both stale already. The flags sit by parent_, which every
  // rebuild reads anyway.
  mutable bool matrixStale_ = true;
  mutable bool rotationStale_ = true;
  mutable bool localMatrixStale_ = true;
  // Every child is stale in both parts (so, then, is the whole subtree);
  // cleared when a child is brought up to date or joins.
  mutable bool subtreeStale_ = true;
  std::vector<Transform*> children_;
  mutable Mat4 localToWorld_;
  // The local pose as a matrix, kept while only parents move.
  mutable Mat4 localMatrix_;
  mutable Quat worldRotation_;
  mutable Vec3 lossyScale_{1, 1, 1};
};

}  // namespace eng
