#pragma once
// Input as the game reads it each frame: touches (the mouse's left button is
// the first touch on the desktop), mouse buttons and position, keys, and named
// axes ("Horizontal", "Vertical", "Mouse X", "Mouse Y", "Mouse ScrollWheel").
//
// A backend (the SDL window, a replay file, a test's scripted finger) fills the
// raw state; BeginFrame turns it into this frame's view with phases. Touches
// the UI took (a widget was hit where the finger went down) are hidden from the
// game's touch list until that finger lifts.
#include <array>
#include <cstdint>
#include <fstream>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/vector.h"

namespace eng {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position;       // pixels, origin bottom left
  Vec2 deltaPosition;  // since the last frame
  TouchPhase phase = TouchPhase::Began;
};

struct RawTouch {
  int fingerId = 0;
  Vec2 position;
};

class Input {
 public:
  // --- What the game reads ----------------------------------------------
  int touchCount() const { return static_cast<int>(gameTouches_.size()); }
  const Touch& GetTouch(int index) const { return gameTouches_[static_cast<size_t>(index)]; }
  // Every finger, those the UI took included.
  const std::vector<Touch>& allTouches() const { return touches_; }

  bool GetMouseButton(int button) const;
  bool GetMouseButtonDown(int button) const;
  bool GetMouseButtonUp(int button) const;
  Vec2 mousePosition() const { return mousePosition_; }
  float GetAxis(std::string_view name) const;
  bool GetKey(int keyCode) const;
  bool GetKeyDown(int keyCode) const;

  // --- What backends write (for the next BeginFrame) -----------------------
  void SetTouches(std::vector<RawTouch> touches) { rawTouches_ = std::move(touches); }
  // The same, copied into the buffer kept from the last call, so a backend
  // that publishes every frame does not allocate.
  void AssignTouches(std::span<const RawTouch> touches) {
    rawTouches_.assign(touches.begin(), touches.end());
  }
  const std::vector<RawTouch>& rawTouches() const { return rawTouches_; }
  void SetMouseButton(int button, bool down);
  void SetMousePosition(Vec2 p) { rawMouse_ = p; }
  void SetAxis(std::string_view name, float value) { RawAxis(name) = value; }
  void AddAxis(std::string_view name, float delta) { RawAxis(name) += delta; }
  void SetKey(int keyCode, bool down);
  // Mouse motion and wheel are per frame: they reset after each BeginFrame.
  void ResetFrameAxes();

  // --- Recording and replay -------------------------------------------------
  // Recording writes one JSON line per frame in which a finger is down:
  // {"frame":300,"touches":[{"x":270,"y":480}]}. Replay reads such a file and,
  // from then on, replaces the backend's touches with the file's.
  // Lines of a replay file are at most this long (a recorded frame of ten
  // fingers takes about 300 bytes); a longer one refuses the file.
  static constexpr size_t kMaxReplayLineBytes = 64 * 1024;
  bool StartRecording(const std::string& path, std::string* error);
  // On a bad file `error` names it, the line and what is wrong; a replay
  // already running goes on unchanged.
  bool StartReplay(const std::string& path, std::string* error);
  // The same from a stream; `name` stands for the file in errors.
  bool StartReplay(std::istream& in, const std::string& name, std::string* error);
  bool replaying() const { return replaying_; }
  // A write to the recording failed (said once, in an error line); the
  // recording stopped there.
  bool recordingFailed() const { return recordFailed_; }

  // --- Frame -------------------------------------------------------------
  void BeginFrame(int frame);
  // The UI takes a finger that went down on a widget.
  void ClaimTouch(int fingerId);
  bool IsClaimed(int fingerId) const;

 private:
  // Found by view, so a name too long to sit inside a string costs no
  // allocation once its entry exists.
  float& RawAxis(std::string_view name);

  std::vector<RawTouch> rawTouches_;
  std::vector<Touch> touches_;
  std::vector<Touch> nextTouches_;  // scratch of BeginFrame
  std::vector<Touch> gameTouches_;
  std::vector<int> claimed_;
  std::array<bool, 3> mouseRaw_{}, mouseNow_{}, mousePrev_{};
  Vec2 rawMouse_, mousePosition_;
  std::map<std::string, float, std::less<>> rawAxes_, axes_;
  std::map<int, bool> keysRaw_, keysNow_, keysPrev_;

  std::ofstream record_;
  std::string recordPath_;
  bool recordFailed_ = false;
  bool replaying_ = false;
  std::map<int, std::vector<RawTouch>> replay_;
};

}  // namespace eng
