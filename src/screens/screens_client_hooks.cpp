#include "screens/screens_client_hooks.h"

#include "net/client_services.h"
#include "net/components.h"
#include "render/tile_blit.h"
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
    RefreshTileTarget();
    if (gParticleManager != nullptr)
      gParticleManager->DrawParticles(gTileTarget, gCamera->PlayerX(), gCamera->PlayerY());
    if (gEffectsSystem != nullptr) gEffectsSystem->DrawEffects();
  }
  screen->DrawDraggedObject();
}

void ScreensClientHooks::AppendLaunchConsole(const char* text) {
  AddText(LaunchConsole(), "%s", text);
}
