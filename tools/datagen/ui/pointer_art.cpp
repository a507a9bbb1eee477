#include <cmath>

#include "datagen/ui/shape_art.h"
#include "datagen/ui/ui_art.h"

namespace datagen {

namespace {

using namespace palette;

constexpr double kPi = 3.14159265358979323846;

// Points (x, y) around the origin turned clockwise by eighths of a turn, then moved to (cx, cy).
std::vector<int> Turned(const std::vector<double>& points, int eighths, double cx, double cy) {
  const double a = eighths * kPi / 4.0;
  const double cs = std::cos(a), sn = std::sin(a);
  std::vector<int> out;
  for (size_t i = 0; i + 1 < points.size(); i += 2) {
    const double x = points[i], y = points[i + 1];
    out.push_back(static_cast<int>(std::lround(cx + x * cs - y * sn)));
    out.push_back(static_cast<int>(std::lround(cy + x * sn + y * cs)));
  }
  return out;
}

// The normal pointer: a gilded arrow with its tip at (1, 1).
ShapeArt NormalPointer() {
  Canvas c(14, 21);
  c.Polygon({1, 1, 1, 17, 5, 13, 8, 20, 11, 19, 8, 12, 13, 12}, kGold.At(6));
  c.Line(2, 2, 2, 14, kGold.At(1));
  c.Line(2, 2, 10, 11, kGold.At(3));
  ui::AddOutline(c, kBlack);
  return {"", c, 1, 1};
}

// The combat pointer: a sword pointing up-left, tip at (1, 1).
ShapeArt CombatPointer() {
  Canvas c(18, 18);
  for (int k = 0; k < 11; ++k) {
    c.Set(1 + k, 1 + k, kMetal.At(0));
    c.Set(2 + k, 1 + k, kMetal.At(2));
    c.Set(1 + k, 2 + k, kMetal.At(4));
  }
  c.Line(9, 15, 15, 9, kGold.At(8));  // guard
  c.Line(10, 15, 15, 10, kGold.At(11));
  c.Line(13, 13, 16, 16, kWood.At(2));  // grip
  c.Set(16, 16, kRed.At(0));
  ui::AddOutline(c, kBlack);
  return {"", c, 1, 1};
}

// A walking arrow for direction 1..8 (north first, clockwise), centred in a 24 x 24 frame.
ShapeArt DirectionPointer(int direction, bool combat) {
  Canvas c(24, 24);
  const std::vector<double> arrow = {0, -10, 7, -2, 3, -2, 3, 8, -3, 8, -3, -2, -7, -2};
  const int16_t fill = combat ? kGlow.At(20) : kGold.At(6);
  const int16_t light = combat ? kGlow.At(12) : kGold.At(2);
  c.Polygon(Turned(arrow, direction - 1, 12, 12), fill);
  const std::vector<int> ridge = Turned({0, -8, 0, 6}, direction - 1, 12, 12);
  c.Line(ridge[0], ridge[1], ridge[2], ridge[3], light);
  ui::AddOutline(c, kBlack);
  return {"", c, 12, 12};
}

// The target marks: a ring with four ticks; the animation turns the ticks and pulses the ring.
ShapeArt TargetPointer(int phase) {
  Canvas c(23, 23);
  const int radius = phase < 0 ? 7 : 6 + (phase == 1 || phase == 3 ? 1 : phase == 2 ? 2 : 0);
  const int16_t ring = phase < 0 ? kRed.At(0) : kGlow.At(14 + 2 * phase);
  c.Ring(11, 11, radius, ring);
  c.Ring(11, 11, radius + 1, kBlack);
  const int turn = phase < 0 ? 0 : phase;
  for (int k = 0; k < 4; ++k) {
    const std::vector<int> tick = Turned({0, -4.0, 0, -10.0}, 2 * k, 0, 0);
    const double a = turn * kPi / 8.0;
    auto rot = [a](int x, int y, int& ox, int& oy) {
      ox = static_cast<int>(std::lround(11 + x * std::cos(a) - y * std::sin(a)));
      oy = static_cast<int>(std::lround(11 + x * std::sin(a) + y * std::cos(a)));
    };
    int x0, y0, x1, y1;
    rot(tick[0], tick[1], x0, y0);
    rot(tick[2], tick[3], x1, y1);
    c.Line(x0, y0, x1, y1, kWhite);
  }
  c.Set(11, 11, kWhite);
  return {"", c, 11, 11};
}

// A flying arrow for direction 0..7 (north first, clockwise), centred on (8, 8).
Canvas ProjectileArrow(int direction) {
  Canvas c(17, 17);
  const std::vector<int> shaft = Turned({0, -5, 0, 6}, direction, 8, 8);
  c.Line(shaft[0], shaft[1], shaft[2], shaft[3], kWood.At(1));
  c.Polygon(Turned({0, -8.5, 2.5, -4, -2.5, -4}, direction, 8, 8), kMetal.At(1));
  for (int side : {-1, 1}) {
    const std::vector<int> feather = Turned({0, 4, 2.5 * side, 7.5}, direction, 8, 8);
    c.Line(feather[0], feather[1], feather[2], feather[3], kRed.At(0));
  }
  return c;
}

}  // namespace

std::vector<ShapeArt> PointerFrames() {
  std::vector<ShapeArt> frames;
  frames.push_back(NormalPointer());
  frames.push_back(CombatPointer());
  for (int direction = 1; direction <= 8; ++direction) {
    frames.push_back(DirectionPointer(direction, false));
    frames.push_back(DirectionPointer(direction, true));
  }
  frames.push_back(TargetPointer(-1));
  for (int phase = 0; phase < 4; ++phase) frames.push_back(TargetPointer(phase));
  return frames;
}

void AddNamedPointerArt(std::vector<ShapeArt>& out) {
  // The look pointer: a magnifying glass whose lens centre is the hot spot.
  Canvas look(18, 18);
  look.Disc(6, 6, 5, kWater.At(0));
  look.Ring(6, 6, 5, kGold.At(6));
  look.Set(4, 4, kWhite);
  look.Set(5, 4, kWhite);
  for (int k = 0; k < 7; ++k) {
    look.Set(10 + k, 10 + k, kWood.At(1));
    look.Set(11 + k, 10 + k, kWood.At(3));
  }
  ui::AddOutline(look, kBlack);
  out.push_back({"LookPointer", look, 6, 6});
  static const char* const kArrowNames[8] = {"Arrow N", "Arrow NE", "Arrow E", "Arrow SE",
                                             "Arrow S", "Arrow SW", "Arrow W", "Arrow NW"};
  for (int d = 0; d < 8; ++d) out.push_back({kArrowNames[d], ProjectileArrow(d), 8, 8});
  Canvas test(9, 9);
  test.Polygon({4, 0, 9, 4, 4, 9, 0, 4}, kGlow.At(4));
  ui::AddOutline(test, kBlack);
  out.push_back({"Test", test, 4, 4});
}

}  // namespace datagen
