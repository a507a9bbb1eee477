/*
 * Exercises the path of an 8-bit indexed frame from drawing to the screen, and the bitmap images
 * that share its pixel format. The display tests set a mode, draw through the global frame buffer
 * that a lock opens and a present closes, then read back what the headless platform received. The
 * expansion tests turn palette indices into 32-bit colours and compare each pixel, padding
 * included, with a plain table lookup. The bitmap tests build small files in memory, some
 * deliberately damaged, and check the loaded pixels or that the image stays empty.
 */
#include "render/video_system.h"

#include <array>
#include <random>

#include "files/bmp_format.h"
#include "platform/expand_frame.h"
#include "render/dib_surface.h"
#include "render/primitives.h"
#include "render_fixture.h"

namespace render_test {
namespace {

// The modulus keeps each component in the 6-bit range 0 to 63, so multiplying by 4 gives at most
// 252 and still fits a byte. Entry 5 takes bytes 15 to 17, which are 41, 48 and 55.
std::array<uint8_t, 768> RampPalette() {
  std::array<uint8_t, 768> palette{};
  for (size_t i = 0; i < palette.size(); ++i) palette[i] = static_cast<uint8_t>((i * 7) % 64);
  return palette;
}

// Publishes its own video system through the global pointer and withdraws it in TearDown, while
// the member still exists, so no later test sees a dangling pointer. The frame buffer starts as
// null, so a non-null one after Lock must come from that call.
class VideoSystemTest : public RenderTest {
protected:
  void SetUp() override {
    RenderTest::SetUp();
    SetFrameBuffer(nullptr, 0);
    gVideoSystem = &video_;
  }
  void TearDown() override {
    gVideoSystem = nullptr;
    RenderTest::TearDown();
  }
  VideoSystem video_;
};

TEST_F(VideoSystemTest, AFrameDrawnBetweenLockAndPresentReachesTheScreen) {
  ASSERT_TRUE(video_.SetMode(640, 480, false));
  EXPECT_EQ(platform_.windowWidth, 640);
  EXPECT_FALSE(platform_.fullScreen);
  // Clip edges are inclusive, so a 640 x 480 mode ends at 639 and 479.
  EXPECT_EQ(gClip.right, 639);
  EXPECT_EQ(gClip.bottom, 479);
  const auto palette = RampPalette();
  video_.SetPalette(palette.data());
  video_.Clear(3);
  ASSERT_TRUE(video_.Lock());
  ASSERT_NE(gFrameBuffer, nullptr);
  EXPECT_EQ(gFramePitch, 640);
  // The colour is the first argument. Pixel (11, 21) lies inside the rectangle and must read 9,
  // while both far corners of the screen keep the 3 from Clear.
  FillRect(9, 10, 20, 12, 22);
  video_.Present();
  EXPECT_EQ(gFrameBuffer, nullptr);
  EXPECT_EQ(platform_.framesPresented, 1);
  EXPECT_EQ(platform_.PixelAt(0, 0), 3);
  EXPECT_EQ(platform_.PixelAt(11, 21), 9);
  EXPECT_EQ(platform_.PixelAt(639, 479), 3);
  EXPECT_EQ(platform_.framePalette, palette);
  // The bitmap's colour table holds the palette x 4 in blue, green, red order.
  const uint8_t* entry = video_.Surface()->ColourTable() + 4 * 5;
  // Entry 5 is red 41, green 48, blue 55, so byte 0 holds blue as 220 and byte 2 holds red as 164.
  EXPECT_EQ(entry[0], palette[5 * 3 + 2] * 4);
  EXPECT_EQ(entry[2], palette[5 * 3] * 4);
}

TEST_F(VideoSystemTest, FullScreenTwiceReturnsToTheSameWindowAndPalette) {
  ASSERT_TRUE(video_.SetMode(640, 480, false));
  const auto palette = RampPalette();
  video_.SetPalette(palette.data());
  video_.ToggleFullScreen();
  EXPECT_TRUE(video_.IsFullScreen());
  EXPECT_TRUE(platform_.fullScreen);
  video_.ToggleFullScreen();
  EXPECT_FALSE(video_.IsFullScreen());
  EXPECT_FALSE(platform_.fullScreen);
  EXPECT_EQ(platform_.windowWidth, 640);
  EXPECT_EQ(platform_.windowHeight, 480);
  // The palette was set once, before both switches. Presenting a new frame shows that it survived
  // them without a second SetPalette.
  ASSERT_TRUE(video_.Lock());
  video_.Present();
  EXPECT_EQ(platform_.frameWidth, 640);
  EXPECT_EQ(platform_.framePalette, palette);
}

TEST_F(VideoSystemTest, SizeSwitchResetsFrameAndClip) {
  ASSERT_TRUE(video_.SetMode(640, 480, false));
  SetClip(8, 8, 343, 343);
  // Leaving the mode already widens the clip from 343 back to the full 639, before another size is
  // set.
  video_.LeaveMode();
  EXPECT_EQ(gClip.right, 639);
  ASSERT_TRUE(video_.SetMode(800, 600, false));
  EXPECT_EQ(gFrameWidth, 800);
  EXPECT_EQ(gClip.right, 799);
  EXPECT_EQ(gClip.bottom, 599);
  EXPECT_EQ(platform_.windowWidth, 800);
  // A refused size must leave the current mode alone: the width is still 800 afterwards.
  EXPECT_FALSE(video_.SetMode(0, 600, false));
  EXPECT_EQ(video_.Width(), 800);
  // A system that never had a mode set has nothing to lock, so Lock reports failure.
  VideoSystem unset;
  EXPECT_FALSE(unset.Lock());
}

// A platform whose desktop full-screen mode cannot be set.
class NoFullScreenPlatform : public HeadlessPlatform {
public:
  bool SetWindowMode(int width, int height, bool fullScreen) override {
    // The test on fullScreen comes first, so a full-screen request fails without reaching the base
    // class, while windowed modes work as usual.
    return !fullScreen && HeadlessPlatform::SetWindowMode(width, height, fullScreen);
  }
};

TEST(VideoSystemDeathTest, AFailedFullScreenModeEndsTheProgram) {
  // The block runs in a child process, so pointing gPlatform at a local object there does not
  // affect the other tests. The pattern is matched against the child's error output, hence the
  // echo, and its parentheses are escaped because it is a regular expression.
  EXPECT_EXIT(
      {
        NoFullScreenPlatform platform;
        platform.SetTraceEcho(true);
        gPlatform = &platform;
        VideoSystem video;
        video.SetMode(640, 480, true);
      },
      ::testing::ExitedWithCode(1), "Error: Unable to set video mode. \\(FILE:DirectDrawDriver LINE:94\\)");
}

TEST_F(VideoSystemTest, PaletteFilesOfTheWrongSizeLeaveTheDestination) {
  UseTemporaryFolder();
  const auto palette = RampPalette();
  WriteBytes("Good.pal", std::vector<uint8_t>(palette.begin(), palette.end()));
  WriteBytes("Short.pal", std::vector<uint8_t>(100, 1));
  std::array<uint8_t, 768> destination{};
  // The value 42 marks untouched bytes: after both failed loads the first byte must still hold it.
  // The good file is loaded last because it overwrites the array.
  destination.fill(42);
  EXPECT_FALSE(video_.LoadPalette("Missing.pal", destination.data()));
  EXPECT_FALSE(video_.LoadPalette("Short.pal", destination.data()));
  EXPECT_EQ(destination[0], 42);
  EXPECT_TRUE(video_.LoadPalette("Good.pal", destination.data()));
  EXPECT_EQ(destination, palette);
}

TEST(ExpandFrame, SixBitComponentsBecomeThePresentedColours) {
  std::array<uint8_t, 768> palette{};
  palette[3 * 1 + 0] = 63;
  palette[3 * 1 + 1] = 0;
  palette[3 * 1 + 2] = 32;
  palette[3 * 2 + 0] = 1;
  palette[3 * 2 + 1] = 2;
  palette[3 * 2 + 2] = 3;
  palette[3 * 3 + 0] = 200;  // damaged: taken as the brightest 6-bit value
  uint32_t lut[256];
  BuildExpandTable(palette.data(), lut);
  // Each component is multiplied by 4 and packed as alpha, red, green, blue: 63 becomes FC, 0
  // stays 00 and 32 becomes 80, under an alpha of FF.
  EXPECT_EQ(lut[1], 0xFFFC0080u);
  EXPECT_EQ(lut[2], 0xFF04080Cu);
  EXPECT_EQ(lut[3], 0xFFFC0000u);
  EXPECT_EQ(lut[0], 0xFF000000u);

  // Odd widths and pitches: the eight-at-once loop and its tail both land on the right pixels.
  for (const int width : {1, 7, 8, 13, 64}) {
    const int pitch = width + 3;
    const int height = 3;
    std::vector<uint8_t> src(static_cast<size_t>(pitch * height));
    // Indices run only from 0 to 3, the four entries checked above. The source padding gets them
    // too, so a row read from the wrong offset shows up as wrong colours.
    for (size_t i = 0; i < src.size(); ++i) src[i] = static_cast<uint8_t>(i % 4);
    // The destination pitch counts pixels, not bytes. The five extra pixels of each row keep their
    // filler value, which catches a loop that writes past the width.
    const int dstPitch = width + 5;
    std::vector<uint32_t> dst(static_cast<size_t>(dstPitch * height), 0xDEADBEEF);
    ExpandFrame(src.data(), pitch, width, height, lut, dst.data(), dstPitch);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < dstPitch; ++x) {
        const uint32_t got = dst[static_cast<size_t>(y * dstPitch + x)];
        const uint32_t want = x < width ? lut[src[static_cast<size_t>(y * pitch + x)]] : 0xDEADBEEF;
        ASSERT_EQ(got, want) << "width " << width << " at " << x << "," << y;
      }
    }
  }
}

