// Screenshots: the first free name, the bitmap's exact layout and what is reported when no name
// is free or the file cannot be written.
#include "files/screenshot.h"

#include <filesystem>

#include "files_fixture.h"
#include "shell/byte_order.h"

namespace {

class ScreenshotTest : public FilesTest {
protected:
  void SetUp() override {
    FilesTest::SetUp();
    std::filesystem::create_directories("Shots");
  }

  // A frame whose row r holds r mod 128 in every pixel, with a pitch wider than the frame whose
  // padding holds 0xEE.
  ScreenshotFrame Frame(int32_t width, int32_t height) {
    pitch_ = width + 8;
    pixels_.assign(static_cast<size_t>(pitch_) * static_cast<size_t>(height), 0xEE);
    for (int32_t row = 0; row < height; ++row)
      for (int32_t x = 0; x < width; ++x)
        pixels_[static_cast<size_t>(row * pitch_ + x)] = static_cast<uint8_t>(row % 128);
    palette_.fill(0);
    palette_[3 * 7 + 0] = 63;
    palette_[3 * 7 + 1] = 0;
    palette_[3 * 7 + 2] = 32;
    return ScreenshotFrame{pixels_.data(), pitch_, width, height, palette_.data()};
  }

  std::vector<uint8_t> pixels_;
  std::array<uint8_t, 768> palette_{};
  int32_t pitch_ = 0;
};

TEST_F(ScreenshotTest, TheFirstGapWins) {
  WriteText("Shots/Morvane000.bmp", "x");
  WriteText("Shots/Morvane002.bmp", "x");
  EXPECT_EQ(FreeScreenshotNumber(), 1);
  std::string name;
  EXPECT_EQ(TakeScreenshot(Frame(8, 2), name), ScreenshotResult::kWritten);
  EXPECT_EQ(name, "Shots/Morvane001.bmp");
  EXPECT_EQ(FreeScreenshotNumber(), 3);
}

TEST_F(ScreenshotTest, AFullFrameHasTheExactBitmapLayout) {
  std::string name;
  ASSERT_EQ(TakeScreenshot(Frame(640, 480), name), ScreenshotResult::kWritten);
  const std::vector<uint8_t> file = ReadBytes(name);
  ASSERT_EQ(file.size(), 1078u + 640u * 480u);
  const uint8_t* p = file.data();
  EXPECT_EQ(ReadLittleShort(p), 19778);
  EXPECT_EQ(ReadLittleWord(p + 2), 1078u + 640u * 480u);
  EXPECT_EQ(ReadLittleWord(p + 6), 0u);
  EXPECT_EQ(ReadLittleWord(p + 10), 1078u);
  struct Field {
    int offset;
    int bytes;
    uint32_t value;
  };
  const Field fields[] = {{14, 4, 40},     {18, 4, 640},   {22, 4, 480},   {26, 2, 1},   {28, 2, 8}, {30, 4, 0},
                          {34, 4, 307200}, {38, 4, 23617}, {42, 4, 23617}, {46, 4, 256}, {50, 4, 0}};
  for (const Field& f : fields) {
    const uint32_t value =
        f.bytes == 2 ? static_cast<uint32_t>(ReadLittleShort(p + f.offset)) : ReadLittleWord(p + f.offset);
    EXPECT_EQ(value, f.value) << "offset " << f.offset;
  }
  // Palette entry 7 is (63, 0, 32): stored blue, green, red, 0, each component times four.
  EXPECT_EQ(std::vector<uint8_t>(p + 54 + 4 * 7, p + 54 + 4 * 8), (std::vector<uint8_t>{128, 0, 252, 0}));
  // The bottom row comes first and no byte of the pitch's padding is copied.
  EXPECT_EQ(p[1078], 479 % 128);
  EXPECT_EQ(p[1078 + 639], 479 % 128);
  EXPECT_EQ(p[file.size() - 1], 0);
  EXPECT_EQ(std::count(file.begin() + 1078, file.end(), 0xEE), 0);
}

TEST_F(ScreenshotTest, NoFreeNameWritesNothing) {
  for (int n = 0; n < kScreenshotNumbers; ++n) WriteText(ScreenshotName(n), "");
  std::string name;
  EXPECT_EQ(TakeScreenshot(Frame(8, 2), name), ScreenshotResult::kNamesTaken);
  EXPECT_EQ(FolderContents().size(), 1u + kScreenshotNumbers);
}

TEST_F(ScreenshotTest, AFileThatCannotBeCreatedIsReportedAsFailed) {
  std::filesystem::remove_all("Shots");
  std::string name;
  EXPECT_EQ(TakeScreenshot(Frame(8, 2), name), ScreenshotResult::kWriteFailed);
  EXPECT_EQ(name, "Shots/Morvane000.bmp");
  const ScreenshotFrame empty;
  std::filesystem::create_directories("Shots");
  EXPECT_EQ(TakeScreenshot(empty, name), ScreenshotResult::kWriteFailed);
  EXPECT_FALSE(std::filesystem::exists(name));
}

}  // namespace
