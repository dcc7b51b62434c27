// The frame, written down once. The order of these steps is a contract that
// game code relies on (see world_api.h).
#include <algorithm>

#include "engine/core/world.h"
#include "engine/platform/input.h"

namespace eng {

void World::RunStarts() {
  // Starts may enable more components; those start in this same step.
  while (!state_->pendingStart.empty()) {
    // By id, in a kept buffer: the list keeps its room, so components taken
    // from a pool start without allocating.
    state_->startIds.clear();
    for (Component* c : state_->pendingStart) state_->startIds.push_back(c->id());
    state_->pendingStart.clear();
    for (ObjectId id : state_->startIds) {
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
  const bool outer = !state_->iterating;
  state_->iterating = true;
  const size_t n = list.size();
  Component* const* items = list.data();
  for (size_t i = 0; i < n; ++i) {
    if (Component* c = items[i]) call(*c);
    items = list.data();  // a callback may have listed more and moved the array
  }
  if (outer) {
    state_->iterating = false;
    if (state_->holes) {
      state_->holes = false;
      CompactPhase(state_->updateList, &Component::updateSlot_);
      CompactPhase(state_->lateList, &Component::lateSlot_);
      CompactPhase(state_->fixedList, &Component::fixedSlot_);
    }
  }
}

void World::RunPhysicsStep() {
  time_.inFixedStep = true;
  const float frameDelta = time_.deltaTime;
  time_.deltaTime = time_.fixedDeltaTime;
  time_.fixedTime += time_.fixedDeltaTime;
  RunPhase(state_->fixedList, [](Component& c) { c.FixedUpdate(); });
  RunHooks(FrameStage::PhysicsStep);
  RunHooks(FrameStage::Contacts);
  scheduler_->ResumeAfterPhysicsStep();
  time_.deltaTime = frameDelta;
  time_.inFixedStep = false;
}

void World::Tick(float unscaledDeltaTime) {
  Time& t = time_;
  ++t.frameCount;
  const float raw = std::max(0.0f, unscaledDeltaTime);
  t.unscaledDeltaTime = raw;
  state_->unscaledClock += raw;
  t.unscaledTime = static_cast<float>(state_->unscaledClock);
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
  state_->fixedAccumulator += t.deltaTime;
  const double step = t.fixedDeltaTime;
  int steps = 0;
  const int maxSteps = static_cast<int>(t.maximumDeltaTime / t.fixedDeltaTime) + 1;
  while (step > 0 && state_->fixedAccumulator + 1e-9 >= step && steps < maxSteps) {
    state_->fixedAccumulator -= step;
    ++steps;
    RunPhysicsStep();
  }
  if (steps == maxSteps) state_->fixedAccumulator = std::min(state_->fixedAccumulator, step);

  // 4. Per-frame callbacks, then the crowds of path-finding agents: the
  // velocities and destinations set in Update are followed this same frame.
  RunPhase(state_->updateList, [](Component& c) { c.Update(); });
  RunHooks(FrameStage::Navigate);

  // 5. Scheduled calls that are due, then sequences that are due.
  scheduler_->RunDueCalls(scaledClock_);
  scheduler_->ResumeSequences(scaledClock_, t.frameCount);

  // 6. Animators and particle systems.
  RunHooks(FrameStage::Animate);

  // 7. After-frame callbacks.
  RunPhase(state_->lateList, [](Component& c) { c.LateUpdate(); });

  // 8. Audio and rendering.
  RunHooks(FrameStage::Audio);
  RunHooks(FrameStage::Render);

  // 9. Entities destroyed during the frame go away; their Refs read as empty.
  FlushDestroyed();
  RunHooks(FrameStage::EndOfFrame);
}

}  // namespace eng
