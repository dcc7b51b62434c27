/*
 * Sends three pulses through the haptics object and checks its count, its recorded times and its
 * backend calls.
 */
#include "engine/services/haptics.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

TEST(Haptics, RecordsEveryPulseAndDrivesTheBackend) {
  Haptics haptics;
  haptics.LightImpact();  // no clock, no backend yet
  double now = 1.25;
  int felt = 0;
  haptics.SetClock([&] { return now; });
  haptics.SetBackend([&] { ++felt; });
  haptics.LightImpact();
  now = 2.5;
  haptics.LightImpact();
  // The first pulse came before the clock and the backend, so it counts but has no time.
  EXPECT_EQ(haptics.pulseCount(), 3);
  EXPECT_EQ(haptics.pulseTimes(), (std::vector<double>{1.25, 2.5}));
  EXPECT_EQ(felt, 2);
  haptics.Reset();
  EXPECT_EQ(haptics.pulseCount(), 0);
  EXPECT_TRUE(haptics.pulseTimes().empty());
}

}  // namespace
}  // namespace eng
