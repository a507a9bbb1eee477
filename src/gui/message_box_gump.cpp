/*
 * Shows a message with one or two links below it and turns a click or key into an answer. The
 * constructor replaces an open box, sizes itself to the text and starts blocking. OnCommand and
 * OnKey both end in Answer, which posts the result, tells the listener when a reply is wanted and
 * closes the box.
 */
#include "gui/message_box_gump.h"

#include <algorithm>
#include <cstring>

#include "gui/button_gump.h"
#include "gui/dialog_answer_listener.h"
#include "gui/dialog_support.h"
#include "gui/gui_font.h"
#include "gui/hyper_link_button.h"
#include "platform/virtual_keys.h"
#include "shell/system_services.h"

namespace {

constexpr int32_t kYesNoOffset = 64;

}  // namespace

MessageBoxGump* MessageBoxGump::current = nullptr;

MessageBoxGump::MessageBoxGump(const char* message, int32_t boxMode, int32_t sendReply, DialogAnswerListener* answerTo)
    : BoxGump(nullptr, kId, EventCommand | EventKey), mode(boxMode), reply(sendReply), listener(answerTo) {
  keyLock = 0;
  // Must come before the assignment below, which makes current name this new box and would lose
  // the old one.
  if (current) current->CloseGump();
  current = this;
  const char* shown = message ? message : "";
  const size_t length = std::strlen(shown);
  text = std::make_unique<char[]>(length + 1);
  std::memcpy(text.get(), shown, length + 1);
  const FontHandle font = WindowFont(0);
  // Text 100 wide gives a box 148 wide; text narrower than 8 still gives 8 + 48 = 56.
  rect = GumpRect{0, 0, std::max(TextWidth(font, text.get()), 8) + 48, kBoxLineSpacing * CountLines(text.get()) + 56};
  AddLinks();
  CentreOnScreen(this);
  SetFocus();
  BeginBlockingDialog(false);
}

void MessageBoxGump::AddLinks() {
  const int32_t top = rect.bottom - kBoxLinkFromBottom;
  auto centred = [this](BaseGump* link) { return (Width() - link->Width()) / 2; };
  if (mode == kModeYesNo) {
    BaseGump* yes = CreateBoxLink(0, top, this, kYesId, "Yes");
    // Moved after creation, since centring needs the link's own width.
    yes->MoveTo(centred(yes) - kYesNoOffset, top);
    BaseGump* no = CreateBoxLink(0, top, this, kNoId, "No");
    no->MoveTo(centred(no) + kYesNoOffset, top);
    return;
  }
  BaseGump* ok = CreateBoxLink(0, top, this, kYesId, "Ok");
  ok->MoveTo(centred(ok), top);
}

void MessageBoxGump::Answer(int32_t value) {
  PostModalResult(this, value);
  if (reply) {
    if (listener) {
      listener->OnMessageBoxAnswer(static_cast<uint8_t>(value));
    } else {
      Trace("MessageBoxGump - no connection, answer %d not sent", static_cast<int>(value));
    }
  }
  CloseGump();
}

void MessageBoxGump::OnCommand(const GuiEvent& event) {
  if (event.id == kYesId) {
    Answer(1);
  } else if (event.id == kNoId) {
    Answer(0);
  }
}

void MessageBoxGump::OnKey(const GuiEvent& event) {
  const intptr_t vk = event.value;
  if (mode == kModeYesNo) {
    if (vk == 'Y' || vk == VK_RETURN) {
      Answer(1);
    } else if (vk == 'N') {
      Answer(0);
    }
    return;
  }
  if (vk == VK_RETURN) Answer(1);
}

void MessageBoxGump::OnClose() {
  // Cleared only while it names this box, so a late close does not wipe out a successor.
  if (current == this) current = nullptr;
  text.reset();
  EndBlockingDialog(false);
}

void MessageBoxGump::OnActivate() {
  // RunModal calls this on the gump below once a box has closed, whose OnClose ended the blocking.
  BeginBlockingDialog(false);
}

void MessageBoxGump::Draw(int32_t x, int32_t y) {
  BoxGump::Draw(x, y);
  DrawCentredLines(text.get(), x + (Width() + 1) / 2, y + 16, kBoxLineSpacing, kBoxTextColour);
}
