#include "platform/posix_services.h"

#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "platform/headless_platform.h"
#include "support/temp_game_folder.h"

namespace {

TEST(PosixServicesTest, TheSingleInstanceLockIsExclusiveUntilReleased) {
  TempGameFolder folder;
  HeadlessPlatform first;
  HeadlessPlatform second;
  first.SetLockFolder(folder.Path());
  second.SetLockFolder(folder.Path());
  ASSERT_TRUE(first.AcquireSingleInstance("Morvane Classic"));
  EXPECT_TRUE(first.AcquireSingleInstance("Morvane Classic"));  // holding it already
  EXPECT_FALSE(second.AcquireSingleInstance("Morvane Classic"));
  EXPECT_TRUE(second.AcquireSingleInstance("Another Name"));
  first.ReleaseSingleInstance();
  second.ReleaseSingleInstance();
  EXPECT_TRUE(second.AcquireSingleInstance("Morvane Classic"));
}

TEST(PosixServicesTest, LockNamesCannotLeaveTheLockFolder) {
  HeadlessPlatform platform;
  platform.SetLockFolder("/locks");
  struct Case {
    const char* name;
    const char* path;
  };
  for (const Case& c : {Case{"Morvane Classic", "/locks/Morvane_Classic.lock"},
                        Case{"../../etc/passwd", "/locks/.._.._etc_passwd.lock"}, Case{"..", "/locks/_...lock"},
                        Case{"", "/locks/_.lock"}}) {
    EXPECT_EQ(platform.LockFilePath(c.name), c.path) << c.name;
  }
}

TEST(PosixServicesTest, CreateFolderMakesParentsAndAcceptsAnExistingFolder) {
  TempGameFolder folder;
  HeadlessPlatform platform;
  EXPECT_TRUE(platform.CreateFolder("Data/User_Data"));
  EXPECT_TRUE(folder.Exists("Data/User_Data"));
  EXPECT_TRUE(platform.CreateFolder("Data/User_Data"));
  ASSERT_TRUE(folder.WriteFile("plain", "x"));
  EXPECT_FALSE(platform.CreateFolder("plain"));
  EXPECT_FALSE(platform.CreateFolder(""));
  EXPECT_EQ(platform.WorkingFolder(), folder.Path());
}

TEST(PosixServicesTest, ProcessCountFindsThisProcessByItsExecutableName) {
  PosixServices* services = new HeadlessPlatform();
  const std::string own = services->OwnExecutableName();
  EXPECT_EQ(own.find('/'), std::string::npos);
  ASSERT_FALSE(own.empty());
  // The headless backend answers a set count; the shared scan below is the real one.
  EXPECT_GE(services->PosixServices::CountProcesses(own.c_str()), 1);
  EXPECT_EQ(services->PosixServices::CountProcesses("no-such-executable-name"), 0);
  EXPECT_EQ(services->PosixServices::CountProcesses(""), 0);
  delete services;
}

// A launcher that has not yet waited for an ended client leaves a zombie under /proc with the
// client's name; it must not count as a running client, or a new client would end at once.
TEST(PosixServicesTest, ProcessCountLeavesOutEndedProcessesNotYetWaitedFor) {
  PosixServices* services = new HeadlessPlatform();
  // The child takes a name of its own, so that other test processes cannot change the count; an
  // ended process shows no executable, so its name is all the scan has of it.
  constexpr char kName[] = "mv-zombie-case";
  const pid_t child = fork();
  if (child == 0) {
    prctl(PR_SET_NAME, kName);
    _exit(0);
  }
  ASSERT_GT(child, 0);
  // Waits for the child's end without reaping it, so it stays a zombie.
  siginfo_t info{};
  ASSERT_EQ(waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOWAIT), 0);
  const std::string entry = std::to_string(child);
  EXPECT_EQ(ProcessExecutableName(entry.c_str()), kName);
  EXPECT_FALSE(IsLiveProcess(entry.c_str()));
  EXPECT_TRUE(IsLiveProcess(std::to_string(getpid()).c_str()));
  EXPECT_EQ(services->PosixServices::CountProcesses(kName), 0);
  waitpid(child, nullptr, 0);
  EXPECT_FALSE(IsLiveProcess(entry.c_str()));  // reaped: gone from /proc
  delete services;
}

TEST(PosixServicesTest, ReleaseVersionTakesTheLeadingNumbers) {
  struct Case {
    const char* release;
    uint32_t major;
    uint32_t minor;
  };
  for (const Case& c :
       {Case{"6.1.0-18-amd64", 6, 1}, Case{"5.15", 5, 15}, Case{"4", 4, 0}, Case{"", 0, 0}, Case{"x.y", 0, 0}}) {
    uint32_t major = 99;
    uint32_t minor = 99;
    ParseReleaseVersion(c.release, major, minor);
    EXPECT_EQ(major, c.major) << c.release;
    EXPECT_EQ(minor, c.minor) << c.release;
  }
}

TEST(PosixServicesTest, TheHardwareAddressIsBoundedToEightBytes) {
  HeadlessPlatform platform;
  uint8_t address[8];
  int length = -1;
  ASSERT_TRUE(platform.HardwareAddress(address, length));
  EXPECT_GE(length, 0);
  EXPECT_LE(length, 8);
}

TEST(HeadlessPlatformTest, TheClockMovesOnlyBySleepsAndAdvancesUnlessRealTime) {
  HeadlessPlatform platform;
  const uint64_t start = platform.PerformanceCounter();
  platform.Sleep(20);
  platform.AdvanceClock(0.5);
  EXPECT_EQ(platform.PerformanceCounter() - start, 520000000u);
  EXPECT_EQ(platform.PerformanceFrequency(), 1000000000u);
  platform.UseRealTime(true);
  const uint64_t real = platform.PerformanceCounter();
  EXPECT_GE(platform.PerformanceCounter(), real);
}

TEST(HeadlessPlatformTest, PresentedFramesAreCopiedRowByRowFromTheirPitch) {
  HeadlessPlatform platform;
  uint8_t pixels[3 * 8] = {};
  for (int row = 0; row < 3; ++row) {
    for (int x = 0; x < 4; ++x) pixels[row * 8 + x] = static_cast<uint8_t>(row * 10 + x);
    pixels[row * 8 + 4] = 99;  // beyond the width: never part of the frame
  }
  uint8_t palette[768] = {};
  palette[3 * 12 + 1] = 63;
  platform.PresentFrame(pixels, 8, 4, 3, palette);
  EXPECT_EQ(platform.PixelAt(3, 2), 23);
  EXPECT_EQ(platform.PixelAt(4, 0), -1);
  EXPECT_EQ(platform.framePalette[3 * 12 + 1], 63);
  platform.PresentFrame(nullptr, 8, 4, 3, palette);
  EXPECT_EQ(platform.framesPresented, 1);
}

}  // namespace
