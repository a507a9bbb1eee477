/*
 * Builds the guild panel and turns its links into packets. A clicked link reaches OnCommand, which
 * starts a target cursor in the in-game screen, asks a yes/no question or opens text prompts, and
 * an accepted answer is written to the link. The setters fill in name and tag, and because
 * SetGuildTag tests the stored name as well, the name has to be set before the tag. A modal box
 * can outlast the window, so handlers compare the static current pointer with this after one
 * returns, before they go on.
 */
#include "screens/guild_gui.h"

#include <algorithm>
#include <cstdio>

#include "files/shape_frame.h"
#include "gui/components.h"
#include "gui/gui_event_dispatcher.h"
#include "gui/gui_font.h"
#include "gui/hyper_link_button.h"
#include "gui/message_box_gump.h"
#include "gui/text_input_gump.h"
#include "net/client_services.h"
#include "net/commands.h"
#include "net/components.h"
#include "render/components.h"
#include "render/font.h"
#include "render/shape_manager.h"
#include "screens/application_link.h"
#include "screens/game_gui.h"
#include "screens/guild_member_list.h"
#include "screens/modal_message.h"
#include "screens/text_view_gump.h"

GuildGUI* GuildGUI::current = nullptr;

namespace {

constexpr int32_t kTop = 0;
// Without the window's art it keeps the size the art has.
constexpr int32_t kFallbackWidth = 296;
constexpr int32_t kFallbackHeight = 352;
constexpr int32_t kListLeft = 12;
constexpr int32_t kListTop = 126;
constexpr int32_t kLinkGap = 16;
constexpr int32_t kBottomLinkRise = 27;
constexpr uint8_t kLinkColour = 24;
constexpr uint8_t kLinkHighlight = 70;
constexpr uint8_t kAllyLinkColour = 135;
constexpr uint8_t kAllyLinkHighlight = 130;
constexpr int kTextColour = 24;
constexpr int32_t kTitleTop = 10;
constexpr size_t kQuestionSize = 256;

constexpr char kNamePrompt[] =
    "Enter the name of your Guild.\nPlease choose a name carefully, you CANNOT rename your guild.\nIf you have not "
    "decided on a name, press @86Cancel@18.";
constexpr char kTagPrompt[] =
    "Enter the tag name for your Guild.\nThis name will be seen over your display name in game.\n(@86Example: LG, LK "
    "@18)\n\nPlease choose a tag name carefully, you CANNOT change your guild tag.\nIf you have not decided on a tag "
    "name, press @86Cancel@18.";

// Measured in the same font that Draw uses, so positions worked out from it match the drawn text.
int32_t LabelWidth(const char* text) {
  return TextWidth(WindowFont(kTextColour), text);
}

// Null when there are no client services. Callers then send nothing.
PacketStream* Link() {
  return gClientServices != nullptr ? &gClientServices->Link() : nullptr;
}

// all_of is true for an empty range, so "" counts as digits just like "12", while "L2" does not.
bool IsDigits(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string_view CharacterName() {
  return gApplicationLink != nullptr ? gApplicationLink->CharacterName() : std::string_view();
}

}  // namespace

GuildGUI::GuildGUI(BaseGump* parentGump)
    : BaseGump(parentGump, kId, EventLeftButton | EventRightButton | EventCommand) {
  // The old window is closed before current moves on, so at most one is registered at a time.
  if (current != nullptr && current != this) current->CloseGump();
  current = this;
  shape = FindShape("GuildBox");
  const uint8_t* frame = gShapeManager != nullptr ? gShapeManager->ImageFrame(shape) : nullptr;
  rect = GumpRect{0, 0, frame != nullptr ? FrameWidth(frame) : kFallbackWidth,
                  frame != nullptr ? FrameHeight(frame) : kFallbackHeight};
  MoveTo(kLeft, kTop);
  nameLink = CreateHyperLink(11, 9, this, kGuildNameId, "Guild Name", kLinkColour, kLinkHighlight);
  nameLink->hidden = 1;
  // Each link starts where the label before it ends plus kLinkGap: 96 + add is 80 + add + 16, and
  // add + 28 further down is 12 + add + 16. If "Add" measured 20, the two Remove links would start
  // at 116 and 48.
  const int32_t add = LabelWidth("Add");
  CreateHyperLink(80, 34, this, kAllyAddId, "Add", kAllyLinkColour, kAllyLinkHighlight);
  CreateHyperLink(96 + add, 34, this, kAllyRemoveId, "Remove", kAllyLinkColour, kAllyLinkHighlight);
  // Counted up from the bottom edge, so the row follows the height of the art. With the fallback
  // height it lies at 352 - 27 = 325.
  const int32_t bottom = Height() - kBottomLinkRise;
  int32_t left = 12;
  CreateHyperLink(left, bottom, this, kAddId, "Add", kLinkColour, kLinkHighlight);
  left = add + 28;
  CreateHyperLink(left, bottom, this, kRemoveId, "Remove", kLinkColour, kLinkHighlight);
  left += LabelWidth("Remove") + kLinkGap;
  CreateHyperLink(left, bottom, this, kTransferId, "Transfer", kLinkColour, kLinkHighlight);
  left += LabelWidth("Transfer") + kLinkGap;
  CreateHyperLink(left, bottom, this, kDisbandId, "Disband", kLinkColour, kLinkHighlight);
  members = new GuildMemberList(this);
  members->MoveTo(kListLeft, kListTop);
}

// Clears current only if it still points here, so a late close cannot unregister a newer window.
// The two child pointers are forgotten, not deleted, and the other methods test them for null.
void GuildGUI::OnClose() {
  if (current == this) current = nullptr;
  members = nullptr;
  nameLink = nullptr;
}

void GuildGUI::OnRightButton(const GuiEvent&) {
  CloseGump();
}

// The empty check matters because find returns 0 for an empty string, which would make every guild
// name match. Otherwise the character's name may stand anywhere in the guild's name, in the same
// case: "Guild of Ann" matches "Ann".
bool GuildGUI::NameLinkShown(std::string_view guildName, std::string_view characterName, bool numericTag) {
  // Without a character name (not known yet) the name says nothing about who founded the guild.
  return numericTag || (!characterName.empty() && guildName.find(characterName) != std::string_view::npos);
}

// Leaves the link as it was. Its visibility is worked out again only in SetGuildTag.
void GuildGUI::SetGuildName(std::string_view text) {
  name.assign(text);
}

void GuildGUI::SetGuildTag(std::string_view text) {
  tag.assign(text);
  tagIsNumeric = IsDigits(tag);
  if (nameLink != nullptr) nameLink->hidden = NameLinkShown(name, CharacterName(), tagIsNumeric) ? 0 : 1;
}

void GuildGUI::OnCommand(const GuiEvent& event) {
  switch (static_cast<int32_t>(event.value)) {
    case kAddId:
      StartRecruiting();
      return;
    case kRemoveId:
      ConfirmForSelected("You must select a user to remove from the guild!",
                         "Are you sure you want to remove @74%s@18 from your guild?", true);
      return;
    case kTransferId:
      ConfirmForSelected("You must select a current member to transfer the guild to!",
                         "Are you sure you want to transfer ownership of the guild to @74%s@18?", false);
      return;
    case kDisbandId:
      Disband();
      return;
    case kGuildNameId:
      NameGuild();
      return;
    default:
      // The allies' links and the member list: allies are not built yet.
      return;
  }
}

// Sends nothing itself. The in-game screen takes the next click on a player as the choice.
void GuildGUI::StartRecruiting() {
  AddText(CurrentTextView(), "%s", "@C4Select a player you wish to recruite into your guild...\n");
  if (GameGUI* screen = GameGUI::Current()) screen->StartChoosePlayerCursor();
}

// questionFormat must hold exactly one %s, which receives the member's name. The id is read before
// the question is asked, so the packet names the member the player was asked about even if the
// list or the selection changes while the box is open.
void GuildGUI::ConfirmForSelected(const char* noneText, const char* questionFormat, bool removing) {
  const int32_t index = members != nullptr ? members->Selected() : GuildMemberList::kNone;
  // An id that could not be kept is never sent: the server would read 0 as nobody.
  const int32_t memberId = index != GuildMemberList::kNone ? members->IdAt(index) : 0;
  // Covers an empty selection, a closed list and an id of 0 or less in one test.
  if (memberId <= 0) {
    new MessageBoxGump(noneText, MessageBoxGump::kModeOk, 0);
    return;
  }
  char question[kQuestionSize];
  std::snprintf(question, sizeof question, questionFormat, members->NameAt(index).c_str());
  // The modal box holds every input, but the window is checked again after it all the same.
  if (!AskYesNo(question) || current != this) return;
  PacketStream* link = Link();
  // Returning here also keeps the member in the list, so the list does not show a removal that was
  // never sent.
  if (link == nullptr) return;
  if (removing) {
    WriteGuildRemoveMember(*link, static_cast<uint32_t>(memberId));
    // Looks the member up by id again, since the index taken before the question may no longer
    // fit.
    if (members != nullptr) members->RemoveGuildMember(memberId);
  } else {
    // The member stays in the guild, now as its leader: the list is not changed.
    WriteGuildTransfer(*link, static_cast<uint32_t>(memberId));
  }
}

void GuildGUI::Disband() {
  if (!AskYesNo("Are you sure you want to disband your guild?") || current != this) return;
  if (PacketStream* link = Link()) WriteGuildDisband(*link);
}

// Returns false without a dispatcher, just as when the prompt ends with 0, so callers treat both
// as no answer. The initial text is what the prompt starts with.
bool GuildGUI::Prompt(const char* text, const std::string& initial, int32_t maxLength) {
  if (gGuiEventDispatcher == nullptr) return false;
  auto* prompt = new TextInputGump(text, initial.c_str(), maxLength);
  return gGuiEventDispatcher->RunModal(prompt) != 0;
}

// The tag prompt follows whatever the name prompt's answer was, so a player who keeps the name
// can still set the tag.
void GuildGUI::NameGuild() {
  if (Prompt(kNamePrompt, name, kNameLength) && current == this) {
    // Copied into a string of its own, because the tag prompt that follows delivers its answer
    // through the same ResultBuffer call.
    const std::string text = TextInputGump::ResultBuffer();
    SetGuildName(text);
    if (PacketStream* link = Link()) WriteGuildSetName(*link, text);
  }
  // Needed although the condition above tests it too: that one only skips the name step, while
  // this one stops before tag is read and a second prompt opens for a closed window.
  if (current != this) return;
  if (Prompt(kTagPrompt, tag, kTagLength) && current == this) {
    const std::string text = TextInputGump::ResultBuffer();
    SetGuildTag(text);
    if (PacketStream* link = Link()) WriteGuildSetTag(*link, text);
  }
}

void GuildGUI::Draw(int32_t x, int32_t y) {
  DrawShapeNumber(shape, x, y);
  FontHandle font = WindowFont(kTextColour);
  // With a tag of digits the link stands at this place, so the plain title is left out.
  if (!tagIsNumeric) DrawString(font, "Guild Name", x + 11, y + kTitleTop);
  // Starts one pixel past the end of the "Guild Name" label at x + 11, so it lines up behind the
  // link or the plain title. Name and tag are passed as arguments, so a percent sign in them is
  // not read as a format.
  DrawFormatted(font, x + 12 + LabelWidth("Guild Name"), y + kTitleTop, "@18: @F1%s @18(@F0%s@18)", name.c_str(),
                tag.c_str());
  DrawString(font, "@18Allies:", x + 12, y + 34);
  DrawString(font, "@1FComing Soon...", x + 16, y + 60);
  DrawString(font, "@18Member List:", x + 12, y + 102);
}
