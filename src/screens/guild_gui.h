#pragma once
// The guild panel at the right of the in-game screen: the guild's name and tag, its members, and
// the leader's links to recruit a player (by pointing at them in the world), remove a member, hand
// the guild over, disband it, and name the guild and its tag once. The server opens and fills it
// and decides what is allowed; the window only asks, confirms and sends. At most one exists.
#include <cstdint>
#include <string>
#include <string_view>

#include "gui/base_gump.h"

class GuildMemberList;
class HyperLinkButton;

class GuildGUI : public BaseGump {
public:
  static constexpr int32_t kId = 28675;
  static constexpr int32_t kLeft = 344;
  static constexpr int32_t kAddId = 31232;
  static constexpr int32_t kRemoveId = 31233;
  static constexpr int32_t kTransferId = 31234;
  static constexpr int32_t kDisbandId = 31235;
  static constexpr int32_t kAllyAddId = 31237;
  static constexpr int32_t kAllyRemoveId = 31238;
  static constexpr int32_t kGuildNameId = 31239;
  static constexpr int32_t kNameLength = 31;
  static constexpr int32_t kTagLength = 4;

  // A child of the in-game screen; an open guild window is closed first.
  explicit GuildGUI(BaseGump* parent);

  void OnRightButton(const GuiEvent& event) override;
  void OnCommand(const GuiEvent& event) override;
  void OnClose() override;
  void Draw(int32_t x, int32_t y) override;

  static GuildGUI* Current() { return current; }

  void SetGuildName(std::string_view text);
  // Also decides whether the "Guild Name" link is offered (see NameLinkShown).
  void SetGuildTag(std::string_view text);

  const std::string& Name() const { return name; }
  const std::string& Tag() const { return tag; }
  bool TagIsNumeric() const { return tagIsNumeric; }
  GuildMemberList* Members() const { return members; }
  HyperLinkButton* NameLink() const { return nameLink; }

  // The guild may still be named: its name holds the character's name, or its tag is all digits
  // (the empty tag counting).
  static bool NameLinkShown(std::string_view guildName, std::string_view characterName, bool tagIsNumeric);

private:
  void StartRecruiting();
  // Asks about the selected member and on "Yes" sends its removal (and takes it off the list) or
  // the transfer to it; a box tells the player when nobody is selected.
  void ConfirmForSelected(const char* noneText, const char* questionFormat, bool removing);
  void Disband();
  void NameGuild();
  // One modal text prompt; true with the answer in the prompt's result buffer.
  static bool Prompt(const char* text, const std::string& initial, int32_t maxLength);

  int32_t shape = -1;
  std::string name;
  std::string tag;
  bool tagIsNumeric = true;
  GuildMemberList* members = nullptr;
  HyperLinkButton* nameLink = nullptr;

  static GuildGUI* current;
};
