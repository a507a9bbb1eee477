#pragma once
// A 640 x 480 frame buffer of the test's own (filled with one background index), the headless
// platform, and builders for the byte layouts the renderer reads: frames, glyph sets, record
// containers and bitmap files.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "files/components.h"
#include "files/file_manager.h"
#include "files/record_file_writer.h"
#include "files/shape_frame.h"
#include "platform/headless_platform.h"
#include "render/components.h"
#include "render/frame_buffer.h"
#include "render/shape_manager.h"
#include "shell/byte_order.h"

namespace render_test {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr uint8_t kBackground = 7;

// One run of a row: skipped columns, then these pixels.
struct Span {
  int skip;
  std::vector<uint8_t> pixels;
};
using Row = std::vector<Span>;

// A frame of the shape format built run by run as given (so a test can also build damaged ones):
// header, row table, then each row's pairs closed by 255.
inline std::vector<uint8_t> BuildFrame(int width, int height, int hotX, int hotY, const std::vector<Row>& rows) {
  std::vector<uint8_t> bytes;
  AppendInt32(bytes, width);
  AppendInt32(bytes, height);
  AppendInt32(bytes, hotX);
  AppendInt32(bytes, hotY);
  const size_t table = bytes.size();
  bytes.resize(table + 4 * rows.size());
  for (size_t r = 0; r < rows.size(); ++r) {
    PutInt32(bytes, table + 4 * r, static_cast<int32_t>(bytes.size()));
    for (const Span& run : rows[r]) {
      bytes.push_back(static_cast<uint8_t>(run.skip));
      bytes.push_back(static_cast<uint8_t>(run.pixels.size()));
      bytes.insert(bytes.end(), run.pixels.begin(), run.pixels.end());
    }
    bytes.push_back(255);
  }
  return bytes;
}

// A solid width x height block of one index, hot spot given.
inline std::vector<uint8_t> BlockFrame(int width, int height, int hotX, int hotY, uint8_t index) {
  const std::vector<int16_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height), index);
  return EncodeShapeFrame(width, height, hotX, hotY, pixels.data());
}

// A glyph set: 256 offsets, then the frames of the codes given.
inline std::vector<uint8_t> BuildGlyphSet(const std::map<int, std::vector<uint8_t>>& glyphs) {
  std::array<std::vector<uint8_t>, kShapeGlyphCount> frames;
  for (const auto& [code, frame] : glyphs) frames[static_cast<size_t>(code)] = frame;
  return EncodeGlyphSet(frames);
}

// A record container holding records[i] as record i (an empty vector is an empty record).
inline std::vector<uint8_t> BuildRecordFile(const std::vector<std::vector<uint8_t>>& records) {
  return EncodeRecordFile(records);
}

// The shapes directory: 36-byte entries, names zero-terminated.
inline std::vector<uint8_t> BuildDirectory(const std::map<int, std::string>& names) {
  std::vector<uint8_t> bytes(ShapeManager::kDirectoryBytes, 0);
  for (const auto& [slot, name] : names) {
    std::copy(name.begin(), name.end(), bytes.begin() + slot * ShapeManager::kNameBytes);
  }
  return bytes;
}

inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class RenderTest : public ::testing::Test {
protected:
  void SetUp() override {
    previousPlatform_ = gPlatform;
    gPlatform = &platform_;
    frame_.assign(static_cast<size_t>(kWidth) * kHeight, kBackground);
    SetFrameSize(kWidth, kHeight);
    SetFrameBuffer(frame_.data(), kWidth);
    gClip = WholeFrame();
    ResetShapeClip();
  }

  void TearDown() override {
    SetFrameBuffer(nullptr, 0);
    gShapeManager = nullptr;
    gFileManager = nullptr;
    fileManager_.reset();
    gPlatform = previousPlatform_;
    if (!folder_.empty()) {
      std::filesystem::current_path(previousFolder_);
      std::error_code ignored;
      std::filesystem::remove_all(folder_, ignored);
    }
  }

  // A fresh temporary working folder with a file manager installed.
  void UseTemporaryFolder() {
    previousFolder_ = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "morvane-render-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    std::filesystem::current_path(folder_);
    fileManager_ = std::make_unique<FileManager>();
    fileManager_->Init();
    gFileManager = fileManager_.get();
  }

  int Pixel(int x, int y) const { return frame_[static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)]; }
  void SetPixel(int x, int y, uint8_t v) { frame_[static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)] = v; }

  // Every pixel that is no longer the background, as (x, y) -> index.
  std::map<std::pair<int, int>, int> Changed() const {
    std::map<std::pair<int, int>, int> changed;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        if (Pixel(x, y) != kBackground) changed[{x, y}] = Pixel(x, y);
      }
    }
    return changed;
  }

  // The bounding box of the changed pixels; right < left when nothing changed.
  ClipRect ChangedBounds() const {
    ClipRect box{kWidth, kHeight, -1, -1};
    for (const auto& [at, value] : Changed()) {
      box.left = std::min(box.left, at.first);
      box.top = std::min(box.top, at.second);
      box.right = std::max(box.right, at.first);
      box.bottom = std::max(box.bottom, at.second);
    }
    return box;
  }

  HeadlessPlatform platform_;
  std::vector<uint8_t> frame_;
  std::unique_ptr<FileManager> fileManager_;
  std::filesystem::path folder_;

private:
  Platform* previousPlatform_ = nullptr;
  std::filesystem::path previousFolder_;
};

}  // namespace render_test
