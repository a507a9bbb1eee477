/*
 * Wraps vsnprintf so that a null buffer, a null format or a failed conversion yields an empty
 * view.
 */
#include "render/format_text.h"

#include <cstdio>
#include <cstring>

std::string_view FormatText(char* buffer, size_t size, const char* format, va_list args) {
  if (buffer == nullptr || size == 0) return {};
  buffer[0] = '\0';
  if (format == nullptr || std::vsnprintf(buffer, size, format, args) < 0) return {};
  return std::string_view(buffer, strnlen(buffer, size));
}
