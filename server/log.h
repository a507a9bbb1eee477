#pragma once
// The server's log: one line per event on standard error, filtered by a level chosen at start.
// Text that came from a client is always passed as an argument, never as the format.
#include <string_view>

namespace server {

enum class LogLevel { kError = 0, kWarning = 1, kInfo = 2, kDebug = 3 };

void SetLogLevel(LogLevel level);
LogLevel CurrentLogLevel();
// "error", "warning", "info" or "debug"; false for anything else.
bool ParseLogLevel(std::string_view text, LogLevel& level);

void Log(LogLevel level, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Where every line goes besides standard error, whatever the level (null: nowhere); the tests
// read the log through it to tell what the server reported.
using LogSink = void (*)(LogLevel level, const char* line);
void SetLogSink(LogSink sink);

}  // namespace server
