/*
 * Connects a client that thinks in virtual keys, window messages and 8-bit palette frames to SDL's
 * window, renderer and event queue. Input flows from SDL_PollEvent through the translator, which
 * remembers held buttons and modifiers, into a queue that PeekMessage hands out one message at a
 * time. Output flows from PresentFrame through a colour table into a streaming texture, which is
 * scaled onto the window. Both directions share the frame size and the rectangle from FrameRect,
 * so a click lands on the frame pixel drawn under it. The window must be created before frames or
 * mode changes have any effect.
 */
#include "platform/sdl/sdl_platform.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "platform/expand_frame.h"
#include "platform/virtual_keys.h"

namespace {

struct KeyMapping {
  SDL_Keycode key;
  uint32_t virtualKey;
};

// Keys whose SDL code is not a letter, a digit or a function key.
constexpr auto kKeyTable = std::to_array<KeyMapping>({
    {SDLK_BACKSPACE, VK_BACK},
    {SDLK_TAB, VK_TAB},
    {SDLK_RETURN, VK_RETURN},
    {SDLK_KP_ENTER, VK_RETURN},
    {SDLK_LSHIFT, VK_SHIFT},
    {SDLK_RSHIFT, VK_SHIFT},
    {SDLK_LCTRL, VK_CONTROL},
    {SDLK_RCTRL, VK_CONTROL},
    {SDLK_LALT, VK_MENU},
    {SDLK_RALT, VK_MENU},
    {SDLK_PAUSE, VK_PAUSE},
    {SDLK_CAPSLOCK, VK_CAPITAL},
    {SDLK_ESCAPE, VK_ESCAPE},
    {SDLK_SPACE, VK_SPACE},
    {SDLK_PAGEUP, VK_PRIOR},
    {SDLK_PAGEDOWN, VK_NEXT},
    {SDLK_END, VK_END},
    {SDLK_HOME, VK_HOME},
    {SDLK_LEFT, VK_LEFT},
    {SDLK_UP, VK_UP},
    {SDLK_RIGHT, VK_RIGHT},
    {SDLK_DOWN, VK_DOWN},
    {SDLK_INSERT, VK_INSERT},
    {SDLK_DELETE, VK_DELETE},
    {SDLK_KP_MULTIPLY, VK_MULTIPLY},
    {SDLK_KP_PLUS, VK_ADD},
    {SDLK_KP_MINUS, VK_SUBTRACT},
    {SDLK_KP_PERIOD, VK_DECIMAL},
    {SDLK_KP_DIVIDE, VK_DIVIDE},
    {SDLK_SEMICOLON, VK_OEM_1},
    {SDLK_EQUALS, VK_OEM_PLUS},
    {SDLK_COMMA, VK_OEM_COMMA},
    {SDLK_MINUS, VK_OEM_MINUS},
    {SDLK_PERIOD, VK_OEM_PERIOD},
    {SDLK_SLASH, VK_OEM_2},
    {SDLK_BACKQUOTE, VK_OEM_3},
    {SDLK_LEFTBRACKET, VK_OEM_4},
    {SDLK_BACKSLASH, VK_OEM_5},
    {SDLK_RIGHTBRACKET, VK_OEM_6},
    {SDLK_QUOTE, VK_OEM_7},
    {SDLK_KP_0, VK_NUMPAD0},
});

// Keypad 1..9 are consecutive in SDL's numbering; keypad 0 comes after 9.
uint32_t KeypadDigit(SDL_Keycode key) {
  // SDLK_KP_7, for example, is 6 past SDLK_KP_1 and gives VK_NUMPAD0 + 7. Keypad 0 yields 0 here,
  // which means no match, and is found in kKeyTable instead.
  if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return VK_NUMPAD0 + 1 + static_cast<uint32_t>(key - SDLK_KP_1);
  return 0;
}

// The character message a key sends beside its key message, as the platform's translation does.
uint8_t ControlCharacter(uint32_t virtualKey) {
  // For these four keys the virtual key code is also the ASCII control code (backspace 8, tab 9,
  // return 13, escape 27), so a cast is enough. 0 means the key sends no such character.
  switch (virtualKey) {
    case VK_BACK:
    case VK_TAB:
    case VK_RETURN:
    case VK_ESCAPE:
      return static_cast<uint8_t>(virtualKey);
    default:
      return 0;
  }
}

WindowMessage Message(uint32_t kind, uint64_t wParam, int64_t lParam) {
  WindowMessage message;
  message.kind = kind;
  message.wParam = wParam;
  message.lParam = lParam;
  return message;
}

}  // namespace

