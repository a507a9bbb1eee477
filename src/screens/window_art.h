#pragma once
// What the windows drawn on one image of the shape file share: their size from that image (or
// the size the art has when the image is missing), their place in the middle of the frame, and
// the bounded copies of the texts the server gives them.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <string_view>

#include "gui/base_gump.h"

// The rect (0, 0, width - 1, height - 1) of the shape's image.
GumpRect ArtRect(int32_t shape, int32_t fallbackWidth, int32_t fallbackHeight);
// Moves a top-level window so that it stands in the middle of the 640 x 480 frame.
void CentreOnFrame(BaseGump& window);

// Copies at most N - 1 characters and ends the text.
template <size_t N>
void CopyBounded(std::array<char, N>& into, std::string_view text) {
  const size_t length = std::min(text.size(), N - 1);
  std::memcpy(into.data(), text.data(), length);
  into[length] = '\0';
}

template <size_t N>
std::string_view StoredText(const std::array<char, N>& text) {
  return {text.data(), strnlen(text.data(), N)};
}
