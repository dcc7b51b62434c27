// The browser's input translator against the desktop's: the same gesture,
// as SDL events and as page events, leaves Input in the same state frame by
// frame, so the game plays the same on both.
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/platform/input.h"
#include "engine/platform/sdl/sdl_input_translator.h"
#include "engine/platform/web/web_input_translator.h"

namespace eng {
namespace {

using Kind = WebInputTranslator::TouchKind;

// A 540x960 canvas (CSS pixels, or SDL points) drawn at two pixels per point.
constexpr float kW = 540, kH = 960;
// Exactly twice kW and kH, so one scale holds on both axes.
constexpr int kPw = 1080, kPh = 1920;

// One input event held twice, once for each translator. Play runs both halves against separate
// Inputs. The closures capture by value, so a Step stays usable after the builder that made it has
// returned.
struct Step {
  std::function<void(SdlInputTranslator&, Input&)> sdl;
  std::function<void(WebInputTranslator&, Input&)> web;
};
using Frame = std::vector<Step>;

// `button` uses the page's numbering (0 left, 1 middle, 2 right), which goes to the web translator
// as it is. SDL counts left, middle, right instead, so the number is mapped first: 2 becomes
// SDL_BUTTON_RIGHT.
Step MouseDown(int button, int x, int y) {
  const Uint8 sdlButton = button == 0 ? SDL_BUTTON_LEFT : button == 1 ? SDL_BUTTON_MIDDLE : SDL_BUTTON_RIGHT;
  return {[=](SdlInputTranslator& t, Input& in) {
            SDL_Event e{};
            e.type = SDL_MOUSEBUTTONDOWN;
            e.button.button = sdlButton;
            e.button.x = x;
            e.button.y = y;
            t.Apply(e, in);
          },
          [=](WebInputTranslator& t, Input& in) { t.MouseButton(button, true, x, y, in); }};
}
// Releases the left button only. The right and middle presses in the drag test therefore stay down
// to its end.
Step MouseUp(int x, int y) {
  return {[=](SdlInputTranslator& t, Input& in) {
            SDL_Event e{};
            e.type = SDL_MOUSEBUTTONUP;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
            t.Apply(e, in);
          },
          [=](WebInputTranslator& t, Input& in) { t.MouseButton(0, false, x, y, in); }};
}
// Position and travel are given separately and nothing derives one from the other, so the caller
// keeps them consistent: from (100, 200) to (130, 260) the travel is (30, 60).
Step MouseMove(int x, int y, int dx, int dy) {
  return {[=](SdlInputTranslator& t, Input& in) {
            SDL_Event e{};
            e.type = SDL_MOUSEMOTION;
            e.motion.x = x;
            e.motion.y = y;
            e.motion.xrel = dx;
            e.motion.yrel = dy;
            t.Apply(e, in);
          },
          [=](WebInputTranslator& t, Input& in) {
            t.MouseMove(x, y, static_cast<float>(dx), static_cast<float>(dy), in);
          }};
}
// Takes x and y in CSS pixels. SDL reports fingers as fractions of the window, so its half divides
// by the canvas size: (270, 480) becomes (0.5, 0.5). A kind other than Start or Move is sent to
// SDL as a finger up.
Step FingerEvent(Kind kind, long id, float x, float y) {
  return {[=](SdlInputTranslator& t, Input& in) {
            SDL_Event e{};
            e.type = kind == Kind::Start ? SDL_FINGERDOWN : kind == Kind::Move ? SDL_FINGERMOTION : SDL_FINGERUP;
            e.tfinger.fingerId = id;
            e.tfinger.x = x / kW;
            e.tfinger.y = y / kH;
            t.Apply(e, in);
          },
          [=](WebInputTranslator& t, Input& in) { t.Touch(kind, id, x, y, in); }};
}
// SDL's scancode pairs with the page's `code`, and its keycode with the page's `key`. Callers must
// describe the same key in both pairs, or the two sides are fed different gestures.
Step KeyEvent(bool down, SDL_Scancode scan, SDL_Keycode sym, std::string code, std::string key) {
  return {[=](SdlInputTranslator& t, Input& in) {
            SDL_Event e{};
            e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
            e.key.keysym.scancode = scan;
            e.key.keysym.sym = sym;
            t.Apply(e, in);
          },
          [=](WebInputTranslator& t, Input& in) { t.Key(code, key, down, false, in); }};
}

// Compares touches by index, so the translators must also list them in the same order. The size
// check is an ASSERT because the loop indexes both lists; when it fails it leaves only this
// function, and Play goes on to the next frame.
void ExpectSame(const Input& a, const Input& b, const std::string& where) {
  ASSERT_EQ(a.allTouches().size(), b.allTouches().size()) << where;
  for (size_t i = 0; i < a.allTouches().size(); ++i) {
    const Touch& x = a.allTouches()[i];
    const Touch& y = b.allTouches()[i];
    EXPECT_EQ(x.fingerId, y.fingerId) << where;
    // SDL hands fingers over as fractions of the window, the page as CSS
    // pixels: the same point up to rounding.
    EXPECT_NEAR(x.position.x, y.position.x, 1e-3f) << where;
    EXPECT_NEAR(x.position.y, y.position.y, 1e-3f) << where;
    EXPECT_NEAR(x.deltaPosition.x, y.deltaPosition.x, 1e-3f) << where;
    EXPECT_NEAR(x.deltaPosition.y, y.deltaPosition.y, 1e-3f) << where;
    EXPECT_EQ(x.phase, y.phase) << where;
  }
  // Equality here, not a tolerance: mouse steps hand both sides the same whole coordinates, with
  // no division by the window size.
  EXPECT_EQ(a.mousePosition(), b.mousePosition()) << where;
  // Held state alone could agree while a press or release showed up in different frames, so both
  // edges are compared as well.
  for (int button = 0; button < 3; ++button) {
    EXPECT_EQ(a.GetMouseButton(button), b.GetMouseButton(button)) << where << " button " << button;
    EXPECT_EQ(a.GetMouseButtonDown(button), b.GetMouseButtonDown(button)) << where;
    EXPECT_EQ(a.GetMouseButtonUp(button), b.GetMouseButtonUp(button)) << where;
  }
  for (const char* axis : {"Horizontal", "Vertical", "Mouse X", "Mouse Y"})
    EXPECT_EQ(a.GetAxis(axis), b.GetAxis(axis)) << where << " " << axis;
  // Only these keys are looked at. A test that presses another one needs it added here, or its
  // state goes unchecked.
  for (int key : {int{'w'}, int{'a'}, int{' '}, static_cast<int>(SDLK_UP), static_cast<int>(SDLK_ESCAPE)})
    EXPECT_EQ(a.GetKey(key), b.GetKey(key)) << where << " key " << key;
}

// Each translator keeps its own Input through the whole gesture, so a difference in one frame can
// show up again in later ones. The comparison comes after BeginFrame and before ResetFrameAxes,
// while the frame's axes are still in place.
void Play(const std::vector<Frame>& frames) {
  SdlInputTranslator sdl;
  WebInputTranslator web;
  sdl.SetGeometry(static_cast<int>(kW), static_cast<int>(kH), kPw, kPh);
  web.SetGeometry(kW, kH, kPw, kPh);
  Input a, b;
  int n = 0;
  for (const Frame& frame : frames) {
    // Opened for an empty frame too, so idle frames go through the same calls as busy ones.
    sdl.BeginBatch(a);
    web.BeginBatch(b);
    for (const Step& s : frame) {
      s.sdl(sdl, a);
      s.web(web, b);
    }
    // Counts from 1: "frame 3" in a failure message is the third entry of the list.
    ++n;
    a.BeginFrame(n);
    b.BeginFrame(n);
    ExpectSame(a, b, "frame " + std::to_string(n));
    a.ResetFrameAxes();
    b.ResetFrameAxes();
  }
}

// Frame 3 moves and releases at once, so the last travel must survive the release in the same way
// on both sides. The empty frames check what is left over after a release, and in the last one two
// buttons are still held.
TEST(WebInputParity, MouseDragAndAClickShorterThanAFrame) {
  Play({{MouseDown(0, 100, 200)},
        {MouseMove(130, 260, 30, 60)},
        {MouseMove(150, 300, 20, 40), MouseUp(150, 300)},
        {},
        {MouseDown(0, 10, 20), MouseUp(10, 20)},  // the quick click
        {},
        {MouseDown(2, 50, 50), MouseDown(1, 60, 60)},
        {}});
}

// Finger 7 lifts while 9 stays down, so 11 arrives with a gap in the numbering. Frame 5 then moves
// 11 before 9, the reverse of their arrival, and frame 6 taps with 12 while both are still down.
TEST(WebInputParity, SeveralFingersByIdWithTheLowestFreeNumber) {
  Play({{FingerEvent(Kind::Start, 7, 100, 100)},
        {FingerEvent(Kind::Start, 9, 400, 800), FingerEvent(Kind::Move, 7, 120, 140)},
        {FingerEvent(Kind::End, 7, 120, 140)},
        {FingerEvent(Kind::Start, 11, 270, 480)},  // takes number 1 again
        {FingerEvent(Kind::Move, 11, 280, 500), FingerEvent(Kind::Move, 9, 390, 780)},
        {FingerEvent(Kind::Start, 12, 5, 5), FingerEvent(Kind::End, 12, 5, 5)},  // a quick tap
        {FingerEvent(Kind::End, 9, 390, 780), FingerEvent(Kind::End, 11, 280, 500)},
        {}});
}

// Both pointers start, move and end in the same frames, so state that one of them overwrote in the
// other would show up at once.
TEST(WebInputParity, MouseAndFingerTogether) {
  Play({{MouseDown(0, 50, 50), FingerEvent(Kind::Start, 3, 300, 300)},
        {MouseMove(60, 70, 10, 20), FingerEvent(Kind::Move, 3, 310, 320)},
        {MouseUp(60, 70), FingerEvent(Kind::End, 3, 310, 320)},
        {}});
}

// W is released in frame 3 while the up arrow is still held, which tests that letting go of one
// key leaves the other's effect in place. Space and Escape are never released, so the last frame
// compares them as held.
TEST(WebInputParity, DirectionKeysByPositionAndKeyCodes) {
  Play({{KeyEvent(true, SDL_SCANCODE_W, 'w', "KeyW", "w")},
        {KeyEvent(true, SDL_SCANCODE_UP, SDLK_UP, "ArrowUp", "ArrowUp"),
         KeyEvent(true, SDL_SCANCODE_A, 'a', "KeyA", "a")},
        {KeyEvent(false, SDL_SCANCODE_W, 'w', "KeyW", "w")},
        {KeyEvent(true, SDL_SCANCODE_SPACE, ' ', "Space", " "),
         KeyEvent(true, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, "Escape", "Escape")},
        {KeyEvent(false, SDL_SCANCODE_UP, SDLK_UP, "ArrowUp", "ArrowUp"),
         KeyEvent(false, SDL_SCANCODE_A, 'a', "KeyA", "a")},
        {}});
}

TEST(WebInputParity, KeyCodesFollowTheKeysPositionNotItsLayout) {
  // An AZERTY "a" is the key where QWERTY has "q": the code says which key.
  EXPECT_EQ(WebInputTranslator::KeyCodeOf("KeyQ", "a"), 'q');
  // The key text here is not a digit at all, so the '7' can only come from the code.
  EXPECT_EQ(WebInputTranslator::KeyCodeOf("Digit7", "è"), '7');
  EXPECT_EQ(WebInputTranslator::KeyCodeOf("ArrowDown", "ArrowDown"), static_cast<int>(SDLK_DOWN));
  EXPECT_EQ(WebInputTranslator::KeyCodeOf("F11", "F11"), static_cast<int>(SDLK_F11));
  // A key without a code of its own gives 0.
  EXPECT_EQ(WebInputTranslator::KeyCodeOf("MediaPlayPause", "MediaPlayPause"), 0);
}

}  // namespace
}  // namespace eng
