/*
 * Shows a centred picture under its own palette until a key or a released click closes it and
 * opens the main menu. The constructor keeps a copy of the current palette before setting the
 * title's, and OnClose puts that copy back.
 */
#include "screens/title_screen.h"

#include <cstring>

#include "files/data_file_path.h"
#include "render/components.h"
#include "render/frame_buffer.h"
#include "render/shape_manager.h"
#include "render/video_system.h"
#include "screens/application_link.h"
#include "screens/components.h"
#include "screens/main_menu.h"

GumpRect DrawCentredShape(int32_t number) {
  const uint8_t* frame = gShapeManager ? gShapeManager->ImageFrame(number) : nullptr;
  if (!frame) return GumpRect{0, 0, -1, -1};
  const int32_t left = (gFrameWidth - FrameWidth(frame)) / 2;
  const int32_t top = (gFrameHeight - FrameHeight(frame)) / 2;
  DrawShape(frame, left + FrameHotX(frame), top + FrameHotY(frame));
  return GumpRect{left, top, left + FrameWidth(frame) - 1, top + FrameHeight(frame) - 1};
}

TitleScreen::TitleScreen() : BaseGump(nullptr, kId, EventTick | EventLeftButton | EventKey) {
  keyLock = 0;
  gTitleScreen = this;
  if (gVideoSystem) {
    std::memcpy(gamePalette.data(), gVideoSystem->Palette(), gamePalette.size());
    // Starts from the game's colours, so an entry the load leaves alone keeps a defined value.
    std::array<uint8_t, kPaletteBytes> title = gamePalette;
    gVideoSystem->LoadPalette(DataFilePath("TitlePal"), title.data());
    gVideoSystem->SetPalette(title.data());
  }
  if (gApplicationLink) gApplicationLink->PlayTitleSong();
}

void TitleScreen::OnLeftButton(const GuiEvent& event) {
  if (!event.pressed) Advance();
}

void TitleScreen::OnKey(const GuiEvent&) {
  Advance();
}

void TitleScreen::Advance() {
  // A gump that is no longer alive must not open another menu.
  if (!alive) return;
  CloseGump();
  new MainMenu();
}

void TitleScreen::OnClose() {
  if (gTitleScreen == this) gTitleScreen = nullptr;
  if (!gVideoSystem) return;
  // The picture is blanked before the palette changes, so it does not flash in the game's colours.
  gVideoSystem->Clear(0);
  if (gVideoSystem->Lock()) gVideoSystem->Present();
  gVideoSystem->SetPalette(gamePalette.data());
}

void TitleScreen::Draw(int32_t, int32_t) {
  DrawCentredShape(kPictureShape);
}
