#include "engine/core/component.h"

#include "engine/core/entity.h"
#include "engine/core/scheduler.h"
#include "engine/core/sequence.h"
#include "engine/core/world_api.h"

namespace eng {

Transform& Component::transform() const { return entity_->transform(); }

bool Component::isActiveAndEnabled() const { return enabled_ && entity_->activeInHierarchy(); }

void Component::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  // A component on no entity (a copy that load-time checks read) only keeps the flag.
  if (!entity_ || !entity_->activeInHierarchy() || !awoken_) return;
  World& w = world();
  if (value)
    w.EnableComponent(*this);
  else
    w.DisableComponent(*this);
}

SequenceHandle Component::StartSequence(Sequence sequence) {
  // A sequence needs an active owner, as it would end at once otherwise.
  if (!entity_->activeInHierarchy()) return {};
  return world().scheduler().Start(id(), std::move(sequence));
}

void Component::StopSequence(SequenceHandle handle) { world().scheduler().Stop(handle); }

void Component::StopAllSequences() { world().scheduler().StopAllOf(id()); }

void Component::ScheduleCall(std::function<void()> call, float delay) {
  World& w = world();
  w.scheduler().Schedule(id(), w.preciseTime() + static_cast<double>(delay), std::move(call));
}

void Component::ScheduleMethod(const ScheduledMethod& call, float delay) {
  World& w = world();
  w.scheduler().Schedule(id(), w.preciseTime() + static_cast<double>(delay), call);
}

void Component::CancelScheduled() { world().scheduler().CancelAllOf(id()); }

}  // namespace eng
