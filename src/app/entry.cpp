#include "app/entry.h"

#include <cstdio>
#include <string>

#include "app/components.h"
#include "app/morvane_client.h"
#include "platform/platform.h"
#include "shell/system_services.h"

namespace {

std::string JoinArguments(int argc, char** argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (argv[i] == nullptr) continue;
    if (!line.empty()) line.push_back(' ');
    line += argv[i];
  }
  return line;
}

void EndApplication(CMorvaneClient* app) {
  delete app;
  gApp = nullptr;
}

}  // namespace

int MorvaneEntry(int argc, char** argv) {
  if (gPlatform == nullptr) return 0;

  auto* app = new CMorvaneClient();
  gApp = app;
  const bool alone = gPlatform->AcquireSingleInstance(app->MutexName());
  if (!alone || gPlatform->CountProcesses(gPlatform->OwnExecutableName().c_str()) > 1) {
    // Refused before any window: the one line says why to whoever started it (the trace goes to
    // standard error in a real run).
    Trace("%s", kSecondClientLine);
    if (alone) gPlatform->ReleaseSingleInstance();
    EndApplication(app);
    return 0;
  }
  // Each run's file log starts empty; only once this run is the one client, so a refused second
  // client leaves the running one's log alone.
  WriteLogLine("Init Main");
  std::remove(kLogFileName);
  app->ReadCommandLine(JoinArguments(argc, argv));
  if (!app->LoginTicketIsSendable()) {
    // Sent as it stands, such a ticket is refused by the server as a damaged command and the
    // player sees only "Lost Connection". The ticket is a secret: neither the box nor the log
    // shows it, only the rule it breaks.
    WriteLogLine(kUnsendableTicketText);
    gPlatform->SystemMessageBox(kMainWindowTitle, kUnsendableTicketText);
    gPlatform->ReleaseSingleInstance();
    EndApplication(app);
    return 1;
  }
  app->ReadMachineIdentifier();

  app->Init();
  app->Run();
  app->Shutdown();

  gPlatform->ReleaseSingleInstance();
  EndApplication(app);
  WriteLogLine("PC Version Shutdown");
  return 0;
}