// Large frames go through the pair table once the palette has held a frame: every pixel must
// still be its index's colour, over random frames of odd widths and pitches, palettes that hold,
// change every frame (a fade) and come back.
class ExpandFramePairs : public testing::TestWithParam<bool> {};

TEST_P(ExpandFramePairs, ThePairTableGivesEveryPixelItsColour) {
  // A fixed seed makes the palettes, pitches and pixels the same on each run, so a failure can be
  // repeated.
  std::mt19937 random(30);
  FrameExpander expander(GetParam());
  std::array<std::array<uint32_t, 256>, 3> luts;
  for (auto& lut : luts) {
    for (uint32_t& colour : lut) colour = static_cast<uint32_t>(random());
  }
  struct Frame {
    int lut;
    int width;
    int height;
    bool pairs;  // the path the frame must take
  };
  // A palette's first frame takes the plain path and the next large one the pairs, even at another
  // size. Palettes 1, 2, 1 in turn never hold, so all three stay plain. The 100 x 100 frame stays
  // plain although its palette held, yet the 1021 x 77 one after it uses pairs, so a small frame
  // does not break the hold. At the end, 65,536 pixels are enough for the pairs.
  const Frame frames[] = {{0, 640, 480, false}, {0, 640, 480, true},  {0, 333, 250, true}, {1, 640, 480, false},
                          {2, 640, 480, false}, {1, 640, 480, false}, {1, 641, 203, true}, {1, 100, 100, false},
                          {1, 1021, 77, true},  {0, 1021, 77, false}, {0, 256, 256, true}};
  for (const Frame& f : frames) {
    // The extra columns can be zero, so rows without padding are covered as well.
    const int pitch = f.width + static_cast<int>(random() % 9);
    const int dstPitch = f.width + static_cast<int>(random() % 5);
    std::vector<uint8_t> src(static_cast<size_t>(pitch * f.height));
    for (uint8_t& index : src) index = static_cast<uint8_t>(random());
    std::vector<uint32_t> dst(static_cast<size_t>(dstPitch * f.height), 0xDEADBEEF);
    const uint32_t* lut = luts[static_cast<size_t>(f.lut)].data();
    expander.Expand(src.data(), pitch, f.width, f.height, lut, dst.data(), dstPitch);
    // Both paths give the same pixels, so without this check a frame that took the wrong one would
    // pass unnoticed.
    EXPECT_EQ(expander.UsedPairs(), f.pairs) << f.width << " x " << f.height;
    for (int y = 0; y < f.height; ++y) {
      for (int x = 0; x < dstPitch; ++x) {
        const uint32_t want = x < f.width ? lut[src[static_cast<size_t>(y * pitch + x)]] : 0xDEADBEEF;
        ASSERT_EQ(dst[static_cast<size_t>(y * dstPitch + x)], want)
            << f.width << " x " << f.height << " at " << x << "," << y;
      }
    }
  }
}

