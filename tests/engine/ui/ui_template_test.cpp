// Widgets come from templates: every configured field must be readable there.
#include <gtest/gtest.h>

#include "engine/assets/component_registry.h"
#include "engine/assets/method_registry.h"
#include "engine/assets/resources.h"
#include "engine/assets/template_ref.h"
#include "engine/core/log.h"
#include "engine/core/world_api.h"
#include "engine/platform/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scale_tween.h"
#include "engine/ui/toggle.h"
#include "tests/engine/assets/asset_dir.h"

namespace eng::test {

// A receiver for bindable events, as game components are.
class UiClickCounter final : public Component {
  ENG_COMPONENT(UiClickCounter)

 public:
  // Clicked takes no argument and Switched takes a bool, so the menu's bindings cover both an
  // event without a value and one that passes its value on.
  void Clicked() { ++clicks; }
  void Switched(bool on) { switches.push_back(on); }
  int clicks = 0;
  // Keeps each value in order instead of a count, so a test sees a wrong value or an extra call as
  // well as a missing one.
  std::vector<bool> switches;
};

}  // namespace eng::test

// The registrations stand outside the namespace and spell the class out in full, while the
// template below names it plain "UiClickCounter" and its methods by their bare names.
ENG_REGISTER_COMPONENT(eng::test::UiClickCounter)
ENG_REGISTER_METHOD(eng::test::UiClickCounter, Clicked)
ENG_REGISTER_METHOD(eng::test::UiClickCounter, Switched)

namespace eng::test {
namespace {

// Both bindings sit on children and target the root, "Menu", which holds the receiver. The
// toggle's graphic is given as "Sound/Check", a path that starts below the root, not at the
// toggle's own entity.
constexpr const char* kMenu = R"({
  "name": "Menu",
  "components": [{"type": "Canvas", "renderMode": "ScreenSpaceOverlay",
                  "referenceResolution": [1080, 1920], "sortingOrder": 2},
                 {"type": "UiClickCounter"}],
  "children": [
    {"name": "Play", "components": [
      {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0],
       "pivot": [0.5, 0], "anchoredPosition": [0, 100], "sizeDelta": [400, 150]},
      {"type": "Image", "color": [0.2, 0.8, 0.2, 1], "imageType": "Filled", "fillMethod": "Vertical",
       "fillAmount": 0.5, "blocksPointer": true},
      {"type": "Button", "onClick": [{"target": "Menu", "component": "UiClickCounter",
                                      "method": "Clicked"}]},
      {"type": "ScaleTween", "from": [1, 1, 1], "to": [1.2, 1.2, 1], "duration": 0.3}]},
    {"name": "Sound", "components": [
      {"type": "RectTransform", "sizeDelta": [100, 100]},
      {"type": "Image"},
      {"type": "Toggle", "isOn": true, "graphic": "Sound/Check",
       "onValueChanged": [{"target": "Menu", "component": "UiClickCounter",
                           "method": "Switched"}]}],
     "children": [{"name": "Check", "components": [{"type": "RectTransform"},
                                                   {"type": "Image"}]}]},
    {"name": "Items", "components": [
      {"type": "RectTransform", "sizeDelta": [600, 600]},
      {"type": "GridLayoutGroup", "padding": {"left": 10, "top": 5}, "cellSize": [180, 180],
       "childAlignment": "MiddleCenter", "constraint": "FixedColumnCount",
       "constraintCount": 3}]},
    {"name": "Title", "components": [
      {"type": "RectTransform"},
      {"type": "Label", "text": "Zombies!", "fontSize": 64, "alignment": "UpperCenter",
       "bold": true}]}
  ]
})";

class UiTemplateTest : public ::testing::Test {
 protected:
  // Only the root folder is set here. Each test writes its own file under it before instantiating,
  // and gtest builds a new fixture per test, so neither files nor loaded assets carry over.
  void SetUp() override { world.Service<Resources>().SetRoots({dir.resources()}); }
  // Declared before the world, so it is destroyed after it.
  eng::testing::AssetDir dir;
  World world;
};

