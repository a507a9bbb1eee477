#pragma once
// The component "Shape Manager": every sprite of the client (window backgrounds, buttons,
// pointers, icons, the glyphs of the shape fonts), loaded once from the "Shapes" file and drawn
// with a run-length transparent blit straight into the frame buffer.
//
// A shape is either an image (one frame at the start of its bytes) or a glyph set (256 int32
// frame offsets, then the frames). Frames are checked against their shape's bytes the first time
// they are asked for, so a damaged file can never make a draw read or write out of bounds; the
// draw itself then runs without per-pixel tests.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "render/frame_buffer.h"

class ShapeManager {
public:
  static constexpr int kSlotCount = 256;
  static constexpr int kNameBytes = 36;
  static constexpr int kDirectoryBytes = kSlotCount * kNameBytes;
  static constexpr int kGlyphCount = 256;
  // Frames larger than this in either direction are treated as damaged.
  static constexpr int kMaxFrameSide = 4096;

  // Loads every shape of the "Shapes" data file (a missing file leaves every slot empty) and sets
  // the shape clip to the whole frame.
  ShapeManager();
  // An empty manager, for a loader of its own (tests, tools).
  struct Empty {};
  explicit ShapeManager(Empty);
  virtual ~ShapeManager();
  ShapeManager(const ShapeManager&) = delete;
  ShapeManager& operator=(const ShapeManager&) = delete;

  // Replaces every slot by the records of a shapes file; false when it cannot be opened.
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
  // Index kGlyphCount of a slot's checks is the image interpretation.
  const uint8_t* CheckedFrame(int number, int index, size_t offset) const;

  std::array<std::unique_ptr<uint8_t[]>, kSlotCount> slots_;
  std::array<size_t, kSlotCount> sizes_{};
  std::array<char, kDirectoryBytes> directory_{};
  std::unique_ptr<std::array<std::array<uint8_t, kGlyphCount + 1>, kSlotCount>> checks_;
};

// Whether frame bytes at offset within a block of size bytes form a frame every draw can decode
// without leaving the block or the frame's own width.
bool IsSoundFrame(const uint8_t* block, size_t size, size_t offset);

// Frame fields (little-endian int32 at the start of a frame).
int FrameWidth(const uint8_t* frame);
int FrameHeight(const uint8_t* frame);
int FrameHotX(const uint8_t* frame);
int FrameHotY(const uint8_t* frame);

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
