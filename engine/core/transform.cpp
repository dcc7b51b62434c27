/*
 * Keeps a pose in the parent's space and derives the world pose from it only when it is read.
 * Setters write local values and then mark the subtree stale; getters climb to the nearest
 * up-to-date ancestor and rebuild from there down. World-space setters first convert their
 * argument into the parent's space. The hierarchy functions must keep parent_ and children_ in
 * agreement, because marking walks down children_ while rebuilding walks up parent_.
 */
#include "engine/core/transform.h"

#include <algorithm>
#include <string>

#include "engine/core/entity.h"

namespace eng {
namespace {

// a * b where both keep the bottom row 0 0 0 1, as every pose matrix does:
// the same sums as the general product without the terms known to be zero.
Mat4 MultiplyAffine(const Mat4& a, const Mat4& b) {
  Mat4 out;  // starts as the identity, so its bottom row is already right
  for (int c = 0; c < 4; ++c) {
    const float* col = &b.m[c * 4];
    for (int r = 0; r < 3; ++r) {
      float sum = a.m[r] * col[0] + a.m[4 + r] * col[1] + a.m[8 + r] * col[2];
      // Column 3 holds the translation, so only it adds a's offset: with no rotation, a moved by x
      // = 5 and b by x = 1 give m[12] = 1 + 5 = 6.
      out.m[c * 4 + r] = c == 3 ? sum + a.m[12 + r] : sum;
    }
  }
  return out;
}

}  // namespace

void Transform::UpdateMatrix() const {
  if (localMatrixStale_) {
    localMatrix_ = Mat4::TRS(localPosition_, localRotation_, localScale_);
    localMatrixStale_ = false;
  }
  localToWorld_ = parent_ ? MultiplyAffine(parent_->CachedLocalToWorld(), localMatrix_) : localMatrix_;
  matrixStale_ = false;
  // This child is now fresh. If the flag stayed set, the parent's next MarkWorldDirty would return
  // before reaching the child, which would go on showing its old place.
  if (parent_) parent_->subtreeStale_ = false;
}

void Transform::UpdateRotationAndScale() const {
  if (!parent_) {
    worldRotation_ = localRotation_;
    lossyScale_ = localScale_;
  } else {
    if (parent_->rotationStale_) parent_->UpdateRotationAndScale();
    // Normalized at each level so that rounding errors do not build up down a deep chain.
    worldRotation_ = (parent_->worldRotation_ * localRotation_).normalized();
    lossyScale_ = Scale(parent_->lossyScale_, localScale_);
  }
  rotationStale_ = false;
  if (parent_) parent_->subtreeStale_ = false;
}

void Transform::MarkWorldDirty() {
  if (matrixStale_ && rotationStale_) return;  // so is its whole subtree
  matrixStale_ = rotationStale_ = true;
  // Children nobody read since they were last marked are not visited again:
  // a body moved every step need not touch the parts hung below it.
  if (subtreeStale_) return;
  for (Transform* child : children_) child->MarkWorldDirty();
  subtreeStale_ = true;
}

void Transform::SetPosition(Vec3 p) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
  LocalPoseChanged();
}

// The parent's inverse cancels its share of the turn: under a parent turned 90 degrees about y, a
// world rotation of 90 degrees about y is stored as no local rotation.
void Transform::SetRotation(Quat r) {
  localRotation_ = parent_ ? (parent_->rotation().inverse() * r).normalized() : r.normalized();
  LocalPoseChanged();
}

Vec3 Transform::TransformPoint(Vec3 p) const {
  const Mat4& m = CachedLocalToWorld();
  return m.MultiplyVector(p) + Vec3{m.m[12], m.m[13], m.m[14]};
}

