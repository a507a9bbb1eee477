#pragma once
// All binary file work of the client goes through this one object: a small table of open files
// addressed by slot index, with the last error kept as a code that ErrorText turns into a message.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

// Error codes left by every operation of the file manager.
enum FileError : int {
  kFileNoError = 0,
  kFileNotFound = 1,
  kFileNotOpen = 2,
  kFileReadError = 3,
  kFileWriteError = 4,
  kFileInvalidHandle = 5,
};

// Open modes: read only of an existing file, read and write of an existing file, and read and write
// of a file always created anew (emptied when it exists).
enum FileMode : int {
  kFileModeRead = 0,
  kFileModeReadWrite = 1,
  kFileModeCreate = 4,
};

// Seek origins; any other value counts from the start.
enum FileOrigin : int {
  kSeekStart = 0,
  kSeekCurrent = 1,
  kSeekEnd = 2,
};

// "No file": what Open returns on failure and what a closed stream holds.
constexpr int kNoFile = -1;

class FileManager {
public:
  static constexpr int kSlotCount = 10;
  // A slot keeps the path it was opened with; longer paths are refused by Open.
  static constexpr size_t kPathCapacity = 260;

  FileManager();
  virtual ~FileManager();
  FileManager(const FileManager&) = delete;
  FileManager& operator=(const FileManager&) = delete;

  // Empties the slot table (a file still open in it is closed, not leaked); error 0.
  virtual void Init();
  virtual void CloseAll();
  // Returns the slot, or kNoFile with error 1 (bad mode, platform refusal, path too long, not a
  // regular file). With all slots in use: kNoFile and the error is 0.
  virtual int Open(std::string_view path, int mode);
  // count -1 reads the file's whole size. Returns the bytes transferred.
  virtual int32_t Read(int file, void* buffer, int32_t count);
  virtual int32_t Write(int file, const void* buffer, int32_t count);
  // Returns the error it sets: 0, 5 (file -1) or 2 (slot free).
  virtual int Close(int file);
  virtual int Seek(int file, int64_t offset, int origin);
  virtual int Flush(int file);
  // Current position; 0 when the slot is not open.
  virtual int64_t Tell(int file);
  // Size in bytes; 0 when the slot is not open.
  virtual int64_t Size(int file);
  virtual const char* ErrorText(int code);
  // 1 when the path names an existing file or folder, else 0.
  virtual int Exists(std::string_view path);
  // True when the file was deleted.
  virtual bool Delete(std::string_view path);

  int LastError() const { return lastError_; }
  // The path a slot was opened with (empty for a free or invalid slot).
  std::string_view SlotPath(int file) const;

private:
  struct Slot {
    int descriptor = -1;  // -1: the slot is free
    std::array<char, kPathCapacity> path{};
  };

  // Checks a slot index: sets 5 for an index outside the table, 2 for a free slot.
  bool CheckSlot(int file);

  int lastError_ = kFileNoError;
  std::array<Slot, kSlotCount> slots_{};
};
