/*
 * Serves clock, lock, process, adapter, folder and signal requests through Linux system calls and
 * /proc. Two pairs of calls share state: the single-instance lock lives in lockDescriptor_ from
 * acquire to release, and the former SIGPIPE handling waits in previousPipeAction_ from socket
 * start to stop. Counting processes and naming this one go through the same lookup, so a name
 * taken from OwnExecutableName can be handed to CountProcesses. Lookups that fail answer false, 0
 * or an empty string.
 */
#include "platform/posix_services.h"

#include <dirent.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr uint64_t kNanosecondsPerSecond = 1000000000ull;
// The kernel cuts a process's comm name to this many characters.
constexpr size_t kCommLength = 15;

std::string BaseName(std::string_view path) {
  const size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

bool IsDigits(const char* text) {
  if (*text == '\0') return false;
  for (; *text != '\0'; ++text) {
    if (*text < '0' || *text > '9') return false;
  }
  return true;
}

// Empty when the process has already gone. The kernel ends the name with a line feed, which must
// come off before names are compared.
std::string ReadComm(const char* procEntry) {
  char path[64];
  std::snprintf(path, sizeof(path), "/proc/%s/comm", procEntry);
  std::FILE* file = std::fopen(path, "r");
  if (file == nullptr) return {};
  char text[64] = {};
  const bool read = std::fgets(text, sizeof(text), file) != nullptr;
  std::fclose(file);
  if (!read) return {};
  text[std::strcspn(text, "\n")] = '\0';
  return text;
}

// Makes a folder of our own for the lock: created 0700, and refused when it is a link or someone
// else's, since another user could otherwise hold or redirect our lock.
bool EnsurePrivateFolder(const std::string& folder) {
  // A folder left by an earlier run gives EEXIST and is accepted here, so the checks below must
  // run in both cases. They use lstat because stat would follow a link and report its target.
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat info {};
  if (lstat(folder.c_str(), &info) != 0) return false;
  return S_ISDIR(info.st_mode) && info.st_uid == getuid();
}

bool IsFolder(const char* path) {
  struct stat info {};
  return stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

PosixServices::~PosixServices() {
  ReleaseSingleInstance();
}

uint64_t PosixServices::PerformanceCounter() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  // Nanoseconds since an arbitrary start, so only differences between two readings mean anything.
  // The unit must stay in step with PerformanceFrequency.
  return static_cast<uint64_t>(now.tv_sec) * kNanosecondsPerSecond + static_cast<uint64_t>(now.tv_nsec);
}

uint64_t PosixServices::PerformanceFrequency() {
  return kNanosecondsPerSecond;
}

void PosixServices::Sleep(uint32_t milliseconds) {
  timespec wait{};
  wait.tv_sec = milliseconds / 1000;
  wait.tv_nsec = static_cast<long>(milliseconds % 1000) * 1000000L;
  // An interrupted nanosleep writes the time left back into wait, so the next round sleeps only
  // the remainder. 1500 ms starts as 1 s plus 500000000 ns.
  while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
  }
}

std::string PosixServices::DefaultLockFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && runtime[0] == '/' && IsFolder(runtime)) return runtime;
  char folder[64];
  std::snprintf(folder, sizeof(folder), "/tmp/morvane-%u", static_cast<unsigned>(getuid()));
  // /tmp is shared by every user: the folder must be ours alone.
  if (!EnsurePrivateFolder(folder)) return {};
  return folder;
}

std::string PosixServices::LockFilePath(const char* name) {
  std::string fileName;
  // Replacing every other character, slashes included, keeps the lock file inside its folder:
  // "a/b" becomes "a_b". An empty name also passes the dots test below and ends as "_.lock".
  for (const char* c = name; *c != '\0'; ++c) {
    const bool plain = (*c >= 'A' && *c <= 'Z') || (*c >= 'a' && *c <= 'z') || (*c >= '0' && *c <= '9') || *c == '.' ||
                       *c == '-' || *c == '_';
    fileName.push_back(plain ? *c : '_');
  }
  // A name of dots alone would name the folder itself or its parent.
  if (fileName.find_first_not_of('.') == std::string::npos) fileName.insert(0, "_");
  const std::string folder = lockFolder_.empty() ? DefaultLockFolder() : lockFolder_;
  if (folder.empty()) return {};
  return folder + "/" + fileName + ".lock";
}

