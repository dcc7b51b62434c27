/*
 * Checks how a gradient evaluates its colour and alpha keys, which are separate lists with their
 * own times. It covers the white default, blending between keys and the fixed mode that holds
 * them.
 */
#include "engine/math/gradient.h"

#include <gtest/gtest.h>

#include "tests/engine/math/near.h"

namespace eng {
namespace {

using testing::ExpectNear;

TEST(Gradient, DefaultIsWhite) {
  Gradient g;
  ExpectNear(g.Evaluate(0), Color::white());
  ExpectNear(g.Evaluate(0.7f), Color::white());
  g.SetKeys({}, {});
  ExpectNear(g.Evaluate(0.3f), Color::white());
}

TEST(Gradient, BlendsColourAndAlphaKeysSeparately) {
  Gradient g;
  // Given out of order on purpose.
  g.SetKeys({{Color::blue(), 1.0f}, {Color::red(), 0.0f}, {Color::green(), 0.5f}},
            {{1.0f, 0.2f}, {0.0f, 0.6f}});
  // Colour is halfway from red at 0 to green at 0.5; alpha falls from 1 at 0.2 to 0 at 0.6, giving
  // 1 - 0.05 / 0.4 = 0.875.
  ExpectNear(g.Evaluate(0.25f), {0.5f, 0.5f, 0, 0.875f});
  ExpectNear(g.Evaluate(0.75f), {0, 0.5f, 0.5f, 0});
  ExpectNear(g.Evaluate(0.5f), {0, 1, 0, 0.25f});
  // Clamped to the end keys outside them.
  ExpectNear(g.Evaluate(-1), {1, 0, 0, 1});
  ExpectNear(g.Evaluate(0.1f), {0.8f, 0.2f, 0, 1});
  ExpectNear(g.Evaluate(2), {0, 0, 1, 0});
  // The colour keys' own alpha plays no part.
  g.SetKeys({{Color{1, 1, 1, 0}, 0.0f}}, {});
  ExpectNear(g.Evaluate(0.5f), Color::white());
}

TEST(Gradient, FixedModeHoldsEachKeyUpToItsTime) {
  Gradient g;
  g.mode = GradientMode::Fixed;
  g.SetKeys({{Color::red(), 0.3f}, {Color::blue(), 0.8f}}, {{0.5f, 0.5f}, {1.0f, 1.0f}});
  ExpectNear(g.Evaluate(0.0f), {1, 0, 0, 0.5f});
  // A key still applies at exactly its own time; just after it, the next one takes over.
  ExpectNear(g.Evaluate(0.3f), {1, 0, 0, 0.5f});
  ExpectNear(g.Evaluate(0.31f), {0, 0, 1, 0.5f});
  ExpectNear(g.Evaluate(0.8f), {0, 0, 1, 1});
  ExpectNear(g.Evaluate(5.0f), {0, 0, 1, 1});
}

}  // namespace
}  // namespace eng
