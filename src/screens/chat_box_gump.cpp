/*
 * Lets the player type one chat line and choose its channel. The constructor builds a pair of
 * buttons for each offered channel and an edit box, whose events and the buttons' clicks all
 * arrive in OnCommand. The chosen channel is kept in gClientServices, where SendChatLine reads it
 * and the next box finds it again. The history belongs to the caller, so its lines and recall
 * count outlast the box. Game keys are off from construction until OnClose.
 */
#include "screens/chat_box_gump.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "files/shape_frame.h"
#include "gui/components.h"
#include "gui/edit_box_gump.h"
#include "gui/gui_event_dispatcher.h"
#include "gui/gui_font.h"
#include "gui/gui_host.h"
#include "gui/shape_button.h"
#include "net/client_services.h"
#include "net/components.h"
#include "render/components.h"
#include "render/shape_manager.h"
#include "screens/chat_history.h"
#include "screens/chat_sender.h"
#include "screens/text_view_gump.h"
#include "shell/components.h"
#include "shell/system_services.h"

ChatBoxGump* ChatBoxGump::current = nullptr;

namespace {

constexpr int32_t kFirstButtonId = 31232;
constexpr int32_t kSelectedOffset = 10;
constexpr int32_t kButtonTop = 12;
constexpr int32_t kTitleColour = 227;
constexpr int32_t kTextTop = 16;
constexpr int32_t kTitleLeft = 16;
constexpr int32_t kCentred = 2;
// Without the background shape the box keeps the size the art has.
constexpr int32_t kFallbackWidth = 640;
constexpr int32_t kFallbackHeight = 56;
constexpr char kSpamWarning[] = "@FDPlease do not spam the chat window.\n";

// At a box width of 640 the right offsets put Normal at 611, Whisper at 593, Guild at 575 and GM
// at 521.
struct ChannelLook {
  const char* name;
  int32_t labelColour;
  int32_t textColour;
  const char* upImage;
  const char* downImage;
  int32_t rightOffset;  // the button's left edge lies this far left of the box's width
};

// Channels 1..4 (index 0 unused).
constexpr std::array<ChannelLook, 5> kLooks = {{
    {"", 0, EditBoxGump::kDefaultTextColour, "", "", 0},
    {"Normal Chat", 24, 24, "chat1_up", "chat1_down", 29},
    {"Guild Chat", 161, 241, "chat2_up", "chat2_down", 65},
    {"GM Chat", 84, 84, "chat3_up", "chat3_down", 119},
    {"Whisper Chat", 131, 131, "chat4_up", "chat4_down", 47},
}};

bool IsChatChannel(int32_t channel) {
  return channel >= kChannelNormal && channel <= kChannelWhisper;
}

float Now() {
  return gSystemTimer != nullptr ? gSystemTimer->total : 0.0f;
}

}  // namespace

ChatBoxGump::ChatBoxGump(BaseGump* parentGump, ChatHistory& chatHistory, bool guild, bool master)
    : BaseGump(parentGump, kId, EventCommand), hasGuild(guild), gameMaster(master), history(chatHistory) {
  // The older box must close before the steps below: its OnClose turns the game keys on and gives
  // the parent the focus, which would undo what this constructor sets up.
  if (current != nullptr && current != this) current->CloseGump();
  current = this;
  style = StyleStayAtBottom;
  background = FindShape("ChatBox");
  const uint8_t* frame = gShapeManager != nullptr ? gShapeManager->ImageFrame(background) : nullptr;
  width = frame != nullptr ? FrameWidth(frame) : kFallbackWidth;
  const int32_t height = frame != nullptr ? FrameHeight(frame) : kFallbackHeight;
  rect = GumpRect{0, 0, width - 1, height - 1};
  AddChannel(kChannelNormal, width - kLooks[kChannelNormal].rightOffset);
  AddChannel(kChannelWhisper, width - kLooks[kChannelWhisper].rightOffset);
  if (hasGuild) AddChannel(kChannelGuild, width - kLooks[kChannelGuild].rightOffset);
  if (gameMaster) AddChannel(kChannelGameMaster, width - kLooks[kChannelGameMaster].rightOffset);
  edit = CreateEditBox(this, kEditId, "", 0, kMaxLineLength, 24, 32, 608, 48);
  // Needs the buttons and the edit box to exist, since it shows one button of each pair and sets
  // the text colour.
  SelectChannel(CurrentChannel());
  MoveTo(kLeft, kTop);
  if (parent != nullptr) parent->LowerChild(this);
  if (gGuiHost != nullptr) gGuiHost->SetGameKeys(false);
  edit->SetFocus();
}

void ChatBoxGump::AddChannel(int32_t channel, int32_t x) {
  const ChannelLook& look = kLooks[static_cast<size_t>(channel)];
  const int32_t normalId = kFirstButtonId + channel - 1;
  ChannelPair& pair = pairs[static_cast<size_t>(channel)];
  pair.normal = CreateShapeButton(x, kButtonTop, this, normalId, look.upImage, look.downImage);
  // The selected look is a second button at the same place with the two images swapped;
  // SelectChannel shows one of the pair and hides the other.
  pair.selected = CreateShapeButton(x, kButtonTop, this, normalId + kSelectedOffset, look.downImage, look.upImage);
}

// Normal buttons have offsets 0..3 and selected ones 10..13. Id 31244 has offset 12, which becomes
// 2 and then channel 3. Offsets between the groups, such as 5, give channel 6 and are turned into
// 0.
int32_t ChatBoxGump::ChannelOfButton(int32_t id) {
  const int32_t offset = id - kFirstButtonId;
  const int32_t channel = (offset >= kSelectedOffset ? offset - kSelectedOffset : offset) + 1;
  return offset >= 0 && offset < 2 * kSelectedOffset && IsChatChannel(channel) ? channel : 0;
}

