#pragma once
// A light handle on one file manager slot, adding positioned and scrambled transfers. Every
// operation goes through gFileManager; with no file manager installed every operation fails.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class FileManager;

class FileStream {
public:
  // Scrambled transfers work in chunks of this size; the keystream restarts from the seed for
  // each chunk.
  static constexpr int32_t kScrambleChunk = 32768;

  FileStream() = default;
  ~FileStream();
  FileStream(const FileStream&) = delete;
  FileStream& operator=(const FileStream&) = delete;

  // True when a slot was obtained. A stream that is open closes its file first.
  bool Open(std::string_view path, int mode);
  void Close();
  int64_t Size();
  bool Seek(int64_t offset, int origin);
  // position >= 0: seek there from the start first. Returns the bytes transferred.
  int32_t Read(void* buffer, int32_t count, int64_t position = -1);
  int32_t Write(const void* buffer, int32_t count, int64_t position = -1);
  int32_t ReadScrambled(void* buffer, int32_t count, uint32_t seed, int64_t position = -1);
  int32_t WriteScrambled(const void* buffer, int32_t count, uint32_t seed, int64_t position = -1);

  bool IsOpen() const { return slot_ >= 0; }
  int Slot() const { return slot_; }
  // The manager's error code after the last operation of this stream.
  int ErrorCode() const { return errorCode_; }
  const std::string& Path() const { return path_; }

private:
  void CopyError();
  // The installed file manager; null (with the error set to "not open") when there is none.
  FileManager* Manager();

  int slot_ = -1;
  int errorCode_ = 0;
  std::string path_;
};

// What WriteScrambled does to the bytes it writes in one call (and ReadScrambled undoes): the
// keystream restarts from the seed every kScrambleChunk bytes. For a file built in memory first.
void ScrambleStreamBytes(uint8_t* bytes, size_t size, uint32_t seed);
