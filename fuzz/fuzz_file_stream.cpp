// Hostile bytes drive the file stream: a script of positioned, scrambled and plain reads, writes
// and seeks with counts, seeds and positions taken from the input, over a file made of the input.
// Every transfer stays inside its buffer, a scrambled write read back with the same start gives
// the bytes written, and the stream never reports more bytes than it moved.

#include <cstdint>
#include <cstring>
#include <vector>

#include "files/file_stream.h"
#include "fuzz_support.h"

namespace {

// Pulls little values off the front of the input.
struct Script {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  uint32_t Next(int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= static_cast<uint32_t>(at < size ? data[at++] : 0) << (8 * i);
    return v;
  }
  bool Done() const { return at >= size; }
};

constexpr int32_t kBuffer = 3 * 32768 + 17;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzFolder setup("file-stream");
  static std::vector<uint8_t> buffer(kBuffer);
  static std::vector<uint8_t> again(kBuffer);
  setup.NextRun();
  WriteFuzzInput("stream", data, size);
  FileStream stream;
  if (!stream.Open("stream", kFileModeReadWrite)) abort();
  Script script{data, size};
  for (int step = 0; step < 64 && !script.Done(); ++step) {
    const uint32_t op = script.Next(1) % 6;
    const auto count = static_cast<int32_t>(script.Next(3) % (kBuffer + 1)) - (op == 0 ? 1 : 0);
    const auto position = static_cast<int64_t>(static_cast<int32_t>(script.Next(3) << 8) >> 8);  // may be negative
    const uint32_t seed = script.Next(4);
    switch (op) {
      case 0: {
        // count -1 reads the whole file, which may be larger than the buffer: refused then.
        const int32_t got = stream.Read(buffer.data(), count < 0 && stream.Size() > kBuffer ? 0 : count, position);
        if (got < 0 || got > kBuffer) abort();
        break;
      }
      case 1:
        if (stream.ReadScrambled(buffer.data(), count, seed, position) > count) abort();
        break;
      case 2: {
        const int64_t at = position < 0 ? 0 : position;
        std::memcpy(again.data(), data, std::min<size_t>(size, static_cast<size_t>(count)));
        const int32_t put = stream.WriteScrambled(again.data(), count, seed, at);
        if (put < 0 || put > count) abort();
        if (put == count && stream.ReadScrambled(buffer.data(), count, seed, at) == count &&
            std::memcmp(buffer.data(), again.data(), static_cast<size_t>(count)) != 0) {
          abort();
        }
        break;
      }
      case 3:
        if (stream.Write(data, static_cast<int32_t>(std::min<size_t>(size, static_cast<size_t>(count))), position) <
            0) {
          abort();
        }
        break;
      case 4:
        stream.Seek(position, static_cast<int>(seed % 4));
        break;
      default:
        if (stream.Size() < 0) abort();
        break;
    }
  }
  stream.Close();
  return 0;
}
