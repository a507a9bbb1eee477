#pragma once
// printf-style formatting into the renderer's fixed text buffers (the shape fonts' two and the
// tiny font's two).
#include <cstdarg>
#include <cstddef>
#include <string_view>

// Formats into buffer (size bytes, always terminated, cut where it is full) and returns the text
// up to its first zero byte: the result is a C string, so a "%c" of 0 ends it there. A null
// format or a failed format gives an empty text.
std::string_view FormatText(char* buffer, size_t size, const char* format, va_list args);
