#pragma once
// TemplateRef: names a template in the resource folders ("Enemies/Zombie";
// written "@Enemies/Zombie" in files). Reading a file only checks that the
// template exists; the template itself is read on first use, once per World.
#include <string>
#include <string_view>

#include "engine/assets/fields.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace eng {

class Entity;
class Transform;
struct Template;

class TemplateRef {
 public:
  static constexpr FieldKind kFieldKind = FieldKind::TemplateRef;

  TemplateRef() = default;
  TemplateRef(std::string name);  // a leading '@' is dropped
  TemplateRef(const char* name) : TemplateRef(std::string(name)) {}

  const std::string& name() const { return name_; }
  bool empty() const { return name_.empty(); }
  explicit operator bool() const { return !name_.empty(); }
  bool operator==(const TemplateRef& other) const { return name_ == other.name_; }

  // The loaded template in the current World's resources; null (the error
  // logged) when it is missing or broken.
  const Template* Get() const;

  // See eng::Instantiate.
  Entity* Instantiate(Vec3 position, Quat rotation, Transform* parent = nullptr) const;
  Entity* Instantiate(Transform* parent = nullptr) const;

  static bool ReadField(const Json& j, ParseContext& ctx, Setter<TemplateRef>& out);

 private:
  std::string name_;
};

// A copy of the template in the current World, its root named
// "<template name>(Clone)" at the given world pose (under `parent` if given).
// Null, with the error logged, when the template is missing or broken.
Entity* Instantiate(const TemplateRef& ref, Vec3 position, Quat rotation,
                    Transform* parent = nullptr);
// The same, keeping the root's pose from the template (local to `parent`).
Entity* Instantiate(const TemplateRef& ref, Transform* parent = nullptr);

}  // namespace eng
