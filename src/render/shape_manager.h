#pragma once
// The component "Shape Manager": every sprite of the client (window backgrounds, buttons,
// pointers, icons, the glyphs of the shape fonts), loaded once from the "Shapes" file and drawn
// with a run-length transparent blit straight into the frame buffer.
//
// A shape is either an image (one frame at the start of its bytes) or a glyph set (256 int32
// frame offsets, then the frames); files/shape_frame.h holds the format. Frames are checked against their shape's bytes
// the first time they are asked for, so a damaged file can never make a draw read or write out of bounds; the draw
// itself then runs without per-pixel tests.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "files/shape_frame.h"
#include "render/frame_buffer.h"

class RecordFile;

class ShapeManager {
public:
  static constexpr int kSlotCount = 256;
  static constexpr int kNameBytes = 36;
  static constexpr int kDirectoryBytes = kSlotCount * kNameBytes;
  static constexpr int kGlyphCount = kShapeGlyphCount;
  // Frames larger than this in either direction are treated as damaged.
  static constexpr int kMaxFrameSide = kShapeMaxFrameSide;
  // The most one shape and the whole table may take. Records are only checked to lie inside the
  // file, so a damaged table can point many records at one large area; each would be copied
  // separately. The real shapes are a few hundred kilobytes at the most, the file a few megabytes.
  static constexpr size_t kMaxShapeBytes = size_t{4} << 20;
  static constexpr size_t kMaxTableBytes = size_t{64} << 20;

  // Loads every shape of the "Shapes" data file (a missing file leaves every slot empty) and sets
  // the shape clip to the whole frame.
  ShapeManager();
  // An empty manager, for a loader of its own (tests, tools).
  struct Empty {};
  explicit ShapeManager(Empty);
  virtual ~ShapeManager();
  ShapeManager(const ShapeManager&) = delete;
  ShapeManager& operator=(const ShapeManager&) = delete;

  // Replaces every slot by the records of a shapes file; false when it cannot be opened. Records
  // past the limits above, or that memory cannot be found for, are left empty with a trace line.
  virtual bool Load(std::string_view path);
  // Puts the bytes of one shape into slot number (1..255) and its name into the directory.
  virtual bool PutShape(int number, std::string_view name, const uint8_t* bytes, size_t size);
  // The number 1..255 of the first shape whose name equals name exactly, or -1.
  virtual int FindShape(std::string_view name) const;

  // The raw bytes of a slot (null when empty or out of range) and their size.
  const uint8_t* Shape(int number) const;
  size_t ShapeSize(int number) const;
  // The shape as an image: its checked frame, or null for an empty slot or a damaged frame.
  const uint8_t* ImageFrame(int number) const;
  // Glyph code of a glyph set: its checked frame, or null when it has none or it is damaged.
  const uint8_t* GlyphFrame(int number, int code) const;

private:
  enum Check : uint8_t { kUnchecked = 0, kGood = 1, kBad = 2 };
  void ClearSlots();
  // Takes record i of the open file into its slot within the bytes still allowed; false when not.
  bool LoadRecord(RecordFile& file, int i, size_t& allowed);
  // Index kGlyphCount of a slot's checks is the image interpretation.
  const uint8_t* CheckedFrame(int number, int index, size_t offset) const;

  std::array<std::unique_ptr<uint8_t[]>, kSlotCount> slots_;
  std::array<size_t, kSlotCount> sizes_{};
  std::array<char, kDirectoryBytes> directory_{};
  std::unique_ptr<std::array<std::array<uint8_t, kGlyphCount + 1>, kSlotCount>> checks_;
};

// The shape clip (inclusive); the frame sets it to the whole frame before the windows draw.
extern ClipRect gShapeClip;
void SetShapeClip(int left, int top, int right, int bottom);
void ResetShapeClip();

// Through gShapeManager; -1 when it is not installed.
int FindShape(std::string_view name);
// Draws a checked frame (from ImageFrame / GlyphFrame) with its own pixels, its hot spot at
// (x, y), clipped to the shape clip; a null frame draws nothing.
void DrawShape(const uint8_t* frame, int x, int y);
// The same with every opaque pixel in one colour.
void DrawShapeSolid(const uint8_t* frame, int x, int y, uint8_t colour);
// Shape number n as an image through gShapeManager; nothing for a missing shape.
void DrawShapeNumber(int number, int x, int y);
