/*
 * Formats one event into a fixed buffer and hands the text to standard error, when its level
 * passes the filter, and to the sink, when one is set, with the level and the sink kept as plain
 * process-wide variables.
 */
#include "server/log.h"

#include <array>
#include <cstdarg>
#include <cstdio>
#include <ctime>

namespace server {
namespace {

LogLevel gLevel = LogLevel::kInfo;
LogSink gSink = nullptr;

// In the order of LogLevel, because ParseLogLevel and Log both use the enum's number as the index.
constexpr std::array<const char*, 4> kLevelNames = {"error", "warning", "info", "debug"};

}  // namespace

void SetLogLevel(LogLevel level) {
  gLevel = level;
}
void SetLogSink(LogSink sink) {
  gSink = sink;
}
LogLevel CurrentLogLevel() {
  return gLevel;
}

bool ParseLogLevel(std::string_view text, LogLevel& level) {
  for (size_t i = 0; i < kLevelNames.size(); ++i) {
    if (text == kLevelNames[i]) {
      level = static_cast<LogLevel>(i);
      return true;
    }
  }
  return false;
}

void Log(LogLevel level, const char* format, ...) {
  const bool shown = level <= gLevel;
  if (!shown && gSink == nullptr) return;
  // vsnprintf cuts a longer line to 511 characters and the closing null.
  std::array<char, 512> line{};
  va_list args;
  va_start(args, format);
  std::vsnprintf(line.data(), line.size(), format, args);
  va_end(args);
  std::time_t now = std::time(nullptr);
  std::tm parts{};
  localtime_r(&now, &parts);
  std::array<char, 32> stamp{};
  std::strftime(stamp.data(), stamp.size(), "%H:%M:%S", &parts);
  if (shown) std::fprintf(stderr, "%s %-7s %s\n", stamp.data(), kLevelNames[static_cast<int>(level)], line.data());
  if (gSink != nullptr) gSink(level, line.data());
}

}  // namespace server
