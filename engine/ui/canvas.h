#pragma once
// Canvas: the root of a tree of widgets drawn over the 3D view. It lays its
// tree out in canvas units, scaled from a reference resolution to the window:
// with matchWidthOrHeight 0 (the default) one canvas unit is
// screenWidth / referenceResolution.x pixels, so a 1080x1920 layout fills a
// 540x960 window at half size. The window size comes from the World's Screen
// service; any size (down to 1x1) gives a finite, positive scale.
#include "engine/core/component.h"
#include "engine/math/vector.h"
#include "engine/ui/rect.h"
#include "engine/ui/rect_frame.h"

namespace eng {

class World;

template <class T>
class Fields;

// How the scale follows the window. MatchWidthOrHeight blends the two axes
// by matchWidthOrHeight; Shrink takes the smaller of the two, so the whole
// reference layout fits in any window (a tall layout in a wide window
// shrinks to the height).
enum class ScreenMatchMode { MatchWidthOrHeight, Shrink };

enum class CanvasRenderMode {
  ScreenSpaceOverlay,  // drawn straight onto the window
  ScreenSpaceCamera,   // drawn through a camera; laid out the same way here
};

class Canvas final : public Component {
  ENG_COMPONENT(Canvas)

 public:
  static void Reflect(Fields<Canvas>& f);

  CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
  Vec2 referenceResolution{1080, 1920};  // canvas units the layout is authored in
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0;          // 0: follow the width, 1: the height
  int sortingOrder = 0;                  // higher draws on top and is hit first

  // Pixels per canvas unit for the current window; always > 0.
  float scaleFactor() const;
  // The whole canvas in its own local space (origin at its centre), canvas units.
  Rect rect() const;
  // Local space to window pixels.
  RectFrame frame() const;
  // Window size in pixels as this canvas sees it (at least 1x1).
  Vec2 screenSize() const;
  // This canvas has no canvas above it; nested canvases belong to their root's tree.
  bool isRootCanvas() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
};

// Convenience for the window and tests: World's Screen service size.
void SetScreenSize(World& world, int width, int height);

}  // namespace eng
