#pragma once
// Ref<T>: a generational handle to an entity or component. It reads as empty
// once its object has been destroyed (after the end of the frame that destroyed
// it) or when its World is gone. Keep Refs, never raw pointers, across frames.
#include <cstddef>
#include <type_traits>

#include "engine/core/object.h"

namespace eng {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  // Through Object: a class may have a field of its own called id.
  Ref(T* object) : id_(object ? object->Object::id() : ObjectId{}) {}
  Ref(T& object) : id_(object.Object::id()) {}
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
  Ref(const Ref<U>& other) : id_(other.id()) {}

  // Null when the object is gone. Checked downcast is the caller's promise:
  // a Ref<T> is only ever made from a T.
  T* get() const { return static_cast<T*>(ResolveObject(id_)); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return id_ == o.id_; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }

  void reset() { id_ = {}; }
  ObjectId id() const { return id_; }

  // A Ref to a base class resolved as a derived class, empty if it is not one.
  template <class U>
  Ref<U> As() const {
    return Ref<U>(dynamic_cast<U*>(get()));
  }

 private:
  ObjectId id_;
};

}  // namespace eng
