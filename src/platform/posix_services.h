#pragma once
// The machine services both backends share on a POSIX system: the clock, sleeping, folders, the
// operating system version, the single-instance lock, the process count and the adapter address.
#include <signal.h>

#include <string>

#include "platform/platform.h"

class PosixServices : public Platform {
public:
  PosixServices() = default;
  ~PosixServices() override;
  PosixServices(const PosixServices&) = delete;
  PosixServices& operator=(const PosixServices&) = delete;

  uint64_t PerformanceCounter() override;
  uint64_t PerformanceFrequency() override;
  void Sleep(uint32_t milliseconds) override;

  // The lock is a file locked with flock: the lock goes with the process, so a crashed client
  // never leaves a stale lock behind.
  bool AcquireSingleInstance(const char* name) override;
  void ReleaseSingleInstance() override;
  int CountProcesses(const char* executableName) override;
  std::string OwnExecutableName() override;
  bool HardwareAddress(uint8_t address[8], int& length) override;
  bool CreateFolder(const char* path) override;
  std::string WorkingFolder() override;
  void OsVersion(uint32_t& major, uint32_t& minor) override;
  bool StartSocketLibrary(uint8_t* data, size_t size) override;
  void StopSocketLibrary() override;

  // The folder that holds the lock files; empty = the per-user default ($XDG_RUNTIME_DIR, else
  // /tmp/morvane-<uid>). Tests point it at a folder of their own.
  void SetLockFolder(std::string folder) { lockFolder_ = std::move(folder); }
  // The lock file a name stands for (characters outside [A-Za-z0-9._-] become '_').
  std::string LockFilePath(const char* name);

private:
  std::string DefaultLockFolder();

  std::string lockFolder_;
  int lockDescriptor_ = -1;
  struct sigaction previousPipeAction_ {};
  bool socketLibraryStarted_ = false;
};

// The executable name of a process read from /proc (no folder); empty when it cannot be read.
std::string ProcessExecutableName(const char* procEntry);
// Whether the process still runs: it exists and has not ended (an ended process that its parent
// has not yet waited for, a zombie, is still listed under /proc with state Z).
bool IsLiveProcess(const char* procEntry);
// Leading major.minor numbers of a release text such as "6.1.0-18-amd64".
void ParseReleaseVersion(const char* release, uint32_t& major, uint32_t& minor);
