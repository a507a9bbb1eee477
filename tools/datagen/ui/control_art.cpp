/*
 * Paints the small buttons, scroll bar pieces and experience bars, and appends them to the
 * caller's list under fixed names. Button faces come from ui::Button, while the other pieces are
 * drawn here from palette ramps, later strokes covering earlier ones. BuildShapeRecords hands out
 * slots in list order, so inserting or moving an entry shifts the slots of the shapes after it.
 */
#include "datagen/ui/shape_art.h"
#include "datagen/ui/ui_art.h"

namespace datagen {

namespace {

using namespace palette;
using ui::Icon;

constexpr int16_t kFace = kPanel.start + 6;  // bronze face of the small buttons

// Appends the raised picture first, then the pressed one, so "sub" gives "sub_up" and "sub_down"
// in neighbouring list positions.
void AddButtonPair(std::vector<ShapeArt>& out, const std::string& stem, int size, Icon icon) {
  out.push_back({stem + "_up", ui::Button(size, icon, false, kFace), 0, 0});
  out.push_back({stem + "_down", ui::Button(size, icon, true, kFace), 0, 0});
}

// The scroll track: a dark channel between gilded rails, tall enough for any bar (it is clipped).
Canvas ScrollTrack(int width, int height) {
  Canvas c(width, height);
  c.FillRect(0, 0, width - 1, height - 1, kPanel.At(14));
  c.VLine(0, 0, height - 1, kBlack);
  c.VLine(width - 1, 0, height - 1, kBlack);
  c.VLine(1, 0, height - 1, kGold.At(11));
  c.VLine(width - 2, 0, height - 1, kGold.At(13));
  // Grooves fall at y = 3, 9, 15 and so on; at width 14 they span x = 4..9, clear of the rails.
  for (int y = 3; y < height; y += 6) c.HLine(4, width - 5, y, kPanel.At(15));
  return c;
}

Canvas ScrollCap(int width, int height) {
  Canvas c(width, height);
  c.FillRect(0, 0, width - 1, height - 1, kPanel.At(14));
  c.VLine(0, 0, height - 1, kBlack);
  c.VLine(width - 1, 0, height - 1, kBlack);
  // The gold rails stop one row short so that the black bottom row closes the cap; at height 8
  // gold ends at row 6 and black fills row 7.
  c.VLine(1, 0, height - 2, kGold.At(11));
  c.VLine(width - 2, 0, height - 2, kGold.At(13));
  c.HLine(0, width - 1, height - 1, kBlack);
  c.HLine(1, width - 2, height - 2, kGold.At(12));
  return c;
}

Canvas Thumb(int size) {
  Canvas c = ui::Button(size, Icon::kNone, false, kGold.At(9));
  // Three grip lines around the middle: size 12 gives y = 4, 6 and 8, each from x = 3 to 8.
  for (int y = size / 2 - 2; y <= size / 2 + 2; y += 2) c.HLine(3, size - 4, y, kGold.At(14));
  return c;
}

// A rounded bar lit from above: the experience bars.
Canvas Bar(int width, int height, int16_t top, int16_t middle, int16_t bottom) {
  Canvas c(width, height);
  c.FillRect(1, 1, width - 2, height - 2, middle);
  c.HLine(1, width - 2, 1, top);
  c.HLine(1, width - 2, height - 2, bottom);
  c.Outline(0, 0, width - 1, height - 1, kBlack);
  // Dividers every 10 pixels, at x = 6, 16 ... 196 for width 200, kept between the top and bottom
  // shade rows.
  for (int x = 6; x < width - 2; x += 10) c.VLine(x, 2, height - 3, bottom);
  // The corners must be cleared after the outline, which paints them black; clear pixels are
  // encoded as skipped columns, which rounds the bar.
  c.Set(0, 0, Canvas::kClear);
  c.Set(width - 1, 0, Canvas::kClear);
  c.Set(0, height - 1, Canvas::kClear);
  c.Set(width - 1, height - 1, Canvas::kClear);
  return c;
}

}  // namespace

void AddControlArt(std::vector<ShapeArt>& out) {
  AddButtonPair(out, "sub", 16, Icon::kMinus);
  AddButtonPair(out, "add", 16, Icon::kPlus);
  AddButtonPair(out, "all", 16, Icon::kAll);
  AddButtonPair(out, "ok2", 16, Icon::kCheck);
  AddButtonPair(out, "cancel2", 16, Icon::kCross);
  out.push_back({"blank_up", ui::Button(16, Icon::kNone, false, kFace), 0, 0});
  out.push_back({"scrollbar_top", ScrollTrack(14, 480), 0, 0});
  out.push_back({"scrollbar_bottom", ScrollCap(14, 8), 0, 0});
  AddButtonPair(out, "exp_sb_up", 14, Icon::kArrowUp);
  AddButtonPair(out, "exp_sb_down", 14, Icon::kArrowDown);
  out.push_back({"exp_thumb", Thumb(12), 0, 0});
  AddButtonPair(out, "chat1", 16, Icon::kSpeech);
  AddButtonPair(out, "chat2", 16, Icon::kGuild);
  AddButtonPair(out, "chat3", 16, Icon::kCrown);
  AddButtonPair(out, "chat4", 16, Icon::kWhisper);
  out.push_back({"exp_bar", Bar(200, 8, kWater.At(0), kWater.At(2), kWater.At(5)), 0, 0});
  out.push_back({"exp_rbar", Bar(200, 8, kRed.At(0), kRed.At(1), kRed.At(3)), 0, 0});
  out.push_back({"exp_ybar", Bar(200, 8, kGlow.At(6), kGlow.At(10), kGlow.At(16)), 0, 0});
  AddButtonPair(out, "arrow_up_butt", 18, Icon::kArrowUp);
  AddButtonPair(out, "arrow_down_butt", 18, Icon::kArrowDown);
  AddButtonPair(out, "unlock", 18, Icon::kLockOpen);
  AddButtonPair(out, "lock", 18, Icon::kLockClosed);
}

}  // namespace datagen
