/*
 * Turns run-length sprites into pixels in the locked frame buffer and owns the table of bytes they
 * come from. Load or PutShape fills a slot and clears its stored verdicts; ImageFrame and
 * GlyphFrame then find a frame in the slot, check it once and hand out a pointer into the slot's
 * own bytes. The draw functions clip that frame to gShapeClip and decode it row by row. Decoding
 * does no checks of its own, so it depends on getting frames that passed the check.
 */
#include "render/shape_manager.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "files/data_file_path.h"
#include "files/file_manager.h"
#include "files/record_file.h"
#include "files/try_allocate.h"
#include "render/components.h"
#include "shell/byte_order.h"
#include "shell/system_services.h"

// Edges are inclusive, so -1 against 0 describes an empty rectangle until a clip is set.
ClipRect gShapeClip = {0, 0, -1, -1};

namespace {

// The drawing area: the shape clip as far as it lies on a locked frame.
bool DrawableShapeClip(ClipRect& clip) {
  if (gFrameBuffer == nullptr) return false;
  clip = ClipToFrame(gShapeClip);
  // Inclusive edges again: a clip one pixel wide has left equal to right and still draws.
  return clip.left <= clip.right && clip.top <= clip.bottom;
}

// Runs are short (most under 64 pixels), where a library call or a string instruction costs more
// than the copy itself: runs are moved with a few overlapping 16-, 8-, 4- or 2-byte moves that
// never touch a byte outside the run, inlined into the row loop.
template <typename Word>
Word LoadWord(const uint8_t* p) {
  Word v;
  // memcpy allows any alignment, which run pixels need because they start at arbitrary byte
  // addresses.
  std::memcpy(&v, p, sizeof v);
  return v;
}

template <typename Word>
void StoreWord(uint8_t* p, Word v) {
  std::memcpy(p, &v, sizeof v);
}

struct Bytes16 {
  uint64_t low, high;
};

[[gnu::always_inline]] inline void Copy16(uint8_t* dst, const uint8_t* src) {
  // Both halves are loaded before either is stored: a 16-byte load and store.
  StoreWord(dst, LoadWord<Bytes16>(src));
}

[[gnu::always_inline]] inline void CopyShortRun(uint8_t* dst, const uint8_t* src, int count) {
  // Two moves cover every length of the class: for 11 bytes they take 0..7 and 3..10, and the
  // shared bytes are written twice with equal values.
  if (count >= 8) {
    const auto a = LoadWord<uint64_t>(src);
    const auto b = LoadWord<uint64_t>(src + count - 8);
    StoreWord(dst, a);
    StoreWord(dst + count - 8, b);
  } else if (count >= 4) {
    const auto a = LoadWord<uint32_t>(src);
    const auto b = LoadWord<uint32_t>(src + count - 4);
    StoreWord(dst, a);
    StoreWord(dst + count - 4, b);
  } else if (count >= 2) {
    const auto a = LoadWord<uint16_t>(src);
    const auto b = LoadWord<uint16_t>(src + count - 2);
    StoreWord(dst, a);
    StoreWord(dst + count - 2, b);
  } else if (count == 1) {
    *dst = *src;
  }
}

[[gnu::always_inline]] inline void CopyRun(uint8_t* dst, const uint8_t* src, int count) {
  if (count < 16) {
    CopyShortRun(dst, src, count);
  } else if (count <= 32) {
    // For 20 bytes this copies 0..15 and then 4..19.
    Copy16(dst, src);
    Copy16(dst + count - 16, src + count - 16);
  } else {
    // Whole 32-byte steps, then one more ending exactly at the run's end (overlapping the last).
    for (int i = 0; i + 32 < count; i += 32) {
      Copy16(dst + i, src + i);
      Copy16(dst + i + 16, src + i + 16);
    }
    // With 70 bytes the loop covers 0..63 and this tail 38..69. With 64 the loop stops after one
    // step and the tail supplies 32..63, so an exact multiple is not copied twice.
    Copy16(dst + count - 32, src + count - 32);
    Copy16(dst + count - 16, src + count - 16);
  }
}

void FillRun(uint8_t* dst, uint8_t colour, int count) {
  // The multiplication repeats the colour in all eight bytes: 0x2A becomes 0x2A2A2A2A2A2A2A2A.
  const uint64_t word = 0x0101010101010101ull * colour;
  if (count >= 8 && count <= 64) {
    for (int i = 0; i + 8 <= count; i += 8) StoreWord(dst + i, word);
    // The tail ends exactly at the run's end: 20 bytes are filled as 0..7, 8..15 and then 12..19.
    StoreWord(dst + count - 8, word);
  } else if (count > 64) {
    std::memset(dst, colour, static_cast<size_t>(count));
  } else {
    for (int i = 0; i < count; ++i) dst[i] = colour;
  }
}

template <bool kSolid>
[[gnu::always_inline]] inline void WriteRun(uint8_t* dst, const uint8_t* src, int count, uint8_t colour) {
  if constexpr (kSolid) {
    FillRun(dst, colour, count);
  } else {
    CopyRun(dst, src, count);
  }
}

// A row is a chain of skip byte, count byte and count pixel bytes. Skip 3, count 2 writes columns
// 3 and 4, and the next skip counts from column 5. There is no bounds test, so the frame must lie
// wholly inside the clip. Solid drawing ignores the pixel values but still steps over them.
template <bool kSolid>
void DecodeRow(const uint8_t* row, uint8_t* dst, uint8_t colour) {
  for (;;) {
    const int skip = *row++;
    if (skip == kShapeEndOfRow) return;
    dst += skip;
    const int count = *row++;
    WriteRun<kSolid>(dst, row, count, colour);
    dst += count;
    row += count;
  }
}

// Decodes a row whose first column is at frame column left, writing only columns
// clipLeft..clipRight of the frame row.
template <bool kSolid>
void DecodeRowClipped(const uint8_t* row, uint8_t* frameRow, int left, int clipLeft, int clipRight, uint8_t colour) {
  int column = left;
  for (;;) {
    const int skip = *row++;
    if (skip == kShapeEndOfRow) return;
    column += skip;
    // Columns only grow along a row, so nothing further can be visible. Stopping early is harmless
    // because each row is found through the row table, not from the end of the previous one.
    if (column > clipRight) return;
    const int count = *row++;
    // A run of 10 at column 5 under a clip of 8..12 gives first 8 and last 12: five pixels, read
    // from the fourth pixel of the run. A run wholly left of the clip gives last below first and
    // is only stepped over.
    const int first = std::max(column, clipLeft);
    const int last = std::min(column + count - 1, clipRight);
    if (first <= last) WriteRun<kSolid>(frameRow + first, row + (first - column), last - first + 1, colour);
    column += count;
    row += count;
  }
}

template <bool kSolid>
void DrawFrame(const uint8_t* frame, int x, int y, uint8_t colour) {
  ClipRect clip;
  if (frame == nullptr || !DrawableShapeClip(clip)) return;
  const int width = FrameWidth(frame);
  const int height = FrameHeight(frame);
  if (width <= 0 || height <= 0) return;
  // Wide arithmetic: positions far outside the frame must not wrap into it.
  const long long left = static_cast<long long>(x) - FrameHotX(frame);
  const long long top = static_cast<long long>(y) - FrameHotY(frame);
  const long long right = left + width - 1;
  const long long bottom = top + height - 1;
  // Past this test the frame overlaps the clip, so left is near enough to the frame to be narrowed
  // to int below.
  if (left > clip.right || top > clip.bottom || right < clip.left || bottom < clip.top) return;
  const uint8_t* rowTable = frame + kShapeFrameHeaderBytes;
  // Decided once for the whole frame, so the common unclipped case avoids the tests on each run.
  const bool inside = left >= clip.left && top >= clip.top && right <= clip.right && bottom <= clip.bottom;
  // With top at -5 and clip.top at 0, drawing starts at row 5 of the frame.
  const int firstRow = static_cast<int>(std::max<long long>(0, clip.top - top));
  const int lastRow = static_cast<int>(std::min<long long>(height - 1, clip.bottom - top));
  const ptrdiff_t pitch = gFramePitch;
  uint8_t* frameRow = gFrameBuffer + static_cast<ptrdiff_t>(top + firstRow) * pitch;
  if (inside) {
    for (int r = firstRow; r <= lastRow; ++r, frameRow += pitch)
      DecodeRow<kSolid>(frame + ReadLittleInt(rowTable + 4 * r), frameRow + left, colour);
    return;
  }
  for (int r = firstRow; r <= lastRow; ++r, frameRow += pitch) {
    // Row table entries are 4-byte offsets counted from the start of the frame, header included,
    // not from the table.
    DecodeRowClipped<kSolid>(frame + ReadLittleInt(rowTable + 4 * r), frameRow, static_cast<int>(left), clip.left,
                             clip.right, colour);
  }
}

}  // namespace