// Both store widths: 32-byte stores where the processor has them, and the 16-byte path.
INSTANTIATE_TEST_SUITE_P(StoreWidths, ExpandFramePairs, testing::Bool());

// An 8-bit bitmap file of width 5 (rows padded to 8 bytes) and height 3 whose pixel (x, y) is
// 10 y + x; rows stored bottom row first or top row first.
std::vector<uint8_t> BitmapFile(bool bottomUp, int coloursUsed = 0) {
  constexpr int kWidth5 = 5;
  constexpr int kRows = 3;
  constexpr int kPitch = 8;
  // A count of 0 in the header stands for the full 256 colours. The pixels then start at 14 + 40 +
  // 1024 = 1078, and with 16 colours at 118.
  const int colours = coloursUsed != 0 ? coloursUsed : 256;
  const size_t pixels = 14 + 40 + static_cast<size_t>(colours) * 4;
  // The zero fill also sets the three padding bytes of each row, so files of either row order hold
  // equal rows, padding included.
  std::vector<uint8_t> bytes(pixels + kPitch * kRows, 0);
  WriteBmpFileHeader(bytes.data(), static_cast<uint32_t>(bytes.size()), static_cast<uint32_t>(pixels));
  BmpInfo info;
  info.width = kWidth5;
  // In a bitmap header a negative height means the top row is stored first.
  info.height = bottomUp ? kRows : -kRows;
  info.coloursUsed = static_cast<uint32_t>(coloursUsed);
  WriteBmpInfoHeader(bytes.data() + 14, info);
  for (int y = 0; y < kRows; ++y) {
    // Bottom-up, row 0 is stored as row 2 and row 2 as row 0.
    const int stored = bottomUp ? kRows - 1 - y : y;
    for (int x = 0; x < kWidth5; ++x)
      bytes[pixels + static_cast<size_t>(stored * kPitch + x)] = static_cast<uint8_t>(10 * y + x);
  }
  return bytes;
}

