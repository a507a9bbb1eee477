// The client started on the data set the builder writes: what start-up loads from it must arrive
// where the client draws with it, through the client's own loaders and frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "datagen/data_set.h"
#include "datagen/paint/palette_design.h"
#include "platform/virtual_keys.h"
#include "platform/window_messages.h"
#include "render/components.h"
#include "render/shape_manager.h"
#include "render/tiny_font.h"
#include "render/video_system.h"
#include "support/client_harness.h"

using namespace datagen;

namespace {

class ClientOnDataSetTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(WriteDataSet(harness.Folder().Path(), kDefaultServerName));
    harness.WriteSettingsFile({{"FullScreen", "0"}, {"MusicOn", "0"}});
  }

  ClientHarness harness;
};

TEST_F(ClientOnDataSetTest, StartUpLoadsThePaletteShapesAndFontAndDrawsThePointer) {
  harness.Start();
  ASSERT_NE(gVideoSystem, nullptr);
  ASSERT_NE(gShapeManager, nullptr);

  // The title picture comes first on its own palette; a key press leaves it for the connecting
  // console on the game palette. Both reach the presented frame unchanged.
  harness.Frames(1);
  const palette::Palette title = palette::TitlePalette();
  EXPECT_TRUE(std::equal(title.begin(), title.end(), harness.Platform().framePalette.begin()));
  harness.Platform().PushKey(VK_SPACE);
  harness.Frames(2);
  const palette::Palette designed = palette::GamePalette();
  EXPECT_TRUE(std::equal(designed.begin(), designed.end(), harness.Platform().framePalette.begin()));

  // The shapes the windows look up by name are there.
  for (const char* name : {"Font-yellow", "Font-Book", "msgbox_ul", "RangeBox", "ok2_up", "exp_thumb"}) {
    EXPECT_GE(FindShape(name), 0) << name;
  }

  // The pointer follows the mouse: the normal pointer image is drawn where the window procedure
  // put it, on a frame that is otherwise cleared to index 0.
  harness.Platform().PushMouse(kMsgMouseMove, 400, 300);
  harness.Frames(1);
  std::set<int> colours;
  int inked = 0;
  for (int y = 280; y < 330; ++y) {
    for (int x = 380; x < 430; ++x) {
      const int pixel = harness.Pixel(x, y);
      if (pixel != 0) {
        ++inked;
        colours.insert(pixel);
      }
    }
  }
  EXPECT_GT(inked, 20);
  EXPECT_GE(colours.size(), 2u);  // an outlined arrow, not a block of one colour
  harness.Stop();
}

TEST_F(ClientOnDataSetTest, TheTinyFontPrintsItsGlyphsIntoTheFrame) {
  harness.Start();
  ASSERT_NE(gTinyFont, nullptr);
  ASSERT_NE(gVideoSystem, nullptr);
  gVideoSystem->Clear(0);
  ASSERT_TRUE(gVideoSystem->Lock());
  gTinyFont->TinyPrintAt(10, 10, "%s", "AB");
  gVideoSystem->Present();
  // Each glyph is a cell of its own; the two letters must put ink in different places.
  auto cellInk = [this](int left) {
    std::set<int> ink;
    for (int y = 0; y < TinyFont::kGlyphHeight; ++y) {
      for (int x = 0; x < TinyFont::kGlyphWidth; ++x) {
        if (harness.Pixel(10 + left + x, 10 + y) != 0) ink.insert(y * TinyFont::kGlyphWidth + x);
      }
    }
    return ink;
  };
  const std::set<int> a = cellInk(0);
  const std::set<int> b = cellInk(TinyFont::kGlyphWidth);
  EXPECT_GE(a.size(), 5u);
  EXPECT_GE(b.size(), 5u);
  EXPECT_NE(a, b);
  harness.Stop();
}

}  // namespace
