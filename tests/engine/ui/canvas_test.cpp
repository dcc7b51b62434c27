#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "engine/platform/input.h"
#include "engine/platform/screen.h"
#include "tests/engine/ui/ui_fixture.h"

namespace eng::test {
namespace {

struct ScaleCase {
  int width, height;
  float match;
  float scale;
  ScreenMatchMode mode = ScreenMatchMode::MatchWidthOrHeight;
};

class CanvasScaleTest : public UiTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(CanvasScaleTest, ScalesFromTheReferenceResolutionAndStaysFinite) {
  const ScaleCase c = GetParam();
  SetScreenSize(world, c.width, c.height);
  canvas->matchWidthOrHeight = c.match;
  canvas->screenMatchMode = c.mode;
  EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-5f);
  // The canvas always covers the whole window, whatever its size.
  const Rect r = canvas->rect();
  const float w = static_cast<float>(world.Service<Screen>().width);
  const float h = static_cast<float>(world.Service<Screen>().height);
  EXPECT_TRUE(std::isfinite(r.width) && std::isfinite(r.height));
  EXPECT_NEAR(r.width * canvas->scaleFactor(), w, 1e-3f);
  EXPECT_NEAR(r.height * canvas->scaleFactor(), h, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, CanvasScaleTest,
    ::testing::Values(ScaleCase{1080, 1920, 0, 1.0f}, ScaleCase{540, 960, 0, 0.5f},
                      ScaleCase{100, 100, 0, 100.0f / 1080}, ScaleCase{0, 0, 0, 1.0f / 1080},
                      ScaleCase{-5, 300, 0, 1.0f / 1080}, ScaleCase{540, 1920, 1, 1.0f},
                      // Twice as wide and half as tall as the reference: a half-way match is 1.
                      ScaleCase{2160, 960, 0.5f, 1.0f},
                      // Shrink: the smaller axis, whatever the match says.
                      ScaleCase{1280, 720, 0, 0.375f, ScreenMatchMode::Shrink},
                      ScaleCase{1080, 2400, 1, 1.0f, ScreenMatchMode::Shrink},
                      ScaleCase{540, 960, 0, 0.5f, ScreenMatchMode::Shrink},
                      ScaleCase{0, 0, 0, 1.0f / 1920, ScreenMatchMode::Shrink}));

TEST_F(UiTest, BadReferenceResolutionDoesNotDivideByZero) {
  canvas->referenceResolution = {0, -1};
  EXPECT_TRUE(std::isfinite(canvas->scaleFactor()));
  EXPECT_GT(canvas->scaleFactor(), 0);
}

TEST_F(UiTest, AnchoredWidgetRectInPixels) {
  // Top-right corner, 20 x 40 canvas units in, 200 x 100 units big; canvas
  // scale 0.5 at 540x960.
  Entity& badge = Widget("Badge", {-20, -40}, {200, 100}, nullptr, {1, 1});
  auto* rt = badge.GetComponent<RectTransform>();
  rt->pivot = {1, 1};
  EXPECT_EQ(rt->GetScreenRect(), (Rect{430, 890, 100, 50}));
  EXPECT_EQ(rt->GetCanvasRect(), (Rect{860, 1780, 200, 100}));

  // A child stretched over its parent with 10 units of inset on each side.
  Entity& fill = Widget("Fill", {}, {-20, -20}, &badge);
  auto* frt = fill.GetComponent<RectTransform>();
  frt->anchorMin = {0, 0};
  frt->anchorMax = {1, 1};
  EXPECT_EQ(frt->GetScreenRect(), (Rect{435, 895, 90, 40}));

  // Scaling the parent about its pivot scales the child with it.
  badge.transform().SetLocalScale({2, 2, 1});
  EXPECT_EQ(rt->GetScreenRect(), (Rect{330, 840, 200, 100}));
  EXPECT_EQ(frt->GetScreenRect(), (Rect{340, 850, 180, 80}));

  std::array<Vec3, 4> corners;
  rt->GetWorldCorners(corners);
  EXPECT_EQ(corners[0], (Vec3{330, 840, 0}));
  EXPECT_EQ(corners[2], (Vec3{530, 940, 0}));

  // Resizing the window re-lays everything out.
  SetScreenSize(world, 1080, 1920);
  badge.transform().SetLocalScale({1, 1, 1});
  EXPECT_EQ(rt->GetScreenRect(), (Rect{860, 1780, 200, 100}));
}

TEST_F(UiTest, ScreenPointsConvertToLocalPointsAndBack) {
  // The joystick's use: a finger's screen point to a local point of the
  // canvas, back to a "world" point, and a ring placed there.
  Entity& ring = Widget("Ring", {100, 100}, {300, 300});
  auto* ringRt = ring.GetComponent<RectTransform>();
  auto* canvasRect = &canvas->entity().AddComponent<RectTransform>();
  Vec2 local;
  ASSERT_TRUE(ScreenPointToLocalPointInRectangle(*canvasRect, {135, 240}, local));
  EXPECT_EQ(local, (Vec2{-270, -480}));  // canvas units from the centre
  const Vec2 world = canvasRect->TransformPoint(local);
  EXPECT_EQ(world, (Vec2{135, 240}));
  ringRt->SetScreenPosition(world);
  EXPECT_EQ(ringRt->screenPosition(), (Vec2{135, 240}));
  EXPECT_EQ(ringRt->GetScreenRect(), (Rect{60, 165, 150, 150}));

  // The knob: a child whose local position is its offset from the ring's centre.
  Entity& knob = Widget("Knob", {}, {100, 100}, &ring, {0, 0});
  auto* knobRt = knob.GetComponent<RectTransform>();
  knobRt->SetLocalPosition({ringRt->rect().width / 2, 0});
  EXPECT_EQ(knobRt->localPosition(), (Vec2{150, 0}));
  EXPECT_EQ(knobRt->screenPosition(), (Vec2{210, 240}));

  // A widget scaled flat has no local points.
  ring.transform().SetLocalScale({0, 1, 1});
  EXPECT_FALSE(ScreenPointToLocalPointInRectangle(*ringRt, {135, 240}, local));
  EXPECT_EQ(local, Vec2{});
}

}  // namespace
}  // namespace eng::test
