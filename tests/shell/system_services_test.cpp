/*
 * Tests the timer, the random generators, ScrambleBuffer, tracing, the log file and the fatal
 * error path. The headless platform supplies a clock that moves only when a test moves it and
 * collects the trace lines, while the fixture resets the generators, so expected values can be
 * worked out exactly. ReportError ends the process, so its cases run as death tests that set up or
 * clear the platform inside the child process.
 */
#include "shell/system_services.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "shell/generator_constants.h"
#include "platform/headless_platform.h"
#include "shell/base_system.h"
#include "support/headless_test.h"
#include "support/temp_game_folder.h"

namespace {

using ServicesTest = HeadlessTest;

TEST_F(ServicesTest, TimerWithAStepIgnoresTheClock) {
  SystemTimer timer;
  timer.Reset();
  platform.AdvanceClock(7.0);
  timer.Update(0.05f);
  platform.AdvanceClock(3.0);
  timer.Update(0.05f);
  // The 10 seconds that passed on the clock leave no mark: delta is the last step and total is
  // 0.05 + 0.05.
  EXPECT_FLOAT_EQ(timer.delta, 0.05f);
  EXPECT_FLOAT_EQ(timer.total, 0.1f);
}

TEST_F(ServicesTest, TimerWithoutAStepFollowsTheClockFromTheLastReading) {
  SystemTimer timer;
  // The clock is moved before Reset, so a first delta of 0.25 rather than 100.25 shows that Reset
  // took its own reading.
  platform.AdvanceClock(100.0);
  timer.Reset();
  EXPECT_EQ(timer.total, 0.0f);
  platform.AdvanceClock(0.25);
  timer.Update(0.0f);
  EXPECT_NEAR(timer.delta, 0.25f, 1e-6);
  // Sleep moves the headless clock too: 500 ms appear as the next delta of 0.5, and the total
  // becomes 0.25 + 0.5.
  platform.Sleep(500);
  timer.Update(0.0f);
  EXPECT_NEAR(timer.delta, 0.5f, 1e-6);
  EXPECT_NEAR(timer.total, 0.75f, 1e-6);
}

TEST_F(ServicesTest, TimerCountsANotANumberStepAsAStep) {
  SystemTimer timer;
  timer.Reset();
  platform.AdvanceClock(1.0);
  // NaN is unequal to 0 but not greater than it. A check written as step > 0 would fall back to
  // the clock and give a delta of 1.
  timer.Update(std::numeric_limits<float>::quiet_NaN());
  EXPECT_TRUE(std::isnan(timer.delta));
}

TEST_F(ServicesTest, RandomFollowsTheLinearCongruentialFormula) {
  SetSeed(12345);
  uint32_t state = 12345;
  for (uint32_t n : {1u, 2u, 7u, 256u, 65536u, 0xFFFFFFFFu}) {
    // The state moves once per call whatever n is, wrapping at 32 bits. Only its upper 16 bits are
    // drawn from, so for n = 65536 and above the remainder leaves them unchanged.
    state = state * kGeneratorMultiplier + 1u;
    EXPECT_EQ(Random(n), (state >> 16) % n) << "n = " << n;
    EXPECT_EQ(GetSeed(), state);
  }
}

TEST_F(ServicesTest, RandomOfOneIsZeroButStillAdvances) {
  const uint32_t before = GetSeed();
  EXPECT_EQ(before, kRandomStartValue);
  // A remainder by 1 is 0, yet the state must still move, or every later draw from the shared
  // generator would shift.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Random(1), 0u);
  uint32_t expected = before;
  for (int i = 0; i < 5; ++i) expected = expected * kGeneratorMultiplier + 1u;
  EXPECT_EQ(GetSeed(), expected);
}

TEST_F(ServicesTest, SecondGeneratorHasItsOwnState) {
  SetSeed(99);
  RandomSecond(1000);
  EXPECT_EQ(GetSeed(), 99u);
  ResetRandomGenerators();
  EXPECT_EQ(GetSeed(), kRandomStartValue);
  // Both start from the same value, so after a reset they give the same sequence.
  EXPECT_EQ(RandomSecond(1000), Random(1000));
}

TEST_F(ServicesTest, ScrambleBufferUndoesItselfAndLeavesTheSharedStateAlone) {
  SetSeed(4242);
  std::array<uint8_t, 64> data{};
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 7);
  const auto original = data;
  ScrambleBuffer(data.data(), data.size(), 0xDEADBEEF);
  EXPECT_NE(data, original);
  EXPECT_EQ(GetSeed(), 4242u);
  // The first byte is XORed with the first draw of a generator started at the seed.
  SetSeed(0xDEADBEEF);
  const uint32_t firstDraw = Random(256);
  // The draw above moved the shared state, so it is put back for the last GetSeed check.
  SetSeed(4242);
  EXPECT_EQ(data[0], static_cast<uint8_t>(original[0] ^ firstDraw));
  // The same seed repeats the same draws, and a second XOR with them restores each byte.
  ScrambleBuffer(data.data(), data.size(), 0xDEADBEEF);
  EXPECT_EQ(data, original);
  EXPECT_EQ(GetSeed(), 4242u);
}

