#pragma once
// The eight directions of a step (dx, dy): 0 north, 1 north-east, 2 east ... 7 north-west. Halves
// are rounded toward zero, so a step one east and none south counts as south-east.
#include <cstdint>

int32_t StepDirection(int32_t dx, int32_t dy);
