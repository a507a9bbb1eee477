/*
 * Opens a path only if it turns out to be a regular file, and reads the beginning of such a file
 * up to a limit. ReadFileStart gets its descriptor from OpenRegularFile and passes the outcome of
 * a failed open on to its caller.
 */
#include "files/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>

int OpenRegularFile(const char* path, int flags, OpenOutcome* outcome) {
  OpenOutcome result = OpenOutcome::kOpened;
  // Without O_NONBLOCK, opening a pipe waits for a writer forever.
  int descriptor = ::open(path, flags | O_CLOEXEC | O_NONBLOCK, 0644);
  if (descriptor < 0) {
    // Under O_NONBLOCK, a write-only open of a pipe that has no reader fails with ENXIO.
    result = errno == ENOENT  ? OpenOutcome::kMissing
             : errno == ENXIO ? OpenOutcome::kNotRegular
                              : OpenOutcome::kRefused;
  } else {
    struct stat info {};
    // Asking the descriptor, not the path, checks the very file that was opened, even if the path
    // has changed since.
    if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
      result = OpenOutcome::kNotRegular;
    } else if (::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK) != 0) {
      result = OpenOutcome::kRefused;
    }
    if (result != OpenOutcome::kOpened) {
      ::close(descriptor);
      descriptor = -1;
    }
  }
  if (outcome != nullptr) *outcome = result;
  return descriptor;
}

OpenOutcome ReadFileStart(const std::string& path, size_t limit, std::string& out, bool& cut) {
  out.clear();
  cut = false;
  OpenOutcome outcome = OpenOutcome::kOpened;
  const int descriptor = OpenRegularFile(path.c_str(), O_RDONLY, &outcome);
  if (descriptor < 0) return outcome;
  std::array<char, 4096> block{};
  for (;;) {
    const ssize_t got = ::read(descriptor, block.data(), block.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      outcome = OpenOutcome::kRefused;
      break;
    }
    if (got == 0) break;
    // The size of out stays within limit, so this cannot wrap. With limit 5000 a second full block
    // adds 904 bytes and sets cut; a file of exactly 5000 bytes goes on to the read that returns 0
    // and stays uncut.
    const size_t room = limit - out.size();
    if (static_cast<size_t>(got) > room) {
      out.append(block.data(), room);
      cut = true;
      break;
    }
    out.append(block.data(), static_cast<size_t>(got));
  }
  ::close(descriptor);
  return outcome;
}
