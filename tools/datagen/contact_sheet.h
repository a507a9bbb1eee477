#pragma once
// The contact sheet: every shape of the shapes file (as the client will decode it), every tile in
// use, both shape fonts, the tiny font and the palette, in one picture to look at.
#include <string>

#include "datagen/paint/canvas.h"

namespace datagen {

// False (with a trace line) when the shapes cannot be built.
bool BuildContactSheet(Canvas& out);
bool WriteContactSheet(const std::string& bmpPath);

}  // namespace datagen
