/*
 * Keeps recent chat lines in a shifting array and limits how fast recalled ones may go out, using
 * a delay that can fall below zero as credit.
 */
#include "screens/chat_history.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr float kMinimumDelay = 5.0f;

// The new delay after a pause of elapsed seconds: the longer the pause, the more credit.
float DelayAfter(float delay, float elapsed) {
  if (elapsed > 30.0f) return -15.0f;
  if (elapsed > 20.0f) return -10.0f;
  if (elapsed > 10.0f) return -5.0f;
  return delay;
}

}  // namespace

const char* ChatHistory::Entry(int32_t index) const {
  if (index < 0 || index >= kEntries) return "";
  return entries[static_cast<size_t>(index)].data();
}

void ChatHistory::Remember(const char* line) {
  if (line == nullptr) line = "";
  if (std::strcmp(line, entries[1].data()) == 0) return;
  // Runs from the oldest entry down, so each line is copied before it is overwritten.
  for (size_t i = kEntries - 1; i > 1; --i) entries[i] = entries[i - 1];
  std::snprintf(entries[1].data(), entries[1].size(), "%s", line);
}

bool ChatHistory::AcceptRecalled(float now) {
  const float elapsed = now - lastRecalled;
  if (delay > elapsed) return false;
  delay = DelayAfter(delay, elapsed);
  lastRecalled = now;
  // After a 40 second pause the delay becomes -15 + 5 = -10. Quick repeats raise it to -5, 0 and
  // 5, so three more pass before one must wait.
  if (delay < kMinimumDelay) delay += kMinimumDelay;
  return true;
}
