#pragma once
// An in-memory device-independent bitmap: the windowed frame buffer of a video mode, or an image
// loaded from a bitmap file (the character screens' backgrounds). Its pixels are always top row
// first, whatever order the file stored them in.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "files/bmp_format.h"

class DibSurface {
public:
  static constexpr int kInfoHeaderSize = kBmpInfoHeaderBytes;
  static constexpr int kFileHeaderSize = kBmpFileHeaderBytes;
  static constexpr int kPixelsPerMetre = 23617;

  DibSurface() = default;
  virtual ~DibSurface() = default;
  DibSurface(const DibSurface&) = delete;
  DibSurface& operator=(const DibSurface&) = delete;

  // An 8-bit bitmap of width x height for a video mode, pixels cleared to 0, colour table black.
  virtual bool Create(int width, int height);
  // Loads a bitmap file. A file that is not a bitmap, or whose headers do not fit its size,
  // leaves the surface empty and returns false.
  virtual bool Load(std::string_view path);
  // Parses a whole bitmap file held in memory, as Load does.
  virtual bool LoadFromBytes(const uint8_t* bytes, size_t size);
  // Writes the colour table from a 768-byte palette of 6-bit red, green, blue (each x 4).
  virtual void SetColourTable(const uint8_t* palette);
  void Release();

  bool IsEmpty() const { return pixels_ == nullptr; }
  uint8_t* Pixels() { return pixels_; }
  const uint8_t* Pixels() const { return pixels_; }
  // Width and height in pixels (the height positive: rows are top row first).
  int Width() const { return width_; }
  int Height() const { return height_; }
  int BitsPerPixel() const { return bitsPerPixel_; }
  // Bytes per pixel row (rows are padded to four bytes, as the file format stores them).
  int Pitch() const { return pitch_; }
  // The 40-byte information header (its height negative once loaded: top row first).
  const uint8_t* InfoHeader() const { return block_.get(); }
  // Colour table entries of blue, green, red, 0; ColourCount() of them.
  const uint8_t* ColourTable() const { return colourTable_; }
  int ColourCount() const { return colourCount_; }

  // The file header; filled only by whoever saves the image.
  uint8_t fileHeader[kFileHeaderSize] = {};

private:
  bool Adopt(std::unique_ptr<uint8_t[]> block, size_t size, size_t pixelOffset);

  std::unique_ptr<uint8_t[]> block_;
  size_t blockSize_ = 0;
  uint8_t* colourTable_ = nullptr;
  uint8_t* pixels_ = nullptr;
  int colourCount_ = 0;
  int width_ = 0;
  int height_ = 0;
  int bitsPerPixel_ = 0;
  int pitch_ = 0;
};
