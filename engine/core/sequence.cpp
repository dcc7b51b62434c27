#include "engine/core/sequence.h"

#include <cstdlib>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace eng {
namespace {

int CurrentFrame() {
  World* w = World::Current();
  return w ? w->time().frameCount : 0;
}

}  // namespace

void Sequence::promise_type::unhandled_exception() {
  // Game code does not throw; an exception here is a programming error.
  Log::Error("a timed sequence threw an exception");
  std::abort();
}

void NextFrame::await_suspend(Sequence::Handle h) const noexcept {
  auto& p = h.promise();
  p.wait = WaitKind::NextFrame;
  p.wakeFrame = CurrentFrame() + 1;
}

void Seconds::await_suspend(Sequence::Handle h) const noexcept {
  auto& p = h.promise();
  World* w = World::Current();
  p.wait = WaitKind::Seconds;
  p.wakeTime = (w ? w->preciseTime() : 0.0) + static_cast<double>(seconds);
  p.wakeFrame = CurrentFrame() + 1;
}

void Until::await_suspend(Sequence::Handle h) {
  auto& p = h.promise();
  p.wait = WaitKind::Until;
  p.predicate = std::move(predicate);
  p.wakeFrame = CurrentFrame() + 1;
}

void NextPhysicsStep::await_suspend(Sequence::Handle h) const noexcept {
  h.promise().wait = WaitKind::PhysicsStep;
}

}  // namespace eng
