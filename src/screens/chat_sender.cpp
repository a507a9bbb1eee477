/*
 * Maps channel numbers to labels and colours, and passes the player's own line to the chat log,
 * the text view and the server, in that order. Each destination is optional: without a connection
 * the line is still logged and echoed, styled as normal chat.
 */
#include "screens/chat_sender.h"

#include <array>
#include <string>

#include "files/chat_log.h"
#include "files/components.h"
#include "net/chat_channels.h"
#include "net/client_services.h"
#include "net/commands.h"
#include "net/components.h"
#include "screens/application_link.h"
#include "screens/text_view_gump.h"

namespace {

constexpr std::array<const char*, 5> kReceivedLabels = {"System", "Chat", "Guild Chat", "GM Chat", "Whisper Chat"};
// Indexed by channel. Channel 5 has a style of its own here, while ReceivedChatLabel calls it
// "Chat".
constexpr std::array<OwnChatStyle, 6> kOwnStyles = {{
    {"Chat", "E1", "18"},
    {"Chat", "E1", "18"},
    {"Guild Chat", "88", "83"},
    {"GM Chat", "F9", "F1"},
    {"Whisper Chat", "A5", "A1"},
    {"Alliance Chat", "5E", "54"},
}};

}  // namespace

const char* ReceivedChatLabel(int32_t channel) {
  if (channel >= 0 && static_cast<size_t>(channel) < kReceivedLabels.size()) {
    return kReceivedLabels[static_cast<size_t>(channel)];
  }
  return "Chat";
}

OwnChatStyle OwnChatStyleOf(int32_t channel) {
  if (channel >= 0 && static_cast<size_t>(channel) < kOwnStyles.size()) return kOwnStyles[static_cast<size_t>(channel)];
  // Numbers outside the table get the style of channel 1.
  return kOwnStyles[1];
}

void SendChatLine(const char* text) {
  if (text == nullptr || text[0] == '\0') return;
  const int32_t channel = gClientServices != nullptr ? gClientServices->chatChannel : kChannelNormal;
  const OwnChatStyle style = OwnChatStyleOf(channel);
  const std::string name = gApplicationLink != nullptr ? std::string(gApplicationLink->CharacterName()) : std::string();
  if (gChatLog != nullptr) gChatLog->ChatLogWrite("(%13s) %s: %s", style.label, name.c_str(), text);
  // With the name Ann on channel 2, "hi" is echoed as "@88Ann: @83hi" and a newline.
  AddText(CurrentTextView(), "@%s%s: @%s%s\n", style.nameColour, name.c_str(), style.textColour, text);
  if (gClientServices != nullptr) WriteChatSay(gClientServices->Link(), static_cast<uint8_t>(channel), text);
}