// Tries the consecutive ranges by offset first, then searches the table; 0 means the key has no
// counterpart and TranslateKey drops it. SDL key codes name the unshifted key, so C is SDLK_c with
// or without Shift and gives VK_A + 2.
uint32_t SdlKeyToVirtualKey(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) return VK_A + static_cast<uint32_t>(key - SDLK_a);
  if (key >= SDLK_0 && key <= SDLK_9) return VK_0 + static_cast<uint32_t>(key - SDLK_0);
  if (key >= SDLK_F1 && key <= SDLK_F12) return VK_F1 + static_cast<uint32_t>(key - SDLK_F1);
  if (const uint32_t digit = KeypadDigit(key); digit != 0) return digit;
  for (const KeyMapping& mapping : kKeyTable) {
    if (mapping.key == key) return mapping.virtualKey;
  }
  return 0;
}

// Accepts a driver that shows real windows, and an invisible one just when the hint names it.
// Driver "dummy" passes with the hint "x11,dummy" but not with a null or empty hint.
bool VideoDriverAcceptable(const char* driver, const char* requested) {
  if (driver == nullptr) return false;
  const bool invisible = SDL_strcasecmp(driver, "offscreen") == 0 || SDL_strcasecmp(driver, "dummy") == 0;
  if (!invisible) return true;
  // The hint may list several drivers, separated by commas.
  const std::string_view wanted(driver);
  std::string_view list(requested != nullptr ? requested : "");
  while (!list.empty()) {
    const size_t comma = list.find(',');
    const std::string_view name = list.substr(0, comma);
    // The name is a slice of the list with no terminator of its own, so the lengths are compared
    // first and the text comparison is bounded. Spaces around a comma count as part of the name.
    if (name.size() == wanted.size() && SDL_strncasecmp(name.data(), driver, name.size()) == 0) return true;
    list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
  }
  return false;
}

// Finds where the frame goes in the output, keeping its proportions. A 640 x 480 frame in 1500 x
// 1000 fits twice both ways, so it becomes 1280 x 960 at (110, 20). A size of zero or less on
// either side returns the whole output unchanged, which also keeps the divisions below away from
// zero.
SDL_Rect ScaledFrameRect(int frameWidth, int frameHeight, int outputWidth, int outputHeight) {
  SDL_Rect rect{0, 0, outputWidth, outputHeight};
  if (frameWidth <= 0 || frameHeight <= 0 || outputWidth <= 0 || outputHeight <= 0) return rect;
  const int whole = std::min(outputWidth / frameWidth, outputHeight / frameHeight);
  // Whole factors give every frame pixel the same size on screen. Factor 0 means the output is
  // smaller than the frame in at least one direction, and the frame is shrunk by a fraction
  // instead.
  if (whole >= 1) {
    rect.w = frameWidth * whole;
    rect.h = frameHeight * whole;
  } else if (static_cast<int64_t>(outputWidth) * frameHeight <= static_cast<int64_t>(outputHeight) * frameWidth) {
    // The width is the tighter limit. For 640 x 480 in 500 x 400, 500 * 480 = 240000 is at most
    // 400 * 640 = 256000, so the result is 500 wide and 480 * 500 / 640 = 375 high. The 64-bit
    // products cannot overflow.
    rect.w = outputWidth;
    rect.h = static_cast<int>(static_cast<int64_t>(frameHeight) * outputWidth / frameWidth);
  } else {
    // The height is the tighter limit, so it is filled and bars are left at the sides.
    rect.h = outputHeight;
    rect.w = static_cast<int>(static_cast<int64_t>(frameWidth) * outputHeight / frameHeight);
  }
  rect.x = (outputWidth - rect.w) / 2;
  rect.y = (outputHeight - rect.h) / 2;
  return rect;
}

// ---- events

