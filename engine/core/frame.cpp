// The frame, written down once. The order of these steps is a contract that
// game code relies on (see world.h).
#include <algorithm>

#include "engine/core/world.h"
#include "engine/platform/input.h"

namespace eng {

void World::RunStarts() {
  // Starts may enable more components; those start in this same step.
  while (!pendingStart_.empty()) {
    // By id, in a kept buffer: the list keeps its room, so components taken
    // from a pool start without allocating.
    startIds_.clear();
    for (Component* c : pendingStart_) startIds_.push_back(c->id());
    pendingStart_.clear();
    for (ObjectId id : startIds_) {
      auto* c = static_cast<Component*>(Resolve(id));
      if (!c || c->started_ || !c->onEnableCalled_) continue;
      c->started_ = true;
      if (c->phases_ & kPhaseStart) c->Start();
      if (c->onEnableCalled_) List(*c);
    }
  }
}

template <class Call>
void World::RunPhase(PhaseList& list, Call call) {
  // Components listed during the phase run from the next frame on; removed ones
  // leave a hole that is closed afterwards.
  const bool outer = !iterating_;
  iterating_ = true;
  const size_t n = list.size();
  Component* const* items = list.data();
  for (size_t i = 0; i < n; ++i) {
    if (Component* c = items[i]) call(*c);
    items = list.data();  // a callback may have listed more and moved the array
  }
  if (outer) {
    iterating_ = false;
    if (holes_) {
      holes_ = false;
      CompactPhase(updateList_, &Component::updateSlot_);
      CompactPhase(lateList_, &Component::lateSlot_);
      CompactPhase(fixedList_, &Component::fixedSlot_);
    }
  }
}

void World::RunPhysicsStep() {
  time_.inFixedStep = true;
  const float frameDelta = time_.deltaTime;
  time_.deltaTime = time_.fixedDeltaTime;
  time_.fixedTime += time_.fixedDeltaTime;
  RunPhase(fixedList_, [](Component& c) { c.FixedUpdate(); });
  RunHooks(FrameStage::PhysicsStep);
  RunHooks(FrameStage::Contacts);
  scheduler_.ResumeAfterPhysicsStep();
  time_.deltaTime = frameDelta;
  time_.inFixedStep = false;
}

void World::Tick(float unscaledDeltaTime) {
  Time& t = time_;
  ++t.frameCount;
  const float raw = std::max(0.0f, unscaledDeltaTime);
  t.unscaledDeltaTime = raw;
  unscaledClock_ += raw;
  t.unscaledTime = static_cast<float>(unscaledClock_);
  t.deltaTime = std::min(raw, t.maximumDeltaTime) * std::max(0.0f, t.timeScale);
  scaledClock_ += t.deltaTime;
  t.time = static_cast<float>(scaledClock_);

  // 1. Input, then scene loads and unloads that were asked for.
  input_->BeginFrame(t.frameCount);
  input_->ResetFrameAxes();
  RunHooks(FrameStage::Input);
  ProcessSceneOps();

  // 2. Start of every component enabled since the last frame.
  RunStarts();

  // 3. Fixed physics steps for the scaled time that passed; none while paused.
  fixedAccumulator_ += t.deltaTime;
  const double step = t.fixedDeltaTime;
  int steps = 0;
  const int maxSteps = static_cast<int>(t.maximumDeltaTime / t.fixedDeltaTime) + 1;
  while (step > 0 && fixedAccumulator_ + 1e-9 >= step && steps < maxSteps) {
    fixedAccumulator_ -= step;
    ++steps;
    RunPhysicsStep();
  }
  if (steps == maxSteps) fixedAccumulator_ = std::min(fixedAccumulator_, step);

  // 4. Per-frame callbacks, then the crowds of path-finding agents: the
  // velocities and destinations set in Update are followed this same frame.
  RunPhase(updateList_, [](Component& c) { c.Update(); });
  RunHooks(FrameStage::Navigate);

  // 5. Scheduled calls that are due, then sequences that are due.
  scheduler_.RunDueCalls(scaledClock_);
  scheduler_.ResumeSequences(scaledClock_, t.frameCount);

  // 6. Animators and particle systems.
  RunHooks(FrameStage::Animate);

  // 7. After-frame callbacks.
  RunPhase(lateList_, [](Component& c) { c.LateUpdate(); });

  // 8. Audio and rendering.
  RunHooks(FrameStage::Audio);
  RunHooks(FrameStage::Render);

  // 9. Entities destroyed during the frame go away; their Refs read as empty.
  FlushDestroyed();
  RunHooks(FrameStage::EndOfFrame);
}

}  // namespace eng
