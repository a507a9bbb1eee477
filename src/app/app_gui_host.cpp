#include "app/app_gui_host.h"

#include "app/client_hooks.h"
#include "app/components.h"
#include "app/morvane_client.h"
#include "net/client_services.h"
#include "net/components.h"
#include "shell/components.h"
#include "shell/system_services.h"

void AppGuiHost::RunModalFrame() {
  // A modal box keeps the picture alive but dispatches no server messages: the world's animations
  // step and a frame is drawn, then the window's messages are handled. Received bytes still
  // become frames in the backlog, so a long box cannot let the socket's buffer fill.
  if (gClientServices != nullptr) gClientServices->DrainWhileModal();
  if (gSystemTimer != nullptr) {
    gSystemTimer->Update(0.0f);
    if (gClientHooks != nullptr) gClientHooks->StepAnimations(gSystemTimer->delta);
  }
  if (gApp == nullptr) return;
  gApp->Frame();
  gApp->PumpPendingMessages();
}

void AppGuiHost::SetGameKeys(bool enabled) {
  if (gApp != nullptr) gApp->gameKeys = enabled ? 1 : 0;
}