// The height field of the loaded information header.
int PixelHeight(const DibSurface& surface) {
  // The height follows the 4-byte header size and the 4-byte width.
  return ReadLittleInt(surface.InfoHeader() + 8);
}

TEST(DibSurface, BothRowOrdersLoadTopRowFirst) {
  for (const bool bottomUp : {true, false}) {
    DibSurface surface;
    const auto file = BitmapFile(bottomUp);
    ASSERT_TRUE(surface.LoadFromBytes(file.data(), file.size()));
    EXPECT_EQ(surface.Width(), 5);
    EXPECT_EQ(surface.Height(), 3);
    EXPECT_EQ(surface.Pitch(), 8);
    EXPECT_EQ(surface.ColourCount(), 256);
    // Whatever order the file used, the loaded header describes rows stored top first, hence -3 in
    // both cases.
    EXPECT_EQ(PixelHeight(surface), -3);
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 5; ++x) EXPECT_EQ(surface.Pixels()[y * 8 + x], 10 * y + x) << bottomUp;
    }
  }
  DibSurface small;
  const auto file = BitmapFile(true, 16);
  ASSERT_TRUE(small.LoadFromBytes(file.data(), file.size()));
  EXPECT_EQ(small.ColourCount(), 16);
  // Pixel (4, 2) is 24, beyond the 16 colours of this table: indices are loaded as they stand, not
  // limited to the colour count.
  EXPECT_EQ(small.Pixels()[2 * 8 + 4], 24);
}