// Delegating first creates checks_, which Load needs because ClearSlots writes through it.
ShapeManager::ShapeManager() : ShapeManager(Empty{}) {
  const std::string path = DataFilePath("Shapes");
  // Without the shapes there are no windows, fonts or pointer to show.
  if (path.empty() || !Load(path)) ReportUnusableDataFile(path);
  ResetShapeClip();
}

// The new table is zero-filled, and zero is kUnchecked, so no frame starts out as good.
ShapeManager::ShapeManager(Empty)
    : checks_(std::make_unique<std::array<std::array<uint8_t, kGlyphCount + 1>, kSlotCount>>()) {}

ShapeManager::~ShapeManager() {
  ClearSlots();
}

void ShapeManager::ClearSlots() {
  for (auto& slot : slots_) slot.reset();
  sizes_.fill(0);
  directory_.fill(0);
  // Verdicts describe particular bytes; a kGood left from the old ones would let new bytes be
  // drawn unchecked.
  for (auto& checks : *checks_) checks.fill(kUnchecked);
}

bool ShapeManager::LoadRecord(RecordFile& file, int i, size_t& allowed) {
  const auto size = static_cast<size_t>(file.RecordSize(i));
  // Tested before allocating, so an oversized record costs no memory. The limit also keeps size
  // within int32_t for the read below.
  if (size > kMaxShapeBytes || size > allowed) {
    Trace("ShapeManager - record %d of %zu bytes is larger than a shape may be, left empty", i, size);
    return false;
  }
  auto bytes = TryAllocateBytes(size);
  if (bytes == nullptr) {
    Trace("ShapeManager - no memory for record %d of %zu bytes, left empty", i, size);
    return false;
  }
  if (file.ReadRecord(bytes.get(), static_cast<int32_t>(size), i) != static_cast<int32_t>(size)) {
    Trace("ShapeManager - record %d could not be read", i);
    return false;
  }
  // The slot changes only after a complete read, and only a stored record uses up the allowance.
  slots_[static_cast<size_t>(i)] = std::move(bytes);
  sizes_[static_cast<size_t>(i)] = size;
  allowed -= size;
  return true;
}