uint32_t SdlEventTranslator::ButtonState() const {
  // Built from remembered state, because SDL's mouse events do not carry the keyboard modifiers.
  uint32_t state = 0;
  if (leftHeld_) state |= kMouseLeftHeld;
  if (rightHeld_) state |= kMouseRightHeld;
  if (shiftHeld_) state |= kMouseShiftHeld;
  if (ctrlHeld_) state |= kMouseCtrlHeld;
  return state;
}

// Undoes the scaling of ScaledFrameRect: with the frame rectangle at x 110 and 1280 wide, window x
// 750 becomes (750 - 110) * 640 / 1280 = 320.
int64_t SdlEventTranslator::FramePosition(int x, int y, const SDL_Rect& frameRect, int frameWidth,
                                          int frameHeight) const {
  if (frameRect.w > 0 && frameRect.h > 0 && frameWidth > 0 && frameHeight > 0) {
    x = static_cast<int>(static_cast<int64_t>(x - frameRect.x) * frameWidth / frameRect.w);
    y = static_cast<int>(static_cast<int64_t>(y - frameRect.y) * frameHeight / frameRect.h);
    // A pointer over the black bars would map outside the frame; it is held to the nearest edge
    // pixel. Without usable sizes the window position is passed on as it came.
    x = std::clamp(x, 0, frameWidth - 1);
    y = std::clamp(y, 0, frameHeight - 1);
  }
  return MousePosition(x, y);
}

// Turns one key event into a key message, followed by a character message for the few control
// keys. Printable characters come from TranslateText, so they are not sent twice.
void SdlEventTranslator::TranslateKey(const SDL_KeyboardEvent& key, std::deque<WindowMessage>& out) {
  const bool down = key.type == SDL_KEYDOWN;
  const uint16_t mod = key.keysym.mod;
  // The modifiers are refreshed before an unmapped key returns early, so text and mouse events
  // that follow see the current state whatever key was pressed.
  altHeld_ = (mod & KMOD_ALT) != 0;
  shiftHeld_ = (mod & KMOD_SHIFT) != 0;
  ctrlHeld_ = (mod & KMOD_CTRL) != 0;
  const uint32_t virtualKey = SdlKeyToVirtualKey(key.keysym.sym);
  if (virtualKey == 0) return;
  // An Alt chord is a system key, and so is Alt itself; its context bit says Alt is held.
  const bool system = altHeld_ || virtualKey == VK_MENU;
  // When the last Alt key is released the modifier is already clear, so that message is still a
  // system key-up but has no context bit.
  const int64_t data = altHeld_ ? static_cast<int64_t>(kKeyContextAlt) : 0;
  if (down) {
    out.push_back(Message(system ? kMsgSysKeyDown : kMsgKeyDown, virtualKey, data));
    const uint8_t control = ControlCharacter(virtualKey);
    if (control != 0 && !system && !ctrlHeld_) out.push_back(Message(kMsgChar, control, data));
  } else {
    out.push_back(Message(system ? kMsgSysKeyUp : kMsgKeyUp, virtualKey, data));
  }
}

void SdlEventTranslator::TranslateText(const SDL_TextInputEvent& text, std::deque<WindowMessage>& out) {
  // What SDL types for an Alt chord belongs to the system key, not to the text.
  if (altHeld_) return;
  // SDL's text is a fixed array of UTF-8, so the loop stops at the terminator or the end of the
  // array. Just printable ASCII passes; an accented letter is made of bytes above 126 and produces
  // nothing.
  for (size_t i = 0; i < sizeof(text.text) && text.text[i] != '\0'; ++i) {
    const auto c = static_cast<uint8_t>(text.text[i]);
    if (c >= 32 && c <= 126) out.push_back(Message(kMsgChar, c, 0));
  }
}

