// The messages that put text in front of the player: chat lines, combat and status lines, the
// conversation with a non-player character, books, the server's questions and notices and the
// over-burdened notice. Every received text is shown and logged as data, never as a format, and
// each handler reads all of its fields even when nothing shows them.
#include <cstdlib>
#include <string>

#include "files/chat_log.h"
#include "files/components.h"
#include "gui/components.h"
#include "gui/dialog_answer_listener.h"
#include "gui/gui_event_dispatcher.h"
#include "gui/message_box_gump.h"
#include "handlers/dispatch_table.h"
#include "handlers/handlers.h"
#include "net/client_services.h"
#include "net/commands.h"
#include "net/components.h"
#include "net/packet_stream.h"
#include "net/wire_constants.h"
#include "screens/book_gump.h"
#include "screens/chat_sender.h"
#include "screens/combat_text_view_gump.h"
#include "screens/conversation_box_gump.h"
#include "screens/text_view_gump.h"
#include "world/components.h"
#include "world/object_database_manager.h"

namespace {

constexpr int32_t kBurdenNoticeQuietMessages = 15;
constexpr uint8_t kBookOpen = 0;
constexpr uint8_t kBookPage = 1;
constexpr uint8_t kInvitationAsked = 0;

// Combat text subjects below the object ids, with their line and colour.
struct CombatSubject {
  uint32_t subject;
  const char* format;
  uint8_t colour;
};
constexpr CombatSubject kCombatSubjects[] = {
    {0, "Exp: %d\n", 15},
    {2, "<POISON>: %d\n", 82},
    {3, "<DISEASE>: %d\n", 227},
    {4, "<HUNGER>: %d\n", 115},
};
constexpr uint8_t kGainColour = 242;
constexpr uint8_t kLossColour = 233;
constexpr uint8_t kUnknownColour = 253;

// The server's question or notice is answered back to it with the message-box answer command.
class ServerAnswer : public DialogAnswerListener {
public:
  void OnMessageBoxAnswer(uint8_t value) override {
    if (gClientServices != nullptr) WriteMessageBoxAnswer(gClientServices->Link(), value);
  }
  void OnAmountAnswer(int32_t) override {}
};
ServerAnswer gServerAnswer;

// A message whose fields did not all arrive has dropped the link: nothing of it is used.
bool Lost(const PacketStream& link) {
  return !link.IsConnected();
}

// ---- chat and status lines

DispatchStep ChatLine(PacketStream& link) {
  const int32_t channel = link.ReadByte();
  const std::string text = link.ReadString();
  if (Lost(link)) return DispatchStep::kEnd;
  const char* label = ReceivedChatLabel(channel);
  if (!text.empty()) {
    // One line of its own, whether or not the server ended it.
    const bool ended = text.back() == '\n' || text.back() == '\r';
    AddText(CurrentTextView(), ended ? "%s" : "%s\n", text.c_str());
  }
  if (gChatLog != nullptr) gChatLog->ChatLogWrite("(%13s) %s", label, text.c_str());
  return DispatchStep::kContinue;
}

DispatchStep CombatText(PacketStream& link) {
  const uint32_t subject = link.ReadId();
  const int32_t value = static_cast<int16_t>(link.ReadShort());
  if (Lost(link)) return DispatchStep::kEnd;
  for (const CombatSubject& known : kCombatSubjects) {
    if (known.subject == subject) {
      AddCombatText(known.colour, known.format, value);
      return DispatchStep::kContinue;
    }
  }
  const auto id = static_cast<int32_t>(subject);
  if (gObjectDatabaseManager != nullptr && gObjectDatabaseManager->IsObjectInUse(id)) {
    AddCombatText(value > 0 ? kGainColour : kLossColour, "%s: %d\n", gObjectDatabaseManager->GetObjectName(id),
                  std::abs(value));
  } else {
    AddCombatText(kUnknownColour, "UNKNOWN: %d\n", value);
  }
  return DispatchStep::kContinue;
}

DispatchStep OverBurdened(PacketStream&) {
  if (gClientServices == nullptr) return DispatchStep::kContinue;
  if (gClientServices->burdenNoticeCountdown > 0) {
    --gClientServices->burdenNoticeCountdown;
    return DispatchStep::kContinue;
  }
  AddText(CurrentTextView(), "You are too over burdened to move!\n");
  gClientServices->burdenNoticeCountdown = kBurdenNoticeQuietMessages;
  return DispatchStep::kContinue;
}

// ---- conversations

DispatchStep ConversationOpen(PacketStream& link) {
  const std::string speaker = link.ReadString();
  if (Lost(link)) return DispatchStep::kEnd;
  if (ConversationBoxGump::Current() == nullptr) new ConversationBoxGump(speaker);
  return DispatchStep::kContinue;
}

DispatchStep ConversationClose(PacketStream&) {
  if (ConversationBoxGump* box = ConversationBoxGump::Current()) box->CloseGump();
  return DispatchStep::kContinue;
}

DispatchStep ConversationContinue(PacketStream&) {
  if (ConversationBoxGump* box = ConversationBoxGump::Current()) box->ShowContinue();
  return DispatchStep::kContinue;
}

DispatchStep ConversationText(PacketStream& link) {
  const std::string text = link.ReadString();
  if (Lost(link)) return DispatchStep::kEnd;
  if (ConversationBoxGump* box = ConversationBoxGump::Current()) box->AddNpcText(text);
  return DispatchStep::kContinue;
}

DispatchStep ConversationOption(PacketStream& link) {
  const int32_t index = link.ReadByte();
  const std::string text = link.ReadString();
  if (Lost(link)) return DispatchStep::kEnd;
  if (ConversationBoxGump* box = ConversationBoxGump::Current()) box->SetConversationOption(index, text);
  return DispatchStep::kContinue;
}

// ---- books

DispatchStep BookText(PacketStream& link) {
  const uint8_t kind = link.ReadByte();
  if (Lost(link)) return DispatchStep::kEnd;
  if (kind != kBookOpen && kind != kBookPage) return DispatchStep::kContinue;
  const std::string text = link.ReadString();
  if (Lost(link)) return DispatchStep::kEnd;
  BookGump* book = BookGump::Current();
  if (kind == kBookOpen && book == nullptr) new BookGump(text);
  if (kind == kBookPage && book != nullptr) book->AddBookPage(text);
  return DispatchStep::kContinue;
}

// ---- questions and notices

DispatchStep GuildInvitation(PacketStream& link) {
  const uint8_t invitation = link.ReadByte();
  if (Lost(link)) return DispatchStep::kEnd;
  if (invitation != kInvitationAsked) return DispatchStep::kContinue;
  // The answer goes back with the message-box answer: without it the invitation could never be
  // accepted.
  auto* box = new MessageBoxGump("You have Been asked to join a GUILD. Do you Accept?", MessageBoxGump::kModeYesNo, 1,
                                 &gServerAnswer);
  if (gGuiEventDispatcher != nullptr) gGuiEventDispatcher->RunModal(box);
  return DispatchStep::kContinue;
}

// Not run modally: the dispatch goes on and the answer reaches the server when it is given. A
// box already open is replaced.
DispatchStep ServerQuestionBox(PacketStream& link) {
  const std::string text = link.ReadString();
  if (Lost(link)) return DispatchStep::kEnd;
  new MessageBoxGump(text.c_str(), MessageBoxGump::kModeYesNo, 1, &gServerAnswer);
  return DispatchStep::kContinue;
}

DispatchStep ServerMessageBox(PacketStream& link) {
  const std::string text = link.ReadString();
  if (Lost(link)) return DispatchStep::kEnd;
  new MessageBoxGump(text.c_str(), MessageBoxGump::kModeOk, 1, &gServerAnswer);
  return DispatchStep::kContinue;
}

}  // namespace

void RegisterChatHandlers() {
  RegisterHandler(kMsgChatLine, ChatLine);
  RegisterHandler(kMsgCombatText, CombatText);
  RegisterHandler(kMsgOverBurdened, OverBurdened);
  RegisterHandler(kMsgConversationOpen, ConversationOpen);
  RegisterHandler(kMsgConversationClose, ConversationClose);
  RegisterHandler(kMsgConversationContinue, ConversationContinue);
  RegisterHandler(kMsgConversationText, ConversationText);
  RegisterHandler(kMsgConversationOption, ConversationOption);
  RegisterHandler(kMsgBookText, BookText);
  RegisterHandler(kMsgGuildInvitation, GuildInvitation);
  RegisterHandler(kMsgServerQuestion, ServerQuestionBox);
  RegisterHandler(kMsgServerMessage, ServerMessageBox);
}
