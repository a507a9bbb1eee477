#pragma once
// The component "Video System": the video mode, the palette and the presentation of the 8-bit
// frame through the platform. The frame always lives in a DibSurface; windowed it is presented
// 1:1, full screen the platform shows it on the desktop in full-screen mode, scaled.
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "files/palette_format.h"

class DibSurface;

class VideoSystem {
public:
  static constexpr int kPaletteBytes = ::kPaletteBytes;

  VideoSystem();
  virtual ~VideoSystem();
  VideoSystem(const VideoSystem&) = delete;
  VideoSystem& operator=(const VideoSystem&) = delete;

  // Stores the size, makes a new frame surface and restyles the window for the mode; resets the
  // clip to the whole frame. A failed full-screen set-up ends the program through ReportError.
  virtual bool SetMode(int width, int height, bool fullScreen);
  // Leaves the mode (full screen back to a window of the frame's size); resets the clip.
  virtual void LeaveMode();
  // The same size in the other kind of mode; the palette is kept.
  virtual void ToggleFullScreen();
  virtual bool IsFullScreen() const { return fullScreen_; }
  // 1 = flip, 0 = blit. Both present the whole frame here.
  virtual void SetPresentMode(int flag) { presentMode_ = flag; }
  // Reads a 768-byte palette file into destination; a missing or short file leaves it unchanged.
  virtual bool LoadPalette(std::string_view path, uint8_t* destination);
  // Takes a 768-byte palette of 6-bit components for the frame.
  virtual void SetPalette(const uint8_t* palette);
  // Fills the whole frame with one palette index.
  virtual void Clear(uint8_t colour);
  // Points the frame buffer globals at the frame; false when there is no frame to draw into.
  virtual bool Lock();
  // Clears the frame buffer pointer and shows the frame.
  virtual void Present();

  int Width() const { return width_; }
  int Height() const { return height_; }
  int PresentMode() const { return presentMode_; }
  // The palette last set: 256 entries of red, green, blue, 0..63.
  const uint8_t* Palette() const { return palette_.data(); }
  DibSurface* Surface() { return surface_.get(); }

private:
  void RestyleWindow(bool fullScreen);

  std::array<uint8_t, kPaletteBytes> palette_{};
  std::unique_ptr<DibSurface> surface_;
  int width_ = 0;
  int height_ = 0;
  int presentMode_ = 1;
  bool fullScreen_ = false;
};