void SdlEventTranslator::TranslateWindow(const SDL_WindowEvent& window, std::deque<WindowMessage>& out) {
  switch (window.event) {
    case SDL_WINDOWEVENT_MINIMIZED:
      out.push_back(Message(kMsgSize, kSizeMinimized, 0));
      break;
    case SDL_WINDOWEVENT_MAXIMIZED:
      out.push_back(Message(kMsgSize, kSizeMaximized, 0));
      break;
    case SDL_WINDOWEVENT_RESTORED:
      out.push_back(Message(kMsgSize, kSizeRestored, 0));
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      out.push_back(Message(kMsgActivate, kActivateActive, 0));
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      // Keys let go while another window has the focus never send their release here.
      altHeld_ = shiftHeld_ = ctrlHeld_ = false;
      out.push_back(Message(kMsgActivate, kActivateInactive, 0));
      break;
    case SDL_WINDOWEVENT_CLOSE:
      out.push_back(Message(kMsgDestroy, 0, 0));
      break;
    default:
      break;
  }
}

// Appends zero or more messages to out for one SDL event. The frame rectangle must be the one in
// use for drawing, or mouse positions will not match the picture.
void SdlEventTranslator::Translate(const SDL_Event& event, const SDL_Rect& frameRect, int frameWidth, int frameHeight,
                                   std::deque<WindowMessage>& out) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      TranslateKey(event.key, out);
      break;
    case SDL_TEXTINPUT:
      TranslateText(event.text, out);
      break;
    case SDL_MOUSEMOTION:
      out.push_back(Message(kMsgMouseMove, ButtonState(),
                            FramePosition(event.motion.x, event.motion.y, frameRect, frameWidth, frameHeight)));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const bool down = event.type == SDL_MOUSEBUTTONDOWN;
      const bool left = event.button.button == SDL_BUTTON_LEFT;
      // Other buttons are dropped before the line below, which would otherwise record them as the
      // right button.
      if (!left && event.button.button != SDL_BUTTON_RIGHT) break;
      (left ? leftHeld_ : rightHeld_) = down;
      uint32_t kind = 0;
      // SDL counts clicks in a row, and just the second is a double click; a third arrives as an
      // ordinary press. The double-click message replaces the button-down message.
      if (down && event.button.clicks == 2) {
        kind = left ? kMsgLButtonDblClk : kMsgRButtonDblClk;
      } else if (down) {
        kind = left ? kMsgLButtonDown : kMsgRButtonDown;
      } else {
        kind = left ? kMsgLButtonUp : kMsgRButtonUp;
      }
      // The held flag was updated above, so a press reports its own button as held and a release
      // does not.
      out.push_back(Message(kind, ButtonState(),
                            FramePosition(event.button.x, event.button.y, frameRect, frameWidth, frameHeight)));
      break;
    }
    case SDL_WINDOWEVENT:
      TranslateWindow(event.window, out);
      break;
    case SDL_QUIT:
      out.push_back(Message(kMsgDestroy, 0, 0));
      break;
    default:
      break;
  }
}

// ---- window

SdlPlatform::SdlPlatform() = default;

SdlPlatform::~SdlPlatform() {
  // Closing the audio device waits for a running callback, so the music is finished before the
  // window and the members go.
  music_.Shutdown();
  DestroyMainWindow();
}

// Starts SDL video, then creates the window, renderer and texture in that order, since each needs
// the one before. An existing window is kept and the arguments are then ignored.
bool SdlPlatform::CreateMainWindow(const char* title, int width, int height) {
  if (window_ != nullptr) return true;
  // SDL counts subsystem starts, so the flag keeps each start paired with one quit in
  // DestroyMainWindow.
  if (!videoStarted_) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      std::fprintf(stderr, "SDL video start-up failed: %s\n", SDL_GetError());
      return false;
    }
    videoStarted_ = true;
  }
  // A client nobody can see would still run, connect and log in; without a display it ends instead.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!VideoDriverAcceptable(driver, SDL_GetHint(SDL_HINT_VIDEODRIVER))) {
    std::fprintf(stderr, "No display to open the window on (SDL video driver %s).\n",
                 driver != nullptr ? driver : "none");
    // No window exists yet; this call is here to quit the video subsystem and clear videoStarted_,
    // so a later attempt starts it afresh.
    DestroyMainWindow();
    return false;
  }
  // Nearest-pixel sampling keeps enlarged pixels sharp. SDL reads the hint when a texture is
  // created, so it has to be set before EnsureTexture.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  // Resizable: on a large desktop the player may want the frame bigger than 640 x 480.
  window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                             SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
  if (window_ == nullptr) {
    std::fprintf(stderr, "SDL window creation failed: %s\n", SDL_GetError());
    return false;
  }
  // Tries the display-synchronised renderer first, then an accelerated one without that, then
  // software. Where presentation does not wait for the display, PaceFrames limits the rate.
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
  if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (renderer_ == nullptr) {
    std::fprintf(stderr, "SDL renderer creation failed: %s\n", SDL_GetError());
    DestroyMainWindow();
    return false;
  }
  frameWidth_ = width;
  frameHeight_ = height;
  // SDL sends text events while text input is on; TranslateText depends on them for typed
  // characters.
  SDL_StartTextInput();
  return EnsureTexture(width, height);
}

