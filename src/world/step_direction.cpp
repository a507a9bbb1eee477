/*
 * Picks one of eight directions by comparing each axis with half of the other, in 64 bits so that
 * the absolute value of INT32_MIN fits.
 */
#include "world/step_direction.h"

#include <cstdlib>

namespace {

enum Direction : int32_t { kNorth, kNorthEast, kEast, kSouthEast, kSouth, kSouthWest, kWest, kNorthWest };

}  // namespace

int32_t StepDirection(int32_t dx, int32_t dy) {
  const int64_t ax = std::llabs(static_cast<int64_t>(dx));
  const int64_t ay = std::llabs(static_cast<int64_t>(dy));
  const bool steep = ax < ay / 2;
  if (dx >= 0 && dy < 0) return steep ? kNorth : ay < ax / 2 ? kEast : kNorthEast;
  // A step of (0, 0) ends here as south-east: 0 < 0 is not steep and 0 >= 0 holds.
  if (dx >= 0) return steep ? kSouth : ay >= ax / 2 ? kSouthEast : kEast;
  if (dy >= 0) return steep ? kSouth : ay < ax / 2 ? kWest : kSouthWest;
  return steep ? kNorth : ay >= ax / 2 ? kNorthWest : kWest;
}
