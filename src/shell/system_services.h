#pragma once
// Small services every subsystem uses: the frame timer, the shared random generator and the buffer
// scrambler built on it, the trace, the file log and the fatal error reporter.
#include <cstddef>
#include <cstdint>

class SystemTimer {
public:
  // total = 0, delta = 0, last counter reading = now.
  void Reset();
  // step != 0 (NaN counts as not 0): advance by step; step == 0: advance by the clock.
  void Update(float step);

  float total = 0.0f;
  float delta = 0.0f;
};

// Shared generator: state = state * K + 1; returns (state >> 16) % n. n is at least 1.
uint32_t Random(uint32_t n);
uint32_t GetSeed();
void SetSeed(uint32_t value);
// The second generator (same formula, own state, no seed access) of the animation step and the
// container window.
uint32_t RandomSecond(uint32_t n);
// Puts both generators back to their fixed start value.
void ResetRandomGenerators();

// XORs buffer with the shared sequence starting at seed; the shared state is left as it was.
void ScrambleBuffer(uint8_t* buffer, size_t length, uint32_t seed);

// printf-style line to the platform's trace sink.
void Trace(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The run log beside the program: the entry empties it, WriteLogLine appends to it.
constexpr char kLogFileName[] = "Morvane.log";
// printf-style line appended to the run log.
void WriteLogLine(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Runs the shutdown once, traces the error and ends the process with exit code 1.
[[noreturn]] void ReportError(const char* sourceFile, int line, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
