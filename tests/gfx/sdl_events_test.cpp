/*
 * Feeds hand-built SDL events through the input translator and the event pump, then checks what
 * the engine's input and components see. The translator tests hand events straight to the
 * translator in a batch, then step a frame before reading touches, buttons, keys and axes. The
 * pump tests go through SDL's real event queue into a world whose listener component writes focus
 * and pause calls to a log. Between the two, a test raises real process signals. Signal handlers
 * and the quit flag belong to the whole process, so tests that touch them put them back.
 */
#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <string>
#include <vector>

#include "engine/core/world_api.h"
#include "engine/platform/sdl/quit_signal.h"
#include "engine/platform/sdl/sdl_events.h"
#include "engine/platform/sdl/sdl_input_translator.h"

namespace eng {
namespace {

// --- Hand-made SDL events ---------------------------------------------------

SDL_Event MouseButton(bool down, Uint8 button, int x, int y, Uint32 which = 0) {
  // Zeroed first, so a field the helper does not set reads as 0 instead of stack garbage.
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = button;
  e.button.which = which;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// The relative motion is passed apart from the position and nothing ties the two together, so a
// test that needs both must keep them consistent itself.
SDL_Event MouseMotion(int x, int y, int xrel, int yrel, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = which;
  e.motion.x = x;
  e.motion.y = y;
  e.motion.xrel = xrel;
  e.motion.yrel = yrel;
  return e;
}

SDL_Event Wheel(float notches, bool flipped = false) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.preciseY = notches;
  e.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
  return e;
}

// Finger positions are fractions of the window, 0 to 1 from the top left, unlike the mouse
// helpers, which take window points.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// Scancode and key code are set apart because they drive different things: the move axes follow
// the scancode, held keys the key code.
SDL_Event Key(bool down, SDL_Scancode code, SDL_Keycode sym) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.scancode = code;
  e.key.keysym.sym = sym;
  return e;
}

// The value is SDL's raw range, -32768 to 32767, and on the Y axes negative means up.
SDL_Event Stick(SDL_JoystickID pad, SDL_GameControllerAxis axis, Sint16 value) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.which = pad;
  e.caxis.axis = static_cast<Uint8>(axis);
  e.caxis.value = value;
  return e;
}

SDL_Event Window(SDL_WindowEventID id) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = static_cast<Uint8>(id);
  return e;
}

// A 540x960 window on a screen with two pixels per point.
class TranslatorTest : public ::testing::Test {
 protected:
  void SetUp() override { translator.SetGeometry(540, 960, 1080, 1920); }

  // The list may be empty: the batch is still opened, which stands for a frame in which SDL had
  // nothing to report.
  void Batch(std::initializer_list<SDL_Event> events) {
    translator.BeginBatch(input);
    for (const SDL_Event& e : events) translator.Apply(e, input);
  }
  // What World::Tick does with the raw state.
  void Frame() {
    // The order matters. Tests read the mouse axes after this returns and still find the batch's
    // motion, so the frame has to take the values before the reset clears them for the next one.
    input.BeginFrame(++frame);
    input.ResetFrameAxes();
  }

  SdlInputTranslator translator;
  Input input;
  int frame = 0;
};

// Window points double into pixels and y flips: (100, 60) gives x = 200 and y = 1920 - 120 = 1800.
// At the bottom edge, y = 960 gives 1920 - 1920 = 0.
TEST_F(TranslatorTest, MouseIsTouchZeroInPixelsFromTheBottomLeft) {
  Batch({MouseButton(true, SDL_BUTTON_LEFT, 100, 60)});
  Frame();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).fingerId, 0);
  EXPECT_EQ(input.GetTouch(0).position, (Vec2{200, 1920 - 120}));
  EXPECT_EQ(input.mousePosition(), (Vec2{200, 1800}));
  EXPECT_TRUE(input.GetMouseButtonDown(0));

  Batch({MouseMotion(110, 960, 10, 900)});  // dragged to the bottom edge
  Frame();
  EXPECT_EQ(input.GetTouch(0).position, (Vec2{220, 0}));
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);

  Batch({MouseButton(false, SDL_BUTTON_LEFT, 110, 960)});
  Frame();
  EXPECT_EQ(input.touchCount(), 0);
  EXPECT_TRUE(input.GetMouseButtonUp(0));
}

TEST_F(TranslatorTest, RightAndMiddleButtonsAreOneAndTwoAndNoTouch) {
  Batch({MouseButton(true, SDL_BUTTON_RIGHT, 5, 5), MouseButton(true, SDL_BUTTON_MIDDLE, 5, 5)});
  Frame();
  EXPECT_TRUE(input.GetMouseButtonDown(1));
  EXPECT_TRUE(input.GetMouseButtonDown(2));
  EXPECT_FALSE(input.GetMouseButton(0));
  EXPECT_EQ(input.touchCount(), 0);
}

