/*
 * Shows message boxes through the dispatcher's modal loop and turns the answer into a plain return
 * value.
 */
#include "screens/modal_message.h"

#include "gui/components.h"
#include "gui/gui_event_dispatcher.h"
#include "gui/message_box_gump.h"

namespace {

intptr_t RunBox(const char* text, int32_t mode) {
  auto* box = new MessageBoxGump(text, mode, 0);
  // Without a dispatcher nothing waits for an answer and the result is 0, which AskYesNo returns
  // as false.
  return gGuiEventDispatcher ? gGuiEventDispatcher->RunModal(box) : 0;
}

}  // namespace

void ShowMessage(const char* text) {
  RunBox(text, MessageBoxGump::kModeOk);
}

bool AskYesNo(const char* question) {
  return RunBox(question, MessageBoxGump::kModeYesNo) == 1;
}
