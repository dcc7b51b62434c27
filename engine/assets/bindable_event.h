#pragma once
// BindableEvent<Args...>: callbacks a template decides. The file lists
// persistent calls — a target entity in the same template or scene, one of its
// components and a registered method — checked when the file is read (the
// method takes exactly Args..., or nothing). Code may add run-time listeners.
// Invoke calls the persistent calls in file order, then the listeners; a
// target destroyed since is skipped.
//
//   "onHit": [{"target": "Goal", "component": "Goal", "method": "PlayerOnGoal"}]
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/assets/fields.h"
#include "engine/assets/method_registry.h"
#include "engine/core/entity.h"
#include "engine/core/ref.h"

namespace eng {

template <class... Args>
class BindableEvent {
 public:
  static constexpr FieldKind kFieldKind = FieldKind::Event;

  void AddListener(std::function<void(Args...)> fn) { listeners_.push_back(std::move(fn)); }
  // Run-time listeners only; the calls the file set stay.
  void RemoveAllListeners() { listeners_.clear(); }

  void Invoke(Args... args) {
    // By index, each call copied before it runs, so a callback that rebinds
    // this event or adds listeners cannot pull the lists from under the loop;
    // listeners added meanwhile are first called at the next Invoke. No list
    // is copied: hit relays invoke these many times a frame.
    const size_t calls = calls_.size();
    for (size_t i = 0; i < calls && i < calls_.size(); ++i) {
      const Call call = calls_[i];
      Component* target = call.target.get();
      if (!target || target->destroyRequested()) continue;
      if (call.passArgs)
        (*static_cast<const WithArgs*>(call.invoker.get()))(*target, args...);
      else
        (*static_cast<const NoArgs*>(call.invoker.get()))(*target);
    }
    const size_t listeners = listeners_.size();
    for (size_t i = 0; i < listeners && i < listeners_.size(); ++i) {
      const std::function<void(Args...)> fn = listeners_[i];
      fn(args...);
    }
  }

  // Whether invoking would call anything.
  bool empty() const { return calls_.empty() && listeners_.empty(); }

  size_t persistentCount() const { return calls_.size(); }
  size_t listenerCount() const { return listeners_.size(); }

  // Reading from a template; see the format above.
  static bool ReadField(const Json& j, ParseContext& ctx, Setter<BindableEvent>& out) {
    if (!JsonIsArray(j))
      return ctx.Fail(std::string("expected a list of calls, got ") + JsonTypeName(j));
    const std::vector<std::type_index> wanted = {std::type_index(typeid(std::decay_t<Args>))...};
    std::vector<Binding> bindings;
    for (size_t i = 0; i < JsonSize(j); ++i) {
      FieldScope scope(ctx, "[" + std::to_string(i) + "]");
      const Json& c = JsonAt(j, i);
      if (!JsonIsObject(c))
        return ctx.Fail(std::string("expected a call {\"target\", \"component\", \"method\"}, got ") +
                        JsonTypeName(c));
      std::string target, component, method;
      bool ok = JsonForEachMember(c, [&](const std::string& key, const Json& v) {
        std::string* slot = key == "target" ? &target
                            : key == "component" ? &component
                            : key == "method" ? &method : nullptr;
        if (!slot) return ctx.Fail("unknown call key \"" + key + "\"");
        if (!JsonIsString(v)) return ctx.Fail("call " + key + " must be a string");
        *slot = JsonString(v);
        return true;
      });
      if (!ok) return false;
      if (component.empty() || method.empty())
        return ctx.Fail("a call needs \"component\" and \"method\"");
      const int node = ctx.ResolveEntity(target);
      if (node < 0) return false;
      if (!ctx.NodeHasNamed(node, component))
        return ctx.Fail("entity \"" + target + "\" has no " + component + " component");
      const MethodInfo* info = MethodRegistry::Find(component, method);
      if (!info) return ctx.Fail("unknown method " + component + "." + method);
      const bool passArgs = info->params == wanted;
      if (!passArgs && !info->params.empty())
        return ctx.Fail(component + "." + method + " takes " + DescribeParams(info->params) +
                        " but the event passes " + DescribeParams(wanted));
      bindings.push_back({node, component, info->invoker, passArgs});
    }
    out = [bindings = std::move(bindings)](BindableEvent& e, const InstanceContext& ic) {
      e.calls_.clear();
      for (const Binding& b : bindings) {
        Entity* entity = ic.At(b.node);
        Component* target = entity ? entity->GetComponentByName(b.component) : nullptr;
        if (target) e.calls_.push_back({Ref<Component>(target), b.invoker, b.passArgs});
      }
    };
    return true;
  }

 private:
  using WithArgs = std::function<void(Component&, std::decay_t<Args>...)>;
  using NoArgs = std::function<void(Component&)>;
  struct Call {
    Ref<Component> target;
    std::shared_ptr<const void> invoker;
    bool passArgs;
  };
  struct Binding {
    int node;
    std::string component;
    std::shared_ptr<const void> invoker;
    bool passArgs;
  };
  std::vector<Call> calls_;
  std::vector<std::function<void(Args...)>> listeners_;
};

}  // namespace eng
