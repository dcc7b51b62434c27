/*
 * Keeps the held state of mouse buttons, fingers, keys and directions, and passes it to Input as
 * events arrive. A release in the same batch as its press is only marked pending, and the next
 * BeginBatch carries it out. Touches are republished as a whole list, while directions are only
 * recorded until the caller reads DirectionAxes.
 */
#include "engine/platform/touch_batcher.h"

#include <algorithm>

namespace eng {
namespace {

constexpr Vec2 kDirections[8] = {{-1, 0}, {-1, 0}, {1, 0}, {1, 0}, {0, 1}, {0, 1}, {0, -1}, {0, -1}};

}  // namespace

void TouchBatcher::BeginBatch(Input& input) {
  for (int b = 0; b < 3; ++b) {
    if (mouseUpPending_[b]) {
      mouseDown_[b] = false;
      input.SetMouseButton(b, false);
    }
    mouseUpPending_[b] = mouseDownThisBatch_[b] = false;
  }
  std::erase_if(fingers_, [](const Held& f) { return f.liftPending; });
  for (Held& f : fingers_) f.downThisBatch = false;
  PublishTouches(input);
}

void TouchBatcher::MoveMouse(Vec2 pixels, Input& input) {
  mouse_ = pixels;
  input.SetMousePosition(mouse_);
  // Only touch 0 follows the mouse, so plain hovering leaves the touch list alone.
  if (mouseDown_[0]) PublishTouches(input);
}

void TouchBatcher::MouseButton(int b, bool down, Vec2 pixels, Input& input) {
  mouse_ = pixels;
  input.SetMousePosition(mouse_);
  if (down) {
    mouseDown_[b] = mouseDownThisBatch_[b] = true;
    // A second press cancels the pending release, so down, up, down in one batch ends held.
    mouseUpPending_[b] = false;
    input.SetMouseButton(b, true);
  } else if (mouseDownThisBatch_[b]) {
    mouseUpPending_[b] = true;
  } else {
    mouseDown_[b] = false;
    input.SetMouseButton(b, false);
  }
  if (b == 0) PublishTouches(input);
}

void TouchBatcher::Finger(int64_t platformId, FingerPhase phase, Vec2 pixels, Input& input) {
  auto it = std::find_if(fingers_.begin(), fingers_.end(),
                         [&](const Held& f) { return f.platformId == platformId; });
  if (phase == FingerPhase::Down) {
    if (it == fingers_.end()) {
      Held f;
      f.platformId = platformId;
      // With ids 1 and 3 held, a new finger gets 2. One whose lift is pending still occupies its
      // id.
      while (std::any_of(fingers_.begin(), fingers_.end(),
                         [&](const Held& g) { return g.fingerId == f.fingerId; }))
        ++f.fingerId;
      fingers_.push_back(f);
      it = fingers_.end() - 1;
    }
    it->position = pixels;
    it->liftPending = false;
  } else if (it == fingers_.end()) {
    return;  // a finger that went down before we listened
  } else if (phase == FingerPhase::Move) {
    it->position = pixels;
  } else {
    it->position = pixels;
    if (it->downThisBatch) it->liftPending = true;
    else fingers_.erase(it);
  }
  PublishTouches(input);
}

void TouchBatcher::Key(int keyCode, bool down, Input& input) {
  input.SetKey(keyCode, down);
  // Erasing first keeps one entry per key, even when a press is reported twice.
  std::erase(heldKeys_, keyCode);
  if (down) heldKeys_.push_back(keyCode);
}

Vec2 TouchBatcher::DirectionAxes() const {
  Vec2 sum{0, 0};
  for (int i = 0; i < 8; ++i)
    if (directionHeld_[i]) sum = Vec2{sum.x + kDirections[i].x, sum.y + kDirections[i].y};
  // A and Left together sum to -2 and clamp to -1; A and D cancel to 0.
  return {std::clamp(sum.x, -1.0f, 1.0f), std::clamp(sum.y, -1.0f, 1.0f)};
}

void TouchBatcher::ReleaseAll(Input& input) {
  for (int b = 0; b < 3; ++b) {
    if (mouseDown_[b]) input.SetMouseButton(b, false);
    mouseDown_[b] = mouseDownThisBatch_[b] = mouseUpPending_[b] = false;
  }
  fingers_.clear();
  for (int key : heldKeys_) input.SetKey(key, false);
  heldKeys_.clear();
  for (bool& held : directionHeld_) held = false;
  PublishTouches(input);
}

void TouchBatcher::PublishTouches(Input& input) {
  std::vector<RawTouch>& touches = published_;
  touches.clear();
  if (mouseDown_[0]) touches.push_back({0, mouse_});
  for (const Held& f : fingers_) touches.push_back({f.fingerId, f.position});
  // Reused ids can be out of order in fingers_: if 1 lifts while 2 stays, the next finger takes 1
  // but is stored after 2.
  std::sort(touches.begin(), touches.end(),
            [](const RawTouch& a, const RawTouch& b) { return a.fingerId < b.fingerId; });
  input.AssignTouches(touches);
}

}  // namespace eng
