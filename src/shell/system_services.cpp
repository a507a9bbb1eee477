/*
 * Holds state the whole program shares (the last clock reading, two generator states, the error
 * flag) behind plain functions. Clock readings and trace text go through gPlatform, with a
 * fallback while it is null: a reading of 0, or stderr. ScrambleBuffer borrows the shared
 * generator and hands its state back, and ReportError ends through Trace. Reset a timer before its
 * first clock-driven Update, which measures from the last stored reading.
 */
#include "shell/system_services.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "platform/platform.h"
#include "shell/base_system.h"
#include "shell/generator_constants.h"

namespace {

// The counter reading of the last timer update: one for the whole program.
uint64_t gLastCounter = 0;

uint32_t gRandomState = kRandomStartValue;
uint32_t gRandomSecondState = kRandomStartValue;

bool gErrorReported = false;

constexpr size_t kTraceBufferSize = 2048;
constexpr size_t kLogBufferSize = 1024;

uint64_t ReadCounter() {
  return gPlatform != nullptr ? gPlatform->PerformanceCounter() : 0;
}

// The answer comes from the upper 16 bits of the new state, 0 to 65535, so an n above 65536 cannot
// widen the range. The product wraps modulo 2^32.
uint32_t Step(uint32_t& state, uint32_t n) {
  state = state * kGeneratorMultiplier + 1u;
  // Callers never pass 0; answering 0 keeps a mistaken caller from dividing by zero.
  return n != 0 ? (state >> 16) % n : 0;
}

void EmitTrace(const char* text) {
  if (gPlatform != nullptr) {
    gPlatform->DebugOutput(text);
  } else {
    std::fputs(text, stderr);
  }
}

void TraceFormatted(const char* format, va_list args) {
  // One byte more than the formatting buffer for the line feed and its terminator.
  char line[kTraceBufferSize + 1];
  int written = std::vsnprintf(line, kTraceBufferSize, format, args);
  size_t length = written < 0 ? 0 : static_cast<size_t>(written);
  // vsnprintf reports the length the whole text would have had: 3000 characters are cut to 2047,
  // which puts the line feed at index 2047 and the terminator at 2048, the last byte of line.
  if (length > kTraceBufferSize - 1) length = kTraceBufferSize - 1;
  line[length] = '\n';
  line[length + 1] = '\0';
  EmitTrace(line);
}

}  // namespace

void SystemTimer::Reset() {
  total = 0.0f;
  delta = 0.0f;
  gLastCounter = ReadCounter();
}

void SystemTimer::Update(float step) {
  if (step != 0.0f || std::isnan(step)) {
    delta = step;
    total += step;
    return;
  }
  const uint64_t frequency = gPlatform != nullptr ? gPlatform->PerformanceFrequency() : 0;
  const uint64_t current = ReadCounter();
  double seconds = 0.0;
  if (frequency != 0) seconds = static_cast<double>(current - gLastCounter) / static_cast<double>(frequency);
  delta = static_cast<float>(seconds);
  gLastCounter = current;
  total += delta;
}

uint32_t Random(uint32_t n) {
  return Step(gRandomState, n);
}

uint32_t GetSeed() {
  return gRandomState;
}

void SetSeed(uint32_t value) {
  gRandomState = value;
}

uint32_t RandomSecond(uint32_t n) {
  return Step(gRandomSecondState, n);
}

void ResetRandomGenerators() {
  gRandomState = kRandomStartValue;
  gRandomSecondState = kRandomStartValue;
}

// XOR undoes itself, so a second call with the same seed and length restores the buffer.
void ScrambleBuffer(uint8_t* buffer, size_t length, uint32_t seed) {
  const uint32_t saved = gRandomState;
  gRandomState = seed;
  for (size_t i = 0; i < length; ++i) buffer[i] = static_cast<uint8_t>(buffer[i] ^ Random(256));
  gRandomState = saved;
}

void Trace(const char* format, ...) {
  va_list args;
  va_start(args, format);
  TraceFormatted(format, args);
  va_end(args);
}

void WriteLogLine(const char* format, ...) {
  static char line[kLogBufferSize];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof(line), format, args);
  va_end(args);
  // Opening and closing the file for each line hands the text over even if the process ends right
  // afterwards.
  std::FILE* file = std::fopen(kLogFileName, "a");
  if (file == nullptr) return;
  std::fputs(line, file);
  std::fputc('\n', file);
  std::fclose(file);
}

void ReportError(const char* sourceFile, int line, const char* format, ...) {
  // A failure inside the shutdown below lands here again: it must end the process at once.
  if (gErrorReported) std::exit(1);
  gErrorReported = true;

  char message[kTraceBufferSize];
  va_list args;
  va_start(args, format);
  // Formatted before the shutdown, which may free what the arguments point to.
  std::vsnprintf(message, sizeof(message), format, args);
  va_end(args);

  if (!gShutdownDone && gCurrentSystem != nullptr) {
    gShutdownDone = true;
    BaseSystem* system = gCurrentSystem;
    system->Shutdown();
    gCurrentSystem = nullptr;
  }
  Trace("Error: %s (FILE:%s LINE:%d).\n", message, sourceFile != nullptr ? sourceFile : "", line);
  std::exit(1);
}
