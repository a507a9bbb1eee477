/*
 * Answers the main loop's calls by passing each to the screen or world object that does the work.
 * Those objects are looked up through globals or Current() on every call, and nothing is kept
 * between calls, so most methods first test that their target exists. World steps, overlay drawing
 * and screenshots can therefore be asked for while parts of the client are not up.
 */
#include "screens/screens_client_hooks.h"

#include <string>

#include "files/screenshot.h"
#include "net/client_services.h"
#include "net/components.h"
#include "render/components.h"
#include "render/frame_buffer.h"
#include "render/tile_blit.h"
#include "render/video_system.h"
#include "screens/chat_box_gump.h"
#include "screens/components.h"
#include "screens/game_gui.h"
#include "screens/main_menu.h"
#include "screens/text_view_gump.h"
#include "screens/title_screen.h"
#include "world/camera.h"
#include "world/components.h"
#include "world/effects_system.h"
#include "world/game_components.h"
#include "world/particle_manager.h"

void ScreensClientHooks::CreateTitleScreen() {
  // The new object is not kept here; the other title methods find it through gTitleScreen.
  if (!gTitleScreen) new TitleScreen();
}

bool ScreensClientHooks::TitleScreenExists() const {
  return gTitleScreen != nullptr;
}

void ScreensClientHooks::AdvanceTitleScreen() {
  if (gTitleScreen) gTitleScreen->Advance();
}

void ScreensClientHooks::StepWorld(float delta) {
  StepWorldAnimations(delta);
  // Without client services the network step is skipped, while animations and effects still
  // advance by the same delta.
  if (gClientServices) gClientServices->NetworkUpdate(delta);
  StepWorldEffects(delta);
}

void ScreensClientHooks::StepAnimations(float delta) {
  StepWorldAnimations(delta);
}

void ScreensClientHooks::DrawWorldOverlays() {
  GameGUI* screen = GameGUI::Current();
  if (screen == nullptr) return;
  if (!screen->worldHidden && gCamera != nullptr) {
    // The tile target is refreshed first because the particles are drawn into it.
    RefreshTileTarget();
    if (gParticleManager != nullptr)
      gParticleManager->DrawParticles(gTileTarget, gCamera->PlayerX(), gCamera->PlayerY());
    if (gEffectsSystem != nullptr) gEffectsSystem->DrawEffects();
  }
  // Outside the world test, so an object being dragged is drawn even while the world is hidden.
  screen->DrawDraggedObject();
}

void ScreensClientHooks::AppendLaunchConsole(const char* text) {
  // The text goes in as an argument, so a percent sign in it is printed and not read as a format.
  AddText(LaunchConsole(), "%s", text);
}

void ScreensClientHooks::TakeScreenshot() {
  ScreenshotFrame frame;
  frame.pixels = gFrameBuffer;
  frame.pitch = gFramePitch;
  frame.width = gFrameWidth;
  frame.height = gFrameHeight;
  frame.palette = gVideoSystem != nullptr ? gVideoSystem->Palette() : nullptr;
  std::string name;
  // The leading :: is needed: inside this method the plain name would mean the method itself. The
  // call fills in the name that the messages below print.
  switch (::TakeScreenshot(frame, name)) {
    case ScreenshotResult::kWritten:
      AddText(CurrentTextView(), "@F1Screenshot: %s\n", name.c_str());
      return;
    case ScreenshotResult::kNamesTaken:
      AddText(CurrentTextView(), "@F1Screenshot: @FDFAILED! Try moving some files out of your folder dude!\n");
      return;
    case ScreenshotResult::kWriteFailed:
      // A picture that did not reach the disk is not reported as taken.
      AddText(CurrentTextView(), "@F1Screenshot: @FDFAILED to write %s!\n", name.c_str());
      return;
  }
}

void ScreensClientHooks::ChatHistory(bool older) {
  ChatBoxGump* box = ChatBoxGump::Current();
  if (box == nullptr) return;
  if (older) {
    box->HistoryOlder();
  } else {
    box->HistoryNewer();
  }
}
