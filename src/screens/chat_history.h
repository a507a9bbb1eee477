#pragma once
// The in-game screen's memory of sent chat lines and the throttle on lines brought back from it:
// ten entries (entry 0 is never written; 1 is the newest, 9 the oldest), how many recalls are
// outstanding, when the last recalled line went out and the current throttle delay.
#include <array>
#include <cstdint>

class ChatHistory {
public:
  static constexpr int32_t kEntries = 10;
  static constexpr int32_t kEntryCharacters = 90;

  // The entry's text ("" outside 0..9).
  const char* Entry(int32_t index) const;
  // A finished line: remembered as entry 1, the others moving back one (entry 9 is lost), unless
  // it equals entry 1. An empty line is remembered too.
  void Remember(const char* line);
  // A recalled line wants to go out at now: false while the throttle holds it back. Otherwise the
  // delay follows the pause since the last recalled line (longer pauses earn negative delays), it
  // never stays below 5 seconds, and now is recorded.
  bool AcceptRecalled(float now);

  int32_t recallCount = 0;
  float lastRecalled = 0.0f;
  float delay = 0.0f;

private:
  std::array<std::array<char, kEntryCharacters>, kEntries> entries{};
};
