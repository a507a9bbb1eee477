#include <algorithm>

#include "world/object_type.h"

namespace {

int32_t Intensity(double value) {
  // Clamped as a double first: a huge light value must not overflow the conversion.
  return static_cast<int32_t>(std::clamp(value, 0.0, 63.0));
}

}  // namespace

void BuildLightMap(LightMap& map, int32_t lightValue, int32_t lightRadius) {
  map.cells.fill(0);
  if (lightRadius < 1) return;
  const double r = lightRadius;
  double s = lightValue;
  const double step = (0.0 - s) / r;
  // A radius beyond the grid keeps its fall-off; only the cells past the edge are left out.
  const int reach = std::min(lightRadius, LightMap::kMaxRadius);
  for (int k = 0; k < reach; ++k) {
    s += step;
    const double d = (0.0 - s) / r;
    double x = s;
    for (int j = 0; j < reach; ++j) {
      const int32_t value = Intensity(x);
      for (int row : {LightMap::kCentre - k, LightMap::kCentre + k}) {
        for (int column : {LightMap::kCentre - j, LightMap::kCentre + j}) {
          map.cells[static_cast<size_t>(row * LightMap::kSide + column)] = value;
        }
      }
      x += d;
    }
  }
}
