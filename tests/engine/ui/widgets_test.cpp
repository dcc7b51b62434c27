#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/platform/input.h"
#include "engine/render/canvas_draw_list.h"
#include "engine/ui/canvas_draw.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/scale_tween.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "tests/engine/ui/ui_fixture.h"

namespace eng::test {
namespace {

TEST_F(UiTest, ToggleFlipOnClickRaisesValueChangedOnce) {
  Entity& t = Widget("Sound", {}, {200, 100});
  t.AddComponent<Image>();
  Entity& check = Widget("Check", {}, {50, 50}, &t);
  auto& mark = check.AddComponent<Image>();
  auto& toggle = t.AddComponent<Toggle>();
  toggle.graphic = &mark;
  toggle.SetIsOnWithoutNotify(false);
  std::vector<bool> changes;
  toggle.onValueChanged.AddListener([&](bool v) { changes.push_back(v); });

  Tap({270, 480});
  EXPECT_TRUE(toggle.isOn());
  EXPECT_TRUE(mark.enabled());
  EXPECT_EQ(changes, (std::vector<bool>{true}));

  toggle.SetIsOn(true);  // same value: nothing raised
  toggle.SetIsOnWithoutNotify(false);
  EXPECT_FALSE(mark.enabled());
  EXPECT_EQ(changes.size(), 1u);
  toggle.SetIsOn(true);
  EXPECT_EQ(changes, (std::vector<bool>{true, true}));
}

// At 540x960 (scale 0.5) a 400x100 unit slider at the centre covers pixels
// x 170..370: each 2 pixels across are 0.01 of its value.
TEST_F(UiTest, SliderFollowsThePressingFingerAndStopsAtItsEnds) {
  Entity& s = Widget("Volume", {}, {400, 100});
  s.AddComponent<Image>();
  auto& fill = *Widget("Fill", {}, {0, 20}, &s).GetComponent<RectTransform>();
  auto& handle = *Widget("Handle", {}, {40, 40}, &s).GetComponent<RectTransform>();
  auto& slider = s.AddComponent<Slider>();
  slider.fillRect = &fill;
  slider.handleRect = &handle;
  fill.anchorMin = {0, 0.5f};
  std::vector<float> changes;
  slider.onValueChanged.AddListener([&](float v) { changes.push_back(v); });

  Frame({{0, {220, 480}}});  // the press itself sets the value
  EXPECT_EQ(world.input().touchCount(), 0) << "the slider keeps its finger from the game";
  Frame({{0, {320, 470}}});  // off the centre line still counts along x
  Frame({{0, {320, 470}}});  // a finger that holds still changes nothing
  Frame({{0, {530, 480}}});  // dragged past the right end, off the widget
  Frame({{0, {10, 900}}});   // and past the left end
  Frame();
  Frame({{1, {300, 480}}});  // the next press starts from where it lands
  Frame();
  EXPECT_EQ(changes, (std::vector<float>{0.25f, 0.75f, 1, 0, 0.65f}));
  EXPECT_FLOAT_EQ(fill.anchorMax.x, 0.65f);
  EXPECT_FLOAT_EQ(handle.anchorMin.x, 0.65f);
  EXPECT_FLOAT_EQ(handle.anchorMax.x, 0.65f);

  // Shown without an echo, clamped either way; a widget switched off ignores
  // the finger.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::vector<std::pair<float, float>> cases = {{0.5f, 0.5f}, {2, 1}, {-1, 0}, {nan, 0}};
  for (auto [given, expected] : cases) {
    slider.SetValueWithoutNotify(given);
    EXPECT_EQ(slider.value(), expected) << given;
  }
  EXPECT_EQ(fill.anchorMax.x, 0);
  slider.interactable = false;
  Tap({300, 480});
  EXPECT_EQ(slider.value(), 0);
  EXPECT_EQ(changes.size(), 5u);
}

TEST(ImageFillTest, FillAmountIsClampedToZeroOne) {
  World world;
  Image& image = world.CreateEntity("Bar").AddComponent<Image>();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::vector<std::pair<float, float>> cases = {
      {-0.5f, 0}, {0.3f, 0.3f}, {1.7f, 1}, {nan, 0}, {1, 1}};
  for (auto [given, expected] : cases) {
    image.SetFillAmount(given);
    EXPECT_EQ(image.fillAmount(), expected) << given;
  }
}

TEST_F(UiTest, DrawListPaintsFilledImagesAndLabelsInOrder) {
  Entity& bar = Widget("Bar", {}, {400, 40});
  auto& image = bar.AddComponent<Image>();
  image.type = ImageType::Filled;
  image.fillMethod = FillMethod::Radial360;
  image.fillOrigin = 7;  // bad data: clamped to a real origin
  image.SetFillAmount(0.25f);
  Entity& caption = Widget("Caption", {}, {400, 40}, &bar);
  auto& label = caption.AddComponent<Label>();
  label.text = "Level 3";
  label.fontSize = 40;
  label.alignment = TextAnchor::MiddleCenter;
  Widget("Hidden", {}, {10, 10}).AddComponent<Image>().SetEnabled(false);

  CanvasDrawList list;
  BuildCanvasDrawList(world, list);
  ASSERT_EQ(list.order.size(), 2u);
  EXPECT_EQ(list.order[0].kind, CanvasDrawList::Kind::Quad);
  EXPECT_EQ(list.order[1].kind, CanvasDrawList::Kind::Text);
  const CanvasQuad& q = list.quads[0];
  EXPECT_EQ(q.fill, FillMode::Radial360);
  EXPECT_EQ(q.fillAmount, 0.25f);
  EXPECT_EQ(q.fillOrigin, 3);
  EXPECT_EQ(q.rect.width, 200);
  const CanvasText& t = list.texts[0];
  EXPECT_EQ(t.pixelSize, 20);  // 40 units at scale 0.5
  EXPECT_EQ(t.alignH, TextAlignH::Center);
  EXPECT_EQ(t.alignV, TextAlignV::Middle);

  // An empty fill paints nothing; a switched-off canvas paints nothing at all.
  image.SetFillAmount(0);
  list.Clear();
  BuildCanvasDrawList(world, list);
  EXPECT_EQ(list.quads.size(), 0u);
  canvas->SetEnabled(false);
  list.Clear();
  BuildCanvasDrawList(world, list);
  EXPECT_TRUE(list.empty());
}

TEST_F(UiTest, ScaleTweenPlaysBothWaysInRealTime) {
  Entity& tab = Widget("Tab", {}, {100, 100});
  auto& tween = tab.AddComponent<ScaleTween>();
  tween.from = {1, 1, 1};
  tween.to = {1.5f, 1.5f, 1};
  tween.duration = 0.5f;
  world.time().timeScale = 0;  // menus still animate while the game is paused

  tween.PlayForward();
  for (int i = 0; i < 15; ++i) Frame();
  EXPECT_NEAR(tab.transform().localScale().x, 1.25f, 1e-3f);
  for (int i = 0; i < 20; ++i) Frame();
  EXPECT_EQ(tab.transform().localScale().x, 1.5f);
  EXPECT_FALSE(tween.isPlaying());

  // Reverse, then reset: starts over from the `to` end and heads back.
  tween.PlayReverse();
  tween.ResetToBeginning();
  EXPECT_EQ(tab.transform().localScale().x, 1.5f);
  for (int i = 0; i < 31; ++i) Frame();
  EXPECT_EQ(tab.transform().localScale().x, 1.0f);

  tween.ignoreTimeScale = false;
  tween.PlayForward();
  Frame();
  EXPECT_EQ(tab.transform().localScale().x, 1.0f);  // scaled time stands still
}

}  // namespace
}  // namespace eng::test
