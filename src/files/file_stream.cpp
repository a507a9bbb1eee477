/*
 * Moves bytes between callers and one file manager slot, with a buffer in front of sequential
 * reads. A fill leaves the file's own position past the reader's, so Tell subtracts the bytes not
 * yet taken, and Resync seeks back over them before writes and scrambled transfers. The scrambled
 * transfers bypass that buffer and work chunk by chunk through two shared work buffers.
 */
#include "files/file_stream.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "files/components.h"
#include "files/file_manager.h"
#include "shell/system_services.h"

namespace {

// The work buffers of the scrambled transfers, shared by every stream (transfers never interleave:
// the client is single-threaded).
std::array<uint8_t, FileStream::kScrambleChunk> gReadWork;
std::array<uint8_t, FileStream::kScrambleChunk> gWriteWork;

}  // namespace

FileStream::~FileStream() {
  Close();
}

FileManager* FileStream::Manager() {
  if (!gFileManager) errorCode_ = kFileNotOpen;
  return gFileManager;
}

void FileStream::CopyError() {
  errorCode_ = gFileManager ? gFileManager->LastError() : kFileNotOpen;
}

bool FileStream::Open(std::string_view path, int mode) {
  Close();
  path_.assign(path);
  mode_ = mode;
  // The buffer is sized for the file it reads.
  ahead_.reset();
  aheadCapacity_ = 0;
  if (!Manager()) return false;
  slot_ = gFileManager->Open(path, mode);
  CopyError();
  return slot_ >= 0;
}

void FileStream::Close() {
  // Bytes read ahead are dropped without a Resync, since the file position goes away with the
  // slot.
  aheadPos_ = aheadEnd_ = 0;
  if (slot_ < 0) return;
  if (gFileManager) {
    gFileManager->Close(slot_);
    CopyError();
  }
  slot_ = -1;
}

int64_t FileStream::Size() {
  if (!Manager()) return 0;
  int64_t size = gFileManager->Size(slot_);
  CopyError();
  return size;
}

int64_t FileStream::Tell() {
  if (!Manager()) return 0;
  // After a fill of 4096 bytes from position 0 with 10 of them taken, the file stands at 4096,
  // Buffered() is 4086 and the result is 10.
  const int64_t position = gFileManager->Tell(slot_) - Buffered();
  CopyError();
  return position;
}

bool FileStream::Seek(int64_t offset, int origin) {
  if (!Manager()) return false;
  // A skip over bytes already read ahead needs no system call.
  if (origin == kSeekCurrent && offset >= 0 && offset <= Buffered()) {
    aheadPos_ += static_cast<int32_t>(offset);
    errorCode_ = kFileNoError;
    return true;
  }
  // Must come before the seek, because a kSeekCurrent offset counts from the file's position. With
  // 100 bytes buffered, a skip of 150 first goes back 100 and then forward 150.
  Resync();
  bool ok = gFileManager->Seek(slot_, offset, origin) == kFileNoError;
  CopyError();
  return ok;
}

bool FileStream::ReadsAhead() const {
  return mode_ == kFileModeRead;
}

void FileStream::Resync() {
  const int32_t buffered = Buffered();
  aheadPos_ = aheadEnd_ = 0;
  if (buffered > 0 && gFileManager) gFileManager->Seek(slot_, -static_cast<int64_t>(buffered), kSeekCurrent);
}

int32_t FileStream::TakeAhead(uint8_t* out, int32_t count) {
  const int32_t taken = std::min(count, Buffered());
  if (taken > 0) std::memcpy(out, ahead_.get() + aheadPos_, static_cast<size_t>(taken));
  aheadPos_ += taken;
  return taken;
}

bool FileStream::FillAhead() {
  if (ahead_ == nullptr) {
    // Small files are read whole with the first fill; the size is asked for once.
    const int64_t size = gFileManager->Size(slot_);
    // A 100-byte file gets 4096 bytes, a 10000-byte file 10001, and a file of 1 MiB the cap of
    // 262144. The clamp also keeps the cast within range.
    aheadCapacity_ = static_cast<int32_t>(std::clamp<int64_t>(size + 1, 4096, kReadAheadBytes));
    ahead_ = std::make_unique_for_overwrite<uint8_t[]>(static_cast<size_t>(aheadCapacity_));
  }
  aheadPos_ = aheadEnd_ = 0;
  // Asked before the read, which moves the file past the bytes it puts in the buffer.
  aheadStart_ = gFileManager->Tell(slot_);
  const int32_t got = gFileManager->Read(slot_, ahead_.get(), aheadCapacity_);
  CopyError();
  aheadEnd_ = std::max(got, 0);
  return aheadEnd_ > 0;
}

