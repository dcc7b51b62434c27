#pragma once
// EventManager: the one bus of named events through which the game's
// components talk. A listener is one method bound to one object; it is stored
// once per name, called in order of first subscription, and removed by an
// equal listener (same object, same method). Plain events and events with a
// text payload live in two separate maps that never reach each other.
//
// Raising copies the listener list first, so a listener added during a
// delivery is first called at the next raise, and one removed during it is
// still called in this one. Everything runs on the game-loop thread.
//
// The bus lives as long as the World (one per process in a run), so no
// subscription leaks from one test's World into the next.
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"

namespace game {

// One method of one object. Components are also held by handle, so a
// listener whose component has already been destroyed is skipped instead of
// being called on freed memory. The handle is part of the identity: a new
// component may be built at the address of one that died still subscribed,
// and must not be taken for it.
template <class... Args>
struct BusListener {
  void* target = nullptr;
  void (*thunk)(void*, Args...) = nullptr;
  eng::ObjectId owner;  // set when the target is an engine object

  bool operator==(const BusListener& o) const {
    return target == o.target && thunk == o.thunk && owner == o.owner;
  }
};

using PlainListener = BusListener<>;
using PayloadListener = BusListener<const std::string&>;

// Makes a listener for `Method` of `object`: Listen<&Player::StageEnd>(this).
template <auto Method, class T>
auto Listen(T* object) {
  using M = decltype(Method);
  constexpr bool kPlain = std::is_invocable_v<M, T*>;
  if constexpr (kPlain) {
    PlainListener l;
    l.target = object;
    l.thunk = [](void* o) { (static_cast<T*>(o)->*Method)(); };
    if constexpr (std::is_base_of_v<eng::Object, T>) l.owner = object->id();
    return l;
  } else {
    PayloadListener l;
    l.target = object;
    l.thunk = [](void* o, const std::string& p) { (static_cast<T*>(o)->*Method)(p); };
    if constexpr (std::is_base_of_v<eng::Object, T>) l.owner = object->id();
    return l;
  }
}

class EventManager {
 public:
  // The bus of the current World, created on first use.
  static EventManager& instance();

  void RegisterEvent(const std::string& id, const PlainListener& action);
  void RegisterEvent(const std::string& id, const PayloadListener& action);
  void RemoveEvent(const std::string& id, const PlainListener& action);
  void RemoveEvent(const std::string& id, const PayloadListener& action);
  void InvokeEvent(const std::string& id);
  void InvokeEvent(const std::string& id, const std::string& param);
  void ClearAll();

  // Convenience for components: subscribe a method of `object` by name.
  template <auto Method, class T>
  void Register(const std::string& id, T* object) {
    RegisterEvent(id, Listen<Method>(object));
  }
  template <auto Method, class T>
  void Remove(const std::string& id, T* object) {
    RemoveEvent(id, Listen<Method>(object));
  }

  // Sees every raise (for the --trace-events log); null to stop.
  using Tracer = void (*)(void* context, const std::string& name, const std::string* payload);
  void SetTracer(Tracer tracer, void* context) {
    tracer_ = tracer;
    tracerContext_ = context;
  }

  bool HasPlain(std::string_view id) const { return events.find(std::string(id)) != events.end(); }
  bool HasPayload(std::string_view id) const {
    return eventsString.find(std::string(id)) != eventsString.end();
  }
  size_t PlainCount(const std::string& id) const;
  size_t PayloadCount(const std::string& id) const;

 private:
  std::map<std::string, std::vector<PlainListener>, std::less<>> events;
  std::map<std::string, std::vector<PayloadListener>, std::less<>> eventsString;
  // The snapshots being delivered, one per nesting level of raises, kept so
  // that a raise allocates nothing once warmed up. Deques: a raise from
  // inside a listener adds a level without moving the one being walked.
  std::deque<std::vector<PlainListener>> plainSnapshots_;
  std::deque<std::vector<PayloadListener>> payloadSnapshots_;
  size_t plainDepth_ = 0, payloadDepth_ = 0;
  Tracer tracer_ = nullptr;
  void* tracerContext_ = nullptr;
};

}  // namespace game