TEST(DibSurface, PixelsStartWhereTheFileHeaderPutsThemBehindTheColourTable) {
  // A writer that leaves a gap after the colour table says so in the file header's pixel offset.
  const auto plain = BitmapFile(false);
  const size_t tableEnd = 14 + 40 + 256 * 4;
  std::vector<uint8_t> gapped(plain.begin(), plain.begin() + static_cast<std::ptrdiff_t>(tableEnd));
  // The gap is filled with EE, so a loader that assumed the pixels begin right after the table
  // would read EE, not 0, as the first pixel.
  gapped.insert(gapped.end(), 8, 0xEE);
  gapped.insert(gapped.end(), plain.begin() + static_cast<std::ptrdiff_t>(tableEnd), plain.end());
  // The pixel offset is stored at byte 10 of the file header. Here it becomes 1078 + 8 = 1086.
  PutInt32(gapped, 10, static_cast<int32_t>(tableEnd + 8));
  // A pixel offset inside the colour table is damage: the pixels follow the table.
  auto inside = plain;
  PutInt32(inside, 10, 20);
  for (const auto* file : {&gapped, &inside}) {
    DibSurface surface;
    ASSERT_TRUE(surface.LoadFromBytes(file->data(), file->size()));
    EXPECT_EQ(surface.Pixels()[0], 0);
    EXPECT_EQ(surface.Pixels()[2 * 8 + 4], 24);
  }
}

TEST_F(VideoSystemTest, BitmapFilesLoadFromTheGameFolder) {
  UseTemporaryFolder();
  WriteBytes("Up.bmp", BitmapFile(true));
  WriteBytes("Down.bmp", BitmapFile(false));
  DibSurface up;
  DibSurface down;
  ASSERT_TRUE(up.Load("Up.bmp"));
  ASSERT_TRUE(down.Load("Down.bmp"));
  EXPECT_EQ(up.Height(), down.Height());
  // Three rows of 8 bytes make 24, so the row padding is compared too.
  EXPECT_TRUE(std::equal(up.Pixels(), up.Pixels() + 24, down.Pixels()));
  // The failed load goes to a surface that already holds an image, and must drop it rather than
  // keep the old pixels.
  EXPECT_FALSE(up.Load("Missing.bmp"));
  EXPECT_TRUE(up.IsEmpty());
}

TEST(DibSurface, DamagedFilesLeaveTheImageEmpty) {
  std::vector<std::vector<uint8_t>> damaged;
  auto notBitmap = BitmapFile(true);
  notBitmap[0] = 'X';
  damaged.push_back(notBitmap);
  auto cut = BitmapFile(true);
  // The last byte of the file is only row padding, yet a file without it is refused: the stored
  // rows must be complete.
  cut.resize(cut.size() - 1);
  damaged.push_back(cut);
  damaged.push_back(BitmapFile(true, 1000));  // more colours than 8 bits can name
  auto compressed = BitmapFile(true);
  // Byte 30 is the compression field, 16 bytes into the information header. Only 0, uncompressed,
  // is written by BitmapFile.
  compressed[30] = 1;
  damaged.push_back(compressed);
  auto hugeHeader = BitmapFile(true);
  // Replaces the information header's size with a value near the signed 32-bit limit. Adding the
  // 1,024 bytes of the colour table in that type would overflow, so the size has to be checked
  // before it is used in a sum.
  PutInt32(hugeHeader, 14, 0x7FFFFFF0);
  damaged.push_back(hugeHeader);
  // Has the right signature but ends before the 14-byte file header does.
  damaged.push_back({'B', 'M', 0});
  for (size_t i = 0; i < damaged.size(); ++i) {
    DibSurface surface;
    EXPECT_FALSE(surface.LoadFromBytes(damaged[i].data(), damaged[i].size())) << i;
    EXPECT_TRUE(surface.IsEmpty()) << i;
  }
}

}  // namespace
}  // namespace render_test