int32_t ChatBoxGump::CurrentChannel() const {
  return gClientServices != nullptr ? gClientServices->chatChannel : kChannelNormal;
}

void ChatBoxGump::SelectChannel(int32_t channel) {
  for (int32_t ch = kChannelNormal; ch <= kChannelWhisper; ++ch) {
    ChannelPair& pair = pairs[static_cast<size_t>(ch)];
    // Guild and GM have no buttons when the player was not offered them.
    if (pair.normal == nullptr) continue;
    pair.selected->hidden = ch == channel ? 0 : 1;
    pair.normal->hidden = ch == channel ? 1 : 0;
  }
  if (edit != nullptr && IsChatChannel(channel)) edit->textColour = kLooks[static_cast<size_t>(channel)].textColour;
  if (gClientServices != nullptr) gClientServices->chatChannel = channel;
}

// The full round is Normal, Whisper, Guild, GM and back to Normal, leaving out what the player
// lacks. With neither guild nor GM standing it alternates between Normal and Whisper.
void ChatBoxGump::CycleChannel() {
  const int32_t channel = CurrentChannel();
  int32_t next = kChannelNormal;
  if (channel == kChannelNormal) {
    next = kChannelWhisper;
  } else if (channel == kChannelWhisper) {
    next = hasGuild ? kChannelGuild : (gameMaster ? kChannelGameMaster : kChannelNormal);
  } else if (channel == kChannelGuild) {
    next = gameMaster ? kChannelGameMaster : kChannelNormal;
  }
  SelectChannel(next);
}

bool ChatBoxGump::Recall(int32_t index) {
  const char* line = history.Entry(index);
  if (line[0] == '\0') return false;
  SetEditText(edit, line);
  return true;
}

// An empty line that Escape stored stays in the history, but a step passes over it to the next
// filled entry that way: the lines beyond it would otherwise be out of the player's reach. The
// step still stops at entry 9 and entry 0 as before.
int32_t ChatBoxGump::NextFilledEntry(int32_t step) const {
  // From entry 1 with entry 2 empty, a step of +1 starts at 2 and moves on to 3. The clamp and the
  // loop's bounds keep the index within 0..9.
  int32_t index = std::clamp(historyIndex + step, 0, ChatHistory::kEntries - 1);
  while (index > 0 && index < ChatHistory::kEntries - 1 && history.Entry(index)[0] == '\0') index += step;
  return index;
}

void ChatBoxGump::HistoryOlder() {
  const int32_t index = NextFilledEntry(1);
  // When the entry found is empty, the edit text, the index and the recall count all stay as they
  // were.
  if (!Recall(index)) return;
  historyIndex = index;
  ++history.recallCount;
}

void ChatBoxGump::HistoryNewer() {
  const int32_t index = NextFilledEntry(-1);
  if (!Recall(index)) return;
  historyIndex = index;
  --history.recallCount;
}

void ChatBoxGump::OnCommand(const GuiEvent& event) {
  const auto id = static_cast<int32_t>(event.value);
  if (event.source == edit) {
    // An event from an edit box without focus means the line has ended. With focus, a null text
    // asks for the next channel, and a leading slash takes a game master to the GM channel.
    if (!edit->HasFocus()) {
      FinishLine();
    } else if (event.text == nullptr) {
      CycleChannel();
    } else if (gameMaster && event.text[0] == '/') {
      SelectChannel(kChannelGameMaster);
    }
    return;
  }
  const int32_t channel = ChannelOfButton(id);
  if (channel != 0 && channel != CurrentChannel()) SelectChannel(channel);
}

void ChatBoxGump::FinishLine() {
  // Only recalled lines meet the throttle, as AcceptRecalled is not called while the count is
  // zero. A refusal leaves the box open with its text and the count unchanged, so a later try is
  // tested again.
  if (history.recallCount > 0 && !history.AcceptRecalled(Now())) {
    AddText(CurrentTextView(), "%s", kSpamWarning);
    return;
  }
  history.recallCount = 0;
  // The box and its edit box are gone once it closes; the line is kept here.
  std::array<char, EditBoxGump::kBufferSize> line{};
  std::snprintf(line.data(), line.size(), "%s", edit->Text());
  // An empty line sends nothing here, yet it still goes to the history and closes the box.
  SendChatLine(line.data());
  history.Remember(line.data());
  CloseGump();
}

void ChatBoxGump::SetFocus() {
  if (edit != nullptr) edit->SetFocus();
}

void ChatBoxGump::OnClose() {
  if (parent != nullptr) parent->SetFocus();
  // Guarded so that closing an older box cannot clear the pointer to a newer one.
  if (current == this) current = nullptr;
  if (gGuiHost != nullptr) gGuiHost->SetGameKeys(true);
  historyIndex = 0;
  edit = nullptr;
}

void ChatBoxGump::Draw(int32_t x, int32_t y) {
  DrawShapeNumber(background, x, y);
  FontHandle title = WindowFont(kTitleColour);
  DrawString(title, "What do you wish to say?", x + kTitleLeft, y + kTextTop);
  const int32_t channel = CurrentChannel();
  // The channel comes from shared state, so it is checked before it indexes kLooks.
  if (!IsChatChannel(channel)) return;
  const ChannelLook& look = kLooks[static_cast<size_t>(channel)];
  FontHandle label = WindowFont(look.labelColour);
  DrawAligned(label, kCentred, x + (width + 1) / 2, y + kTextTop, "%s", look.name);
}
