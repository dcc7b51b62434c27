/*
 * Records a pulse before calling the backend, so the backend sees it counted.
 */
#include "engine/services/haptics.h"

namespace eng {

void Haptics::LightImpact() {
  ++pulseCount_;
  if (clock_) pulseTimes_.push_back(clock_());
  if (backend_) backend_();
}

void Haptics::Reset() {
  pulseCount_ = 0;
  pulseTimes_.clear();
}

}  // namespace eng
