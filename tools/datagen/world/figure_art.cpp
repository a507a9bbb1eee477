// Frames of the animated types: walking people and creatures, and flickering flames.
#include <array>

#include "datagen/world/object_art.h"

namespace datagen {

namespace {

using namespace palette;

// DarkerShade searches this list, so a colour from a ramp that is not here can't be darkened and
// comes back unchanged.
constexpr std::array<Ramp, 16> kRamps = {kSnow,  kGold,      kPanel, kMetal, kSkin,  kWood, kParchment, kRed,
                                         kWater, kDeepWater, kGlow,  kGrass, kEarth, kSand, kFoliage,   kStone};

const uint8_t kInk = kBlack;

// Legs, arms and body bob of the three walking frames: 0 left foot forward, 1 standing, 2 right.
struct Stride {
  int leftLeg;  // extra length of the left leg (rows)
  int rightLeg;
  int leftArm;  // vertical shift of the left hand
  int rightArm;
};
// Each arm swings against the leg on its own side: in frame 0 the left leg is one row longer and
// the left hand one row higher. Frame 2 mirrors frame 0.
constexpr std::array<Stride, 3> kStrides = {{{1, -1, -1, 1}, {0, 0, 0, 0}, {-1, 1, 1, -1}}};

// Paints from the back forwards, legs, body, head, headgear, then face, and each later part covers
// what is under it. Moving a step changes which features remain visible.
void Humanoid(TileCanvas& c, const FigureLook& look, int frame) {
  const uint32_t f = look.features;
  const Stride s = kStrides[frame % 3];
  const bool stocky = (f & kFeatureStocky) != 0, female = (f & kFeatureFemale) != 0;
  const int top = stocky ? 2 : 0;  // short figures start lower
  // An ordinary body is 6 columns wide, 5 to 10; a stocky one is 8 wide, 4 to 11, and starts two
  // rows lower.
  const int left = stocky ? 4 : 5, right = stocky ? 11 : 10;
  const uint8_t skin = look.skin, skinDark = DarkerShade(look.skin, 2);
  const uint8_t cloth = look.top, clothDark = DarkerShade(look.top, 2);
  // Legs and feet.
  const int legTop = top + 11 - (stocky ? 1 : 0);
  const int legEnd = 14;
  c.FillRect(left + 1, legTop, 7, legEnd + s.leftLeg, look.bottom);
  c.FillRect(8, legTop, right - 1, legEnd + s.rightLeg, DarkerShade(look.bottom, 1));
  c.FillRect(left + 1, legEnd + s.leftLeg + 1, 7, legEnd + s.leftLeg + 1, kWood.At(6));
  c.FillRect(8, legEnd + s.rightLeg + 1, right - 1, legEnd + s.rightLeg + 1, kWood.At(6));
  // A skirt: three rows over the top of both legs, one column wider on each side.
  if (female) c.FillRect(left, legTop, right, legTop + 2, DarkerShade(look.bottom, 1));
  // Body and arms.
  const int bodyTop = top + 6 - (stocky ? 1 : 0);
  c.FillRect(left, bodyTop, right, legTop - 1, cloth);
  c.FillRect(right - 1, bodyTop, right, legTop - 1, clothDark);
  c.FillRect(left, legTop - 1, right, legTop - 1, clothDark);  // belt line
  c.FillRect(left - 1, bodyTop, left - 1, bodyTop + 3 + s.leftArm, cloth);
  c.FillRect(right + 1, bodyTop, right + 1, bodyTop + 3 + s.rightArm, clothDark);
  // The hand sits directly under the sleeve, so both must use the same arm shift.
  c.Set(left - 1, bodyTop + 4 + s.leftArm, skin);
  c.Set(right + 1, bodyTop + 4 + s.rightArm, skinDark);
  // Bones replace the clothes already painted: a dark trunk, ribs on every second row in the skin
  // colour, and a spine two columns wide.
  if (f & kFeatureBones) {
    c.FillRect(left, bodyTop, right, legTop - 1, kStone.At(14));
    for (int y = bodyTop; y < legTop; y += 2) c.FillRect(left, y, right, y, look.skin);
    c.FillRect(7, bodyTop, 8, legTop, look.skin);
  }
  // Head.
  const int headTop = top + 1;
  c.FillRect(6, headTop, 9, headTop + 4, skin);
  c.FillRect(5, headTop + 1, 10, headTop + 3, skin);
  c.FillRect(9, headTop + 1, 10, headTop + 4, skinDark);
  const uint8_t hair = look.hair;
  // Only one head covering is drawn, and a hood wins over a helmet. Bare bones get no hair.
  if (f & kFeatureHood) {
    c.FillRect(5, headTop - 1, 10, headTop, hair);
    c.FillRect(4, headTop, 4, headTop + 4, hair);
    c.FillRect(11, headTop, 11, headTop + 4, DarkerShade(hair, 2));
  } else if (f & kFeatureHelmet) {
    c.FillRect(5, headTop - 1, 10, headTop + 1, kMetal.At(1));
    c.FillRect(7, headTop + 1, 8, headTop + 3, kMetal.At(3));
  } else if (!(f & kFeatureBones)) {
    c.FillRect(5, headTop - 1, 10, headTop, hair);
    if (female) {
      c.FillRect(4, headTop, 4, headTop + 6, hair);
      c.FillRect(11, headTop, 11, headTop + 6, DarkerShade(hair, 1));
    }
  }
  if (f & kFeatureSnout) {
    c.FillRect(6, headTop + 3, 9, headTop + 5, DarkerShade(skin, 1));
    c.FillRect(7, headTop + 3, 8, headTop + 3, kInk);
    c.Set(5, headTop - 1, skin);
    c.Set(10, headTop - 1, skin);
  }
  if (f & kFeatureEars) {
    c.Set(4, headTop + 1, skin);
    c.Set(11, headTop + 1, skinDark);
    c.Set(3, headTop, skin);
    c.Set(12, headTop, skinDark);
  }
  // Eyes.
  c.Set(6, headTop + 2, kInk);
  c.Set(9, headTop + 2, kInk);
  if (f & kFeatureBones) {
    c.Set(7, headTop + 4, kInk);
    c.Set(8, headTop + 4, kInk);
  }
  if (f & kFeatureBeard) c.FillRect(6, headTop + 4, 9, headTop + 5, hair);
  if (f & kFeatureTusks) {
    c.Set(6, headTop + 4, kSnow.At(0));
    c.Set(9, headTop + 4, kSnow.At(0));
  }
  if (f & kFeatureWeapon) {
    c.FillRect(13, 2, 13, 15, kWood.At(3));
    c.FillRect(13, 0, 13, 1, kMetal.At(0));
    // The shaft is in column 13, but an ordinary figure's hand is in column 11. This pixel bridges
    // the gap and follows the arm's swing.
    c.Set(12, bodyTop + 4 + s.rightArm, skinDark);
  }
}

void Quadruped(TileCanvas& c, const FigureLook& look, int frame, bool large, bool wings) {
  const uint8_t fur = look.skin, dark = DarkerShade(look.skin, 2);
  // Swing is 1, 0 and -1 for frames 0, 1 and 2, so the standing pose comes between the two
  // strides.
  const int swing = frame == 0 ? 1 : frame == 2 ? -1 : 0;
  const int bodyTop = large ? 5 : 7;
  // Legs: the near pair moves against the far pair.
  c.FillRect(3 + swing, bodyTop + 4, 4 + swing, 14, dark);
  c.FillRect(10 - swing, bodyTop + 4, 11 - swing, 14, dark);
  c.FillRect(4 - swing, bodyTop + 4, 5 - swing, 15, fur);
  c.FillRect(11 + swing, bodyTop + 4, 12 + swing, 15, fur);
  c.Ellipse(15, bodyTop * 2 + 5, large ? 24 : 18, large ? 12 : 9, fur);
  c.FillRect(3, bodyTop + 4, 12, bodyTop + 4, dark);
  // Head and tail.
  c.Ellipse(26, bodyTop * 2 + 1, large ? 10 : 8, large ? 9 : 7, fur);
  c.FillRect(15, bodyTop + 1, 15, bodyTop + 2, dark);  // muzzle
  c.Set(14, bodyTop - 1, fur);                         // ear
  c.Set(12, bodyTop - 1, fur);
  c.Set(13, bodyTop, look.hair);  // eye
  c.Line(2, bodyTop + 1, 0, bodyTop - 1 + swing, fur);
  if (wings) {
    c.Line(5, bodyTop, 1, bodyTop - 4 - swing, look.hair);
    c.Line(8, bodyTop, 5, bodyTop - 5 - swing, look.hair);
    c.Line(5, bodyTop - 1, 8, bodyTop - 4, look.hair);
  }
}

void Spider(TileCanvas& c, const FigureLook& look, int frame) {
  // Frames 1 and 2 give the same picture, so the spider has two poses.
  const int w = frame ? 1 : 0;
  for (int i = 0; i < 4; ++i) {
    const int y = 5 + i * 2;
    // Neighbouring legs bend in opposite ways, and the right side is the reverse of the left. With
    // i = 0 and w = 0 the left knee is at row 4 and the right at row 5.
    const int bend = (i + w) % 2;
    c.Line(7, y + 1, 2, y - 1 + bend, look.skin);
    c.Line(2, y - 1 + bend, 0, y + 2, look.skin);
    c.Line(8, y + 1, 13, y - 1 + (1 - bend), look.skin);
    c.Line(13, y - 1 + (1 - bend), 15, y + 2, look.skin);
  }
  // The body always uses stone shades; the look's skin colour reaches only the legs.
  c.ShadeEllipse(16, 20, 10, 12, kStone, 10, 14);
  c.ShadeEllipse(16, 10, 8, 6, kStone, 11, 14);
  c.Set(7, 5, look.hair);
  c.Set(8, 5, look.hair);
}

void Bat(TileCanvas& c, const FigureLook& look, int frame) {
  // Rows count downwards, so frame 0 puts the wing tips at rows 10 to 12 and the other frames
  // raise them to rows 5 to 7. The six lines from each shoulder fan out into a wing.
  const int lift = frame ? 3 : -2;
  c.Ellipse(16, 16, 6, 8, look.skin);
  for (int k = 0; k < 6; ++k) {
    c.Line(6, 8, 6 - k, 8 - lift + k / 2, DarkerShade(look.skin, 1));
    c.Line(9, 8, 9 + k, 8 - lift + k / 2, DarkerShade(look.skin, 1));
  }
  c.Set(7, 7, look.hair);
  c.Set(8, 7, look.hair);
  c.Set(6, 5, look.skin);
  c.Set(9, 5, look.skin);
}

void Slime(TileCanvas& c, const FigureLook& look, int frame) {
  const int squash = frame ? 2 : 0;
  // The squashed pose is wider and flatter, 28 by 12 instead of 22 by 16, with its centre one
  // pixel lower.
  c.Ellipse(16, 22 + squash, 22 + squash * 3, 16 - squash * 2, look.skin);
  c.Ellipse(12, 18 + squash, 6, 4, look.hair);  // shine
  c.Set(6, 10 + squash, kInk);
  c.Set(9, 10 + squash, kInk);
}

void Ghost(TileCanvas& c, const FigureLook& look, int frame) {
  c.Ellipse(16, 10, 14, 14, look.skin);
  c.FillRect(2, 5, 13, 12, look.skin);
  // Every third column of the hem hangs one row longer. Each frame moves the pattern one column
  // left, so it repeats smoothly after three frames.
  for (int x = 2; x < 14; ++x) c.FillRect(x, 13, x, 13 + ((x + frame) % 3 == 0 ? 1 : 0), look.skin);
  c.FillRect(11, 4, 13, 12, look.hair);
  c.FillRect(5, 4, 6, 6, kInk);
  c.FillRect(9, 4, 10, 6, kInk);
  c.FillRect(7, 8, 8, 9, kStone.At(10));
}

// A flame of height rows whose top leans by sway pixels, white at the core.
void FlameShape(TileCanvas& c, int baseX, int baseY, int height, int width, int sway) {
  for (int k = 0; k < height; ++k) {
    // For width 10 and height 10, half is 5 at the base, 2 at k = 5 and 0 at k = 9. The outer ramp
    // index falls with it, from 18 to 12 to 7.
    const int half = width * (height - k) / (2 * height);
    const int x = baseX + sway * k / height;
    c.FillRect(x - half, baseY - k, x + half, baseY - k, kGlow.At(6 + (height - k) * 12 / height));
    // The core is left out where the flame is one pixel wide, so the tip keeps the outer colour.
    if (half > 0) c.Set(x, baseY - k, kGlow.At(1 + k / 3));
  }
}

void Flames(TileCanvas& c, Body body, int frame) {
  const int sway = frame == 0 ? -1 : frame == 1 ? 1 : 0;
  // The third frame is one row taller. The flame is painted after its holder in each case, so it
  // covers the fuel or bowl.
  const int grow = frame == 2 ? 1 : 0;
  switch (body) {
    case Body::kCandle:
      c.FillRect(7, 9, 8, 14, kSnow.At(1));
      c.FillRect(5, 14, 10, 15, kMetal.At(3));
      FlameShape(c, 7, 8, 4 + grow, 2, sway);
      break;
    case Body::kBrazier:
      c.FillRect(3, 13, 4, 15, kMetal.At(5));
      c.FillRect(11, 13, 12, 15, kMetal.At(5));
      c.Ellipse(16, 22, 24, 10, kMetal.At(4));
      FlameShape(c, 8, 10, 8 + grow, 9, sway);
      break;
    case Body::kCampFire:
      c.Line(2, 14, 13, 10, kWood.At(4));
      c.Line(2, 10, 13, 14, kWood.At(5));
      c.Ellipse(16, 26, 20, 6, kStone.At(9));
      FlameShape(c, 8, 12, 10 + grow, 10, sway);
      break;
    default:  // a torch on its post
      c.FillRect(7, 8, 8, 15, kWood.At(4));
      c.FillRect(6, 7, 9, 8, kMetal.At(3));
      FlameShape(c, 7, 6, 6 + grow, 5, sway);
      break;
  }
}

}  // namespace

uint8_t DarkerShade(uint8_t colour, int steps) {
  // Finds the ramp holding the colour and moves along it: index 4 with two steps asks for index 6.
  // Staying in the ramp keeps the hue.
  for (const Ramp& ramp : kRamps)
    if (colour >= ramp.start && colour < ramp.start + ramp.length) return ramp.At(colour - ramp.start + steps);
  return colour;
}

TileCanvas PaintFigureFrame(const TypeDesign& type, int frame) {
  TileCanvas c;
  switch (type.body) {
    case Body::kHumanoid:
      Humanoid(c, type.look, frame);
      break;
    case Body::kQuadruped:
      // Size and wings are chosen by type number, not by the look, so a new large or winged animal
      // has to be added here.
      Quadruped(c, type.look, frame, type.number == types::kSnowBear || type.number == types::kFireDrake,
                type.number == types::kFireDrake);
      break;
    case Body::kSpider:
      Spider(c, type.look, frame);
      break;
    case Body::kBat:
      Bat(c, type.look, frame);
      break;
    case Body::kSlime:
      Slime(c, type.look, frame);
      break;
    case Body::kGhost:
      Ghost(c, type.look, frame);
      break;
    default:
      // Any body not listed above is painted as a flame, and Flames in turn draws a torch for
      // those it does not name. Flames get a stone-coloured outline instead of ink.
      Flames(c, type.body, frame);
      c.RoundCorners();
      c.Outline(kStone.At(14));
      return c;
  }
  c.RoundCorners();
  c.Outline(kInk);
  return c;
}

}  // namespace datagen
