#include "files/file_manager.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "files/regular_file.h"
#include "shell/system_services.h"

namespace {

// open() needs a zero-terminated path; paths that do not fit a slot never get this far.
using PathBuffer = std::array<char, FileManager::kPathCapacity>;

bool CopyPath(std::string_view path, PathBuffer& out) {
  if (path.empty() || path.size() >= out.size()) return false;
  if (path.find('\0') != std::string_view::npos) return false;
  path.copy(out.data(), path.size());
  out[path.size()] = '\0';
  return true;
}

int OpenFlags(int mode) {
  switch (mode) {
    case kFileModeRead:
      return O_RDONLY;
    case kFileModeReadWrite:
      return O_RDWR;
    case kFileModeCreate:
      return O_RDWR | O_CREAT | O_TRUNC;
    default:
      return -1;
  }
}

// Moves count bytes, retrying after interruptions and partial transfers. Returns the bytes moved,
// or -1 when the platform failed before anything moved.
template <typename Transfer>
int64_t TransferAll(Transfer transfer, size_t count) {
  size_t done = 0;
  while (done < count) {
    ssize_t step = transfer(done, count - done);
    if (step < 0 && errno == EINTR) continue;
    if (step < 0) return done > 0 ? static_cast<int64_t>(done) : -1;
    if (step == 0) break;
    done += static_cast<size_t>(step);
  }
  return static_cast<int64_t>(done);
}

}  // namespace

FileManager::FileManager() = default;

FileManager::~FileManager() {
  CloseAll();
}

void FileManager::Init() {
  for (Slot& slot : slots_) {
    if (slot.descriptor >= 0) ::close(slot.descriptor);
    slot = Slot{};
  }
  lastError_ = kFileNoError;
}

void FileManager::CloseAll() {
  for (int file = 0; file < kSlotCount; ++file) Close(file);
}

int FileManager::Open(std::string_view path, int mode) {
  int free = -1;
  for (int i = 0; i < kSlotCount && free < 0; ++i) {
    if (slots_[i].descriptor < 0) free = i;
  }
  // A full table is not an error of the file: -1 with the error at 0, so callers can tell it from
  // a missing file.
  if (free < 0) {
    lastError_ = kFileNoError;
    return kNoFile;
  }

  lastError_ = kFileNotFound;
  int flags = OpenFlags(mode);
  PathBuffer name{};
  if (flags < 0) return kNoFile;
  if (!CopyPath(path, name)) {
    // An empty path is the quiet result of an unknown data file name; anything else is worth a line.
    if (!path.empty()) Trace("FileManager - path of %zu bytes refused", path.size());
    return kNoFile;
  }
  // Folders, pipes and devices are not data files: opening or reading them would block or fail later.
  OpenOutcome outcome = OpenOutcome::kOpened;
  int descriptor = OpenRegularFile(name.data(), flags, &outcome);
  if (descriptor < 0) {
    if (outcome == OpenOutcome::kNotRegular) Trace("FileManager - \"%s\" is not an ordinary file", name.data());
    return kNoFile;
  }
  slots_[free].descriptor = descriptor;
  slots_[free].path = name;
  lastError_ = kFileNoError;
  return free;
}

bool FileManager::CheckSlot(int file) {
  if (file < 0 || file >= kSlotCount) {
    lastError_ = kFileInvalidHandle;
    return false;
  }
  if (slots_[file].descriptor < 0) {
    lastError_ = kFileNotOpen;
    return false;
  }
  return true;
}

int32_t FileManager::Read(int file, void* buffer, int32_t count) {
  if (!CheckSlot(file)) return 0;
  int64_t wanted = count;
  if (count == -1) wanted = Size(file);
  if (wanted < 0 || wanted > INT32_MAX || (wanted > 0 && buffer == nullptr)) {
    lastError_ = kFileReadError;
    return 0;
  }
  int descriptor = slots_[file].descriptor;
  auto* bytes = static_cast<uint8_t*>(buffer);
  int64_t got =
      TransferAll([&](size_t at, size_t n) { return ::read(descriptor, bytes + at, n); }, static_cast<size_t>(wanted));
  if (got < 0) {
    lastError_ = kFileReadError;
    return 0;
  }
  lastError_ = kFileNoError;
  return static_cast<int32_t>(got);
}

