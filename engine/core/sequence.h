#pragma once
// Timed sequences: C++20 coroutines owned by a component. A sequence body runs
// at once up to its first wait, then resumes in the frame's sequence phase (or
// after a physics step for NextPhysicsStep). It ends when its owner's entity is
// deactivated or destroyed, or when stopped through its handle.
//
//   eng::Sequence Blink() {
//     co_await eng::Seconds(0.5f);
//     ...
//   }
//   handle = StartSequence(Blink());
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>

namespace eng {

enum class WaitKind : uint8_t { None, NextFrame, Seconds, Until, PhysicsStep };

class Sequence {
 public:
  struct promise_type {
    WaitKind wait = WaitKind::None;
    double wakeTime = 0;   // scaled time, for Seconds
    int wakeFrame = 0;     // frame index at which NextFrame/Until may resume
    std::function<bool()> predicate;

    Sequence get_return_object() {
      return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    // Frames are kept for reuse, by size, once their sequence ends: effects,
    // aims and weapons start sequences all through a fight, and a fresh heap
    // block for each would allocate in the middle of frames. Game-loop
    // thread only, like the rest of the scheduler.
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence() = default;
  explicit Sequence(Handle h) : handle_(h) {}
  Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Sequence& operator=(Sequence&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence() { Reset(); }

  // Hands the coroutine over to the scheduler.
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// Identifies a running sequence; 0 is "none". Stale ids are ignored by Stop.
struct SequenceHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const SequenceHandle&) const = default;
};

// The awaitables. They read the clocks of the current World.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

struct Seconds {
  explicit Seconds(float s) : seconds(s) {}
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

struct Until {
  explicit Until(std::function<bool()> p) : predicate(std::move(p)) {}
  std::function<bool()> predicate;
  bool await_ready() const { return predicate(); }
  void await_suspend(Sequence::Handle h);
  void await_resume() const noexcept {}
};

struct NextPhysicsStep {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

}  // namespace eng
