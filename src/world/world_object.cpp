/*
 * Looks up a label's palette index: alignment 13 gives 29, 100 gives 115, and values outside the
 * ramp, negative ones included, give 15.
 */
#include "world/world_object.h"

#include <array>

uint8_t NameColour(int32_t alignment) {
  static constexpr std::array<uint8_t, 15> kRamp = {241, 242, 243, 244, 245, 246, 247, 248,
                                                    249, 250, 251, 252, 253, 29,  132};
  static constexpr int32_t kProtected = 100;
  if (alignment >= 0 && alignment < static_cast<int32_t>(kRamp.size())) return kRamp[static_cast<size_t>(alignment)];
  return alignment == kProtected ? 115 : 15;
}
