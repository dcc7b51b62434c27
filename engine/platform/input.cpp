#include "engine/platform/input.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/math/number_format.h"

namespace eng {

// The range test comes first because it guards the array index; a button outside 0..2 reads as up.
bool Input::GetMouseButton(int b) const { return b >= 0 && b < 3 && mouseNow_[b]; }
bool Input::GetMouseButtonDown(int b) const {
  // True for the one frame in which the button went from up to down between two BeginFrame calls.
  return b >= 0 && b < 3 && mouseNow_[b] && !mousePrev_[b];
}
bool Input::GetMouseButtonUp(int b) const {
  return b >= 0 && b < 3 && !mouseNow_[b] && mousePrev_[b];
}

float Input::GetAxis(std::string_view name) const {
  auto it = axes_.find(name);
  // An axis that has not been set reads as 0, not as an error.
  return it == axes_.end() ? 0.0f : it->second;
}

bool Input::GetKey(int keyCode) const {
  auto it = keysNow_.find(keyCode);
  return it != keysNow_.end() && it->second;
}

bool Input::GetKeyDown(int keyCode) const {
  auto prev = keysPrev_.find(keyCode);
  // A key with no previous entry counts as up, so its very first press is reported.
  return GetKey(keyCode) && !(prev != keysPrev_.end() && prev->second);
}

void Input::SetMouseButton(int button, bool down) {
  if (button >= 0 && button < 3) mouseRaw_[button] = down;
}

void Input::SetKey(int keyCode, bool down) { keysRaw_[keyCode] = down; }

float& Input::RawAxis(std::string_view name) {
  auto it = rawAxes_.find(name);
  // Creates a missing axis at 0, so AddAxis can add to it at once. The reference stays valid when
  // other axes are added, since map entries do not move.
  if (it == rawAxes_.end()) it = rawAxes_.emplace(name, 0.0f).first;
  return it->second;
}

void Input::ResetFrameAxes() {
  // Must run after BeginFrame has copied the values to axes_; run before it, the frame's motion
  // would be lost.
  for (std::string_view name : {"Mouse X", "Mouse Y", "Mouse ScrollWheel"}) RawAxis(name) = 0;
}

bool Input::StartRecording(const std::string& path, std::string* error) {
  recordPath_ = path;
  recordFailed_ = false;
  // An existing file at this path is emptied.
  record_.open(path, std::ios::trunc);
  if (!record_) {
    if (error) *error = "cannot write input recording " + path + " (" + std::strerror(errno) + ")";
    return false;
  }
  return true;
}

namespace {

enum class LineRead { Line, End, TooLong };

// One line without its break, at most `limit` bytes: a file without line
// breaks (a device, a binary) must not grow one line until memory runs out.
LineRead ReadLine(std::istream& in, std::string& line, size_t limit) {
  line.clear();
  std::streambuf* buf = in.rdbuf();
  for (;;) {
    const int c = buf ? buf->sbumpc() : std::char_traits<char>::eof();
    // A last line without a break still counts as a line; the call after it returns End.
    if (c == std::char_traits<char>::eof()) return line.empty() ? LineRead::End : LineRead::Line;
    if (c == '\n') return LineRead::Line;
    // Tested after the line break, so a line of exactly `limit` bytes passes when a break or the
    // end follows.
    if (line.size() == limit) return LineRead::TooLong;
    line.push_back(static_cast<char>(c));
  }
}

// A JSON value for an error line, cut short when long.
std::string Shown(const nlohmann::json& v) {
  std::string text = v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  if (text.size() > 40) text = text.substr(0, 37) + "...";
  return text;
}

}  // namespace

bool Input::StartReplay(const std::string& path, std::string* error) {
  // A folder opens as a stream and fails only at the first read.
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    if (error) *error = "cannot read input replay " + path + " (it is a folder)";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot read input replay " + path;
    return false;
  }
  return StartReplay(in, path, error);
}

bool Input::StartReplay(std::istream& in, const std::string& path, std::string* error) {
  std::string line;
  int lineNo = 0;
  std::map<int, std::vector<RawTouch>> frames;
  std::string readError;
  // The stream buffer is read directly, so a failing read (a device, a file
  // gone bad) reaches here as an exception of the buffer, not as a state.
  const auto next = [&] {
    try {
      return ReadLine(in, line, kMaxReplayLineBytes);
    } catch (const std::exception& e) {
      readError = e.what();
      return LineRead::End;
    }
  };
  for (LineRead read; (read = next()) != LineRead::End;) {
    ++lineNo;
    auto fail = [&](const std::string& what) {
      if (error) *error = path + ":" + std::to_string(lineNo) + ": " + what;
      return false;
    };
    if (read == LineRead::TooLong)
      return fail("line longer than " + std::to_string(kMaxReplayLineBytes) + " bytes");
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return fail("not a JSON object");
    if (!j.contains("frame")) return fail("missing \"frame\"");
    if (!j["frame"].is_number_integer())
      return fail("\"frame\" must be a whole number, not " + Shown(j["frame"]));
    if (!j.contains("touches") || !j["touches"].is_array()) return fail("missing \"touches\"");
    // Read wide, so a frame number beyond int cannot wrap round onto another
    // frame (one beyond int64 reads back negative).
    const int64_t frame = j["frame"].get<int64_t>();
    if (frame < 0 || frame > INT32_MAX) return fail("\"frame\" must be 0.." + std::to_string(INT32_MAX));
    const auto pixel = [](const nlohmann::json& v) {
      return v.is_number() && std::fabs(v.get<double>()) <= std::numeric_limits<float>::max();
    };
    std::vector<RawTouch> touches;
    int finger = 0;
    for (const auto& t : j["touches"]) {
      if (!t.is_object() || !t.contains("x") || !t.contains("y") || !pixel(t["x"]) ||
          !pixel(t["y"]))
        return fail("a touch needs numbers \"x\" and \"y\"");
      touches.push_back({finger++, {t["x"].get<float>(), t["y"].get<float>()}});
    }
    if (!frames.emplace(static_cast<int>(frame), std::move(touches)).second)
      return fail("frame " + std::to_string(frame) + " is given twice");
  }
  if (!readError.empty()) {
    if (error) *error = path + ":" + std::to_string(lineNo + 1) + ": cannot be read (" + readError + ")";
    return false;
  }
  replay_ = std::move(frames);
  replaying_ = true;
  return true;
}