// Undoes offset, rotation and scale level by level from the root down, using local values only, so
// no cached pose or matrix inverse is needed. For a root at x = 1 with scale 2 and no rotation,
// world x = 5 becomes (5 - 1) / 2 = 2. An axis scaled to zero gives 0 instead of a division by
// zero.
Vec3 Transform::InverseTransformPoint(Vec3 p) const {
  Vec3 inParent = parent_ ? parent_->InverseTransformPoint(p) : p;
  Vec3 unrotated = localRotation_.inverse() * (inParent - localPosition_);
  auto safeDiv = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
  return {safeDiv(unrotated.x, localScale_.x), safeDiv(unrotated.y, localScale_.y),
          safeDiv(unrotated.z, localScale_.z)};
}

void Transform::Translate(Vec3 delta, Space space) {
  // Only the rotation is applied, so a local delta of length 1 moves one world unit whatever the
  // scale.
  if (space == Space::Self) delta = rotation() * delta;
  SetPosition(position() + delta);
}

void Transform::Rotate(Vec3 eulerDeg, Space space) {
  Quat q = Quat::Euler(eulerDeg);
  if (space == Space::Self)
    SetLocalRotation(localRotation_ * q);
  else
    SetRotation(q * rotation());
}

void Transform::Rotate(Vec3 axis, float angleDeg, Space space) {
  Quat q = Quat::AngleAxis(angleDeg, axis);
  if (space == Space::Self)
    SetLocalRotation(localRotation_ * q);
  else
    SetRotation(q * rotation());
}

void Transform::LookAt(Vec3 worldPoint, Vec3 worldUp) {
  Vec3 dir = worldPoint - position();
  // Closer than about 1e-6 units there is no usable direction, so the rotation stays as it is.
  if (dir.sqrMagnitude() < 1e-12f) return;
  SetRotation(Quat::LookRotation(dir, worldUp));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_ || parent == this) return;
  if (parent && parent->IsChildOf(*this)) return;  // would make a cycle
  // The world pose has to be read before parent_ changes; afterwards the same getters would answer
  // relative to the new parent.
  Vec3 p = position();
  Quat r = rotation();
  Vec3 s = lossyScale();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (parent_) parent_->subtreeStale_ = false;
  MarkWorldDirty();
  if (worldPositionStays) {
    SetPosition(p);
    SetRotation(r);
    Vec3 ps = parent_ ? parent_->lossyScale() : Vec3::one();
    // A zero parent scale cannot be divided out, so the world value is kept as the local one.
    // Otherwise a world scale of 6 under a parent scaled by 2 becomes 3.
    auto safeDiv = [](float a, float b) { return b == 0 ? a : a / b; };
    localScale_ = {safeDiv(s.x, ps.x), safeDiv(s.y, ps.y), safeDiv(s.z, ps.z)};
    LocalPoseChanged();
  }
  Entity& e = entity();
  if (parent_ && e.scene_ != parent_->entity().scene_) e.scene_ = parent_->entity().scene_;
  e.RefreshActiveInHierarchy(parent_ ? parent_->entity().activeInHierarchy() : true);
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& sib = parent_->children_;
  return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& sib = parent_->children_;
  std::erase(sib, this);
  // Clamped after the removal, when the list is one shorter. SetAsLastSibling relies on this:
  // among three children it passes 3, which becomes 2, the end of the remaining list.
  index = std::clamp(index, 0, static_cast<int>(sib.size()));
  sib.insert(sib.begin() + index, this);
}

void Transform::SetAsLastSibling() {
  if (parent_) SetSiblingIndex(parent_->childCount());
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

// Takes the first child with a matching name at each level and does not go back to try a later one
// of the same name. An empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view name = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    const Transform* next = nullptr;
    for (Transform* c : at->children_)
      if (c->entity().name() == name) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    at = next;
  }
  return const_cast<Transform*>(at);
}

std::string Transform::Path() const {
  std::string path = entity().name();
  for (const Transform* t = parent_; t; t = t->parent_) path = t->entity().name() + "/" + path;
  return path;
}

}  // namespace eng
