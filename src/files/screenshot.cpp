/*
 * Saves a frame as an 8-bit palette bitmap under the lowest unused screenshot number.
 * TakeScreenshot drives it: it picks a number, turns it into a name, builds the complete file in
 * memory and only then creates it on disc. A frame that cannot be converted therefore leaves no
 * file behind.
 */
#include "files/screenshot.h"

#include <array>
#include <cstdio>
#include <cstring>

#include "files/bmp_format.h"
#include "files/components.h"
#include "files/file_manager.h"
#include "files/file_stream.h"
#include "files/palette_format.h"

namespace {

constexpr int kColours = kPaletteColours;
constexpr int kComponentScale = 4;  // 6-bit components become 8-bit ones

// Components run 0 to 63, so the largest becomes 63 x 4 = 252, not 255. Entries are appended, so
// out must hold exactly the headers at this point.
void AppendColourTable(std::vector<uint8_t>& out, const uint8_t* palette) {
  for (int i = 0; i < kColours; ++i) {
    const uint8_t* entry = palette + 3 * i;
    out.push_back(static_cast<uint8_t>(entry[2] * kComponentScale));
    out.push_back(static_cast<uint8_t>(entry[1] * kComponentScale));
    out.push_back(static_cast<uint8_t>(entry[0] * kComponentScale));
    out.push_back(0);
  }
}

}  // namespace

std::string ScreenshotName(int32_t number) {
  std::array<char, 32> name{};
  // Any int32 fits: 13 characters, at most 11 for the number, 4 for the extension and the zero
  // make 29 of 32. Number 7 gives "Shots/Morvane007.bmp".
  std::snprintf(name.data(), name.size(), "Shots/Morvane%03d.bmp", number);
  return name.data();
}

int32_t FreeScreenshotNumber() {
  if (gFileManager == nullptr) return -1;
  // Gaps are filled first: with 0, 1 and 3 present the answer is 2.
  for (int32_t n = 0; n < kScreenshotNumbers; ++n) {
    if (gFileManager->Exists(ScreenshotName(n)) == 0) return n;
  }
  return -1;
}

std::vector<uint8_t> BuildScreenshotBitmap(const ScreenshotFrame& frame) {
  std::vector<uint8_t> out;
  if (frame.pixels == nullptr || frame.palette == nullptr || frame.width <= 0 || frame.height <= 0 ||
      frame.pitch < frame.width) {
    return out;
  }
  // Every frame size the client uses is a multiple of 4 wide; any other width gets the filler
  // bytes a bitmap row needs.
  const auto rowBytes = static_cast<size_t>(BmpRowBytes(frame.width, 8));
  const size_t imageBytes = rowBytes * static_cast<size_t>(frame.height);
  // Room for the headers alone, 1078 - 256 x 4 = 54 bytes; the colour table appended later then
  // ends exactly at the pixel offset.
  out.resize(kScreenshotPixelOffset - static_cast<size_t>(kColours) * kBmpColourEntryBytes);
  WriteBmpFileHeader(out.data(), static_cast<uint32_t>(kScreenshotPixelOffset + imageBytes), kScreenshotPixelOffset);
  BmpInfo info;
  info.width = frame.width;
  info.height = frame.height;
  info.imageBytes = static_cast<uint32_t>(imageBytes);
  info.pixelsPerMetre = kScreenshotPixelsPerMetre;
  info.coloursUsed = kColours;
  WriteBmpInfoHeader(out.data() + kBmpFileHeaderBytes, info);
  AppendColourTable(out, frame.palette);
  out.reserve(out.size() + imageBytes);
  for (int32_t row = frame.height - 1; row >= 0; --row) {
    // Rows are found by pitch but copied by width, so bytes beyond the visible part stay out.
    const uint8_t* source = frame.pixels + static_cast<size_t>(row) * static_cast<size_t>(frame.pitch);
    out.insert(out.end(), source, source + frame.width);
    // A row 638 wide takes 640 bytes, so two zeros follow it; at 640 nothing is added.
    out.resize(out.size() + rowBytes - static_cast<size_t>(frame.width), 0);
  }
  return out;
}

ScreenshotResult TakeScreenshot(const ScreenshotFrame& frame, std::string& name) {
  const int32_t number = FreeScreenshotNumber();
  if (number < 0) return ScreenshotResult::kNamesTaken;
  // Set before the build, so the caller has the name even when the result is kWriteFailed.
  name = ScreenshotName(number);
  const std::vector<uint8_t> bitmap = BuildScreenshotBitmap(frame);
  if (bitmap.empty()) return ScreenshotResult::kWriteFailed;
  FileStream file;
  if (!file.Open(name, kFileModeCreate)) return ScreenshotResult::kWriteFailed;
  const auto size = static_cast<int32_t>(bitmap.size());
  const bool complete = file.Write(bitmap.data(), size) == size;
  file.Close();
  return complete ? ScreenshotResult::kWritten : ScreenshotResult::kWriteFailed;
}
