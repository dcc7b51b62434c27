#pragma once
// Runs timed sequences and scheduled method calls for one World. Both belong
// to a component (their owner): a scheduled call is dropped when its owner is
// destroyed, a sequence also when its owner's entity is deactivated.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/scheduled_method.h"
#include "engine/core/sequence.h"

namespace eng {

class Scheduler {
 public:
  Scheduler() = default;
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;
  ~Scheduler();

  // Sequences. Start runs the body at once up to its first wait.
  SequenceHandle Start(ObjectId owner, Sequence sequence);
  void Stop(SequenceHandle handle);
  void StopAllOf(ObjectId owner);
  bool IsRunning(SequenceHandle handle) const;
  size_t runningCount() const;

  // Scheduled calls, due at a scaled time.
  void Schedule(ObjectId owner, double dueTime, std::function<void()> call);
  void Schedule(ObjectId owner, double dueTime, const ScheduledMethod& call);
  void CancelAllOf(ObjectId owner);
  size_t pendingCalls() const { return calls_.size(); }

  // Frame phases, called by the World.
  void RunDueCalls(double now);
  void ResumeSequences(double now, int frame);
  void ResumeAfterPhysicsStep();
  void Clear();

 private:
  struct Running {
    uint64_t id;
    ObjectId owner;
    Sequence::Handle handle;
    bool stopped;
  };
  struct Call {
    ObjectId owner;
    double due;
    uint64_t order;
    std::function<void()> fn;  // one of the two is set, until cancelled
    ScheduledMethod method;
    bool live() const { return fn || method.invoke; }
    void Cancel() {
      fn = nullptr;
      method.invoke = nullptr;
    }
  };

  void Resume(size_t index);
  void Compact();

  std::vector<Running> running_;
  std::vector<Sequence::Handle> finished_;  // scratch of Compact
  std::vector<Call> calls_;
  std::vector<Call> dueScratch_;
  std::vector<Call>* executing_ = nullptr;  // due calls being run now
  uint64_t nextId_ = 1;
  uint64_t nextOrder_ = 0;
  int resumeDepth_ = 0;
};

}  // namespace eng
