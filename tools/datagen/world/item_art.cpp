// Icons of the still object types: items lying in the world or in a container, and fixed scenery.
// Each icon is drawn on the transparent colour and outlined so it reads on any ground.
#include "datagen/world/object_art.h"
#include "datagen/world/type_catalogue.h"

namespace datagen {

namespace {

using namespace palette;

// PaintItemIcon passes this index to Outline as its last step. Lower entries of a ramp are the
// lighter ones, as the order of the lightest and darkest arguments of ShadeEllipse shows, so the
// last stone entry gives a dark rim.
const uint8_t kOutline = kStone.Last();

// A blade from (x0, y0) to (x1, y1) with a light edge, plus a cross guard and a grip.
void Blade(TileCanvas& c, int x0, int y0, int x1, int y1) {
  // The second line runs one pixel to the right of the first, and the tip is set last because the
  // first line ends on that pixel. The guard and grip come from Grip, which callers run afterwards
  // from the same (x0, y0).
  c.Line(x0, y0, x1, y1, kMetal.At(1));
  c.Line(x0 + 1, y0, x1 + 1, y1, kMetal.At(3));
  c.Set(x1, y1, kMetal.At(0));
}

// (x, y) is the lower end of the blade. Run this after Blade, so the guard crosses over the
// blade's start. For the sword at (6, 9) the guard spans (4, 7) to (8, 11), the grip runs down to
// (3, 12) and the pommel sits at (2, 13).
void Grip(TileCanvas& c, int x, int y) {
  c.Line(x - 2, y - 2, x + 2, y + 2, kGold.At(3));  // cross guard
  c.Line(x, y, x - 3, y + 3, kWood.At(4));
  c.Set(x - 4, y + 4, kGold.At(2));  // pommel
}

void Shaft(TileCanvas& c, int length) {
  c.Line(3, 3 + 12 - length, 3 + length, 15 - 0, kWood.At(3));
  c.Line(2, 4 + 12 - length, 2 + length, 15, kWood.At(5));
}

// The centre and radii are in half pixels, as ShadeEllipse takes them, while FillRect wants whole
// pixels, hence the halving. For the pouch (16, 20, 14, 14) the neck covers columns 7 to 8 and
// rows 2 to 3, at the top edge of the body. Its entry, first + 5, is one step past the darkest the
// body may use.
void Sack(TileCanvas& c, Ramp ramp, int first, int cx2, int cy2, int rx2, int ry2) {
  c.ShadeEllipse(cx2, cy2, rx2, ry2, ramp, first, first + 4);
  c.FillRect(cx2 / 2 - 1, cy2 / 2 - ry2 / 2 - 1, cx2 / 2, cy2 / 2 - ry2 / 2, ramp.At(first + 5));  // tied neck
}

// Painted from back to front: the lid covers the top three rows of the body, the dark row 8 parts
// the two, the bands run over both and the lock covers the seam. The ramp entries from first to
// first + 4 must suit the ramp passed in.
void Box(TileCanvas& c, Ramp ramp, int first, uint8_t band) {
  c.FillRect(2, 5, 13, 13, ramp.At(first + 1));
  c.FillRect(2, 5, 13, 7, ramp.At(first));  // lid
  c.FillRect(2, 8, 13, 8, ramp.At(first + 4));
  c.FillRect(4, 5, 4, 13, band);
  c.FillRect(11, 5, 11, 13, band);
  c.FillRect(7, 8, 8, 10, kGold.At(1));  // lock
}

// The tinted ellipse is smaller than the glass one, so a rim of glass stays visible around the
// liquid. The highlight at (6, 9) falls inside the liquid and therefore has to be set after it.
void Potion(TileCanvas& c, uint8_t tint) {
  c.ShadeEllipse(16, 21, 12, 12, kSnow, 2, 5);
  c.Ellipse(16, 22, 9, 8, tint);
  c.FillRect(7, 3, 8, 6, kSnow.At(3));
  c.FillRect(7, 2, 8, 2, kWood.At(3));  // cork
  c.Set(6, 9, kSnow.At(0));
}

// The neck is cut by painting transparent over the body, so it must follow the body fill. The four
// cleared pixels of row 3 still touch cloth below them, so the later Outline call turns them dark
// and they read as a collar. The tint is one flat index; only the hem and the front seam add
// shading.
void Garment(TileCanvas& c, uint8_t tint, bool sleeves) {
  c.FillRect(4, 3, 11, 13, tint);
  c.FillRect(6, 2, 9, 3, kTransparent);  // neck opening
  if (sleeves) {
    c.FillRect(1, 3, 3, 9, tint);
    c.FillRect(12, 3, 14, 9, tint);
  }
  c.Line(4, 13, 11, 13, kStone.At(10));
  c.Line(8, 4, 8, 12, kStone.At(8));
}

// The handle is two parallel lines, the right one darker. The head is painted last so that it can
// cover the upper end of the handle, as it does for the hatchet and the hoe. Its corners are
// inclusive.
void Tool(TileCanvas& c, uint8_t head, int headX0, int headY0, int headX1, int headY1) {
  c.Line(3, 14, 11, 6, kWood.At(3));
  c.Line(4, 14, 12, 6, kWood.At(5));
  c.FillRect(headX0, headY0, headX1, headY1, head);
}

// Reached through the default case of Carried, so an art value is looked up there first. A value
// handled by neither switch paints nothing, and the icon stays fully transparent, since Outline
// needs at least one opaque pixel to start from.
void Scenery(TileCanvas& c, ItemArt art) {
  switch (art) {
    case ItemArt::kPillar:
      // The dark ellipse goes first so that the column stands on top of it. The column is light on
      // its left edge and dark on its right, matching the upper left light of ShadeEllipse.
      c.Ellipse(18, 26, 20, 8, kStone.At(13));
      c.FillRect(4, 2, 11, 13, kStone.At(4));
      c.FillRect(4, 2, 5, 13, kStone.At(1));
      c.FillRect(10, 2, 11, 13, kStone.At(8));
      c.FillRect(3, 1, 12, 2, kStone.At(2));
      c.FillRect(3, 13, 12, 14, kStone.At(6));
      break;
    case ItemArt::kWallBlock:
      // The sum x + y modulo 3 cycles through stone entries 3, 4 and 5 in diagonal stripes, which
      // gives the stone a grain without any noise.
      for (int y = 1; y < 15; ++y)
        for (int x = 1; x < 15; ++x) c.Set(x, y, kStone.At(3 + (x + y) % 3));
      for (int y = 1; y < 15; y += 4) c.FillRect(1, y, 14, y, kStone.At(11));
      // Each course shifts its upright joint: y / 4 % 2 is 0, 1, 0, 1 for y = 1, 5, 9, 13, so the
      // joints stand at x = 5, 9, 5, 9. The last joint runs to y = 16, and the canvas drops what
      // lies below row 15.
      for (int y = 1; y < 15; y += 4)
        c.FillRect(7 + (y / 4 % 2) * 4 - 2, y, 7 + (y / 4 % 2) * 4 - 2, y + 3, kStone.At(11));
      break;
    case ItemArt::kFence:
      // The posts stand at x = 1, 5, 9 and 13. The rails follow, so they pass in front of the
      // posts.
      for (int x = 1; x < 15; x += 4) c.FillRect(x, 3, x + 1, 14, kWood.At(3));
      c.FillRect(0, 5, 15, 6, kWood.At(2));
      c.FillRect(0, 10, 15, 11, kWood.At(4));
      break;
    case ItemArt::kSignpost:
      c.FillRect(7, 5, 8, 15, kWood.At(4));
      // The board must come after the post, whose top three rows it hides. The two dark strips on
      // it stand for writing.
      c.FillRect(2, 2, 13, 7, kWood.At(2));
      c.FillRect(4, 4, 11, 4, kWood.At(6));
      c.FillRect(4, 6, 9, 6, kWood.At(6));
      break;
    case ItemArt::kBarrel:
      c.ShadeEllipse(16, 16, 22, 28, kWood, 1, 5);
      c.FillRect(3, 4, 12, 4, kMetal.At(4));
      c.FillRect(3, 11, 12, 11, kMetal.At(4));
      break;
    case ItemArt::kCrate:
      c.FillRect(2, 2, 13, 13, kWood.At(2));
      c.FillRect(2, 2, 13, 3, kWood.At(1));
      c.Line(2, 2, 13, 13, kWood.At(5));
      c.Line(13, 2, 2, 13, kWood.At(5));
      break;
    case ItemArt::kTable:
      c.FillRect(1, 4, 14, 9, kWood.At(2));
      c.FillRect(1, 4, 14, 4, kWood.At(1));
      c.FillRect(2, 10, 3, 14, kWood.At(5));
      c.FillRect(12, 10, 13, 14, kWood.At(5));
      break;
    case ItemArt::kAnvil:
      c.FillRect(2, 5, 13, 8, kStone.At(9));
      c.FillRect(2, 5, 13, 5, kStone.At(6));
      c.FillRect(0, 6, 2, 7, kStone.At(9));  // horn
      c.FillRect(5, 9, 10, 11, kStone.At(11));
      c.FillRect(3, 12, 12, 14, kStone.At(10));
      break;
    case ItemArt::kWell:
      c.Ellipse(16, 18, 28, 26, kStone.At(6));
      // The water has to follow the stone, which would otherwise cover it; the difference in radii
      // leaves the rim.
      c.Ellipse(16, 18, 18, 16, kDeepWater.At(5));
      c.FillRect(1, 2, 2, 10, kWood.At(4));
      c.FillRect(13, 2, 14, 10, kWood.At(4));
      c.FillRect(1, 2, 14, 3, kWood.At(2));
      break;
    case ItemArt::kShip:
      c.Ellipse(16, 18, 28, 12, kWood.At(4));
      c.Ellipse(16, 17, 22, 8, kWood.At(2));
      c.FillRect(7, 1, 8, 12, kWood.At(5));       // mast
      // The sail hides the mast on rows 2 to 8, leaving the mast visible at row 1 and from row 9
      // down to the hull. The next line darkens the sail's bottom row.
      c.FillRect(3, 2, 12, 8, kParchment.At(0));  // sail
      c.FillRect(3, 8, 12, 8, kParchment.At(3));
      break;
    case ItemArt::kDeadBody:
      c.Ellipse(16, 18, 26, 10, kStone.At(12));  // shadow
      c.FillRect(3, 7, 11, 10, kEarth.At(6));
      c.Ellipse(27, 17, 6, 6, kSkin.At(5));
      c.FillRect(1, 7, 3, 8, kEarth.At(8));
      c.FillRect(1, 9, 3, 10, kEarth.At(8));
      c.Set(6, 11, kRed.At(3));
      c.Set(7, 12, kRed.At(4));
      break;
    case ItemArt::kGrave:
      c.FillRect(4, 3, 11, 13, kStone.At(5));
      c.Ellipse(16, 8, 16, 8, kStone.At(5));
      c.FillRect(7, 5, 8, 10, kStone.At(10));
      c.FillRect(5, 7, 10, 7, kStone.At(10));
      c.FillRect(2, 13, 13, 14, kEarth.At(6));
      break;
    case ItemArt::kLampPost:
      c.FillRect(7, 5, 8, 15, kStone.At(12));
      c.FillRect(5, 14, 10, 15, kStone.At(11));
      c.FillRect(5, 0, 10, 5, kStone.At(12));
      // The glow is inset by one pixel on each side, so the dark box painted before it remains as
      // a frame.
      c.FillRect(6, 1, 9, 4, kGlow.At(2));
      c.Set(7, 2, kSnow.At(0));
      break;
    default:
      break;
  }
}

// Paints the bare shape only; PaintItemIcon trims and outlines it. Most shapes have fixed colours,
// and type.tint matters only in the cases that read it, so types sharing such an art differ by
// tint alone. Later calls within a case overpaint earlier ones, so their order is part of the
// drawing.
void Carried(TileCanvas& c, const TypeDesign& type) {
  switch (type.item) {
    case ItemArt::kBackpack:
      c.FillRect(3, 4, 12, 14, kWood.At(3));
      c.FillRect(3, 4, 12, 7, kWood.At(2));
      c.FillRect(5, 9, 10, 12, kWood.At(4));
      c.FillRect(5, 2, 10, 3, kWood.At(5));
      c.Set(7, 6, kGold.At(1));
      break;
    case ItemArt::kBag:
      Sack(c, kParchment, 1, 16, 19, 20, 20);
      break;
    case ItemArt::kPouch:
      Sack(c, kWood, 1, 16, 20, 14, 14);
      break;
    case ItemArt::kChest:
      Box(c, kWood, 1, kMetal.At(3));
      break;
    case ItemArt::kBankBox:
      Box(c, kPanel, 2, kGold.At(2));
      break;
    case ItemArt::kCoins:
      for (int i = 0; i < 5; ++i) {
        // Positions are in half pixels. For i = 0 to 4 this gives (8, 18), (15, 15), (22, 18), (8,
        // 21) and (15, 24): three coins behind and two in front, the front ones overlapping
        // because they are painted later.
        const int x2 = 8 + (i % 3) * 7, y2 = 18 + (i / 3) * 6 - (i % 2) * 3;
        c.ShadeEllipse(x2, y2, 8, 6, kGold, 0, 5);
      }
      break;
    case ItemArt::kArrows:
    case ItemArt::kBolts:
      for (int i = 0; i < 3; ++i) {
        // Each shaft lies 3 pixels to the right of the one before. The third has o = 6, which puts
        // its tip at x = 16 and 17, and Set drops both pixels. The tail pixels come after the line
        // because they recolour its start; their colours are all that separates arrows from bolts.
        const int o = i * 3;
        c.Line(2 + o, 13, 10 + o, 3, kWood.At(2));
        c.Set(10 + o, 3, kMetal.At(1));
        c.Set(11 + o, 2, kMetal.At(0));
        c.Set(2 + o, 13, type.item == ItemArt::kArrows ? kSnow.At(0) : kRed.At(2));
        c.Set(3 + o, 13, type.item == ItemArt::kArrows ? kRed.At(1) : kRed.At(2));
      }
      break;
    case ItemArt::kBread:
      c.ShadeEllipse(16, 18, 24, 14, kGold, 3, 7);
      c.Line(5, 7, 7, 10, kWood.At(2));
      c.Line(8, 6, 10, 10, kWood.At(2));
      break;
    case ItemArt::kApple:
      c.ShadeEllipse(16, 18, 16, 16, kRed, 0, 4);
      c.Line(8, 5, 9, 3, kWood.At(5));
      c.Set(10, 4, kGrass.At(4));
      break;
    case ItemArt::kFish:
      c.ShadeEllipse(14, 16, 20, 10, kMetal, 0, 5);
      c.FillRect(11, 6, 13, 10, kMetal.At(3));
      c.Set(4, 7, kBlack);
      break;
    case ItemArt::kMeat:
      c.ShadeEllipse(15, 16, 20, 16, kRed, 2, 4);
      c.FillRect(10, 10, 14, 11, kSnow.At(1));
      break;
    case ItemArt::kLogs:
      for (int i = 0; i < 3; ++i) {
        // The first two logs lie at rows 4 and 8 from x = 1. The third gets y = 4 + 8 - 6 = 6 and
        // x0 = 4, so it lies across both and must be painted last. The ellipse takes half pixels,
        // hence the doubled centre of the cut end.
        const int y = 4 + i * 4 - (i == 2 ? 6 : 0);
        const int x0 = i == 2 ? 4 : 1;
        c.FillRect(x0, y, x0 + 10, y + 3, kWood.At(3));
        c.Ellipse(2 * (x0 + 11), 2 * y + 4, 5, 7, kWood.At(1));
      }
      break;
    case ItemArt::kOre:
      c.ShadeEllipse(12, 20, 16, 14, kStone, 4, 9);
      c.ShadeEllipse(21, 18, 14, 14, kStone, 3, 9);
      c.Set(5, 9, kEarth.At(2));
      c.Set(10, 8, kEarth.At(1));
      c.Set(7, 11, kRed.At(3));
      break;
    case ItemArt::kBandages:
      c.ShadeEllipse(16, 16, 20, 20, kSnow, 0, 4);
      c.Ellipse(16, 16, 6, 6, kSnow.At(5));
      c.FillRect(11, 9, 14, 10, kSnow.At(2));
      break;
    case ItemArt::kPotion:
      Potion(c, type.tint);
      break;
    case ItemArt::kGem:
      c.Ellipse(16, 16, 14, 18, type.tint);
      c.Line(5, 7, 8, 4, kSnow.At(0));
      c.Set(9, 10, kBlack);
      break;
    case ItemArt::kCloth:
      c.FillRect(2, 5, 13, 11, type.tint);
      c.FillRect(2, 5, 13, 6, kWater.At(2));
      c.Ellipse(6, 16, 6, 12, kWater.At(6));
      break;
    case ItemArt::kWheat:
      for (int i = 0; i < 4; ++i) {
        // The feet stand 2 pixels apart (x = 4, 6, 8, 10) and the tops only 1 (x = 6, 7, 8, 9), so
        // the stalks draw together towards the ears. The band across row 10 is painted after the
        // loop to lie over them.
        c.Line(4 + i * 2, 15, 6 + i, 4, kGold.At(4));
        c.FillRect(5 + i, 2, 6 + i, 5, kGold.At(2));
      }
      c.FillRect(4, 10, 11, 10, kWood.At(3));
      break;
    // The three blades share one diagonal and grow by one pixel at both ends: 5 steps for the
    // dagger, 7 for the sword, 9 for the long sword. Grip must get the same start point as Blade,
    // or the hilt comes loose.
    case ItemArt::kDagger:
      Blade(c, 7, 8, 12, 3);
      Grip(c, 7, 8);
      break;
    case ItemArt::kSword:
      Blade(c, 6, 9, 13, 2);
      Grip(c, 6, 9);
      break;
    case ItemArt::kLongSword:
      Blade(c, 5, 10, 14, 1);
      Grip(c, 5, 10);
      break;
    case ItemArt::kMace:
      Shaft(c, 9);
      c.ShadeEllipse(24, 8, 10, 10, kMetal, 0, 5);
      c.Set(12, 1, kMetal.At(4));
      c.Set(15, 4, kMetal.At(4));
      break;
    case ItemArt::kHammer:
      Shaft(c, 9);
      c.FillRect(9, 1, 14, 5, kMetal.At(2));
      c.FillRect(9, 1, 14, 1, kMetal.At(0));
      break;
    case ItemArt::kAxe:
      Shaft(c, 10);
      c.Ellipse(25, 6, 10, 12, kMetal.At(2));
      c.Line(14, 1, 15, 5, kMetal.At(0));
      break;
    case ItemArt::kHalberd:
      c.Line(1, 15, 13, 3, kWood.At(3));
      c.Ellipse(24, 8, 8, 10, kMetal.At(2));
      c.Line(13, 3, 15, 0, kMetal.At(0));
      break;
    case ItemArt::kSpear:
      c.Line(1, 15, 12, 4, kWood.At(3));
      c.Line(12, 4, 15, 1, kMetal.At(1));
      // These two pixels flank (12, 4), where the shaft meets the point, and widen the head there.
      c.Set(11, 3, kMetal.At(2));
      c.Set(13, 5, kMetal.At(2));
      break;
    case ItemArt::kBow:
      for (int y = 1; y < 15; ++y) {
        // A parabola in whole numbers: the bow stands at x = 4 and 5 in the middle (y = 8), and at
        // y = 1 the offset is 49 / 10 = 4, which brings the tip to x = 8 and 9, right beside the
        // string at x = 10.
        const int dx = (y - 8) * (y - 8) / 10;
        c.Set(4 + dx, y, kWood.At(2));
        c.Set(5 + dx, y, kWood.At(4));
      }
      c.Line(10, 1, 10, 14, kSnow.At(2));
      break;
    case ItemArt::kCrossbow:
      c.FillRect(7, 2, 8, 14, kWood.At(3));
      // The same kind of curve laid on its side: y is 4 at the middle, 4 + 49 / 12 = 8 at x = 1
      // and 4 + 36 / 12 = 7 at x = 14.
      for (int x = 1; x < 15; ++x) c.Set(x, 4 + (x - 8) * (x - 8) / 12, kMetal.At(2));
      c.Line(1, 6, 8, 9, kSnow.At(3));
      c.Line(14, 6, 8, 9, kSnow.At(3));
      break;
    case ItemArt::kStaff:
      c.Line(2, 15, 12, 2, kWood.At(2));
      c.Line(3, 15, 13, 2, kWood.At(4));
      c.Ellipse(26, 4, 6, 6, kWater.At(0));
      break;
    case ItemArt::kBodyArmour:
      Garment(c, type.tint, true);
      // Chain mail shares the plain armour shape and gets rings on top. The start column
      // alternates between 5 and 4 from one ring row to the next, which staggers the rings, and
      // the limits keep them on the body columns 4 to 11, off the sleeves.
      if (type.number == types::kChainMail)
        for (int y = 3; y < 13; y += 2)
          for (int x = 4 + (y / 2) % 2; x < 12; x += 2) c.Set(x, y, kMetal.At(4));
      break;
    case ItemArt::kShirt:
      Garment(c, type.tint, true);
      break;
    case ItemArt::kRobe:
      Garment(c, type.tint, true);
      // Lengthens the garment to row 15. It must follow Garment, because it also paints out the
      // hem at row 13 and the lower part of the front seam.
      c.FillRect(3, 10, 12, 15, type.tint);
      c.FillRect(4, 8, 11, 8, kGold.At(3));
      break;
    case ItemArt::kCloak:
      c.Ellipse(16, 20, 26, 26, type.tint);
      c.Ellipse(16, 6, 10, 6, kRed.At(4));
      c.Set(8, 4, kGold.At(1));
      break;
    case ItemArt::kHelmet:
      c.ShadeEllipse(16, 14, 24, 22, kMetal, 0, 5);
      c.FillRect(2, 9, 13, 11, kMetal.At(4));
      c.FillRect(7, 9, 8, 13, kMetal.At(5));
      break;
    case ItemArt::kCap:
      c.ShadeEllipse(16, 16, 22, 18, kWood, 1, 5);
      c.FillRect(2, 10, 13, 11, kWood.At(5));
      break;
    case ItemArt::kRoundShield:
      c.ShadeEllipse(16, 16, 26, 26, kWood, 1, 5);
      c.Ellipse(16, 16, 6, 6, kMetal.At(1));
      for (int a = 0; a < 16; ++a) c.Set(a, 8, kMetal.At(4));
      break;
    case ItemArt::kKiteShield:
      for (int y = 1; y < 15; ++y) {
        // Full width down to row 6, then a taper: y = 9 gives 6 - 18 / 9 = 4 and y = 14 gives 6 -
        // 48 / 9 = 1. A row is 2 * half pixels wide, so the shield narrows from 12 pixels to 2.
        const int half = y < 6 ? 6 : 6 - (y - 6) * 6 / 9;
        c.FillRect(8 - half, y, 7 + half, y, kMetal.At(2));
        c.Set(8 - half, y, kMetal.At(0));
      }
      c.FillRect(7, 2, 8, 11, kRed.At(1));
      c.FillRect(4, 5, 11, 6, kRed.At(1));
      break;
    case ItemArt::kGauntlets:
      c.FillRect(2, 5, 6, 13, kMetal.At(2));
      c.FillRect(9, 5, 13, 13, kMetal.At(2));
      c.FillRect(2, 5, 6, 6, kMetal.At(0));
      c.FillRect(9, 5, 13, 6, kMetal.At(0));
      break;
    case ItemArt::kRing:
      c.Ellipse(16, 18, 16, 14, kGold.At(1));
      // Painting transparent punches the hole, so it has to come after the gold. Outline then
      // darkens the inner edge as well, while the middle stays clear. The stone goes on last, as
      // it overlaps the band and the top of the hole.
      c.Ellipse(16, 18, 8, 6, kTransparent);
      c.Ellipse(16, 8, 6, 6, kRed.At(0));
      break;
    case ItemArt::kAmulet:
      // The chain is an arch: y is 2 at x = 8, 8 at x = 3 and 6 at x = 12.
      for (int x = 3; x < 13; ++x) c.Set(x, 2 + (x - 8) * (x - 8) / 4, kGold.At(2));
      c.ShadeEllipse(16, 22, 10, 12, kWater, 0, 4);
      c.Set(7, 10, kSnow.At(0));
      break;
    case ItemArt::kWizardHat:
      // The cone widens by one pixel on each side every second row, from the single column 8 at y
      // = 1 to columns 3 to 13 at y = 11.
      for (int y = 1; y < 12; ++y) c.FillRect(8 - y / 2, y, 8 + y / 2, y, kWater.At(6));
      c.FillRect(1, 12, 14, 13, kWater.At(7));
      c.Set(8, 5, kYellow);
      c.Set(6, 9, kYellow);
      break;
    case ItemArt::kBoots:
      c.FillRect(3, 2, 6, 12, kWood.At(4));
      c.FillRect(3, 12, 8, 14, kWood.At(5));
      c.FillRect(9, 3, 12, 12, kWood.At(3));
      c.FillRect(9, 12, 14, 14, kWood.At(4));
      break;
    case ItemArt::kBook:
      c.FillRect(2, 3, 13, 13, kRed.At(3));
      c.FillRect(3, 12, 13, 13, kParchment.At(1));
      // The spine comes after the page edge, which also covers column 3 on rows 12 and 13.
      c.FillRect(2, 3, 3, 13, kRed.At(4));
      c.FillRect(6, 6, 10, 7, kGold.At(2));
      break;
    case ItemArt::kScroll:
      c.FillRect(3, 4, 12, 11, kParchment.At(0));
      c.FillRect(2, 3, 3, 12, kParchment.At(3));
      c.FillRect(12, 3, 13, 12, kParchment.At(3));
      for (int y = 5; y < 11; y += 2) c.FillRect(5, y, 10, y, kWood.At(5));
      c.Set(8, 12, kRed.At(2));
      break;
    case ItemArt::kLantern:
      c.FillRect(6, 1, 9, 2, kMetal.At(3));
      c.FillRect(5, 3, 10, 13, kMetal.At(2));
      c.FillRect(6, 4, 9, 12, kGlow.At(2));
      c.Set(7, 6, kSnow.At(0));
      c.FillRect(4, 14, 11, 15, kMetal.At(3));
      break;
    case ItemArt::kKey:
      c.Ellipse(10, 10, 8, 8, kGold.At(2));
      // This clears just the four pixels at columns and rows 4 to 5. All of them touch gold, so
      // Outline fills them and the hole ends up dark rather than see-through.
      c.Ellipse(10, 10, 3, 3, kTransparent);
      c.Line(7, 7, 13, 13, kGold.At(2));
      c.Set(12, 14, kGold.At(3));
      c.Set(14, 12, kGold.At(3));
      break;
    case ItemArt::kPickaxe:
      Tool(c, kMetal.At(2), 7, 3, 14, 4);
      c.Set(6, 5, kMetal.At(2));
      c.Set(15, 5, kMetal.At(2));
      break;
    case ItemArt::kHatchet:
      Tool(c, kMetal.At(2), 10, 2, 14, 7);
      break;
    case ItemArt::kSawTool:
      c.FillRect(2, 6, 13, 9, kMetal.At(1));
      // Teeth hang below the blade on every second column. The handle painted next covers the one
      // at x = 12.
      for (int x = 2; x < 14; x += 2) c.Set(x, 10, kMetal.At(3));
      c.FillRect(12, 4, 15, 10, kWood.At(3));
      break;
    case ItemArt::kFishingPole:
      c.Line(1, 15, 14, 1, kWood.At(2));
      c.Line(14, 1, 14, 10, kSnow.At(3));
      c.Set(14, 11, kRed.At(1));
      break;
    case ItemArt::kSewingKit:
      c.ShadeEllipse(16, 18, 20, 14, kRed, 1, 4);
      c.Line(4, 3, 12, 11, kMetal.At(0));
      c.Set(6, 8, kSnow.At(1));
      break;
    case ItemArt::kPan:
      c.ShadeEllipse(12, 16, 18, 18, kStone, 8, 12);
      c.Ellipse(12, 16, 12, 12, kStone.At(13));
      c.Line(10, 8, 15, 8, kWood.At(4));
      break;
    case ItemArt::kMortar:
      c.ShadeEllipse(16, 20, 22, 16, kStone, 2, 7);
      c.Ellipse(16, 16, 16, 6, kStone.At(10));
      c.Line(9, 9, 13, 2, kWood.At(2));
      break;
    case ItemArt::kQuill:
      c.Line(3, 14, 12, 2, kSnow.At(3));
      // Eight short strokes climb along the shaft, from (5, 10) for k = 0 to (12, 3) for k = 7,
      // switching between two light shades so the barbs stay distinct.
      for (int k = 0; k < 8; ++k) c.Line(5 + k, 10 - k, 7 + k, 12 - k, kSnow.At(k % 2));
      c.Set(3, 14, kBlack);
      break;
    case ItemArt::kBrush:
      c.Line(2, 14, 10, 6, kWood.At(2));
      c.FillRect(10, 3, 13, 6, kRed.At(1));
      break;
    case ItemArt::kHoe:
      Tool(c, kMetal.At(3), 10, 5, 15, 7);
      break;
    case ItemArt::kChisel:
      c.FillRect(3, 10, 6, 14, kWood.At(3));
      c.Line(5, 10, 12, 3, kMetal.At(1));
      c.Line(6, 10, 13, 3, kMetal.At(3));
      break;
    default:
      Scenery(c, type.item);
      break;
  }
}

}  // namespace

// RoundCorners must run before Outline: the outline then follows the trimmed corners, whereas the
// other order would cut pieces out of it. The outline is drawn in transparent pixels around the
// shape, so a shape touching the tile's edge gets none on that side.
TileCanvas PaintItemIcon(const TypeDesign& type) {
  TileCanvas c;
  Carried(c, type);
  c.RoundCorners();
  c.Outline(kOutline);
  return c;
}

}  // namespace datagen
