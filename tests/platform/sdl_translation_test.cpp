/*
 * Checks how SDL input, window geometry and driver names are turned into the values the game's
 * message code expects. The first three tests call plain functions with tables of cases. The
 * others build SDL events by hand and pass them to one translator per test, which appends zero or
 * more window messages to a queue. That translator remembers Alt, Shift, Ctrl and held buttons
 * between events, so the order of calls inside a test matters, and dropping an early event changes
 * later results.
 */
#include <gtest/gtest.h>

#include <deque>

#include "platform/sdl/sdl_platform.h"
#include "platform/virtual_keys.h"

namespace {

TEST(SdlKeyTableTest, KeysBecomeTheirVirtualKeyCodes) {
  struct Case {
    SDL_Keycode key;
    uint32_t virtualKey;
  };
  // Left and right modifiers share one code, as do both Enter keys, so the side cannot be
  // recovered afterwards. Letters, digits and keypad digits must stay consecutive: z is VK_A + 25.
  // A key without an entry gives 0.
  const Case cases[] = {
      {SDLK_a, VK_A},
      {SDLK_z, VK_A + 25},
      {SDLK_0, VK_0},
      {SDLK_9, VK_0 + 9},
      {SDLK_F1, VK_F1},
      {SDLK_F9, VK_F9},
      {SDLK_F12, VK_F12},
      {SDLK_UP, VK_UP},
      {SDLK_PAGEUP, VK_PRIOR},
      {SDLK_PAGEDOWN, VK_NEXT},
      {SDLK_HOME, VK_HOME},
      {SDLK_END, VK_END},
      {SDLK_INSERT, VK_INSERT},
      {SDLK_DELETE, VK_DELETE},
      {SDLK_ESCAPE, VK_ESCAPE},
      {SDLK_RETURN, VK_RETURN},
      {SDLK_KP_ENTER, VK_RETURN},
      {SDLK_TAB, VK_TAB},
      {SDLK_SPACE, VK_SPACE},
      {SDLK_BACKSPACE, VK_BACK},
      {SDLK_LSHIFT, VK_SHIFT},
      {SDLK_RCTRL, VK_CONTROL},
      {SDLK_LALT, VK_MENU},
      {SDLK_KP_0, VK_NUMPAD0},
      {SDLK_KP_9, VK_NUMPAD0 + 9},
      {SDLK_F13, 0},
      {SDLK_APPLICATION, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(SdlKeyToVirtualKey(c.key), c.virtualKey) << SDL_GetKeyName(c.key);
}

TEST(SdlFrameRectTest, FullScreenScalesByAWholeFactorWhenItFitsAndKeepsTheAspect) {
  struct Case {
    int frameW, frameH, outW, outH;
    SDL_Rect rect;
  };
  // For 1920x1080 the limits are 3 across and 2.25 down, so the factor is 2, and the spare 640 and
  // 120 pixels are halved into offsets 320 and 60. For 600x900 no whole factor fits: the width
  // gives 0.9375, hence 600x450 at y = (900 - 450) / 2 = 225.
  const Case cases[] = {
      {640, 480, 1920, 1080, {320, 60, 1280, 960}},                                              // factor 2
      {640, 480, 640, 480, {0, 0, 640, 480}},       {800, 600, 1024, 768, {112, 84, 800, 600}},  // factor 1, centred
      {800, 600, 640, 480, {0, 0, 640, 480}},  // smaller than the frame: aspect kept
      {640, 480, 600, 900, {0, 225, 600, 450}},
  };
  for (const Case& c : cases) {
    const SDL_Rect r = ScaledFrameRect(c.frameW, c.frameH, c.outW, c.outH);
    EXPECT_EQ(r.x, c.rect.x);
    EXPECT_EQ(r.y, c.rect.y);
    EXPECT_EQ(r.w, c.rect.w);
    EXPECT_EQ(r.h, c.rect.h);
  }
}

TEST(SdlVideoDriverTest, DriversThatShowNothingAreTakenOnlyWhenAskedForByName) {
  struct Case {
    const char* driver;
    const char* requested;
    bool acceptable;
  };
  // A driver that shows a picture passes whatever was requested, as wayland does when x11 was
  // named. The others need a whole entry of the comma-separated request, compared without regard
  // to case, so neither "dumm" nor "dummyx" matches dummy. A null driver is refused.
  const Case cases[] = {
      {"x11", nullptr, true},   {"wayland", "x11", true},     {"offscreen", nullptr, false},
      {"offscreen", "", false}, {"offscreen", "x11", false},  {"offscreen", "offscreen", true},
      {"dummy", "DUMMY", true}, {"dummy", "x11,dummy", true}, {"dummy", "x11,dummyx", false},
      {"dummy", "dumm", false}, {nullptr, nullptr, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(VideoDriverAcceptable(c.driver, c.requested), c.acceptable)
        << (c.driver != nullptr ? c.driver : "(none)") << " / " << (c.requested != nullptr ? c.requested : "(none)");
  }
}

SDL_Event KeyEvent(Uint32 type, SDL_Keycode key, Uint16 mod) {
  SDL_Event event{};
  event.type = type;
  event.key.keysym.sym = key;
  event.key.keysym.mod = mod;
  return event;
}

// SDL's text field is a fixed array, so the copy is bounded by its size and stays terminated; a
// longer text would be cut.
SDL_Event TextEvent(const char* text) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  SDL_strlcpy(event.text.text, text, sizeof(event.text.text));
  return event;
}

SDL_Event ButtonEvent(Uint32 type, Uint8 button, Uint8 clicks, int x, int y) {
  SDL_Event event{};
  event.type = type;
  event.button.button = button;
  event.button.clicks = clicks;
  event.button.x = x;
  event.button.y = y;
  return event;
}

SDL_Event WindowEvent(Uint8 kind) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = kind;
  return event;
}

// GoogleTest builds a new fixture for each test, so held keys and buttons never carry over from
// one test to the next.
class TranslatorTest : public ::testing::Test {
protected:
  // The default rectangle equals the 640x480 frame, so window and frame coordinates agree unless a
  // test passes a scaled one. The queue is new on each call, while the translator's state
  // persists.
  std::deque<WindowMessage> Translate(const SDL_Event& event, SDL_Rect rect = {0, 0, 640, 480}) {
    std::deque<WindowMessage> out;
    translator.Translate(event, rect, 640, 480, out);
    return out;
  }
  SdlEventTranslator translator;
};

TEST_F(TranslatorTest, KeysAndTheirCharacters) {
  auto out = Translate(KeyEvent(SDL_KEYDOWN, SDLK_BACKSPACE, KMOD_NONE));
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].kind, kMsgKeyDown);
  EXPECT_EQ(out[0].wParam, VK_BACK);
  EXPECT_EQ(out[1].kind, kMsgChar);
  EXPECT_EQ(out[1].wParam, 8u);
  // These keys produce their character straight from the key press, and its value equals the
  // virtual key code. A printable key must not do so, or its letter would arrive twice, once more
  // through the text event.
  for (SDL_Keycode key : {SDLK_TAB, SDLK_RETURN, SDLK_ESCAPE}) {
    out = Translate(KeyEvent(SDL_KEYDOWN, key, KMOD_NONE));
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[1].wParam, SdlKeyToVirtualKey(key));
  }
  out = Translate(KeyEvent(SDL_KEYDOWN, SDLK_a, KMOD_NONE));
  ASSERT_EQ(out.size(), 1u);  // its character comes as text input
  // Four bytes go in and two messages come out: the two bytes of the UTF-8 accented letter are
  // above 126 and are dropped singly.
  out = Translate(TextEvent("a~\xC3\xA9"));
  ASSERT_EQ(out.size(), 2u);  // bytes outside 32..126 are not typed characters
  EXPECT_EQ(out[0].wParam, static_cast<uint64_t>('a'));
  EXPECT_EQ(out[1].wParam, static_cast<uint64_t>('~'));
  out = Translate(KeyEvent(SDL_KEYUP, SDLK_a, KMOD_NONE));
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].kind, kMsgKeyUp);
}

