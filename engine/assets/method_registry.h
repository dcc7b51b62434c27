#pragma once
// Methods that bindable events may call, by component name and method name.
// Each entry keeps the method's parameter types (without const and
// references), so a binding is checked when a template is read rather than
// failing when the event fires.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/component.h"

namespace eng {

struct MethodInfo {
  std::string component;
  std::string method;
  std::vector<std::type_index> params;
  // A std::function<void(Component&, P...)> with P the decayed parameters.
  std::shared_ptr<const void> invoker;
};

class MethodRegistry {
 public:
  static void Add(MethodInfo info);
  static const MethodInfo* Find(std::string_view component, std::string_view method);
};

// "(int, float)" for messages.
std::string DescribeParams(const std::vector<std::type_index>& params);

namespace detail {

template <class Owner, class Fn, class... P>
bool AddMethod(std::string_view component, std::string_view method, Fn fn) {
  using Invoker = std::function<void(Component&, std::decay_t<P>...)>;
  MethodInfo info;
  info.component = std::string(component);
  info.method = std::string(method);
  info.params = {std::type_index(typeid(std::decay_t<P>))...};
  info.invoker = std::make_shared<const Invoker>([fn](Component& c, std::decay_t<P>... args) {
    (static_cast<Owner&>(c).*fn)(args...);
  });
  MethodRegistry::Add(std::move(info));
  return true;
}

}  // namespace detail

template <class Owner, class C, class R, class... P>
bool RegisterMethod(std::string_view component, std::string_view method, R (C::*fn)(P...)) {
  static_assert(std::is_base_of_v<C, Owner>, "the method must belong to the component");
  return detail::AddMethod<Owner, decltype(fn), P...>(component, method, fn);
}

template <class Owner, class C, class R, class... P>
bool RegisterMethod(std::string_view component, std::string_view method,
                    R (C::*fn)(P...) const) {
  static_assert(std::is_base_of_v<C, Owner>, "the method must belong to the component");
  return detail::AddMethod<Owner, decltype(fn), P...>(component, method, fn);
}

}  // namespace eng

// In the component's .cpp: lets templates bind events to Type::Method.
#define ENG_REGISTER_METHOD(Type, Method)                                       \
  namespace {                                                                   \
  [[maybe_unused]] const bool ENG_METHOD_CONCAT(engMethod_, __LINE__) =         \
      ::eng::RegisterMethod<Type>(Type::kTypeName, #Method, &Type::Method);     \
  }
#define ENG_METHOD_CONCAT_(a, b) a##b
#define ENG_METHOD_CONCAT(a, b) ENG_METHOD_CONCAT_(a, b)
