#pragma once
// The daily chat log under "Data/User_Data": every chat line, the player's own chat, world entry
// and exit and a few system lines, appended one line at a time while the "ChatLog" setting is on.
// Each line carries the first 8 digits of the MD5 digest of its cleaned entry and each file a
// File ID (the digest of its name), so a log handed in by a player can be checked for edits.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

class ChatLog {
public:
  static constexpr size_t kPathCapacity = 128;
  // A formatted text longer than this is cut; the line is still written.
  static constexpr size_t kTextCapacity = 1024;
  static constexpr size_t kStampLength = 8;

  // Opens the log when logging is on (see OpenChatLog).
  ChatLog();
  virtual ~ChatLog() = default;
  ChatLog(const ChatLog&) = delete;
  ChatLog& operator=(const ChatLog&) = delete;

  // With logging on: counter 0, today's file name and its File ID, and the four header lines.
  // With logging off nothing happens and the log stays without a path.
  void OpenChatLog();
  // printf-style; one line. Received text must be passed as an argument, never as the format.
  void ChatLogWrite(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // The same as "SYSTEM: <text>".
  void ChatLogSystem(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // "Chat Log Closed." and the separator (at uninstall, and when logging is switched off).
  void CloseChatLog();

  const char* Path() const { return path.data(); }
  int32_t Counter() const { return counter; }

  int32_t spare = 0;
  int32_t counter = 0;
  std::array<char, kPathCapacity> path{};

private:
  // Appends "<stamp>:<cleaned "%04d text">" and a line feed; a file that cannot be opened loses
  // the line silently.
  void AppendLine(const char* text);
};

// "ChatLog_MM-DD-YY.log" for a month 1..12, day of the month and year (its last two digits).
std::string ChatLogFileName(int month, int day, int year);
// The entry without colour codes ("@" and the two characters after it) and without anything but
// the printable characters space to tilde.
std::string CleanChatLogEntry(const char* entry);
