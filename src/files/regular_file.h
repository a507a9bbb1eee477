#pragma once
// Opening a file that must be an ordinary file. A named pipe, a device or a folder put where a
// data or settings file belongs must never stall the client inside open() or a read, so the file
// is opened without blocking and checked before anything is read from it.
#include <cstddef>
#include <string>

enum class OpenOutcome {
  kOpened,
  kMissing,     // nothing at the path
  kNotRegular,  // a folder, pipe, device or socket is there
  kRefused,     // it is there but the system refused to open it
};

// Opens path with the open() flags (O_CLOEXEC is added); the descriptor (blocking again) or -1.
int OpenRegularFile(const char* path, int flags, OpenOutcome* outcome = nullptr);

// Reads at most limit bytes of a regular file into out; cut is set when the file is longer.
// The outcome of the open, or kRefused for a read error.
OpenOutcome ReadFileStart(const std::string& path, size_t limit, std::string& out, bool& cut);