bool ShapeManager::Load(std::string_view path) {
  // Clearing comes before opening, so a failed open leaves an empty table, and every pointer
  // handed out earlier becomes invalid.
  ClearSlots();
  RecordFile file;
  if (!file.Open(path, kFileModeRead, 0)) return false;
  // Shared by all records: 64 MiB is enough for sixteen shapes of the full 4 MiB.
  size_t allowed = kMaxTableBytes;
  for (int i = 0; i < kSlotCount; ++i) {
    if (file.RecordSize(i) > 0) LoadRecord(file, i, allowed);
  }
  // Slot 0 is the directory; only its first 256 entries have names.
  if (slots_[0] != nullptr)
    std::memcpy(directory_.data(), slots_[0].get(), std::min<size_t>(sizes_[0], kDirectoryBytes));
  file.Close();
  return true;
}

bool ShapeManager::PutShape(int number, std::string_view name, const uint8_t* bytes, size_t size) {
  // Slot 0 is refused because it holds the directory.
  if (number < 1 || number >= kSlotCount || bytes == nullptr || size == 0) return false;
  if (size > kMaxShapeBytes) return false;
  auto copy = TryAllocateBytes(size);
  if (copy == nullptr) return false;
  std::memcpy(copy.get(), bytes, size);
  const auto slot = static_cast<size_t>(number);
  // The copy is complete before the old shape is released, so a refused call keeps the old one.
  // Frame pointers into the replaced shape end here, and its verdicts are reset with it.
  slots_[slot] = std::move(copy);
  sizes_[slot] = size;
  (*checks_)[slot].fill(kUnchecked);
  char* entry = directory_.data() + slot * kNameBytes;
  std::memset(entry, 0, kNameBytes);
  // At most 35 bytes are kept, leaving a zero at the end. A 40-byte name is stored, and later
  // found, as its first 35.
  std::memcpy(entry, name.data(), std::min<size_t>(name.size(), kNameBytes - 1));
  return true;
}