// Releases whatever part of the window exists, so it also serves a half-finished CreateMainWindow.
// The texture belongs to the renderer and the renderer to the window, hence the order; the cleared
// pointers and flag make a second call do nothing.
void SdlPlatform::DestroyMainWindow() {
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) {
    SDL_StopTextInput();
    SDL_DestroyWindow(window_);
  }
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
  textureWidth_ = textureHeight_ = 0;
  if (videoStarted_) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    videoStarted_ = false;
  }
}

// Keeps the texture while the size stays the same and otherwise replaces it. A new texture has no
// picture until the next PresentFrame fills it.
bool SdlPlatform::EnsureTexture(int width, int height) {
  if (texture_ != nullptr && textureWidth_ == width && textureHeight_ == height) return true;
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
  if (texture_ == nullptr) {
    std::fprintf(stderr, "SDL frame texture creation failed: %s\n", SDL_GetError());
    // The old texture is already gone, so the recorded size is cleared with it and the next call
    // tries again.
    textureWidth_ = textureHeight_ = 0;
    return false;
  }
  textureWidth_ = width;
  textureHeight_ = height;
  return true;
}

void SdlPlatform::CentreWindow() {
  SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

bool SdlPlatform::SetWindowMode(int width, int height, bool fullScreen) {
  if (window_ == nullptr || width <= 0 || height <= 0) return false;
  frameWidth_ = width;
  frameHeight_ = height;
  fullScreen_ = fullScreen;
  if (fullScreen) {
    // Desktop full screen stands in for the exclusive 8-bit mode: the frame is scaled onto it.
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
  } else {
    // The window leaves full screen first, so that the size and the centring apply to the ordinary
    // window.
    SDL_SetWindowFullscreen(window_, 0);
    SDL_SetWindowSize(window_, width, height);
    CentreWindow();
  }
  SDL_RaiseWindow(window_);
  return EnsureTexture(width, height);
}

void SdlPlatform::ShowMainWindow() {
  if (window_ == nullptr) return;
  SDL_ShowWindow(window_);
  SDL_RaiseWindow(window_);
}

SDL_Rect SdlPlatform::FrameRect() {
  // Without a renderer the frame's own size stands in for the output, which gives factor 1 at (0,
  // 0).
  int outputWidth = frameWidth_;
  int outputHeight = frameHeight_;
  if (renderer_ != nullptr) SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight);
  // A window the player resized shows the frame as full screen does: the largest whole factor
  // that fits, centred (a window of the frame's own size is factor 1 at the corner).
  return ScaledFrameRect(frameWidth_, frameHeight_, outputWidth, outputHeight);
}

void SdlPlatform::RenderLastFrame() {
  // The whole output is cleared on each draw, because the frame may not cover it and the back
  // buffer's contents are not kept after a present. This also paints the bars black.
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  const SDL_Rect destination = FrameRect();
  SDL_RenderCopy(renderer_, texture_, nullptr, &destination);
}