// SDL can send a mouse copy of a touch, marked SDL_TOUCH_MOUSEID. Were it let through, one finger
// would count as two touches and also press button 0. The finger gets id 1, since 0 is the
// mouse's.
TEST_F(TranslatorTest, MouseEventsMadeFromTouchesAreIgnored) {
  Batch({Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f),
         MouseButton(true, SDL_BUTTON_LEFT, 270, 480, SDL_TOUCH_MOUSEID),
         MouseMotion(280, 480, 10, 0, SDL_TOUCH_MOUSEID)});
  Frame();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).fingerId, 1);
  EXPECT_FALSE(input.GetMouseButton(0));
  EXPECT_EQ(input.GetAxis("Mouse X"), 0.0f);
}

TEST_F(TranslatorTest, FingersGetTheLowestFreeIdFromOne) {
  Batch({Finger(SDL_FINGERDOWN, 1001, 0.25f, 0.0f), Finger(SDL_FINGERDOWN, 1002, 1.0f, 1.0f)});
  Frame();
  ASSERT_EQ(input.touchCount(), 2);
  EXPECT_EQ(input.GetTouch(0).fingerId, 1);
  EXPECT_EQ(input.GetTouch(0).position, (Vec2{270, 1920}));  // top edge
  EXPECT_EQ(input.GetTouch(1).fingerId, 2);
  EXPECT_EQ(input.GetTouch(1).position, (Vec2{1080, 0}));

  Batch({Finger(SDL_FINGERUP, 1001, 0.25f, 0.0f)});
  Frame();
  // Finger 1003 takes id 1, freed by 1001, and is listed before the older finger with id 2. Finger
  // 9999 never went down, so its motion must not create a touch.
  Batch({Finger(SDL_FINGERDOWN, 1003, 0.5f, 0.5f), Finger(SDL_FINGERMOTION, 9999, 0, 0)});
  Frame();
  ASSERT_EQ(input.touchCount(), 2);
  EXPECT_EQ(input.GetTouch(0).fingerId, 1);  // reused
  EXPECT_EQ(input.GetTouch(0).position, (Vec2{540, 960}));
  EXPECT_EQ(input.GetTouch(1).fingerId, 2);
}

// Press and release arrive in one batch, yet the first frame must show the press and the next one
// the release; applying both at once would lose the tap.
TEST_F(TranslatorTest, ATapShorterThanAFrameIsStillSeen) {
  Batch({MouseButton(true, SDL_BUTTON_LEFT, 10, 10), MouseButton(false, SDL_BUTTON_LEFT, 10, 10),
         Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f), Finger(SDL_FINGERUP, 5, 0.5f, 0.5f)});
  Frame();
  ASSERT_EQ(input.touchCount(), 2);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
  EXPECT_TRUE(input.GetMouseButtonDown(0));

  // No new events here, so the release seen below was carried over from the first batch. The ended
  // touches have left touchCount but remain in allTouches for this frame.
  Batch({});
  Frame();
  EXPECT_EQ(input.touchCount(), 0);
  EXPECT_TRUE(input.GetMouseButtonUp(0));
  ASSERT_EQ(input.allTouches().size(), 2u);
  EXPECT_EQ(input.allTouches()[0].phase, TouchPhase::Ended);
}

TEST_F(TranslatorTest, DirectionKeysMakeTheMoveAxes) {
  struct Case {
    std::vector<SDL_Scancode> held;
    float horizontal, vertical;
  };
  const Case cases[] = {
      {{SDL_SCANCODE_A}, -1, 0},
      {{SDL_SCANCODE_LEFT}, -1, 0},
      {{SDL_SCANCODE_D, SDL_SCANCODE_RIGHT}, 1, 0},  // two keys, still full
      {{SDL_SCANCODE_A, SDL_SCANCODE_D}, 0, 0},
      {{SDL_SCANCODE_W, SDL_SCANCODE_D}, 1, 1},
      {{SDL_SCANCODE_S}, 0, -1},
      {{SDL_SCANCODE_DOWN, SDL_SCANCODE_UP}, 0, 0},
  };
  for (const Case& c : cases) {
    // A new translator and input per case, so keys held in one case cannot leak into the next.
    SdlInputTranslator fresh;
    Input in;
    // The key code is 0 for all of these, so the axes can come from the scancode alone.
    for (SDL_Scancode code : c.held) fresh.Apply(Key(true, code, 0), in);
    in.BeginFrame(1);
    EXPECT_EQ(in.GetAxis("Horizontal"), c.horizontal) << c.held.size();
    EXPECT_EQ(in.GetAxis("Vertical"), c.vertical) << c.held.size();
  }
}

