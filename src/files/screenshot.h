#pragma once
// Screenshots: the frame as an uncompressed 8-bit bitmap "Shots/MorvaneNNN.bmp" under the first
// free number 0..999. The frame and its palette are handed in by whoever owns them, so this layer
// needs nothing of the video system.
#include <cstdint>
#include <string>
#include <vector>

// The picture to save: palette indices at a row pitch, and 256 entries of red, green, blue in
// 6-bit components (768 bytes).
struct ScreenshotFrame {
  const uint8_t* pixels = nullptr;
  int32_t pitch = 0;
  int32_t width = 0;
  int32_t height = 0;
  const uint8_t* palette = nullptr;
};

enum class ScreenshotResult {
  kWritten,
  kNamesTaken,   // every number 0..999 is in use; nothing was written
  kWriteFailed,  // the file could not be created or written completely
};

inline constexpr int32_t kScreenshotNumbers = 1000;
inline constexpr uint32_t kScreenshotPixelOffset = 1078;
inline constexpr int32_t kScreenshotPixelsPerMetre = 23617;

// "Shots/Morvane%03d.bmp".
std::string ScreenshotName(int32_t number);
// The first number whose file does not exist (asked of the file manager), or -1.
int32_t FreeScreenshotNumber();
// The whole bitmap file: headers, the colour table (components x 4, blue, green, red, 0) and the
// rows from the frame's last to its first. Empty for a frame without pixels or palette.
std::vector<uint8_t> BuildScreenshotBitmap(const ScreenshotFrame& frame);
// Finds the name, builds the bitmap and writes it; name receives the file name used.
ScreenshotResult TakeScreenshot(const ScreenshotFrame& frame, std::string& name);