int ShapeManager::FindShape(std::string_view name) const {
  // Unnamed entries read as empty strings and would otherwise match.
  if (name.empty()) return -1;
  for (int i = 1; i < kSlotCount; ++i) {
    const char* entry = directory_.data() + static_cast<size_t>(i) * kNameBytes;
    // The length is bounded because an entry loaded from the file may fill all 36 bytes without a
    // zero.
    if (std::string_view(entry, strnlen(entry, kNameBytes)) == name) return i;
  }
  return -1;
}

const uint8_t* ShapeManager::Shape(int number) const {
  if (number < 0 || number >= kSlotCount) return nullptr;
  return slots_[static_cast<size_t>(number)].get();
}

size_t ShapeManager::ShapeSize(int number) const {
  if (number < 0 || number >= kSlotCount) return 0;
  return sizes_[static_cast<size_t>(number)];
}

// Callers must have checked number and index and that the slot is filled. The verdict is kept per
// index without its offset, which works because an index has one offset as long as the bytes stay
// the same.
const uint8_t* ShapeManager::CheckedFrame(int number, int index, size_t offset) const {
  const auto slot = static_cast<size_t>(number);
  uint8_t& check = (*checks_)[slot][static_cast<size_t>(index)];
  const uint8_t* bytes = slots_[slot].get();
  if (check == kUnchecked) {
    // Storing the verdict also limits the trace to one line per damaged frame.
    check = IsSoundFrame(bytes, sizes_[slot], offset) ? kGood : kBad;
    if (check == kBad) Trace("ShapeManager - shape %d frame %d is damaged", number, index);
  }
  return check == kGood ? bytes + offset : nullptr;
}

const uint8_t* ShapeManager::ImageFrame(int number) const {
  if (number < 1 || number >= kSlotCount || slots_[static_cast<size_t>(number)] == nullptr) return nullptr;
  return CheckedFrame(number, kGlyphCount, 0);
}

const uint8_t* ShapeManager::GlyphFrame(int number, int code) const {
  if (number < 1 || number >= kSlotCount || code < 0 || code >= kGlyphCount) return nullptr;
  const auto slot = static_cast<size_t>(number);
  // The whole offset table must be present before an entry is read.
  if (slots_[slot] == nullptr || sizes_[slot] < kShapeGlyphTableBytes) return nullptr;
  const int32_t offset = ReadLittleInt(slots_[slot].get() + 4 * code);
  // Zero or less means no glyph; a negative value would become a huge size_t in the cast below.
  if (offset <= 0) return nullptr;
  return CheckedFrame(number, code, static_cast<size_t>(offset));
}

void SetShapeClip(int left, int top, int right, int bottom) {
  // Stored as given, even beyond the frame; each draw cuts it to the frame.
  gShapeClip = ClipRect{left, top, right, bottom};
}

void ResetShapeClip() {
  gShapeClip = WholeFrame();
}

int FindShape(std::string_view name) {
  return gShapeManager != nullptr ? gShapeManager->FindShape(name) : -1;
}

void DrawShape(const uint8_t* frame, int x, int y) {
  DrawFrame<false>(frame, x, y, 0);
}

void DrawShapeSolid(const uint8_t* frame, int x, int y, uint8_t colour) {
  DrawFrame<true>(frame, x, y, colour);
}

void DrawShapeNumber(int number, int x, int y) {
  if (gShapeManager != nullptr) DrawShape(gShapeManager->ImageFrame(number), x, y);
}