bool PosixServices::AcquireSingleInstance(const char* name) {
  // Once a lock is held, further calls succeed without looking at name; one object holds one lock
  // at a time.
  if (lockDescriptor_ >= 0) return true;
  const std::string path = LockFilePath(name != nullptr ? name : "");
  if (path.empty()) return false;
  // O_CLOEXEC keeps a program started from here from inheriting the descriptor, which would hold
  // the lock on after this process ends.
  const int descriptor = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (descriptor < 0) return false;
  // LOCK_NB makes a second instance fail at once instead of waiting for the first to exit.
  if (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
    close(descriptor);
    return false;
  }
  lockDescriptor_ = descriptor;
  return true;
}

void PosixServices::ReleaseSingleInstance() {
  if (lockDescriptor_ < 0) return;
  // The file itself stays on disk. Deleting it could let one process lock the old file while
  // another locks a new one at the same path.
  flock(lockDescriptor_, LOCK_UN);
  close(lockDescriptor_);
  lockDescriptor_ = -1;
}

std::string ProcessExecutableName(const char* procEntry) {
  char path[64];
  std::snprintf(path, sizeof(path), "/proc/%s/exe", procEntry);
  char target[4096];
  // readlink adds no terminating zero, so the text is bounded by the returned length.
  const ssize_t length = readlink(path, target, sizeof(target) - 1);
  if (length > 0) {
    std::string_view text(target, static_cast<size_t>(length));
    constexpr std::string_view kDeleted = " (deleted)";
    // The kernel adds this suffix once the running program's file is removed or replaced, as an
    // update does; without the cut such a process would not be counted.
    if (text.size() > kDeleted.size() && text.substr(text.size() - kDeleted.size()) == kDeleted) {
      text.remove_suffix(kDeleted.size());
    }
    return BaseName(text);
  }
  // Other users' processes do not show their executable; their comm name is all there is.
  return ReadComm(procEntry);
}

bool IsLiveProcess(const char* procEntry) {
  char path[64];
  std::snprintf(path, sizeof(path), "/proc/%s/stat", procEntry);
  std::FILE* file = std::fopen(path, "r");
  if (file == nullptr) return false;
  // "pid (comm) state ...": the name may hold spaces and parentheses, so the state is the first
  // character after the last ") ".
  char text[512] = {};
  const size_t got = std::fread(text, 1, sizeof(text) - 1, file);
  std::fclose(file);
  const std::string_view stat(text, got);
  const size_t close = stat.rfind(") ");
  if (close == std::string_view::npos || close + 2 >= stat.size()) return false;
  const char state = stat[close + 2];
  // A zombie (Z) keeps its /proc entry until its parent collects it, and would otherwise count as
  // running.
  return state != 'Z' && state != 'X' && state != 'x';
}

int PosixServices::CountProcesses(const char* executableName) {
  if (executableName == nullptr || executableName[0] == '\0') return 0;
  const std::string wanted = executableName;
  const std::string wantedComm = wanted.substr(0, kCommLength);
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return 0;
  int count = 0;
  while (const dirent* entry = readdir(proc)) {
    // Only the all-digit entries of /proc are processes. One that exits during the walk fails the
    // live check or yields an empty name, which never equals the non-empty wanted name.
    if (!IsDigits(entry->d_name) || !IsLiveProcess(entry->d_name)) continue;
    const std::string name = ProcessExecutableName(entry->d_name);
    // The second test serves names that came from comm: an 18-character wanted name matches on its
    // first 15 characters. Shorter wanted names must match in full.
    if (name == wanted || (name.size() == kCommLength && name == wantedComm && wanted.size() > kCommLength)) {
      ++count;
    }
  }
  closedir(proc);
  return count;
}