TEST_F(ServicesTest, ScrambleBufferOfNothingChangesNothing) {
  SetSeed(77);
  uint8_t byte = 0x5A;
  ScrambleBuffer(&byte, 0, 1);
  EXPECT_EQ(byte, 0x5A);
  EXPECT_EQ(GetSeed(), 77u);
}

TEST_F(ServicesTest, TraceSendsOneLineWithALineFeedAndBoundsLongText) {
  Trace("value %d of %s", 7, "nine");
  std::string longText(5000, 'x');
  Trace("%s", longText.c_str());
  ASSERT_EQ(platform.traces.size(), 2u);
  EXPECT_EQ(platform.traces[0], "value 7 of nine");
  // A traced line keeps at most 2047 characters, so 2953 of the 5000 are dropped.
  EXPECT_EQ(platform.traces[1], std::string(2047, 'x'));
}

TEST_F(ServicesTest, TraceWithoutAPlatformGoesToStandardError) {
  // Nothing has to be restored afterwards, since TearDown sets the pointer to null anyway.
  gPlatform = nullptr;
  ::testing::internal::CaptureStderr();
  Trace("no platform %d", 3);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "no platform 3\n");
}

TEST_F(ServicesTest, WriteLogLineAppendsLines) {
  TempGameFolder folder;
  WriteLogLine("first %d", 1);
  WriteLogLine("second");
  EXPECT_EQ(folder.ReadFile("Morvane.log"), "first 1\nsecond\n");
}

// ---- the fatal error path

class ShutdownRecorder : public BaseSystem {
public:
  explicit ShutdownRecorder(bool failInShutdown) : failInShutdown_(failInShutdown) {}
  bool Init() override { return BaseSystem::Init(); }
  void Shutdown() override {
    Trace("shutdown ran");
    // Runs while the outer ReportError is already in the shutdown. This nested call has to exit
    // instead of starting the shutdown again, which would recurse without end.
    if (failInShutdown_) ReportError("inner.cpp", 2, "inner failure");
    BaseSystem::Shutdown();
  }

private:
  bool failInShutdown_;
};

void FailWithSystem(bool failInShutdown) {
  HeadlessPlatform platform;
  // A death test matches the child's standard error, so the lines must be echoed there; those kept
  // in platform.traces are lost with the child.
  platform.SetTraceEcho(true);
  gPlatform = &platform;
  ShutdownRecorder system(failInShutdown);
  system.Init();
  ReportError("video.cpp", 41, "Unable to %s.", "init direct draw");
}

TEST(ReportErrorDeathTest, RunsTheShutdownOnceThenTracesAndExitsWithOne) {
  // In this style the child runs the test binary afresh up to the death test instead of continuing
  // from a fork.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(FailWithSystem(false), ::testing::ExitedWithCode(1),
              "shutdown ran\nError: Unable to init direct draw. \\(FILE:video.cpp LINE:41\\).\n\n");
}

TEST(ReportErrorDeathTest, ASecondErrorInsideTheShutdownExitsAtOnceWithoutATrace) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The shutdown's own line must appear and the error line must not: the nested call exits before
  // the outer one gets to its trace.
  EXPECT_EXIT(FailWithSystem(true), ::testing::ExitedWithCode(1),
              ::testing::AllOf(::testing::HasSubstr("shutdown ran\n"), ::testing::Not(::testing::HasSubstr("Error:"))));
}

TEST(ReportErrorDeathTest, WithoutARunningSystemItStillTracesAndExits) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        gPlatform = nullptr;
        ReportError("file.cpp", 9, "no system");
      },
      ::testing::ExitedWithCode(1), "Error: no system \\(FILE:file.cpp LINE:9\\)");
}

}  // namespace
