#include "render/video_system.h"

#include <cstring>

#include "files/data_file_path.h"
#include "files/file_manager.h"
#include "files/file_stream.h"
#include "platform/platform.h"
#include "render/dib_surface.h"
#include "render/frame_buffer.h"
#include "shell/system_services.h"

namespace {

// The full-screen driver reports its failures under this source name and these lines.
constexpr const char* kDriverSource = "DirectDrawDriver";
constexpr int kLineInit = 41;
constexpr int kLineVideoMode = 94;

}  // namespace

VideoSystem::VideoSystem() = default;

VideoSystem::~VideoSystem() {
  if (gFrameBuffer != nullptr && surface_ != nullptr && gFrameBuffer == surface_->Pixels()) SetFrameBuffer(nullptr, 0);
}

bool VideoSystem::SetMode(int width, int height, bool fullScreen) {
  auto surface = std::make_unique<DibSurface>();
  if (!surface->Create(width, height)) {
    Trace("VideoSystem - no frame of %d x %d", width, height);
    return false;
  }
  surface->SetColourTable(palette_.data());
  width_ = width;
  height_ = height;
  if (gFrameBuffer != nullptr && surface_ != nullptr && gFrameBuffer == surface_->Pixels()) SetFrameBuffer(nullptr, 0);
  surface_ = std::move(surface);
  SetFrameSize(width, height);
  RestyleWindow(fullScreen);
  gClip = WholeFrame();
  return true;
}

void VideoSystem::RestyleWindow(bool fullScreen) {
  if (fullScreen) {
    // The desktop's full-screen mode stands for the exclusive 8-bit display mode: the platform
    // shows the frame scaled, so a failure here is the failure to set the video mode.
    if (gPlatform == nullptr) ReportError(kDriverSource, kLineInit, "Unable to init direct draw.");
    if (!gPlatform->SetWindowMode(width_, height_, true)) {
      ReportError(kDriverSource, kLineVideoMode, "Unable to set video mode.");
    }
    fullScreen_ = true;
  } else {
    fullScreen_ = false;
    if (gPlatform != nullptr && !gPlatform->SetWindowMode(width_, height_, false)) {
      Trace("VideoSystem - the window could not be restyled for %d x %d", width_, height_);
    }
  }
  if (gPlatform != nullptr) gPlatform->ShowMainWindow();
}

void VideoSystem::LeaveMode() {
  // Full screen: giving the display back; windowed: the client area is the frame's size again.
  fullScreen_ = false;
  if (gPlatform != nullptr && width_ > 0 && height_ > 0) gPlatform->SetWindowMode(width_, height_, false);
  gClip = WholeFrame();
}

void VideoSystem::ToggleFullScreen() {
  const bool fullScreen = !fullScreen_;
  LeaveMode();
  SetMode(width_, height_, fullScreen);
}

bool VideoSystem::LoadPalette(std::string_view path, uint8_t* destination) {
  if (destination == nullptr) return false;
  FileStream stream;
  std::array<uint8_t, kPaletteBytes> bytes{};
  const bool complete =
      stream.Open(path, kFileModeRead) && stream.Read(bytes.data(), kPaletteBytes, 0) == kPaletteBytes;
  stream.Close();
  if (!complete) {
    Trace("VideoSystem - palette \"%.*s\" is missing or short", static_cast<int>(path.size()), path.data());
    // Without the game palette every colour is black: nothing, not even the pointer, can be seen.
    if (path == DataFilePath("Palette")) ReportUnusableDataFile(path);
    return false;
  }
  std::memcpy(destination, bytes.data(), kPaletteBytes);
  return true;
}

void VideoSystem::SetPalette(const uint8_t* palette) {
  if (palette == nullptr) return;
  std::memcpy(palette_.data(), palette, kPaletteBytes);
  if (surface_ != nullptr) surface_->SetColourTable(palette_.data());
}

void VideoSystem::Clear(uint8_t colour) {
  if (surface_ == nullptr || surface_->IsEmpty()) return;
  std::memset(surface_->Pixels(), colour, static_cast<size_t>(surface_->Pitch()) * static_cast<size_t>(height_));
}

bool VideoSystem::Lock() {
  if (surface_ == nullptr || surface_->IsEmpty()) return false;
  SetFrameBuffer(surface_->Pixels(), surface_->Pitch());
  return true;
}

void VideoSystem::Present() {
  SetFrameBuffer(nullptr, 0);
  if (surface_ == nullptr || surface_->IsEmpty() || gPlatform == nullptr) return;
  gPlatform->PresentFrame(surface_->Pixels(), surface_->Pitch(), width_, height_, palette_.data());
}
