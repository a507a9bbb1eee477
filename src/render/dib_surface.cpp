/*
 * Keeps a bitmap in one heap block laid out like a BMP file without its file header: information
 * header, colour table, pixels. Create builds such a block for a video mode; Load reads a file and
 * hands the bytes to LoadFromBytes, which checks the headers before it copies anything. The colour
 * table and pixel pointers point into that block, so they go stale at the next Release, and
 * Create, Load and LoadFromBytes each begin with one.
 */
#include "render/dib_surface.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "files/bmp_format.h"
#include "files/file_manager.h"
#include "files/file_stream.h"
#include "files/palette_format.h"
#include "files/try_allocate.h"
#include "shell/byte_order.h"
#include "shell/system_services.h"

namespace {

constexpr int kColourEntryBytes = kBmpColourEntryBytes;
constexpr int kModeColours = kPaletteColours;
// Bounds the arithmetic too: at 32 bits per pixel the largest image takes 16384 * 4 * 16384 = 2^30
// bytes, which still fits an int.
constexpr int kMaxSide = 16384;
// Larger files are not images this client shows.
constexpr int64_t kMaxFileBytes = 64 * 1024 * 1024;

bool IsKnownDepth(int bits) {
  return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// Swaps rows pairwise from both ends through one spare row. Of 5 rows, 0 trades with 4 and 1 with
// 3, and the middle one stays.
void FlipRows(uint8_t* pixels, int64_t pitch, int rows) {
  std::vector<uint8_t> spare(static_cast<size_t>(pitch));
  for (int top = 0, bottom = rows - 1; top < bottom; ++top, --bottom) {
    uint8_t* a = pixels + top * pitch;
    uint8_t* b = pixels + bottom * pitch;
    std::memcpy(spare.data(), a, static_cast<size_t>(pitch));
    std::memcpy(a, b, static_cast<size_t>(pitch));
    std::memcpy(b, spare.data(), static_cast<size_t>(pitch));
  }
}

}  // namespace

void DibSurface::Release() {
  block_.reset();
  blockSize_ = 0;
  colourTable_ = nullptr;
  pixels_ = nullptr;
  colourCount_ = 0;
  width_ = 0;
  height_ = 0;
  bitsPerPixel_ = 0;
  pitch_ = 0;
}

bool DibSurface::Create(int width, int height) {
  Release();
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return false;
  const int64_t pitch = BmpRowBytes(width, 8);
  const size_t tableBytes = kModeColours * kColourEntryBytes;
  const size_t size = kInfoHeaderSize + tableBytes + static_cast<size_t>(pitch * height);
  auto block = std::make_unique<uint8_t[]>(size);
  std::memset(block.get(), 0, size);
  BmpInfo info;
  info.width = width;
  // Adopt reads this field back and negates it again, so the sign must stay negative here.
  info.height = -height;  // top row first
  info.imageBytes = static_cast<uint32_t>(width * height);
  info.pixelsPerMetre = kPixelsPerMetre;
  info.coloursUsed = kModeColours;
  WriteBmpInfoHeader(block.get(), info);
  return Adopt(std::move(block), size, kInfoHeaderSize + tableBytes);
}

bool DibSurface::Load(std::string_view path) {
  Release();
  FileStream stream;
  if (!stream.Open(path, kFileModeRead)) return false;
  const int64_t size = stream.Size();
  // The upper limit also keeps the size within the int32_t that Read takes below.
  if (size < kFileHeaderSize || size > kMaxFileBytes) {
    Trace("DibSurface - \"%.*s\" is not an image this client reads", static_cast<int>(path.size()), path.data());
    return false;
  }
  auto bytes = TryAllocateBytes(static_cast<size_t>(size));
  if (bytes == nullptr) {
    Trace("DibSurface - no memory to read \"%.*s\"", static_cast<int>(path.size()), path.data());
    return false;
  }
  const bool complete = stream.Read(bytes.get(), static_cast<int32_t>(size), 0) == size;
  stream.Close();
  // LoadFromBytes keeps its own copy, so this buffer may go when the function returns. A short
  // read fails before any parsing.
  return complete && LoadFromBytes(bytes.get(), static_cast<size_t>(size));
}

bool DibSurface::LoadFromBytes(const uint8_t* bytes, size_t size) {
  Release();
  if (bytes == nullptr || size < kFileHeaderSize || bytes[0] != 'B' || bytes[1] != 'M') return false;
  const size_t blockSize = size - kFileHeaderSize;
  const uint8_t* block = bytes + kFileHeaderSize;
  if (blockSize < kInfoHeaderSize) return false;
  const BmpInfo info = ReadBmpInfoHeader(block);
  const int64_t headerSize = info.headerSize;
  const int width = info.width;
  const int height = info.height;
  const int bits = info.bitsPerPixel;
  const uint32_t compression = info.compression;
  const int64_t used = info.coloursUsed;
  // Headers longer than 40 bytes pass as long as they fit the block. The lower bound on height
  // also makes the negations below safe, since the smallest int has no positive counterpart.
  const bool sane = headerSize >= kInfoHeaderSize && headerSize <= static_cast<int64_t>(blockSize) && width > 0 &&
                    width <= kMaxSide && height != 0 && height >= -kMaxSide && height <= kMaxSide &&
                    IsKnownDepth(bits) && compression == kBmpNoCompression;
  if (!sane) {
    Trace("DibSurface - unsupported or damaged bitmap header");
    return false;
  }
  int64_t colours = 0;
  // Below 16 bits, pixels are table indices and a stored count of 0 means the full table, so 4
  // bits give 16 entries. Deeper images get no table here.
  if (bits < 16) {
    const int64_t most = int64_t{1} << bits;
    colours = used != 0 ? used : most;
    if (colours > most) {
      Trace("DibSurface - damaged colour count %lld", static_cast<long long>(colours));
      return false;
    }
  }
  const int64_t tableEnd = headerSize + colours * kColourEntryBytes;
  // The pixels sit where the file header says when that is behind the colour table, else right
  // behind it.
  const int64_t stated = static_cast<int64_t>(BmpPixelOffset(bytes)) - kFileHeaderSize;
  // With a 40-byte header and 256 colours the table ends at 40 + 1024 = 1064. A file offset of
  // 1078 less the 14-byte file header gives the same 1064, while an offset of 0 falls back to the
  // table's end.
  const int64_t pixelOffset = stated >= tableEnd ? stated : tableEnd;
  const int rows = height < 0 ? -height : height;
  const int64_t pitch = BmpRowBytes(width, bits);
  if (pixelOffset + pitch * rows > static_cast<int64_t>(blockSize)) {
    Trace("DibSurface - bitmap pixels run past the end of the file");
    return false;
  }
  auto copy = TryAllocateBytes(blockSize);
  if (copy == nullptr) {
    Trace("DibSurface - no memory for a bitmap of %zu bytes", blockSize);
    return false;
  }
  std::memcpy(copy.get(), block, blockSize);
  // A positive height means the file stores the bottom row first. The height field at offset 8 is
  // negated along with the flip, so that the header handed out by InfoHeader matches the pixels.
  if (height > 0) {
    FlipRows(copy.get() + pixelOffset, pitch, rows);
    WriteLittleInt(copy.get() + 8, -height);
  }
  // The members are set only after the last check, so a failure leaves the surface as empty as
  // Release made it.
  block_ = std::move(copy);
  blockSize_ = blockSize;
  colourTable_ = colours > 0 ? block_.get() + headerSize : nullptr;
  pixels_ = block_.get() + pixelOffset;
  colourCount_ = static_cast<int>(colours);
  width_ = width;
  height_ = rows;
  bitsPerPixel_ = bits;
  pitch_ = static_cast<int>(pitch);
  return true;
}

// Takes over a block built by Create and derives the members from its header, so the two cannot
// disagree. It expects a negative height and a colour table directly behind the 40-byte header.
bool DibSurface::Adopt(std::unique_ptr<uint8_t[]> block, size_t size, size_t pixelOffset) {
  block_ = std::move(block);
  blockSize_ = size;
  uint8_t* info = block_.get();
  width_ = ReadLittleInt(info + 4);
  height_ = -ReadLittleInt(info + 8);
  bitsPerPixel_ = ReadLittleShort(info + 14);
  pitch_ = static_cast<int>(BmpRowBytes(width_, bitsPerPixel_));
  colourCount_ = ReadLittleInt(info + 32);
  colourTable_ = info + kInfoHeaderSize;
  pixels_ = info + pixelOffset;
  return true;
}

// The palette holds red, green, blue and the table blue, green, red, 0, hence the crossed indices.
// A component of 63 becomes 252; 64 would give 256, which wraps to 0 in a byte. Surfaces without a
// table are left alone.
void DibSurface::SetColourTable(const uint8_t* palette) {
  if (palette == nullptr || colourTable_ == nullptr) return;
  for (int i = 0; i < std::min(colourCount_, kModeColours); ++i) {
    uint8_t* entry = colourTable_ + i * kColourEntryBytes;
    const uint8_t* rgb = palette + i * 3;
    // Components are 6-bit; a damaged palette must not wrap round to dark colours.
    entry[0] = static_cast<uint8_t>(std::min<int>(rgb[2], kPaletteMaxComponent) * 4);
    entry[1] = static_cast<uint8_t>(std::min<int>(rgb[1], kPaletteMaxComponent) * 4);
    entry[2] = static_cast<uint8_t>(std::min<int>(rgb[0], kPaletteMaxComponent) * 4);
    entry[3] = 0;
  }
}