int32_t FileStream::ReadDirect(void* buffer, int32_t count) {
  int32_t got = gFileManager->Read(slot_, buffer, count);
  CopyError();
  return got;
}

int32_t FileStream::Read(void* buffer, int32_t count, int64_t position) {
  if (!Manager()) return 0;
  const bool inBuffer = position >= aheadStart_ && position - aheadStart_ <= aheadEnd_ && aheadEnd_ > 0;
  if (inBuffer) {
    aheadPos_ = static_cast<int32_t>(position - aheadStart_);
  } else if (position >= 0) {
    // Reads at places of their own (record tables) keep their own reads; only reads in sequence
    // fill the buffer.
    if (!Seek(position, kSeekStart)) return 0;
    return ReadDirect(buffer, count);
  }
  // A count of -1 also goes this way, so the manager can take it as the whole size.
  if (!ReadsAhead() || count <= 0 || buffer == nullptr) {
    Resync();
    return ReadDirect(buffer, count);
  }
  auto* out = static_cast<uint8_t*>(buffer);
  int32_t total = TakeAhead(out, count);
  if (total == count) {
    errorCode_ = kFileNoError;
    return total;
  }
  if (count - total >= kReadAheadBytes) return total + ReadDirect(out + total, count - total);
  if (!FillAhead()) return total;
  total += TakeAhead(out + total, count - total);
  return total;
}

int32_t FileStream::Write(const void* buffer, int32_t count, int64_t position) {
  if (!Manager()) return 0;
  if (position >= 0 && !Seek(position, kSeekStart)) return 0;
  Resync();
  int32_t put = gFileManager->Write(slot_, buffer, count);
  CopyError();
  return put;
}

// Chunks are counted from where the call starts, not from the start of the file. A read that
// begins 100 bytes into a block written by one call would therefore apply the keystream out of
// step.
int32_t FileStream::ReadScrambled(void* buffer, int32_t count, uint32_t seed, int64_t position) {
  if (!Manager()) return 0;
  if (position >= 0 && !Seek(position, kSeekStart)) return 0;
  Resync();
  // Checked after the seek, so a call without bytes still moves to position. Unlike in Read, -1
  // does not ask for the whole file here.
  if (count < 1) return 0;
  auto* out = static_cast<uint8_t*>(buffer);
  int32_t total = 0;
  while (total < count) {
    int32_t chunk = std::min(count - total, kScrambleChunk);
    int32_t got = gFileManager->Read(slot_, gReadWork.data(), chunk);
    CopyError();
    if (got <= 0) break;
    ScrambleBuffer(gReadWork.data(), static_cast<size_t>(got), seed);
    std::memcpy(out + total, gReadWork.data(), static_cast<size_t>(got));
    total += got;
    if (got < chunk) break;  // end of the file
  }
  return total;
}

int32_t FileStream::WriteScrambled(const void* buffer, int32_t count, uint32_t seed, int64_t position) {
  if (!Manager()) return 0;
  if (position >= 0 && !Seek(position, kSeekStart)) return 0;
  Resync();
  if (count < 1) return 0;
  const auto* in = static_cast<const uint8_t*>(buffer);
  int32_t total = 0;
  while (total < count) {
    int32_t chunk = std::min(count - total, kScrambleChunk);
    // Scrambling happens in place, so it is done on a copy and the caller's bytes stay as they
    // were.
    std::memcpy(gWriteWork.data(), in + total, static_cast<size_t>(chunk));
    ScrambleBuffer(gWriteWork.data(), static_cast<size_t>(chunk), seed);
    int32_t put = gFileManager->Write(slot_, gWriteWork.data(), chunk);
    CopyError();
    if (put > 0) total += put;
    // Going on after a short write would put the next chunk at the wrong offset, out of step with
    // the keystream.
    if (put < chunk) break;
  }
  return total;
}

void ScrambleStreamBytes(uint8_t* bytes, size_t size, uint32_t seed) {
  for (size_t done = 0; done < size; done += static_cast<size_t>(FileStream::kScrambleChunk)) {
    // The steps must equal the chunks of WriteScrambled, or ReadScrambled could not undo the
    // result: 70000 bytes go as 32768, 32768 and 4464, each starting from the seed.
    ScrambleBuffer(bytes + done, std::min(size - done, static_cast<size_t>(FileStream::kScrambleChunk)), seed);
  }
}
