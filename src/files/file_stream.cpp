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
  if (!Manager()) return false;
  slot_ = gFileManager->Open(path, mode);
  CopyError();
  return slot_ >= 0;
}

void FileStream::Close() {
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

bool FileStream::Seek(int64_t offset, int origin) {
  if (!Manager()) return false;
  bool ok = gFileManager->Seek(slot_, offset, origin) == kFileNoError;
  CopyError();
  return ok;
}

int32_t FileStream::Read(void* buffer, int32_t count, int64_t position) {
  if (!Manager()) return 0;
  if (position >= 0 && !Seek(position, kSeekStart)) return 0;
  int32_t got = gFileManager->Read(slot_, buffer, count);
  CopyError();
  return got;
}

int32_t FileStream::Write(const void* buffer, int32_t count, int64_t position) {
  if (!Manager()) return 0;
  if (position >= 0 && !Seek(position, kSeekStart)) return 0;
  int32_t put = gFileManager->Write(slot_, buffer, count);
  CopyError();
  return put;
}

int32_t FileStream::ReadScrambled(void* buffer, int32_t count, uint32_t seed, int64_t position) {
  if (!Manager()) return 0;
  if (position >= 0 && !Seek(position, kSeekStart)) return 0;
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
  if (count < 1) return 0;
  const auto* in = static_cast<const uint8_t*>(buffer);
  int32_t total = 0;
  while (total < count) {
    int32_t chunk = std::min(count - total, kScrambleChunk);
    std::memcpy(gWriteWork.data(), in + total, static_cast<size_t>(chunk));
    ScrambleBuffer(gWriteWork.data(), static_cast<size_t>(chunk), seed);
    int32_t put = gFileManager->Write(slot_, gWriteWork.data(), chunk);
    CopyError();
    if (put > 0) total += put;
    if (put < chunk) break;
  }
  return total;
}

void ScrambleStreamBytes(uint8_t* bytes, size_t size, uint32_t seed) {
  for (size_t done = 0; done < size; done += static_cast<size_t>(FileStream::kScrambleChunk)) {
    ScrambleBuffer(bytes + done, std::min(size - done, static_cast<size_t>(FileStream::kScrambleChunk)), seed);
  }
}
