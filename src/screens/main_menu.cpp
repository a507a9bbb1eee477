/*
 * Builds the connecting screen, starts the connection and writes the version lines to a text
 * console. The constructor registers the screen in gMainMenu, through which LaunchConsole hands
 * the console to other code until OnClose clears both pointers.
 */
#include "screens/main_menu.h"

#include <string>

#include "gui/button_gump.h"
#include "platform/platform.h"
#include "render/frame_buffer.h"
#include "screens/components.h"
#include "screens/connection_requests.h"
#include "screens/product_settings.h"
#include "screens/text_view_gump.h"
#include "screens/title_screen.h"

namespace {

constexpr int32_t kCornerMargin = 5;
constexpr char kDashes[] = "--------------------------------------------";
static_assert(sizeof(kDashes) == 45, "the console's rule is 44 dashes");

}  // namespace

MainMenu::MainMenu() : BaseGump(nullptr, kId, EventCommand) {
  gMainMenu = this;
  rect = GumpRect{0, 0, gFrameWidth - 1, gFrameHeight - 1};
  console = new TextViewGump(this);
  console->SetLargeMode(true);
  cancel = new ButtonGump(this, kCancelId, "CANCEL");
  // The button is placed by its own size, so this must follow its creation: with a right edge of
  // 799 and a button 60 wide, its left edge is 799 - 5 - 60 = 734.
  cancel->MoveTo(rect.right - kCornerMargin - cancel->Width(), rect.bottom - kCornerMargin - cancel->Height());
  cancel->hidden = 1;
  const std::string folder = gPlatform ? gPlatform->WorkingFolder() : std::string();
  // Called after gMainMenu and the console are set, so that LaunchConsole already has a console to
  // give while the connection starts.
  StartConnecting();
  WriteVersionLines(folder.c_str());
}

void MainMenu::WriteVersionLines(const char* folder) {
  AddText(console, "%s\n", kDashes);
  AddText(console, "Morvane %s\n", kClientVersion);
  AddText(console, "Build Number: %s\n", kClientBuild);
  AddText(console, "Current Working Folder: %s\n", folder);
  AddText(console, "%s\n", kDashes);
  AddText(console, "\nConnecting to Server...");
}

TextViewGump* LaunchConsole() {
  return gMainMenu ? gMainMenu->Console() : nullptr;
}

void MainMenu::OnCommand(const GuiEvent& event) {
  if (event.id == kCancelId) LeaveServer();
}

void MainMenu::OnClose() {
  if (gMainMenu == this) gMainMenu = nullptr;
  console = nullptr;
}

void MainMenu::Draw(int32_t, int32_t) {
  const GumpRect shown = DrawCentredShape(kConsoleShape);
  // An empty rectangle, with its right edge left of its left edge, is not taken over, and the
  // screen keeps the area it had.
  if (shown.right >= shown.left) rect = shown;
}