std::string PosixServices::OwnExecutableName() {
  return ProcessExecutableName("self");
}

bool PosixServices::HardwareAddress(uint8_t address[8], int& length) {
  // Stays 0 when no adapter qualifies, and the call still returns true; callers must check length
  // as well as the result.
  length = 0;
  std::memset(address, 0, 8);
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  for (const ifaddrs* item = list; item != nullptr; item = item->ifa_next) {
    if (item->ifa_addr == nullptr || item->ifa_addr->sa_family != AF_PACKET) continue;
    if ((item->ifa_flags & IFF_LOOPBACK) != 0) continue;
    const auto* link = reinterpret_cast<const sockaddr_ll*>(item->ifa_addr);
    if (link->sll_halen == 0) continue;
    // Some link types report addresses longer than the caller's 8 bytes, so the copy is cut to
    // fit.
    const int count = link->sll_halen < 8 ? link->sll_halen : 8;
    std::memcpy(address, link->sll_addr, static_cast<size_t>(count));
    length = count;
    break;
  }
  freeifaddrs(list);
  return true;
}

bool PosixServices::CreateFolder(const char* path) {
  if (path == nullptr || path[0] == '\0') return false;
  // Parents first, so "Data/User_Data" works in a folder that has no "Data" yet.
  std::string partial;
  const std::string_view full(path);
  size_t start = 0;
  // Each round makes a longer prefix: "Data/User_Data" gives "Data" (slash at 4), then the whole
  // path (end at 14), and start becomes 15, past the end. A leading slash gives an empty prefix,
  // which is skipped.
  while (start <= full.size()) {
    size_t slash = full.find('/', start);
    if (slash == std::string_view::npos) slash = full.size();
    partial.assign(full.substr(0, slash));
    if (!partial.empty() && mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) return false;
    start = slash + 1;
  }
  // EEXIST is also what mkdir reports when a plain file has the name, so the final path is checked
  // to be a folder.
  return IsFolder(path);
}

std::string PosixServices::WorkingFolder() {
  char folder[4096];
  if (getcwd(folder, sizeof(folder)) == nullptr) return {};
  return folder;
}

// Reads the leading digits and those after the first dot, ignoring the rest: "6.8.0-45" gives 6
// and 8, "6" gives 6 and 0, and text without a leading number gives 0 and 0.
void ParseReleaseVersion(const char* release, uint32_t& major, uint32_t& minor) {
  major = 0;
  minor = 0;
  const char* c = release;
  for (; *c >= '0' && *c <= '9'; ++c) major = major * 10 + static_cast<uint32_t>(*c - '0');
  if (*c != '.') return;
  for (++c; *c >= '0' && *c <= '9'; ++c) minor = minor * 10 + static_cast<uint32_t>(*c - '0');
}

void PosixServices::OsVersion(uint32_t& major, uint32_t& minor) {
  utsname name{};
  if (uname(&name) != 0) {
    major = 0;
    minor = 0;
    return;
  }
  ParseReleaseVersion(name.release, major, minor);
}

bool PosixServices::StartSocketLibrary(uint8_t* data, size_t size) {
  // POSIX sockets need no library start-up. What they do need: a send to a peer that has gone
  // must come back as an error for the link to handle, not end the process with SIGPIPE.
  if (data != nullptr) std::memset(data, 0, size);
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  if (sigaction(SIGPIPE, &ignore, &previousPipeAction_) != 0) return false;
  socketLibraryStarted_ = true;
  return true;
}

void PosixServices::StopSocketLibrary() {
  // Without a successful start there is no saved action to restore, so the signal is left alone.
  if (!socketLibraryStarted_) return;
  sigaction(SIGPIPE, &previousPipeAction_, nullptr);
  socketLibraryStarted_ = false;
}
