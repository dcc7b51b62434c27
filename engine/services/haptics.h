#pragma once
// Haptics: the one light-impact pulse the game asks for. Every pulse is
// recorded (count, and the time of each when a clock is given) so tests can
// read them; a backend, when set, makes the pulse felt (the desktop layer
// rumbles a connected gamepad). Without a backend a pulse is only recorded.
#include <functional>
#include <utility>
#include <vector>

namespace eng {

class Haptics {
 public:
  using Clock = std::function<double()>;  // seconds, usually the game time
  using Backend = std::function<void()>;

  void SetClock(Clock clock) { clock_ = std::move(clock); }
  void SetBackend(Backend backend) { backend_ = std::move(backend); }

  void LightImpact();

  int pulseCount() const { return pulseCount_; }
  // One entry per pulse sent while a clock was set.
  const std::vector<double>& pulseTimes() const { return pulseTimes_; }
  void Reset();

 private:
  Clock clock_;
  Backend backend_;
  int pulseCount_ = 0;
  std::vector<double> pulseTimes_;
};

}  // namespace eng
