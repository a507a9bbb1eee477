/*
 * Gathers samples of the generated art as labelled pictures, arranges them in rows and paints them
 * onto one sheet. Pictures are decoded back from the finished records and tables instead of being
 * taken from the painting code, so the sheet shows what the encoded bytes hold. Each sample
 * becomes an item with no position; the layout step then sets the positions and yields the height,
 * which must be known before the sheet canvas is made. Pixels are indices into the game palette
 * throughout, so a picture painted for another palette has to be converted first.
 */
#include "datagen/contact_sheet.h"

#include <algorithm>
#include <cstdio>

#include "datagen/paint/bmp_writer.h"
#include "datagen/paint/shape_encoder.h"
#include "datagen/ui/raster_font.h"
#include "datagen/ui/shape_catalog.h"
#include "datagen/ui/tiny_font_design.h"
#include "datagen/world/tiles.h"
#include "shell/byte_order.h"

namespace datagen {

namespace {

using namespace palette;

constexpr int kSheetWidth = 1700;
constexpr int kGap = 10;
constexpr int kLabelHeight = 14;
constexpr int16_t kBackground = kGrey.start + 6;

struct Item {
  Canvas picture;
  std::string label;
  int x = 0, y = 0;
};

// Places items in rows left to right; returns the height used.
int Layout(std::vector<Item>& items, int top) {
  int x = kGap, y = top, rowHeight = 0;
  for (Item& item : items) {
    // The label may be wider than its picture, so the wider of the two decides the space taken.
    const int w = std::max(item.picture.Width(), WindowFont().TextWidth(item.label));
    // Wraps when the item would pass the right margin at 1690: at x 1500 a width of 190 still
    // fits, 191 does not. The test on x lets an item wider than the sheet stay first in its row
    // instead of leaving an empty row above it.
    if (x + w > kSheetWidth - kGap && x > kGap) {
      x = kGap;
      y += rowHeight + kGap;
      rowHeight = 0;
    }
    item.x = x;
    item.y = y;
    x += w + kGap;
    rowHeight = std::max(rowHeight, item.picture.Height() + kLabelHeight);
  }
  return y + rowHeight + kGap;
}

// The title picture is painted for the title palette; for the sheet its colours are matched in
// the game palette.
Canvas InGamePalette(const Canvas& titlePicture) {
  const Palette title = TitlePalette(), game = GamePalette();
  Canvas out(titlePicture.Width(), titlePicture.Height());
  for (int y = 0; y < out.Height(); ++y) {
    for (int x = 0; x < out.Width(); ++x) {
      const int16_t c = titlePicture.At(x, y);
      // A clear pixel is not a colour index, so it is skipped before the palette lookup.
      if (c != Canvas::kClear) out.Set(x, y, NearestIndex(game, title[c * 3], title[c * 3 + 1], title[c * 3 + 2]));
    }
  }
  return out;
}

std::string SlotLabel(const ShapeRecord& r) {
  char text[64];
  std::snprintf(text, sizeof(text), "%d %s", r.slot, r.name.empty() ? "(fixed)" : r.name.c_str());
  return text;
}

void ShapeItems(const std::vector<ShapeRecord>& records, std::vector<Item>& items) {
  for (const ShapeRecord& r : records) {
    // Glyph sets begin with an offset table rather than a single frame; FontSample shows them
    // instead.
    if (r.glyphSet) continue;
    Item item;
    int hotX = 0, hotY = 0;
    // A record that does not decode is left off the sheet without failing the whole build.
    if (!DecodeFrame(r.bytes.data(), r.bytes.size(), item.picture, hotX, hotY)) continue;
    if (r.slot == kTitleSlot) item.picture = InGamePalette(item.picture);
    item.label = SlotLabel(r);
    items.push_back(std::move(item));
  }
}

// Text drawn the way the client draws a glyph set: each glyph decoded from the record.
int DrawWithGlyphSet(Canvas& sheet, const ShapeRecord& set, std::string_view text, int x, int y, int16_t colour) {
  for (char ch : text) {
    const uint8_t code = static_cast<uint8_t>(ch);
    // The record opens with little-endian four-byte offsets indexed by character code, so 'A' (65)
    // has its offset at byte 260. The offset counts from the start of the record.
    const uint8_t* p = set.bytes.data() + 4 * code;
    const uint32_t offset = ReadLittleWord(p);
    Canvas glyph;
    int hotX = 0, hotY = 0;
    if (offset == 0 || offset >= set.bytes.size() ||
        !DecodeFrame(set.bytes.data() + offset, set.bytes.size() - offset, glyph, hotX, hotY)) {
      // A character without a usable glyph leaves a gap of 4 pixels and the text goes on.
      x += 4;
      continue;
    }
    for (int gy = 0; gy < glyph.Height(); ++gy) {
      for (int gx = 0; gx < glyph.Width(); ++gx) {
        // The hot spot is subtracted so that x, y marks the same reference point for every glyph.
        // Only the glyph's shape is used; its own colours are replaced by the given one.
        if (glyph.At(gx, gy) != Canvas::kClear) sheet.Set(x - hotX + gx, y - hotY + gy, colour);
      }
    }
    // The advance is the glyph's width plus one pixel, whatever its hot spot.
    x += glyph.Width() + 1;
  }
  return x;
}

Item FontSample(const ShapeRecord& set, int16_t ink, int16_t paper, int lineHeight) {
  static const char* const kLines[] = {
      "The quick brown fox jumps over the lazy dog.",
      "ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz",
      "0123456789 !\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~",
      "Welcome to Morvane, traveller. Gold: 1,250gp",
  };
  Item item;
  // Four lines plus 8 pixels of margin: a line height of 12 gives a picture 56 pixels high.
  item.picture = Canvas(560, 8 + lineHeight * 4, paper);
  for (int i = 0; i < 4; ++i) DrawWithGlyphSet(item.picture, set, kLines[i], 6, 5 + lineHeight * i, ink);
  item.label = SlotLabel(set);
  return item;
}

Item TinyFontSample() {
  const std::vector<uint8_t> font = BuildTinyFont();
  Item item;
  item.picture = Canvas(4 * 48 + 8, 6 * 3 + 8, kBlack);
  for (int c = 32; c < 127; ++c) {
    // The 95 printable characters fill two rows of 48 cells, each 4 wide and 8 apart vertically.
    // 'a' (97) is cell 65, so column 17 of the second row, drawn at 72, 12.
    const int cell = c - 32, cx = 4 + (cell % 48) * 4, cy = 4 + (cell / 48) * 8;
    for (int y = 0; y < 6; ++y) {
      for (int x = 0; x < 4; ++x) {
        // The font holds one byte per pixel, 4 by 6 for each character, so a character starts at
        // 24 times its code: 'A' at 1560.
        if (font[(c * 6 + y) * 4 + x] != 0) item.picture.Set(cx + x, cy + y, kWhite);
      }
    }
  }
  item.label = "tiny font";
  return item;
}

Item PaletteSample() {
  Item item;
  item.picture = Canvas(32 * 10, 8 * 10, kBlack);
  for (int i = 0; i < 256; ++i)
    item.picture.FillRect((i % 32) * 10, (i / 32) * 10, (i % 32) * 10 + 8, (i / 32) * 10 + 8, i);
  item.label = "game palette (rows of 32)";
  return item;
}

// Every tile in use, 16 x 16 each in rows of 64, with index 254 shown as the sheet's background.
Item TileSample() {
  const std::vector<uint8_t> table = BuildTileTable();
  const std::vector<int> tiles = TilesInUse();
  const int perRow = 64, pitch = 18;
  // Rounds up so a part-filled last row gets its space: 65 tiles need 2 rows. The pitch of 18
  // leaves 2 pixels between tiles.
  const int rows = static_cast<int>((tiles.size() + perRow - 1) / perRow);
  Item item;
  item.picture = Canvas(perRow * pitch, std::max(rows, 1) * pitch);
  for (size_t i = 0; i < tiles.size(); ++i) {
    const size_t base = static_cast<size_t>(tiles[i]) * sizeof(TileRecord) + offsetof(TileRecord, pixels);
    // A tile number outside the table leaves its cell empty; the tiles after it keep their places.
    if (tiles[i] < 0 || base + 256 > table.size()) continue;
    const int left = static_cast<int>(i % perRow) * pitch, top = static_cast<int>(i / perRow) * pitch;
    for (int p = 0; p < 256; ++p) {
      const uint8_t c = table[base + p];
      // The pixels are stored row by row, so p = 35 is column 3 of row 2.
      if (c != kTransparent) item.picture.Set(left + p % 16, top + p / 16, c);
    }
  }
  char label[64];
  std::snprintf(label, sizeof(label), "%zu tiles in use", tiles.size());
  item.label = label;
  return item;
}

// A message box of the given size put together from its four pieces the way the client draws
// it: body clipped 8 pixels short of the right and bottom, right edge one row down, bottom edge,
// corner.
Item ComposedBox(const std::vector<ShapeRecord>& records, int width, int height) {
  // The search runs through all records, so if a name occurred twice the later one would be
  // decoded last.
  auto piece = [&records](const char* name) {
    Canvas c;
    int hx = 0, hy = 0;
    for (const ShapeRecord& r : records) {
      if (r.name == name) DecodeFrame(r.bytes.data(), r.bytes.size(), c, hx, hy);
    }
    return c;
  };
  const int x2 = width - 1, y2 = height - 1;
  Item item;
  item.picture = Canvas(width, height);
  // Draws a piece with its top left corner at x, y, but only inside the clip rectangle, whose four
  // edges are inclusive. Clear pixels let earlier pieces show through, so the order of the calls
  // matters.
  auto place = [&item](const Canvas& c, int x, int y, int left, int top, int right, int bottom) {
    for (int py = 0; py < c.Height(); ++py) {
      for (int px = 0; px < c.Width(); ++px) {
        const int tx = x + px, ty = y + py;
        if (tx >= left && tx <= right && ty >= top && ty <= bottom && c.At(px, py) != Canvas::kClear)
          item.picture.Set(tx, ty, c.At(px, py));
      }
    }
  };
  // For a box of 200 by 80, x2 is 199 and y2 is 79: the body is clipped to 0..191 by 0..71, the
  // right edge starts at x 192 and the bottom edge at y 72.
  place(piece("msgbox_ul"), 0, 0, 0, 0, x2 - 8, y2 - 8);
  place(piece("msgbox_r"), x2 - 7, 1, x2 - 8, 0, x2, y2 - 8);
  place(piece("msgbox_b"), 0, y2 - 7, 0, y2 - 8, x2 - 8, y2);
  place(piece("msgbox_br"), x2 - 7, y2 - 7, x2 - 8, y2 - 8, x2, y2);
  WindowFont().DrawCentred(item.picture, "Are you sure?", width / 2, 16, kText);
  WindowFont().DrawCentred(item.picture, "Yes          No", width / 2, height - 23, kLink);
  item.label = "message box as drawn";
  return item;
}

}  // namespace

bool BuildContactSheet(Canvas& out) {
  std::vector<ShapeRecord> records;
  if (!BuildShapeRecords(records)) return false;
  std::vector<Item> items;
  items.push_back(PaletteSample());
  items.push_back(TinyFontSample());
  for (const ShapeRecord& r : records) {
    if (!r.glyphSet) continue;
    const bool book = r.name == "Font-Book";
    // The book font is shown in its own ink on parchment with taller lines; any other glyph set
    // gets the normal text colour on the panel shade.
    items.push_back(FontSample(r, book ? kBookInk : kText, book ? kParchment.start : kPanel.At(12), book ? 15 : 12));
  }
  ShapeItems(records, items);
  items.push_back(ComposedBox(records, 200, 80));
  items.push_back(TileSample());
  const int height = Layout(items, kGap);
  out = Canvas(kSheetWidth, height, kBackground);
  for (const Item& item : items) {
    // Layout counted the label strip into each item's height, so the picture goes below it and the
    // label into it.
    out.Paste(item.picture, item.x, item.y + kLabelHeight);
    WindowFont().Draw(out, item.label, item.x, item.y + 2, kWhite);
  }
  return true;
}

bool WriteContactSheet(const std::string& bmpPath) {
  Canvas sheet;
  if (!BuildContactSheet(sheet)) return false;
  // The sheet's own background index also stands in for any pixel still clear, so both look the
  // same in the file.
  return WriteBmp(bmpPath, sheet, GamePalette(), kBackground);
}

}  // namespace datagen
