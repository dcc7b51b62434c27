#pragma once
// Component: behaviour attached to an entity. The World calls only the
// callbacks a component type overrides (worked out at compile time when the
// component is added), so idle components cost nothing per frame.
#include <cstdint>
#include <cstring>
#include <functional>
#include <string_view>
#include <type_traits>

#include "engine/core/object.h"
#include "engine/core/scheduled_method.h"

namespace eng {

class Entity;
class Transform;
class Collider;
class Sequence;
struct Collision;
struct SequenceHandle;

// Callback phases a component may take part in; bit flags.
enum Phase : uint32_t {
  kPhaseUpdate = 1u << 0,
  kPhaseLateUpdate = 1u << 1,
  kPhaseFixedUpdate = 1u << 2,
  kPhaseStart = 1u << 3,
  kPhaseFocus = 1u << 4,
  kPhasePause = 1u << 5,
  kPhaseQuit = 1u << 6,
  kPhaseTrigger = 1u << 7,
  kPhaseCollision = 1u << 8,
  kPhaseParticleCollision = 1u << 9,
};

class Component : public Object {
 public:
  ~Component() override = default;

  // The registered type name ("GameManager"); set by ENG_COMPONENT.
  virtual std::string_view TypeName() const = 0;

  Entity& entity() const { return *entity_; }
  Transform& transform() const;
  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  // Enabled and on an entity that is active in the hierarchy.
  bool isActiveAndEnabled() const;
  uint32_t phases() const { return phases_; }

  template <class T>
  T* GetComponent() const;

  // Timed sequences owned by this component.
  SequenceHandle StartSequence(Sequence sequence);
  void StopSequence(SequenceHandle handle);
  void StopAllSequences();

  // Runs a method of this component after `delay` seconds of scaled time. The
  // call still runs while the entity is inactive and is dropped when the
  // component is destroyed.
  template <class C>
  void Schedule(void (C::*method)(), float delay) {
    ScheduledMethod call;
    static_assert(sizeof(method) <= sizeof(call.method));
    std::memcpy(call.method, &method, sizeof(method));
    call.target = static_cast<C*>(this);
    call.invoke = [](void* target, const void* stored) {
      void (C::*m)();
      std::memcpy(&m, stored, sizeof(m));
      (static_cast<C*>(target)->*m)();
    };
    ScheduleMethod(call, delay);
  }
  void ScheduleCall(std::function<void()> call, float delay);
  void CancelScheduled();

  // Callbacks. Public so that their overriding can be detected.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void FixedUpdate() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationFocus(bool /*focused*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnCollisionExit(const Collision& /*collision*/) {}
  // Particles of a particle system on this entity, with its collision module
  // on, struck `other` as they moved this frame; called once per struck
  // entity per frame, right after the particles advance.
  virtual void OnParticleCollision(Entity& /*other*/) {}

  // Which callbacks T overrides; a member named like the base one but declared
  // in T (or a base below Component) has a different member-pointer type.
  template <class T>
  static constexpr uint32_t PhasesOf() {
    uint32_t p = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) p |= kPhaseUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>)
      p |= kPhaseLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
      p |= kPhaseFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::Start), void (Component::*)()>) p |= kPhaseStart;
    if constexpr (!std::is_same_v<decltype(&T::OnApplicationFocus), void (Component::*)(bool)>)
      p |= kPhaseFocus;
    if constexpr (!std::is_same_v<decltype(&T::OnApplicationPause), void (Component::*)(bool)>)
      p |= kPhasePause;
    if constexpr (!std::is_same_v<decltype(&T::OnApplicationQuit), void (Component::*)()>)
      p |= kPhaseQuit;
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerEnter), void (Component::*)(Collider&)>)
      p |= kPhaseTrigger;
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerExit), void (Component::*)(Collider&)>)
      p |= kPhaseTrigger;
    if constexpr (!std::is_same_v<decltype(&T::OnCollisionEnter),
                                  void (Component::*)(const Collision&)>)
      p |= kPhaseCollision;
    if constexpr (!std::is_same_v<decltype(&T::OnCollisionExit),
                                  void (Component::*)(const Collision&)>)
      p |= kPhaseCollision;
    if constexpr (!std::is_same_v<decltype(&T::OnParticleCollision), void (Component::*)(Entity&)>)
      p |= kPhaseParticleCollision;
    return p;
  }

 private:
  friend class Entity;
  friend class World;
  void ScheduleMethod(const ScheduledMethod& call, float delay);

  Entity* entity_ = nullptr;
  uint32_t phases_ = 0;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool onEnableCalled_ = false;  // between OnEnable and OnDisable
  // Position in the World's per-phase lists; -1 when not listed.
  int32_t updateSlot_ = -1, lateSlot_ = -1, fixedSlot_ = -1;
};

}  // namespace eng

// Declares the registered name of a component class; put it first in the class.
#define ENG_COMPONENT(Type)                                             \
 public:                                                                \
  static constexpr std::string_view kTypeName = #Type;                  \
  std::string_view TypeName() const override { return kTypeName; }     \
                                                                        \
 private:
