#pragma once
// A World with a screen of a chosen size, one overlay canvas, helpers to add
// widgets in canvas units, and a scripted finger.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world_api.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace eng::test {

class UiTest : public ::testing::Test {
 protected:
  explicit UiTest(int width = 540, int height = 960) {
    SetScreenSize(world, width, height);
    canvas = &world.CreateEntity("Canvas").AddComponent<Canvas>();
  }

  // A widget pinned by its centre to the parent's centre (or to `anchor`).
  Entity& Widget(const std::string& name, Vec2 position, Vec2 size, Entity* parent = nullptr,
                 Vec2 anchor = {0.5f, 0.5f}) {
    Entity& e =
        world.CreateEntity(name, parent ? &parent->transform() : &canvas->transform());
    auto& rt = e.AddComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = anchor;
    rt.anchoredPosition = position;
    rt.sizeDelta = size;
    return e;
  }

  // Fingers for the next frame, then the frame.
  void Frame(std::vector<RawTouch> touches = {}) {
    world.input().SetTouches(std::move(touches));
    world.Tick(1.0f / 60);
  }
  void Tap(Vec2 at) {
    Frame({{0, at}});
    Frame();
  }

  World world;
  Canvas* canvas = nullptr;
};

}  // namespace eng::test
