#pragma once
// TouchBatcher: the platform-free half of turning a platform's pointer, touch
// and key events into the raw state of Input, shared by the SDL and browser
// translators so both follow the same rules:
// - The mouse's left button is touch 0; fingers are touches 1, 2, ... (the
//   lowest free id), matched by the platform's own finger id.
// - A press and release inside one batch keep the button or finger down
//   until the next batch, so the game sees a quick tap.
// - The eight direction keys (A, Left, D, Right, W, Up, S, Down, in that
//   order) add up to the movement axes, clamped to -1..1, up positive.
// The translators decode their events, turn positions into drawable pixels
// and call this.
#include <cstdint>
#include <vector>

#include "engine/platform/input.h"

namespace eng {

class TouchBatcher {
 public:
  enum class FingerPhase { Down, Move, Up };

  // Before each batch of events: lets go of the quick clicks and taps the
  // previous batch held down for one frame.
  void BeginBatch(Input& input);

  // The pointer is at `pixels`; touch 0 follows it while the left button is down.
  void MoveMouse(Vec2 pixels, Input& input);
  // Button `b` (0 left, 1 right, 2 middle) went down or up at `pixels`.
  void MouseButton(int b, bool down, Vec2 pixels, Input& input);
  bool mouseDown(int b) const { return mouseDown_[b]; }
  // A finger, by the platform's id; a finger that went down before anyone
  // listened is ignored until it goes down again.
  void Finger(int64_t platformId, FingerPhase phase, Vec2 pixels, Input& input);
  // A key by the desktop's key code; it is let go by ReleaseAll.
  void Key(int keyCode, bool down, Input& input);
  // Direction key `index` (see above) held or let go.
  void Direction(int index, bool down) { directionHeld_[index] = down; }
  // The direction keys' axes; two keys for one direction still make full deflection.
  Vec2 DirectionAxes() const;

  // Nothing stays held that will never see its release. The caller
  // publishes its movement axes afterwards.
  void ReleaseAll(Input& input);

 private:
  struct Held {
    int64_t platformId = 0;
    int fingerId = 1;
    Vec2 position;
    bool downThisBatch = true;
    bool liftPending = false;
  };

  void PublishTouches(Input& input);

  bool mouseDown_[3] = {};
  bool mouseDownThisBatch_[3] = {};
  bool mouseUpPending_[3] = {};
  Vec2 mouse_;
  std::vector<Held> fingers_;
  std::vector<int> heldKeys_;
  bool directionHeld_[8] = {};
  std::vector<RawTouch> published_;  // kept, so publishing every batch does not allocate
};

}  // namespace eng
