// Opens the real SDL window on an X server (CI runs the tests under xvfb-run).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/sdl/sdl_platform.h"
#include "platform/virtual_keys.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

TEST(SdlWindowTest, OpensTakesAKeyPresentsAFrameAndCloses) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X server (run under xvfb-run -a)";
  // Without a named driver SDL falls back to its invisible offscreen driver.
  setenv("SDL_VIDEODRIVER", "x11", 1);
  SdlPlatform platform;
  ASSERT_TRUE(platform.CreateMainWindow("Morvane", kWidth, kHeight)) << SDL_GetError();
  EXPECT_STREQ(SDL_GetCurrentVideoDriver(), "x11");
  ASSERT_TRUE(platform.SetWindowMode(kWidth, kHeight, false));
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(platform.Window(), &width, &height);
  EXPECT_EQ(width, kWidth);
  EXPECT_EQ(height, kHeight);

  // Drain what the window manager sends on its own, then press F9.
  WindowMessage message;
  while (platform.PeekMessage(message, true)) {
  }
  SDL_Event press{};
  press.type = SDL_KEYDOWN;
  press.key.windowID = SDL_GetWindowID(platform.Window());
  press.key.state = SDL_PRESSED;
  press.key.keysym.sym = SDLK_F9;
  press.key.keysym.scancode = SDL_SCANCODE_F9;
  ASSERT_EQ(SDL_PushEvent(&press), 1);
  bool seen = false;
  while (platform.PeekMessage(message, true)) {
    if (message.kind == kMsgKeyDown && message.wParam == VK_F9) seen = true;
  }
  EXPECT_TRUE(seen);

  // A frame of palette index 7 in a palette whose entry 7 is (63, 32, 1).
  std::vector<uint8_t> frame(static_cast<size_t>(kWidth) * kHeight, 7);
  frame[0] = 1;
  std::vector<uint8_t> palette(768, 0);
  palette[7 * 3 + 0] = 63;
  palette[7 * 3 + 1] = 32;
  palette[7 * 3 + 2] = 1;
  platform.PresentFrame(frame.data(), kWidth, kWidth, kHeight, palette.data());
  std::vector<uint32_t> pixels;
  ASSERT_TRUE(platform.ReadBackFrame(pixels)) << SDL_GetError();
  ASSERT_EQ(pixels.size(), frame.size());
  EXPECT_EQ(pixels[0] & 0xFFFFFFu, 0x000000u);  // index 1 is black in this palette
  // 6-bit components times 4, as the display's palette registers take them: 63 -> 252, 32 -> 128, 1 -> 4.
  EXPECT_EQ(pixels[1] & 0xFFFFFFu, 0xFC8004u);
  EXPECT_EQ(pixels[pixels.size() - 1] & 0xFFFFFFu, 0xFC8004u);

  platform.DestroyMainWindow();
  EXPECT_EQ(platform.Window(), nullptr);
  EXPECT_FALSE(platform.PeekMessage(message, true));
}

TEST(SdlWindowTest, AWindowThePlayerEnlargesShowsTheFrameAtAWholeFactorCentred) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X server (run under xvfb-run -a)";
  setenv("SDL_VIDEODRIVER", "x11", 1);
  SdlPlatform platform;
  ASSERT_TRUE(platform.CreateMainWindow("Morvane", kWidth, kHeight)) << SDL_GetError();
  ASSERT_TRUE(platform.SetWindowMode(kWidth, kHeight, false));
  EXPECT_NE(SDL_GetWindowFlags(platform.Window()) & SDL_WINDOW_RESIZABLE, 0u);
  // The player drags the window larger: 1300 x 1000 holds the frame twice over, with room left.
  SDL_SetWindowSize(platform.Window(), 1300, 1000);
  WindowMessage message;
  for (int i = 0; i < 50; ++i) {
    while (platform.PeekMessage(message, true)) {
    }
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(SDL_GetRenderer(platform.Window()), &width, &height);
    if (width == 1300 && height == 1000) break;
    SDL_Delay(20);
  }
  std::vector<uint8_t> frame(static_cast<size_t>(kWidth) * kHeight, 7);
  frame[0] = 1;
  std::vector<uint8_t> palette(768, 0);
  palette[7 * 3 + 0] = 63;
  platform.PresentFrame(frame.data(), kWidth, kWidth, kHeight, palette.data());
  std::vector<uint32_t> pixels;
  ASSERT_TRUE(platform.ReadBackFrame(pixels)) << SDL_GetError();
  // Factor 2, every frame pixel a 2 x 2 block: the black corner pixel covers exactly four.
  ASSERT_EQ(pixels.size(), static_cast<size_t>(kWidth * 2) * kHeight * 2);
  EXPECT_EQ(pixels[0] & 0xFFFFFFu, 0u);
  EXPECT_EQ(pixels[1] & 0xFFFFFFu, 0u);
  EXPECT_EQ(pixels[kWidth * 2] & 0xFFFFFFu, 0u);
  EXPECT_EQ(pixels[kWidth * 2 + 1] & 0xFFFFFFu, 0u);
  EXPECT_EQ(pixels[2] & 0xFFFFFFu, 0xFC0000u);
  EXPECT_EQ(pixels[kWidth * 4] & 0xFFFFFFu, 0xFC0000u);
  platform.DestroyMainWindow();
}

// Keeps an environment variable's value and puts it back at the end of the scope.
class SavedVariable {
public:
  explicit SavedVariable(const char* name) : name_(name) {
    const char* value = std::getenv(name);
    if (value != nullptr) value_ = value;
    had_ = value != nullptr;
  }
  ~SavedVariable() {
    if (had_) {
      setenv(name_, value_.c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

private:
  const char* name_;
  std::string value_;
  bool had_ = false;
};

TEST(SdlWindowTest, WithoutADisplayNoWindowIsOpenedUnseen) {
  const SavedVariable display("DISPLAY");
  const SavedVariable wayland("WAYLAND_DISPLAY");
  const SavedVariable driver("SDL_VIDEODRIVER");
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  unsetenv("SDL_VIDEODRIVER");
  SdlPlatform platform;
  EXPECT_FALSE(platform.CreateMainWindow("Morvane", kWidth, kHeight));
  EXPECT_EQ(platform.Window(), nullptr);
  // Asked for by name, the invisible driver is there for whoever wants a client without a screen.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  EXPECT_TRUE(platform.CreateMainWindow("Morvane", kWidth, kHeight)) << SDL_GetError();
  platform.DestroyMainWindow();
}

}  // namespace
