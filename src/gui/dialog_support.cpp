#include "gui/dialog_support.h"

#include <string_view>

#include "gui/base_gump.h"
#include "gui/gui_event_dispatcher.h"
#include "gui/gui_font.h"
#include "gui/gui_host.h"
#include "gui/hyper_link_button.h"
#include "gui/mouse_device.h"
#include "gui/components.h"
#include "shell/system_services.h"

namespace {

constexpr int32_t kScreenRight = 639;
constexpr uint8_t kBoxLinkColour = 100;
constexpr uint8_t kBoxLinkHighlight = 70;
constexpr int32_t kScreenBottom = 479;

void SetWorldPointer(bool enabled) {
  if (gMouseDevice) gMouseDevice->worldPointer = enabled ? 1 : 0;
}

}  // namespace

HyperLinkButton* CreateBoxLink(int32_t x, int32_t y, BaseGump* box, int32_t id, const char* label) {
  return CreateHyperLink(x, y, box, id, label, kBoxLinkColour, kBoxLinkHighlight);
}

void BeginBlockingDialog(bool worldPointerToo) {
  if (gGuiHost) {
    gGuiHost->SetDialogOpen(true);
    gGuiHost->SetGameKeys(false);
  }
  if (worldPointerToo) SetWorldPointer(false);
}

void EndBlockingDialog(bool worldPointerToo) {
  if (gGuiHost) gGuiHost->SetGameKeys(true);
  if (worldPointerToo) SetWorldPointer(true);
  if (gGuiHost) gGuiHost->SetDialogOpen(false);
}

void PostModalResult(BaseGump* source, intptr_t value) {
  if (!gGuiEventDispatcher) return;
  const GuiEvent answer = MakeCommand(nullptr, source, value, source->id);
  // A flooded ring must not lose the answer: the waiting caller would read whatever an earlier
  // box left as the result (an amount it never chose). Set at once, it still arrives before the
  // loop sees the box gone.
  if (!gGuiEventDispatcher->PostEvent(answer)) gGuiEventDispatcher->SendEvent(answer);
}

void CentreOnScreen(BaseGump* gump) {
  gump->MoveTo((kScreenRight - gump->Width()) / 2, (kScreenBottom - gump->Height()) / 2);
}

void DrawCentredLines(const char* text, int32_t centreX, int32_t top, int32_t spacing, int colour) {
  if (!text) return;
  FontHandle font = WindowFont(colour);
  std::string_view rest(text);
  for (int32_t line = 0;; ++line) {
    const size_t end = rest.find('\n');
    const std::string_view piece = rest.substr(0, end);
    DrawString(font, piece, centreX - TextWidth(font, piece) / 2, top + spacing * line);
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
}