int32_t FileManager::Write(int file, const void* buffer, int32_t count) {
  if (!CheckSlot(file)) return 0;
  if (count < 0 || (count > 0 && buffer == nullptr)) {
    lastError_ = kFileReadError;
    return 0;
  }
  int descriptor = slots_[file].descriptor;
  const auto* bytes = static_cast<const uint8_t*>(buffer);
  int64_t put =
      TransferAll([&](size_t at, size_t n) { return ::write(descriptor, bytes + at, n); }, static_cast<size_t>(count));
  // A write that stops short (full disc) is a failure too, not a quiet success.
  if (put < count) {
    lastError_ = kFileReadError;
    return put > 0 ? static_cast<int32_t>(put) : 0;
  }
  lastError_ = kFileNoError;
  return static_cast<int32_t>(put);
}

int FileManager::Close(int file) {
  if (!CheckSlot(file)) return lastError_;
  ::close(slots_[file].descriptor);
  slots_[file] = Slot{};
  lastError_ = kFileNoError;
  return lastError_;
}

int FileManager::Seek(int file, int64_t offset, int origin) {
  if (!CheckSlot(file)) return lastError_;
  int whence = SEEK_SET;
  if (origin == kSeekCurrent) whence = SEEK_CUR;
  if (origin == kSeekEnd) whence = SEEK_END;
  // A position before the start cannot be reached; the file position stays where it was.
  lastError_ = ::lseek(slots_[file].descriptor, static_cast<off_t>(offset), whence) < 0 ? kFileReadError : kFileNoError;
  return lastError_;
}

int FileManager::Flush(int file) {
  if (!CheckSlot(file)) return lastError_;
  lastError_ = ::fsync(slots_[file].descriptor) == 0 ? kFileNoError : kFileWriteError;
  return lastError_;
}

int64_t FileManager::Tell(int file) {
  if (!CheckSlot(file)) return 0;
  off_t position = ::lseek(slots_[file].descriptor, 0, SEEK_CUR);
  lastError_ = position < 0 ? kFileReadError : kFileNoError;
  return position < 0 ? 0 : static_cast<int64_t>(position);
}

int64_t FileManager::Size(int file) {
  if (!CheckSlot(file)) return 0;
  struct stat info {};
  if (::fstat(slots_[file].descriptor, &info) != 0) {
    lastError_ = kFileReadError;
    return 0;
  }
  lastError_ = kFileNoError;
  return static_cast<int64_t>(info.st_size);
}

const char* FileManager::ErrorText(int code) {
  switch (code) {
    case kFileNoError:
      return "No error.";
    case kFileNotFound:
      return "File not found.";
    case kFileNotOpen:
      return "File not open";
    case kFileReadError:
      return "Read error.";
    case kFileWriteError:
      return "Write error.";
    case kFileInvalidHandle:
      return "Invalid handle.";
    default:
      return "Unknown Error.";
  }
}

int FileManager::Exists(std::string_view path) {
  PathBuffer name{};
  if (!CopyPath(path, name)) return 0;
  struct stat info {};
  return ::stat(name.data(), &info) == 0 ? 1 : 0;
}

bool FileManager::Delete(std::string_view path) {
  PathBuffer name{};
  if (!CopyPath(path, name)) return false;
  return ::unlink(name.data()) == 0;
}

std::string_view FileManager::SlotPath(int file) const {
  if (file < 0 || file >= kSlotCount || slots_[file].descriptor < 0) return {};
  return std::string_view(slots_[file].path.data());
}
