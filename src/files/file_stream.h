#pragma once
// A light handle on one file manager slot, adding positioned and scrambled transfers. Every
// operation goes through gFileManager; with no file manager installed every operation fails.
//
// A stream opened for reading only reads ahead: small reads in sequence (the length bytes, names
// and words of keyed records) are served from one buffer filled by a single large read, up to the
// whole file, instead of one system call each; a positioned read inside the buffer is served from
// it too, one outside goes to the file as before. Seeks and other transfers first put the file
// back at the position the stream's reader has reached, so the file manager never sees the
// difference.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class FileManager;

class FileStream {
public:
  // Scrambled transfers work in chunks of this size; the keystream restarts from the seed for
  // each chunk.
  static constexpr int32_t kScrambleChunk = 32768;
  // The read-ahead buffer's largest size; reads this large or larger go straight to the file.
  static constexpr int32_t kReadAheadBytes = 256 * 1024;

  FileStream() = default;
  ~FileStream();
  FileStream(const FileStream&) = delete;
  FileStream& operator=(const FileStream&) = delete;

  // True when a slot was obtained. A stream that is open closes its file first.
  bool Open(std::string_view path, int mode);
  void Close();
  int64_t Size();
  // Where the stream's reader stands (the file's position less the bytes read ahead of it).
  int64_t Tell();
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
  bool ReadsAhead() const;
  int32_t Buffered() const { return aheadEnd_ - aheadPos_; }
  // Copies up to count buffered bytes out; returns how many.
  int32_t TakeAhead(uint8_t* out, int32_t count);
  // Refills the empty buffer with one read; false at the end of the file or on an error.
  bool FillAhead();
  // Moves the file back over the bytes read ahead but not yet taken and empties the buffer.
  void Resync();
  int32_t ReadDirect(void* buffer, int32_t count);
  // The installed file manager; null (with the error set to "not open") when there is none.
  FileManager* Manager();

  int slot_ = -1;
  int errorCode_ = 0;
  int mode_ = 0;
  std::string path_;
  std::unique_ptr<uint8_t[]> ahead_;
  int32_t aheadCapacity_ = 0;
  // The file position of the buffer's first byte.
  int64_t aheadStart_ = 0;
  int32_t aheadPos_ = 0;
  int32_t aheadEnd_ = 0;
};

// What WriteScrambled does to the bytes it writes in one call (and ReadScrambled undoes): the
// keystream restarts from the seed every kScrambleChunk bytes. For a file built in memory first.
void ScrambleStreamBytes(uint8_t* bytes, size_t size, uint32_t seed);