void SdlPlatform::PresentFrame(const uint8_t* pixels, int pitch, int width, int height, const uint8_t* palette) {
  // A pitch below the width would make the rows overlap, so such a frame is refused along with
  // missing data.
  if (renderer_ == nullptr || pixels == nullptr || palette == nullptr || width <= 0 || height <= 0 || pitch < width) {
    return;
  }
  if (!EnsureTexture(width, height)) return;
  // Recorded before drawing, since FrameRect and the mouse mapping work from the size of the frame
  // on show.
  frameWidth_ = width;
  frameHeight_ = height;
  uint32_t colours[256];
  BuildExpandTable(palette, colours);
  void* target = nullptr;
  int targetPitch = 0;
  if (SDL_LockTexture(texture_, nullptr, &target, &targetPitch) != 0) return;
  // SDL gives the texture's pitch in bytes, and the table holds 4-byte colours, hence the division
  // by 4. Rows may be padded, so the pitch need not equal the width.
  ExpandFrame(pixels, pitch, width, height, colours, static_cast<uint32_t*>(target), targetPitch / 4);
  SDL_UnlockTexture(texture_);
  RenderLastFrame();
  SDL_RenderPresent(renderer_);
  PaceFrames();
}

// Full screen draws frame after frame without sleeping, trusting the presentation to wait for the
// display as a flip did. Where it does not (no vertical sync: a software renderer, a virtual
// display), frames are held to one every kMinFrameMilliseconds, so the client does not burn every
// core on frames nobody can see.
void SdlPlatform::PaceFrames() {
  // A lastPresent_ of 0 means no frame has been shown yet, and the first one is not delayed.
  const uint64_t now = SDL_GetTicks64();
  const uint64_t since = now - lastPresent_;
  if (lastPresent_ != 0 && since < kMinFrameMilliseconds)
    SDL_Delay(static_cast<uint32_t>(kMinFrameMilliseconds - since));
  // The clock is read again so that the next interval starts after any delay, not before it.
  lastPresent_ = SDL_GetTicks64();
}

bool SdlPlatform::ReadBackFrame(std::vector<uint32_t>& pixels) {
  if (renderer_ == nullptr || texture_ == nullptr) return false;
  // The frame is drawn again because the renderer's contents are undefined once they have been
  // presented.
  RenderLastFrame();
  const SDL_Rect area = FrameRect();
  if (fullScreen_) return false;
  // The buffer has the size of the scaled rectangle, not of the frame: a 640 x 480 frame at factor
  // 2 gives 1280 x 960 pixels.
  pixels.assign(static_cast<size_t>(area.w) * static_cast<size_t>(area.h), 0);
  return SDL_RenderReadPixels(renderer_, &area, SDL_PIXELFORMAT_ARGB8888, pixels.data(), area.w * 4) == 0;
}

void SdlPlatform::HideSystemPointer() {
  SDL_ShowCursor(SDL_DISABLE);
}

// ---- messages

bool SdlPlatform::PeekMessage(WindowMessage& message, bool remove) {
  // Queued messages go out before SDL is asked for more. Polling then continues until an event
  // yields a message or none are left, so events with no translation are passed over; the messages
  // from one event keep their order.
  if (queue_.empty() && videoStarted_) {
    SDL_Event event;
    const SDL_Rect rect = FrameRect();
    while (queue_.empty() && SDL_PollEvent(&event) != 0) {
      translator_.Translate(event, rect, frameWidth_, frameHeight_, queue_);
    }
  }
  if (queue_.empty()) return false;
  // With remove false the message stays at the front, and the next call returns it again.
  message = queue_.front();
  if (remove) queue_.pop_front();
  return true;
}

void SdlPlatform::PostQuitMessage(int exitCode) {
  // The quit message joins the end of the queue, behind what is already waiting. The cast to 32
  // bits stops a negative code from being sign-extended: -1 is stored as 0xFFFFFFFF.
  queue_.push_back(Message(kMsgQuit, static_cast<uint32_t>(exitCode), 0));
}

// ---- services

void SdlPlatform::DebugOutput(const char* text) {
  if (text != nullptr) std::fputs(text, stderr);
}

void SdlPlatform::SystemMessageBox(const char* title, const char* text) {
  // Without a display the box cannot be shown; the text still reaches whoever started the client.
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title, text, window_) != 0) {
    // Null strings are replaced because printing one with %s is undefined.
    std::fprintf(stderr, "%s: %s\n", title != nullptr ? title : "", text != nullptr ? text : "");
  }
}

bool SdlPlatform::OpenWebAddress(const char* address) {
  if (address == nullptr || address[0] == '\0') return false;
  // True means the system accepted the request, not that a page was opened.
  return SDL_OpenURL(address) == 0;
}
