#pragma once
// A list of callbacks to notify, with ids for removal. Removing a callback
// while the signal is being raised is safe; the callback is skipped from then.
// Connecting one while it is raised is safe too: it is first called at the
// next raise.
#include <cstdint>
#include <deque>
#include <functional>
#include <utility>

namespace eng {

template <class... Args>
class Signal {
 public:
  using Fn = std::function<void(Args...)>;

  uint64_t Connect(Fn fn) {
    slots_.push_back({++nextId_, std::move(fn)});
    return nextId_;
  }
  void Disconnect(uint64_t id) {
    for (auto& s : slots_)
      if (s.id == id) s.id = 0;
    if (depth_ == 0) Compact();
  }
  void Emit(Args... args) {
    ++depth_;
    const size_t n = slots_.size();
    for (size_t i = 0; i < n; ++i)
      if (slots_[i].id != 0) slots_[i].fn(args...);
    if (--depth_ == 0) Compact();
  }
  bool empty() const { return slots_.empty(); }
  void Clear() { slots_.clear(); }

 private:
  struct Slot {
    uint64_t id;
    Fn fn;
  };
  void Compact() {
    std::erase_if(slots_, [](const Slot& s) { return s.id == 0; });
  }
  // A deque, so a slot connected during a raise never moves the one running.
  std::deque<Slot> slots_;
  uint64_t nextId_ = 0;
  int depth_ = 0;
};

}  // namespace eng
