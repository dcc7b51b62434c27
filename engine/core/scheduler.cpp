#include "engine/core/scheduler.h"

#include <algorithm>

namespace eng {

Scheduler::~Scheduler() { Clear(); }

void Scheduler::Clear() {
  for (Running& r : running_)
    if (r.handle) r.handle.destroy();
  running_.clear();
  calls_.clear();
}

SequenceHandle Scheduler::Start(ObjectId owner, Sequence sequence) {
  Sequence::Handle h = sequence.Release();
  if (!h) return {};
  const uint64_t id = nextId_++;
  running_.push_back({id, owner, h, false});
  // Room for all of them to end in one compaction, taken as the list grows.
  if (finished_.capacity() < running_.capacity()) finished_.reserve(running_.capacity());
  Resume(running_.size() - 1);
  if (resumeDepth_ == 0) Compact();
  return {id};
}

void Scheduler::Resume(size_t index) {
  Sequence::Handle h = running_[index].handle;
  const uint64_t id = running_[index].id;
  h.promise().wait = WaitKind::None;
  ++resumeDepth_;
  h.resume();
  --resumeDepth_;
  // The vector may have grown while the body ran; find the entry again.
  if (index >= running_.size() || running_[index].id != id) {
    for (index = 0; index < running_.size(); ++index)
      if (running_[index].id == id) break;
  }
  if (index < running_.size() && h.done()) running_[index].stopped = true;
}

void Scheduler::Stop(SequenceHandle handle) {
  for (Running& r : running_)
    if (r.id == handle.id) r.stopped = true;
  if (resumeDepth_ == 0) Compact();
}

void Scheduler::StopAllOf(ObjectId owner) {
  for (Running& r : running_)
    if (r.owner == owner) r.stopped = true;
  if (resumeDepth_ == 0) Compact();
}

bool Scheduler::IsRunning(SequenceHandle handle) const {
  return std::any_of(running_.begin(), running_.end(),
                     [&](const Running& r) { return r.id == handle.id && !r.stopped; });
}

size_t Scheduler::runningCount() const {
  return static_cast<size_t>(
      std::count_if(running_.begin(), running_.end(), [](const Running& r) { return !r.stopped; }));
}

void Scheduler::Compact() {
  // In place and in order: a stable partition would take a buffer from the
  // heap each time, and this runs several times a frame. The frames are
  // destroyed once the list is whole again.
  finished_.clear();
  size_t kept = 0;
  for (size_t i = 0; i < running_.size(); ++i) {
    if (running_[i].stopped)
      finished_.push_back(running_[i].handle);
    else
      running_[kept++] = running_[i];
  }
  running_.resize(kept);
  for (Sequence::Handle h : finished_) h.destroy();
  finished_.clear();
}

void Scheduler::ResumeSequences(double now, int frame) {
  const size_t n = running_.size();
  for (size_t i = 0; i < n && i < running_.size(); ++i) {
    Running& r = running_[i];
    if (r.stopped) continue;
    auto& p = r.handle.promise();
    bool due = false;
    switch (p.wait) {
      case WaitKind::NextFrame: due = frame >= p.wakeFrame; break;
      case WaitKind::Seconds: due = frame >= p.wakeFrame && now >= p.wakeTime; break;
      case WaitKind::Until: due = frame >= p.wakeFrame && (!p.predicate || p.predicate()); break;
      case WaitKind::PhysicsStep:
      case WaitKind::None: break;
    }
    if (due) {
      if (p.wait == WaitKind::Until) p.predicate = nullptr;
      Resume(i);
    }
  }
  if (resumeDepth_ == 0) Compact();
}

void Scheduler::ResumeAfterPhysicsStep() {
  const size_t n = running_.size();
  for (size_t i = 0; i < n && i < running_.size(); ++i) {
    if (!running_[i].stopped && running_[i].handle.promise().wait == WaitKind::PhysicsStep)
      Resume(i);
  }
  if (resumeDepth_ == 0) Compact();
}

void Scheduler::Schedule(ObjectId owner, double dueTime, std::function<void()> call) {
  calls_.push_back({owner, dueTime, nextOrder_++, std::move(call), {}});
}

void Scheduler::Schedule(ObjectId owner, double dueTime, const ScheduledMethod& call) {
  calls_.push_back({owner, dueTime, nextOrder_++, nullptr, call});
}

void Scheduler::CancelAllOf(ObjectId owner) {
  std::erase_if(calls_, [&](const Call& c) { return c.owner == owner; });
  if (executing_)
    for (Call& c : *executing_)
      if (c.owner == owner) c.Cancel();
}

void Scheduler::RunDueCalls(double now) {
  // Due calls run in order of due time, then of scheduling; a call scheduled by
  // one of them runs no earlier than the next frame.
  // The due calls are taken out in place, keeping the order of the rest;
  // the stable algorithms would take a heap buffer every frame a call waits.
  dueScratch_.clear();
  size_t kept = 0;
  for (size_t i = 0; i < calls_.size(); ++i) {
    if (calls_[i].due > now) {
      if (kept != i) calls_[kept] = std::move(calls_[i]);
      ++kept;
    } else {
      dueScratch_.push_back(std::move(calls_[i]));
    }
  }
  calls_.erase(calls_.begin() + static_cast<std::ptrdiff_t>(kept), calls_.end());
  // Scheduling numbers are unique, so this order is total and needs no
  // stable sort.
  std::sort(dueScratch_.begin(), dueScratch_.end(), [](const Call& a, const Call& b) {
    return a.due != b.due ? a.due < b.due : a.order < b.order;
  });
  std::vector<Call> due = std::move(dueScratch_);
  executing_ = &due;
  for (size_t i = 0; i < due.size(); ++i) {
    // Dropped when the owner went away, or was cancelled by an earlier call.
    if (!due[i].live() || !ResolveObject(due[i].owner)) continue;
    if (due[i].fn) {
      auto fn = std::move(due[i].fn);
      fn();
    } else {
      const ScheduledMethod m = due[i].method;
      m.invoke(m.target, m.method);
    }
  }
  executing_ = nullptr;
  dueScratch_ = std::move(due);
  dueScratch_.clear();
}

}  // namespace eng
