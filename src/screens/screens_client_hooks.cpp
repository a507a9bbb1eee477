#include "screens/screens_client_hooks.h"

#include "net/client_services.h"
#include "net/components.h"
#include "screens/components.h"
#include "screens/main_menu.h"
#include "screens/text_view_gump.h"
#include "screens/title_screen.h"
#include "world/game_components.h"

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

void ScreensClientHooks::AppendLaunchConsole(const char* text) {
  AddText(LaunchConsole(), "%s", text);
}