TEST_F(TranslatorTest, AltChordsAreSystemKeysWithTheContextBitAndNoText) {
  auto out = Translate(KeyEvent(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT));
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].kind, kMsgSysKeyDown);
  EXPECT_EQ(out[0].wParam, VK_RETURN);
  EXPECT_EQ(static_cast<uint64_t>(out[0].lParam) & kKeyContextAlt, kKeyContextAlt);
  out = Translate(KeyEvent(SDL_KEYDOWN, SDLK_x, KMOD_RALT));
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].kind, kMsgSysKeyDown);
  // A text event carries no modifier field, so the translator has to recall Alt from the preceding
  // key event.
  EXPECT_TRUE(Translate(TextEvent("x")).empty());
  out = Translate(KeyEvent(SDL_KEYUP, SDLK_x, KMOD_LALT));
  EXPECT_EQ(out[0].kind, kMsgSysKeyUp);
  // The modifier mask is already empty when Alt goes up; this clears the remembered Alt, and the
  // same text then passes.
  Translate(KeyEvent(SDL_KEYUP, SDLK_LALT, KMOD_NONE));
  EXPECT_EQ(Translate(TextEvent("x")).size(), 1u);
}

TEST_F(TranslatorTest, ClicksDoubleClicksAndTheKeyStateBits) {
  auto out = Translate(ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 10, 20));
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].kind, kMsgLButtonDown);
  // The press counts its own button as held, so the state is updated before the message is built.
  EXPECT_EQ(out[0].wParam, kMouseLeftHeld);
  EXPECT_EQ(MouseX(out[0].lParam), 10);
  EXPECT_EQ(MouseY(out[0].lParam), 20);
  EXPECT_EQ(Translate(ButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 1, 10, 20))[0].kind, kMsgLButtonUp);
  // The second press replaces the ordinary down message rather than adding to it. No release
  // follows this press or the right one below, which leaves both buttons held for the motion
  // check.
  EXPECT_EQ(Translate(ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 2, 10, 20))[0].kind, kMsgLButtonDblClk);
  EXPECT_EQ(Translate(ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 2, 10, 20))[0].kind, kMsgRButtonDblClk);
  EXPECT_TRUE(Translate(ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 1, 10, 20)).empty());
  // Ctrl appears just in this event's modifier mask, with no key event of its own, yet the next
  // mouse move must report it.
  Translate(KeyEvent(SDL_KEYDOWN, SDLK_LSHIFT, KMOD_LSHIFT | KMOD_LCTRL));
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 5;
  motion.motion.y = 6;
  out = Translate(motion);
  EXPECT_EQ(out[0].kind, kMsgMouseMove);
  EXPECT_EQ(out[0].wParam, kMouseLeftHeld | kMouseRightHeld | kMouseShiftHeld | kMouseCtrlHeld);
}

