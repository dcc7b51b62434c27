#pragma once
// StageTimers: wall-clock time spent in each hooked stage of the frame (the
// engine modules' systems: physics, contacts, animation...), summed since
// the last Reset. Off by default; while off the frame reads one flag per
// stage and never looks at a clock. For benchmarks that split a frame's cost.
#include <array>
#include <cstddef>
#include <cstdint>

namespace eng {

enum class FrameStage;

class StageTimers {
 public:
  // Room for every FrameStage; a stage added to the enum must stay below it.
  static constexpr size_t kStages = 16;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool on) { enabled_ = on; }
  void Reset() { nanoseconds_.fill(0); }
  void Add(FrameStage stage, int64_t ns) { nanoseconds_[static_cast<size_t>(stage)] += ns; }
  // Summed time of `stage` since the last Reset, in milliseconds.
  double Milliseconds(FrameStage stage) const {
    return static_cast<double>(nanoseconds_[static_cast<size_t>(stage)]) * 1e-6;
  }

 private:
  bool enabled_ = false;
  std::array<int64_t, kStages> nanoseconds_{};
};

}  // namespace eng