void Input::BeginFrame(int frame) {
  if (replaying_) {
    auto it = replay_.find(frame);
    // A recording leaves out frames without fingers, so a frame missing from the replay means that
    // none is down.
    if (it == replay_.end())
      rawTouches_.clear();
    else
      rawTouches_.assign(it->second.begin(), it->second.end());
  }
  // Comes after the replay step, so recording during a replay writes the replayed touches.
  if (record_.is_open() && !rawTouches_.empty()) {
    std::string line = "{\"frame\":" + std::to_string(frame) + ",\"touches\":[";
    for (size_t i = 0; i < rawTouches_.size(); ++i) {
      if (i) line += ',';
      line += "{\"x\":" + FormatFloat(rawTouches_[i].position.x) +
              ",\"y\":" + FormatFloat(rawTouches_[i].position.y) + "}";
    }
    line += "]}\n";
    record_ << line;
    // Flushing each line brings a write failure to light in this frame, and leaves earlier lines
    // with the system if the program dies.
    record_.flush();
    if (!record_) {
      Log::Error("writing the input recording " + recordPath_ + " failed (" + std::strerror(errno) +
                 "); the recording stops there");
      recordFailed_ = true;
      // Closing makes the is_open() test above fail from the next frame on, so the error is logged
      // once.
      record_.close();
    }
  }

  // Touch phases from the previous frame's touches.
  // Built in a buffer kept from frame to frame, so a held finger costs no
  // allocation.
  std::vector<Touch>& next = nextTouches_;
  next.clear();
  for (const RawTouch& raw : rawTouches_) {
    Touch t;
    t.fingerId = raw.fingerId;
    t.position = raw.position;
    // An Ended touch does not match, so an id used again right after a lift starts as Began
    // instead of continuing the old finger.
    auto prev = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& p) {
      return p.fingerId == raw.fingerId && p.phase != TouchPhase::Ended &&
             p.phase != TouchPhase::Canceled;
    });
    if (prev == touches_.end()) {
      t.phase = TouchPhase::Began;
    } else {
      // A finger going from (10, 10) to (13, 10) gets delta (3, 0) and Moved; an unchanged
      // position gives Stationary.
      t.deltaPosition = raw.position - prev->position;
      t.phase = t.deltaPosition == Vec2{} ? TouchPhase::Stationary : TouchPhase::Moved;
    }
    next.push_back(t);
  }
  // A lifted finger shows once as Ended, as phones report it.
  for (const Touch& prev : touches_) {
    // Touches that already ended are not carried over, which limits Ended to a single frame.
    if (prev.phase == TouchPhase::Ended || prev.phase == TouchPhase::Canceled) continue;
    bool still = std::any_of(rawTouches_.begin(), rawTouches_.end(),
                             [&](const RawTouch& r) { return r.fingerId == prev.fingerId; });
    if (!still) {
      Touch t = prev;
      t.deltaPosition = {};
      t.phase = TouchPhase::Ended;
      next.push_back(t);
    }
  }
  // Swapping keeps the storage of both vectors for reuse. The steps below depend on touches_ now
  // holding this frame.
  touches_.swap(next);
  // Claims end with their finger.
  std::erase_if(claimed_, [&](int id) {
    // A claim is dropped once its finger has ended or is absent, so a later finger with the same
    // id reaches the game.
    return std::none_of(touches_.begin(), touches_.end(), [&](const Touch& t) {
      return t.fingerId == id && t.phase != TouchPhase::Ended;
    });
  });
  // The game's list omits Ended touches too; they can be seen through allTouches().
  gameTouches_.clear();
  for (const Touch& t : touches_)
    if (t.phase != TouchPhase::Ended && !IsClaimed(t.fingerId)) gameTouches_.push_back(t);

  // The old state must be saved before it is overwritten, or no press or release would show. A
  // press and release that both fall between two calls go unseen.
  mousePrev_ = mouseNow_;
  mouseNow_ = mouseRaw_;
  mousePosition_ = rawMouse_;
  // Values copied into the entries already there (raw axes are only ever
  // added): assigning the map would rebuild every key, and a long axis name
  // costs an allocation each frame.
  for (const auto& [name, value] : rawAxes_) {
    auto it = axes_.find(name);
    if (it != axes_.end())
      it->second = value;
    else
      axes_.emplace(name, value);
  }
  keysPrev_ = keysNow_;
  keysNow_ = keysRaw_;
}

void Input::ClaimTouch(int fingerId) {
  // The test keeps each id in the list once.
  if (!IsClaimed(fingerId)) claimed_.push_back(fingerId);
  // Removes the touch from the current frame's list as well, so a claim made after BeginFrame
  // hides the finger at once. Indexes and references from GetTouch may no longer fit afterwards.
  std::erase_if(gameTouches_, [&](const Touch& t) { return t.fingerId == fingerId; });
}

bool Input::IsClaimed(int fingerId) const {
  return std::find(claimed_.begin(), claimed_.end(), fingerId) != claimed_.end();
}

}  // namespace eng