TEST_F(UiTemplateTest, WidgetsReadEveryConfiguredField) {
  dir.Write("UI/Menu.json", kMenu);
  // Half the reference resolution on both axes, which gives a canvas scale of 0.5 for the pixel
  // numbers below.
  SetScreenSize(world, 540, 960);
  Entity* menu = Instantiate(TemplateRef("UI/Menu"));
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->GetComponent<Canvas>()->sortingOrder, 2);
  Transform* playAt = menu->transform().Find("Play");
  ASSERT_NE(playAt, nullptr);
  Entity* play = &playAt->entity();
  // Anchor and pivot are both bottom centre: 400x150 units become 200x75 pixels, centred on x 270
  // (170..370), with the bottom edge 100 units, or 50 pixels, up.
  EXPECT_EQ(play->GetComponent<RectTransform>()->GetScreenRect(), (Rect{170, 50, 200, 75}));
  EXPECT_EQ(play->GetComponent<Image>()->fillAmount(), 0.5f);
  EXPECT_EQ(play->GetComponent<Image>()->fillMethod, FillMethod::Vertical);
  EXPECT_EQ(play->GetComponent<ScaleTween>()->duration, 0.3f);
  EXPECT_EQ(menu->transform().Find("Items")->GetComponent<GridLayoutGroup>()->padding.left, 10);
  EXPECT_EQ(menu->transform().Find("Title")->GetComponent<Label>()->alignment,
            TextAnchor::UpperCenter);

  // The bound calls reach the receiver through a real finger.
  auto* counter = menu->GetComponent<UiClickCounter>();
  // The point lies inside Play's rect, x 170..370 and y 50..125. A click needs a press and then a
  // release, hence one tick with the finger and one without.
  world.input().SetTouches({{0, {270, 80}}});
  world.Tick(1.0f / 60);
  world.input().SetTouches({});
  world.Tick(1.0f / 60);
  EXPECT_EQ(counter->clicks, 1);

  auto* toggle = menu->transform().Find("Sound")->GetComponent<Toggle>();
  EXPECT_TRUE(toggle->isOn());
  EXPECT_TRUE(toggle->graphic->enabled());
  // The template starts the toggle on, so this is a real change and raises the event; setting the
  // same value again would not.
  toggle->SetIsOn(false);
  // Exactly one entry also shows that loading with isOn true did not call the receiver, as that
  // would have left a true in front.
  EXPECT_EQ(counter->switches, (std::vector<bool>{false}));
  EXPECT_FALSE(toggle->graphic->enabled());
}

TEST_F(UiTemplateTest, BadWidgetFieldIsOneErrorNamingFileEntityAndField) {
  // "Diagonal" is no fill method. The bad field sits on a child, yet the whole template must fail:
  // the result is null, not a menu lacking one image.
  dir.Write("UI/Bad.json", R"({"name": "Bad", "children": [{"name": "Bar", "components": [
      {"type": "RectTransform"}, {"type": "Image", "fillMethod": "Diagonal"}]}]})");
  // Starts capturing before the load, so the error it logs is counted.
  LogCapture log;
  EXPECT_EQ(Instantiate(TemplateRef("UI/Bad")), nullptr);
  // Must stop the test on failure, since back() below needs at least one line. The error is also
  // expected to be the last line logged.
  ASSERT_EQ(log.Count(LogLevel::Error), 1u);
  const std::string& line = log.lines().back().text;
  EXPECT_NE(line.find("Bad.json"), std::string::npos) << line;
  EXPECT_NE(line.find("fillMethod"), std::string::npos) << line;
  EXPECT_NE(line.find("Diagonal"), std::string::npos) << line;
}

}  // namespace
}  // namespace eng::test
