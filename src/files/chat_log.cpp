/*
 * Appends numbered, digest-stamped lines to a log file named after the date while the setting is
 * on. ChatLogSystem goes through ChatLogWrite, which formats into a bounded buffer and hands the
 * text to AppendLine to be numbered, cleaned, stamped and written. The path and counter are shared
 * between calls, and the file is opened anew for each line.
 */
#include "files/chat_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <ctime>

#include "files/md5_checksum.h"
#include "files/regular_file.h"
#include "files/settings.h"

namespace {

constexpr char kFolder[] = "Data/User_Data";
constexpr char kSeparator[] = "-----------------------------------------------";  // 47 dashes
constexpr char kColourMark = '@';
constexpr int kColourCodeLength = 3;

bool LoggingOn() {
  return gSettings.chatLog != 0;
}

using TextBuffer = std::array<char, ChatLog::kTextCapacity>;

// Formats into the log's bounded buffer; a longer text is cut.
TextBuffer Format(const char* format, va_list arguments) {
  TextBuffer text{};
  std::vsnprintf(text.data(), text.size(), format, arguments);
  return text;
}

void WriteAll(int descriptor, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t wrote = ::write(descriptor, bytes.data() + done, bytes.size() - done);
    if (wrote <= 0) return;
    done += static_cast<size_t>(wrote);
  }
}

}  // namespace

ChatLog::ChatLog() {
  OpenChatLog();
}

std::string ChatLogFileName(int month, int day, int year) {
  std::array<char, 64> name{};
  // The double remainder keeps the year in 0..99 even for a negative one: 2024 gives 24, -1 gives
  // 99.
  std::snprintf(name.data(), name.size(), "ChatLog_%02d-%02d-%02d.log", month, day, ((year % 100) + 100) % 100);
  return name.data();
}

// "@12Hi" becomes "Hi", and a code cut short, as in "@1", yields an empty text.
std::string CleanChatLogEntry(const char* entry) {
  std::string clean;
  for (const char* p = entry; *p != '\0'; ++p) {
    if (*p == kColourMark) {
      // The code's two characters go too, but never past the end of the text.
      for (int i = 1; i < kColourCodeLength && p[1] != '\0'; ++i) ++p;
      continue;
    }
    const auto byte = static_cast<unsigned char>(*p);
    if (byte >= ' ' && byte <= '~') clean.push_back(*p);
  }
  return clean;
}

void ChatLog::OpenChatLog() {
  if (!LoggingOn()) return;
  counter = 0;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const std::string name = ChatLogFileName(local.tm_mon + 1, local.tm_mday, local.tm_year + 1900);
  const std::string fileId = DigestBytes(name);
  // The path must be set before the header lines below, because AppendLine drops text while it is
  // empty. The date is taken only here, so lines written after midnight stay in the same file
  // until the log is opened again.
  std::snprintf(path.data(), path.size(), "%s/%s", kFolder, name.c_str());
  ChatLogSystem("%s", kSeparator);
  ChatLogSystem("Chat Log initialized.");
  ChatLogSystem("File ID = %s", fileId.c_str());
  ChatLogSystem("%s", kSeparator);
}

void ChatLog::ChatLogWrite(const char* format, ...) {
  if (!LoggingOn() || format == nullptr) return;
  va_list arguments;
  va_start(arguments, format);
  const TextBuffer text = Format(format, arguments);
  va_end(arguments);
  AppendLine(text.data());
}

void ChatLog::ChatLogSystem(const char* format, ...) {
  if (!LoggingOn() || format == nullptr) return;
  va_list arguments;
  va_start(arguments, format);
  const TextBuffer text = Format(format, arguments);
  va_end(arguments);
  // The text is formatted a second time, so the 8-character prefix counts towards the same
  // 1023-character limit.
  ChatLogWrite("SYSTEM: %s", text.data());
}

// Has to run while the setting is still on, since ChatLogSystem writes nothing once it is off.
void ChatLog::CloseChatLog() {
  ChatLogSystem("Chat Log Closed.");
  ChatLogSystem("%s", kSeparator);
}

void ChatLog::AppendLine(const char* text) {
  // The log was off when it was opened: it has no file yet.
  if (path[0] == '\0') return;
  // The 16 extra bytes hold the counter, at most 11 characters, the space and the terminator.
  std::array<char, kTextCapacity + 16> entry{};
  std::snprintf(entry.data(), entry.size(), "%04d %s", counter, text);
  // Counts before the file is opened, so a lost line leaves a gap in the numbers.
  ++counter;
  const std::string clean = CleanChatLogEntry(entry.data());
  // The digest covers the cleaned entry with its counter, exactly the text after the colon, so it
  // can be recomputed from the file.
  const std::string line = DigestBytes(clean).substr(0, kStampLength) + ":" + clean + "\n";
  const int descriptor = OpenRegularFile(path.data(), O_WRONLY | O_APPEND | O_CREAT);
  if (descriptor < 0) return;
  WriteAll(descriptor, line);
  ::close(descriptor);
}