TEST_F(TranslatorTest, KeysAreHeldByKeyCodeAndArrowsShareTheAxes) {
  Batch({Key(true, SDL_SCANCODE_W, SDLK_w)});
  Frame();
  EXPECT_TRUE(input.GetKeyDown('w'));
  Batch({Key(true, SDL_SCANCODE_UP, SDLK_UP), Key(false, SDL_SCANCODE_W, SDLK_w)});
  Frame();
  EXPECT_FALSE(input.GetKey('w'));
  EXPECT_EQ(input.GetAxis("Vertical"), 1.0f);  // the arrow still holds it
}

TEST_F(TranslatorTest, StickAddsToKeysPastItsDeadZone) {
  Batch({Stick(3, SDL_CONTROLLER_AXIS_LEFTX, 5000)});  // about 0.15
  Frame();
  EXPECT_EQ(input.GetAxis("Horizontal"), 0.0f);

  Batch({Stick(3, SDL_CONTROLLER_AXIS_LEFTX, 32767), Stick(3, SDL_CONTROLLER_AXIS_LEFTY, 0)});
  Frame();
  EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 1.0f);

  Batch({Stick(3, SDL_CONTROLLER_AXIS_LEFTX, 0), Stick(3, SDL_CONTROLLER_AXIS_LEFTY, -32768),
         Key(true, SDL_SCANCODE_W, SDLK_w), Stick(3, SDL_CONTROLLER_AXIS_RIGHTX, 32767)});
  Frame();
  EXPECT_FLOAT_EQ(input.GetAxis("Vertical"), 1.0f);  // stick up plus W, clamped
  EXPECT_EQ(input.GetAxis("Horizontal"), 0.0f);      // the right stick is not movement

  // Written out instead of using Batch because forgetting a controller is a call, not an event.
  // Pad 3 still has its stick fully up, so Vertical drops to 0 only if its state goes with it,
  // while pad 4 keeps Horizontal at -1.
  translator.BeginBatch(input);
  translator.Apply(Key(false, SDL_SCANCODE_W, SDLK_w), input);
  translator.Apply(Stick(4, SDL_CONTROLLER_AXIS_LEFTX, -32768), input);
  translator.ForgetController(3, input);
  Frame();
  EXPECT_EQ(input.GetAxis("Vertical"), 0.0f);
  EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), -1.0f);
}

TEST_F(TranslatorTest, MouseMotionAndWheelAreAxesForOneFrame) {
  // Motion adds up over the batch at a tenth per unit: 10 + 10 gives 2.0, and 4 - 4 gives 0. A
  // flipped wheel counts backwards, so 2 - 1 leaves one notch, read as 0.1.
  Batch({MouseMotion(20, 20, 10, 4), MouseMotion(30, 20, 10, -4), Wheel(2), Wheel(1, true)});
  Frame();
  EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 2.0f);
  EXPECT_FLOAT_EQ(input.GetAxis("Mouse Y"), 0.0f);
  EXPECT_FLOAT_EQ(input.GetAxis("Mouse ScrollWheel"), 0.1f);
  Batch({MouseMotion(30, 30, 0, 10)});
  Frame();
  EXPECT_EQ(input.GetAxis("Mouse X"), 0.0f);
  EXPECT_FLOAT_EQ(input.GetAxis("Mouse Y"), -1.0f);  // moving down the screen
  EXPECT_EQ(input.GetAxis("Mouse ScrollWheel"), 0.0f);
}

TEST_F(TranslatorTest, ReleaseAllLetsGoOfEverythingHeld) {
  Batch({MouseButton(true, SDL_BUTTON_LEFT, 1, 1), Finger(SDL_FINGERDOWN, 2, 0.1f, 0.1f),
         Key(true, SDL_SCANCODE_D, SDLK_d)});
  Frame();
  translator.ReleaseAll(input);
  Frame();
  EXPECT_EQ(input.touchCount(), 0);
  EXPECT_FALSE(input.GetMouseButton(0));
  EXPECT_FALSE(input.GetKey('d'));
  EXPECT_EQ(input.GetAxis("Horizontal"), 0.0f);
}

TEST_F(TranslatorTest, ATinyOrZeroSizedWindowDividesByNothing) {
  translator.SetGeometry(0, 0, 0, 0);  // minimised on some systems
  Batch({MouseButton(true, SDL_BUTTON_LEFT, 3, 3), Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f)});
  Frame();
  // Both touches must exist, or the loop below would pass without checking a position.
  ASSERT_EQ(input.touchCount(), 2);
  for (const Touch& t : input.allTouches()) {
    EXPECT_TRUE(std::isfinite(t.position.x) && std::isfinite(t.position.y));
  }
}

// --- Quit signals --------------------------------------------------------------