TEST_F(TranslatorTest, ScaledPositionsMapBackToTheFrame) {
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  const SDL_Rect rect{320, 60, 1280, 960};
  struct Case {
    int x, y, frameX, frameY;
  };
  // At factor 2, x = 961 gives (961 - 320) / 2 = 320 after truncation. Points in the black border
  // are clamped to the nearest frame edge: x = 1900 would give 790 and becomes 639, y = 1070 would
  // give 505 and becomes 479.
  for (const Case& c : {Case{320, 60, 0, 0}, Case{1599, 1019, 639, 479}, Case{961, 541, 320, 240}, Case{0, 0, 0, 0},
                        Case{1900, 1070, 639, 479}}) {
    motion.motion.x = c.x;
    motion.motion.y = c.y;
    const auto out = Translate(motion, rect);
    EXPECT_EQ(MouseX(out[0].lParam), c.frameX);
    EXPECT_EQ(MouseY(out[0].lParam), c.frameY);
  }
}

TEST_F(TranslatorTest, WindowEventsBecomeSizeActivateAndDestroy) {
  struct Case {
    Uint8 event;
    uint32_t kind;
    uint64_t wParam;
  };
  for (const Case& c : {Case{SDL_WINDOWEVENT_MINIMIZED, kMsgSize, kSizeMinimized},
                        Case{SDL_WINDOWEVENT_RESTORED, kMsgSize, kSizeRestored},
                        Case{SDL_WINDOWEVENT_FOCUS_GAINED, kMsgActivate, kActivateActive},
                        Case{SDL_WINDOWEVENT_FOCUS_LOST, kMsgActivate, kActivateInactive},
                        Case{SDL_WINDOWEVENT_CLOSE, kMsgDestroy, 0}}) {
    const auto out = Translate(WindowEvent(c.event));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].kind, c.kind);
    EXPECT_EQ(out[0].wParam, c.wParam);
  }
  // A window event with no counterpart must add nothing, not a message of kind 0.
  EXPECT_TRUE(Translate(WindowEvent(SDL_WINDOWEVENT_MOVED)).empty());
}

}  // namespace
