/*
 * Builds shapes, glyph sets and record containers as raw bytes, runs them through the shape table,
 * the drawing functions and the record reader, and compares the results with values worked out by
 * hand. Most drawing tests store bytes in a table, take back the checked frame pointer, draw it
 * and look at which pixels left the background. Lookups by name go through the global
 * gShapeManager, so a test that loads its own table points that global at it first. Tests that
 * touch files switch to a temporary folder before writing, because they use relative names.
 */
#include "render/shape_manager.h"

#include "files/data_file_path.h"
#include "files/record_file.h"
#include "render/tiny_font.h"
#include "render_fixture.h"

namespace render_test {
namespace {

class ShapeTest : public RenderTest {
protected:
  void SetUp() override {
    RenderTest::SetUp();
    // The free FindShape searches through this pointer. The base TearDown clears it, which happens
    // before shapes_ is destroyed.
    gShapeManager = &shapes_;
  }
  // Installs bytes as shape 1 and returns its checked image frame.
  const uint8_t* Install(const std::vector<uint8_t>& bytes, int number = 1) {
    // Storing succeeds even for damaged bytes. The check belongs to ImageFrame, which returns null
    // for a frame it refuses, so callers test the returned pointer.
    EXPECT_TRUE(shapes_.PutShape(number, "Test", bytes.data(), bytes.size()));
    return shapes_.ImageFrame(number);
  }
  // The Empty tag starts with a table that reads no data file. The default constructor loads one,
  // as the install test below shows.
  ShapeManager shapes_{ShapeManager::Empty{}};
};

TEST_F(ShapeTest, SkipsStayUntouchedAndRunsAreCopied) {
  const uint8_t* frame = Install(BuildFrame(8, 2, 0, 0, {Row{Span{2, {1, 2}}, Span{3, {3}}}, Row{}}));
  ASSERT_NE(frame, nullptr);
  DrawShape(frame, 10, 20);
  // Skips count from the end of the previous run: 10 + 2 gives columns 12 and 13, then three
  // skipped columns from 14 lead to 17. The second row holds only its end marker and draws
  // nothing.
  const std::map<std::pair<int, int>, int> expected = {{{12, 20}, 1}, {{13, 20}, 2}, {{17, 20}, 3}};
  EXPECT_EQ(Changed(), expected);
}

TEST_F(ShapeTest, OffTheLeftEdgeShowsVisibleColumnsAndDrawsZeroPixels) {
  // The run covers columns -2..2; its 0-valued pixels are ink, not transparency.
  const uint8_t* frame = Install(BuildFrame(6, 1, 3, 0, {Row{Span{1, {0, 5, 0, 6, 8}}}}));
  ASSERT_NE(frame, nullptr);
  DrawShape(frame, 0, 0);
  // The frame starts at 0 - 3 = -3 and the skip moves the run to -2, so its first two pixels (0
  // and 5) are cut and 0, 6, 8 land on columns 0 to 2. The background is 7, so a drawn 0 counts as
  // a change.
  const std::map<std::pair<int, int>, int> expected = {{{0, 0}, 0}, {{1, 0}, 6}, {{2, 0}, 8}};
  EXPECT_EQ(Changed(), expected);
}

TEST_F(ShapeTest, HotSpotAtMiddleBottomCentresAboveThePoint) {
  const uint8_t* frame = Install(BlockFrame(6, 4, 3, 4, 9));
  DrawShape(frame, 100, 50);
  const ClipRect box = ChangedBounds();
  // The hot spot is subtracted from the point: left is 100 - 3 = 97 and top is 50 - 4 = 46. Six
  // columns and four rows then end at 102 and 49.
  EXPECT_EQ(box.left, 97);
  EXPECT_EQ(box.right, 102);
  EXPECT_EQ(box.top, 46);
  EXPECT_EQ(box.bottom, 49);  // the bottom row sits on y - 1
}

TEST_F(ShapeTest, NarrowedClipHidesEverythingOutsideForBothKinds) {
  // A run's length is one byte, so a row of 400 columns needs more than one run. Here 200 + 1
  // skipped + 199 fills the width exactly.
  const uint8_t* frame = Install(BuildFrame(
      400, 400, 0, 0,
      std::vector<Row>(400, Row{Span{0, std::vector<uint8_t>(200, 3)}, Span{1, std::vector<uint8_t>(199, 4)}})));
  ASSERT_NE(frame, nullptr);
  for (const bool solid : {false, true}) {
    // Changed() compares with the background, so pixels left from the previous pass would be
    // counted again.
    std::fill(frame_.begin(), frame_.end(), kBackground);
    SetShapeClip(8, 8, 343, 343);
    if (solid) {
      DrawShapeSolid(frame, 0, 0, 12);
    } else {
      DrawShape(frame, 0, 0);
    }
    const ClipRect box = ChangedBounds();
    EXPECT_EQ(box.left, 8);
    EXPECT_EQ(box.top, 8);
    EXPECT_EQ(box.right, 343);
    EXPECT_EQ(box.bottom, 343);
    EXPECT_EQ(Pixel(199, 100), solid ? 12 : 3);
    EXPECT_EQ(Pixel(200, 100), kBackground);  // the skipped column
    EXPECT_EQ(Pixel(201, 100), solid ? 12 : 4);
    // The clip includes both of its ends: 8..343 is 336 rows and 336 columns, less the skipped
    // column 200.
    EXPECT_EQ(Changed().size(), 336u * 335u);
  }
}

TEST_F(ShapeTest, EdgesOfTheFrameCutRunsAndRows) {
  const uint8_t* frame = Install(BlockFrame(10, 10, 0, 0, 5));
  struct Case {
    int x, y;
    size_t pixels;
  };
  // A 10 x 10 block at x = 636 keeps 4 columns (40 pixels), at y = 477 it keeps 3 rows (30), and
  // at -9, -9 just its last pixel. Positions 640 and -10 are the first ones wholly outside.
  const Case cases[] = {{kWidth - 4, 0, 40},          {0, kHeight - 3, 30}, {-9, -9, 1},
                        {kWidth - 1, kHeight - 1, 1}, {kWidth, 0, 0},       {-10, 0, 0}};
  for (const Case& c : cases) {
    std::fill(frame_.begin(), frame_.end(), kBackground);
    DrawShape(frame, c.x, c.y);
    EXPECT_EQ(Changed().size(), c.pixels) << c.x << "," << c.y;
  }
}

TEST_F(ShapeTest, RunsOfEveryLengthCopyExactlyTheirPixels) {
  // One row per run length, each run between two skipped columns, pixel values distinct.
  std::vector<Row> rows;
  for (int length = 1; length <= 255; ++length) {
    std::vector<uint8_t> pixels(static_cast<size_t>(length));
    // Values stay within 10..209, so no run pixel can be mistaken for the background 7 or the
    // closing pixel 3.
    for (int i = 0; i < length; ++i) pixels[static_cast<size_t>(i)] = static_cast<uint8_t>(10 + (i + length) % 200);
    rows.push_back(Row{Span{1, pixels}, Span{1, {3}}});
  }
  // The longest row needs 1 + 255 + 1 + 1 = 258 columns. Its length byte is 255, the same value as
  // the end marker, which counts as a marker only where a skip byte is due.
  const uint8_t* frame = Install(BuildFrame(258, 255, 0, 0, rows));
  ASSERT_NE(frame, nullptr);
  for (const bool solid : {false, true}) {
    std::fill(frame_.begin(), frame_.end(), kBackground);
    if (solid) {
      DrawShapeSolid(frame, 0, 0, 5);
    } else {
      DrawShape(frame, 0, 0);
    }
    for (int length = 1; length <= 255; ++length) {
      const int y = length - 1;
      ASSERT_EQ(Pixel(0, y), kBackground) << length;
      for (int i = 0; i < length; ++i) {
        ASSERT_EQ(Pixel(1 + i, y), solid ? 5 : 10 + (i + length) % 200) << length << " at " << i;
      }
      // The columns before, between and after the runs must stay background, which exposes a copy
      // that writes even one pixel too many.
      ASSERT_EQ(Pixel(1 + length, y), kBackground) << length;
      ASSERT_EQ(Pixel(2 + length, y), solid ? 5 : 3) << length;
      ASSERT_EQ(Pixel(3 + length, y), kBackground) << length;
    }
  }
}

TEST_F(ShapeTest, FindShapeIsExactAndCaseSensitive) {
  const auto bytes = BlockFrame(2, 2, 0, 0, 1);
  shapes_.PutShape(5, "Font-yellow", bytes.data(), bytes.size());
  shapes_.PutShape(9, "Font-yellow", bytes.data(), bytes.size());
  // Slots 5 and 9 carry the same name, and the lower slot wins.
  EXPECT_EQ(FindShape("Font-yellow"), 5);
  EXPECT_EQ(FindShape("font-yellow"), -1);
  EXPECT_EQ(FindShape("Font-yello"), -1);
  EXPECT_EQ(FindShape(""), -1);
  // With no table installed a lookup reports "not found" instead of following the null pointer.
  gShapeManager = nullptr;
  EXPECT_EQ(FindShape("Font-yellow"), -1);
}

TEST_F(ShapeTest, DamagedFramesAreRefusedAndDrawNothing) {
  std::vector<uint8_t> shortRowTable = BlockFrame(4, 4, 0, 0, 1);
  // The whole frame has a 16-byte header and four 4-byte row offsets. Twenty bytes leave just the
  // first offset.
  shortRowTable.resize(20);
  std::vector<uint8_t> rowOffsetOutside = BlockFrame(4, 2, 0, 0, 1);
  // Byte 16 is the first row's offset, directly behind the four header values.
  PutInt32(rowOffsetOutside, 16, 5000);
  std::vector<uint8_t> unterminated = BlockFrame(4, 1, 0, 0, 1);
  unterminated.pop_back();
  const std::vector<std::vector<uint8_t>> damaged = {
      {1, 2, 3},                                             // no header
      shortRowTable,                                         // row table cut off
      rowOffsetOutside,                                      // row data outside the shape
      unterminated,                                          // row without its end marker
      BuildFrame(4, 1, 0, 0, {Row{Span{2, {1, 2, 3}}}}),     // run passes the frame's width
      BuildFrame(-4, 1, 0, 0, {Row{}}),                      // negative width
      BuildFrame(4, 1, 0x7FFFFFFF, 0, {Row{Span{0, {1}}}}),  // hot spot far beyond any frame
  };
  for (size_t i = 0; i < damaged.size(); ++i) {
    EXPECT_EQ(Install(damaged[i]), nullptr) << "case " << i;
  }
  // Drawing accepts null, so the result of a refused frame can be passed on without a test of its
  // own.
  DrawShape(nullptr, 10, 10);
  DrawShapeSolid(nullptr, 10, 10, 1);
  EXPECT_TRUE(Changed().empty());
  EXPECT_EQ(shapes_.ImageFrame(0), nullptr);
  EXPECT_EQ(shapes_.ImageFrame(256), nullptr);
}

TEST_F(ShapeTest, GlyphSetFramesAreFoundByCode) {
  const auto set = BuildGlyphSet({{'A', BlockFrame(3, 5, 0, 5, 1)}, {'b', BlockFrame(2, 4, 0, 4, 1)}});
  shapes_.PutShape(7, "Font-Book", set.data(), set.size());
  ASSERT_NE(shapes_.GlyphFrame(7, 'A'), nullptr);
  EXPECT_EQ(FrameHeight(shapes_.GlyphFrame(7, 'A')), 5);
  EXPECT_EQ(FrameWidth(shapes_.GlyphFrame(7, 'b')), 2);
  // Each code has its own offset, so 'b' does not stand in for 'B'. Code 256 is one past the 256
  // offsets, and shape 8 was never stored. All three give null.
  EXPECT_EQ(shapes_.GlyphFrame(7, 'B'), nullptr);
  EXPECT_EQ(shapes_.GlyphFrame(7, 256), nullptr);
  EXPECT_EQ(shapes_.GlyphFrame(8, 'A'), nullptr);
}

TEST_F(ShapeTest, NothingIsDrawnWhileTheFrameIsNotLocked) {
  const uint8_t* frame = Install(BlockFrame(4, 4, 0, 0, 1));
  // A null buffer stands for the unlocked frame. Changed() reads frame_ directly, so it would
  // still show a stray write.
  SetFrameBuffer(nullptr, 0);
  DrawShape(frame, 0, 0);
  SetFrameBuffer(frame_.data(), kWidth);
  EXPECT_TRUE(Changed().empty());
}

TEST_F(ShapeTest, LoadsTheShapesFileThroughTheRecordContainer) {
  UseTemporaryFolder();
  std::vector<std::vector<uint8_t>> records(40);
  records[0] = BuildDirectory({{3, "Button-ok"}, {31, "Pointer"}});
  records[3] = BlockFrame(2, 2, 0, 0, 8);
  records[31] = BlockFrame(1, 1, 0, 0, 9);
  std::vector<uint8_t> file = BuildRecordFile(records);
  // The table follows an 8-byte header and holds offset and size, 4 bytes each, per record. Record
  // 5 therefore has its offset at byte 48 and its size at 52.
  PutInt32(file, 8 + 8 * 5, 100000);  // record 5 points behind the end of the file
  PutInt32(file, 12 + 8 * 5, 64);
  WriteBytes("Shapes.bin", file);

  ShapeManager loaded{ShapeManager::Empty{}};
  // One bad record does not fail the load: its slot stays null while the others are usable.
  ASSERT_TRUE(loaded.Load("Shapes.bin"));
  gShapeManager = &loaded;
  EXPECT_EQ(FindShape("Button-ok"), 3);
  EXPECT_EQ(FindShape("Pointer"), 31);
  EXPECT_EQ(loaded.Shape(5), nullptr);
  EXPECT_EQ(loaded.ShapeSize(0), records[0].size());
  DrawShapeNumber(FindShape("Pointer"), 4, 4);
  EXPECT_EQ(Pixel(4, 4), 9);

  EXPECT_FALSE(loaded.Load("Missing.bin"));
  // A failed load also drops what was loaded before, so neither names nor shapes of the earlier
  // file remain.
  EXPECT_EQ(FindShape("Button-ok"), -1);
  for (int i = 0; i < ShapeManager::kSlotCount; ++i) EXPECT_EQ(loaded.Shape(i), nullptr);
}

// A damaged table can point every record at one large area of the file; each record would be
// copied separately. What one shape and the whole table take stays bounded.
TEST_F(ShapeTest, RecordsOverOneLargeAreaTakeBoundedMemory) {
  UseTemporaryFolder();
  struct Case {
    const char* what;
    size_t recordBytes;
    size_t expectLoaded;
  };
  // Each such record passes the limit for one shape, so only the limit for the whole table can
  // stop the loading. The integer division below gives how many whole copies fit.
  const size_t underLimit = ShapeManager::kMaxShapeBytes - 1;
  const Case cases[] = {
      {"each record larger than a shape may be", ShapeManager::kMaxShapeBytes + 1, 0},
      {"records that together pass the table's limit", underLimit, ShapeManager::kMaxTableBytes / underLimit},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> file = BuildRecordFile(std::vector<std::vector<uint8_t>>(ShapeManager::kSlotCount));
    // All records are empty so far, so the file ends right behind its table, and that is where the
    // shared area begins.
    const auto area = static_cast<int32_t>(file.size());
    file.resize(file.size() + c.recordBytes, 1);
    for (int i = 0; i < ShapeManager::kSlotCount; ++i) {
      PutInt32(file, 8 + 8 * static_cast<size_t>(i), area);
      PutInt32(file, 12 + 8 * static_cast<size_t>(i), static_cast<int32_t>(c.recordBytes));
    }
    WriteBytes("Shapes.bin", file);
    ShapeManager loaded{ShapeManager::Empty{}};
    // Load succeeds even when the limits leave every slot empty. Callers cannot take true to mean
    // that a given shape exists.
    ASSERT_TRUE(loaded.Load("Shapes.bin"));
    size_t count = 0, total = 0;
    for (int i = 0; i < ShapeManager::kSlotCount; ++i) {
      count += loaded.Shape(i) != nullptr ? 1 : 0;
      total += loaded.ShapeSize(i);
    }
    EXPECT_EQ(count, c.expectLoaded);
    EXPECT_LE(total, ShapeManager::kMaxTableBytes);
  }
}

TEST_F(ShapeTest, ComponentsLoadTheirDataFilesAtInstall) {
  UseTemporaryFolder();
  std::filesystem::create_directories(std::filesystem::path(DataFilePath("Shapes")).parent_path());
  std::vector<std::vector<uint8_t>> records(3);
  records[0] = BuildDirectory({{2, "Panel"}});
  records[2] = BlockFrame(3, 3, 0, 0, 4);
  WriteBytes(DataFilePath("Shapes"), BuildRecordFile(records));
  std::vector<uint8_t> glyphs(TinyFont::kFontBytes, 0);
  // Only the first byte of the glyph 'a' is set, so it draws a single pixel at its top left
  // corner. The glyph 'b' stays all zero and draws nothing.
  glyphs['a' * TinyFont::kGlyphBytes] = 1;
  WriteBytes(DataFilePath("TinyFont"), glyphs);
  // Shrinks the clip to one pixel so that the reset done by the constructor below can be seen.
  SetShapeClip(0, 0, 0, 0);

  // The default constructor reads the data file, so the file has to be written before this line.
  ShapeManager installed;
  EXPECT_EQ(installed.FindShape("Panel"), 2);
  EXPECT_EQ(gShapeClip.right, kWidth - 1);  // the whole frame again
  TinyFont tiny;
  tiny.DrawGlyph(20, 20, 'a');
  tiny.DrawGlyph(30, 20, 'b');
  EXPECT_EQ(Changed().size(), 1u);
  EXPECT_EQ(Pixel(20, 20), 15);
}

TEST_F(ShapeTest, RecordContainerReadsOnlyWhatFitsTheFileAndTheDestination) {
  UseTemporaryFolder();
  WriteBytes("Records.bin", BuildRecordFile({{1, 2, 3}, {}, {4, 5, 6, 7, 8}}));
  RecordFile file;
  ASSERT_TRUE(file.Open("Records.bin", kFileModeRead, 0));
  EXPECT_EQ(file.Count(), 3);
  struct Case {
    int index;
    int capacity;
    int expected;
  };
  // A record of 5 bytes does not fit a capacity of 4 and gives 0 rather than a partial copy. An
  // empty record and an index outside the table give 0 as well, so the result alone cannot tell
  // these apart.
  const Case cases[] = {{0, 16, 3}, {1, 16, 0}, {2, 16, 5}, {2, 4, 0}, {3, 16, 0}, {-1, 16, 0}};
  for (const Case& c : cases) {
    std::vector<uint8_t> destination(16, 0);
    EXPECT_EQ(file.ReadRecord(destination.data(), c.capacity, c.index), c.expected) << c.index;
  }
  std::vector<uint8_t> destination(16, 0);
  file.ReadRecord(destination.data(), 16, 2);
  EXPECT_EQ(destination[4], 8);
  file.Close();

  std::vector<uint8_t> huge = BuildRecordFile({{1}});
  // At 8 bytes per entry this count would need a table of 8 GiB, more than a 32-bit size can
  // express, so opening has to refuse it.
  PutInt32(huge, 0, 0x40000000);  // a count whose table could never be in the file
  WriteBytes("Huge.bin", huge);
  EXPECT_FALSE(file.Open("Huge.bin", kFileModeRead, 0));
  WriteBytes("Short.bin", {1, 0, 0});
  EXPECT_FALSE(file.Open("Short.bin", kFileModeRead, 0));
}

TEST_F(ShapeTest, ANewRecordContainerGetsItsHeaderAndEmptyTableAtOnce) {
  UseTemporaryFolder();
  {
    // The inner scope ends this object before the file is read back through a separate stream.
    RecordFile file;
    ASSERT_TRUE(file.Open("New.bin", kFileModeCreate, 4));
    EXPECT_EQ(file.Count(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(file.RecordSize(i), 0) << i;
  }
  std::ifstream in("New.bin", std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // An 8-byte header and four 8-byte entries make 40 bytes, and 40 is also the append position
  // expected in the header.
  std::vector<uint8_t> expected(8 + 4 * 8, 0);
  PutInt32(expected, 0, 4);
  PutInt32(expected, 4, static_cast<int32_t>(expected.size()));  // the append position: behind the table
  EXPECT_EQ(bytes, expected);

  // Read only, a count of 0 is a new table of the capacity, and nothing is written.
  WriteBytes("Zero.bin", std::vector<uint8_t>(8, 0));
  RecordFile reader;
  ASSERT_TRUE(reader.Open("Zero.bin", kFileModeRead, 3));
  EXPECT_EQ(reader.Count(), 3);
  reader.Close();
  // The file keeps its 8 bytes, so the table of three records exists only in memory.
  EXPECT_EQ(std::filesystem::file_size("Zero.bin"), 8u);
}

}  // namespace
}  // namespace render_test