TEST(QuitSignal, SigintAndSigtermRaiseTheFlag) {
  for (int sig : {SIGINT, SIGTERM}) {
    // Cleared on each round, or the flag left by SIGINT would let the SIGTERM round pass by
    // itself.
    ClearQuitSignal();
    InstallQuitSignalHandlers();  // the first signal restores the default action
    EXPECT_FALSE(QuitSignalReceived());
    raise(sig);
    EXPECT_TRUE(QuitSignalReceived()) << sig;
  }
  ClearQuitSignal();
  signal(SIGINT, SIG_DFL);
  signal(SIGTERM, SIG_DFL);
}

// --- The pump, on SDL's event queue alone (no display needed) ---------------------

struct AppListener : Component {
  ENG_COMPONENT(AppListener)
 public:
  // Must be set before the first focus or pause call, since the handlers use it unchecked; the
  // fixture does so on creation.
  std::vector<std::string>* log = nullptr;
  void OnApplicationFocus(bool focused) override { log->push_back(focused ? "focus" : "blur"); }
  void OnApplicationPause(bool paused) override { log->push_back(paused ? "pause" : "resume"); }
};

class PumpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    world.CreateEntity("App").AddComponent<AppListener>().log = &log;
  }
  void TearDown() override {
    ClearQuitSignal();
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
  }
  PumpResult Push(SdlEventPump& pump, std::initializer_list<SDL_Event> events) {
    // Iterates by value because SDL_PushEvent takes a non-const pointer and initializer list
    // elements are const.
    for (SDL_Event e : events) SDL_PushEvent(&e);
    return pump.Pump(world, false);
  }

  // Declared before the world so that it is destroyed after it, which keeps the listener's pointer
  // valid while the world is torn down.
  std::vector<std::string> log;
  World world;
};

// Losing focus and being minimised are separate reasons to suspend, and the run resumes once both
// are gone. The repeated loss and the minimise add no second blur or pause to the log.
TEST_F(PumpTest, FocusLossAndMinimiseSuspendTheRunOnce) {
  SdlEventPump pump(nullptr);
  EXPECT_FALSE(pump.Pump(world, false).suspended);
  EXPECT_TRUE(Push(pump, {Window(SDL_WINDOWEVENT_FOCUS_LOST), Window(SDL_WINDOWEVENT_MINIMIZED),
                          Window(SDL_WINDOWEVENT_FOCUS_LOST)})
                  .suspended);
  EXPECT_TRUE(Push(pump, {Window(SDL_WINDOWEVENT_RESTORED)}).suspended);  // still unfocused
  EXPECT_FALSE(Push(pump, {Window(SDL_WINDOWEVENT_FOCUS_GAINED)}).suspended);
  EXPECT_EQ(log, (std::vector<std::string>{"blur", "pause", "focus", "resume"}));
}

// Focus loss is still reported as blur but does not pause. Focus is never regained here, so the
// log has no matching focus entry.
TEST_F(PumpTest, InTheBackgroundOnlyMinimiseSuspends) {
  SdlEventPump pump(nullptr, /*runInBackground=*/true);
  EXPECT_FALSE(Push(pump, {Window(SDL_WINDOWEVENT_FOCUS_LOST)}).suspended);
  EXPECT_TRUE(Push(pump, {Window(SDL_WINDOWEVENT_MINIMIZED)}).suspended);
  EXPECT_FALSE(Push(pump, {Window(SDL_WINDOWEVENT_RESTORED)}).suspended);
  EXPECT_EQ(log, (std::vector<std::string>{"blur", "pause", "resume"}));
}

TEST_F(PumpTest, FocusLossReleasesHeldInput) {
  SdlEventPump pump(nullptr);
  Push(pump, {MouseButton(true, SDL_BUTTON_LEFT, 1, 1)});
  world.input().BeginFrame(1);
  ASSERT_EQ(world.input().touchCount(), 1);
  // No button-up is sent, so the touch can end only through the focus loss itself.
  Push(pump, {Window(SDL_WINDOWEVENT_FOCUS_LOST)});
  world.input().BeginFrame(2);
  EXPECT_EQ(world.input().touchCount(), 0);
}

TEST_F(PumpTest, CloseAndSignalsQuitWithoutNotifying) {
  {
    SdlEventPump pump(nullptr);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_TRUE(Push(pump, {quit}).quit);
  }
  {
    SdlEventPump pump(nullptr);
    // A new pump does not inherit the quit of the previous one, so the signal below is what makes
    // it quit.
    EXPECT_FALSE(pump.Pump(world, false).quit);
    // Must come before raise: with the default action, SIGTERM would end the test process.
    InstallQuitSignalHandlers();
    raise(SIGTERM);
    signal(SIGTERM, SIG_DFL);
    EXPECT_TRUE(pump.Pump(world, true).quit);  // no wait once a signal came
  }
  EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace eng
