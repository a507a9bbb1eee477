#pragma once
// The form that makes a character in an empty slot: a name, one of sixteen figures, one of four
// professions and five points spent on four attributes. "CONNECT" checks the name and hands the
// character to the launch screen; "CANCEL" gives up and the server sends the list again.
#include <array>

#include "gui/base_gump.h"

class ButtonGump;
class ClassButtonGump;
class EditBoxGump;
class HyperLinkButton;

class CharacterCreation : public BaseGump {
public:
  static constexpr int32_t kId = 258;
  static constexpr int32_t kNameBoxId = 275;
  static constexpr int32_t kFirstProfessionId = 31232;
  // " +" and " - " of attribute i are kFirstPlusId + 2 i and that + 1.
  static constexpr int32_t kFirstPlusId = 278;
  static constexpr int32_t kConnectId = 293;
  static constexpr int32_t kCancelId = 296;
  static constexpr int32_t kBackgroundShape = 39;
  // The layout flag before the first layout: neither 0 nor 1.
  static constexpr int32_t kNotLaidOut = 666;

  explicit CharacterCreation(int32_t slot);

  void OnCommand(const GuiEvent& event) override;
  void OnClose() override;
  void Draw(int32_t x, int32_t y) override;

  // "Character Name has to have 2 or more Letters.", "Invalid Character Name." or null for a name
  // that may be sent.
  static const char* NameRefusal(const char* name);

  int32_t slot = 0;
  int32_t layout = kNotLaidOut;

  EditBoxGump* nameBox = nullptr;
  std::array<ClassButtonGump*, 16> figures{};
  std::array<HyperLinkButton*, 4> professions{};
  std::array<ButtonGump*, 4> plus{};
  std::array<ButtonGump*, 4> minus{};
  ButtonGump* connect = nullptr;
  ButtonGump* cancel = nullptr;

private:
  void BuildControls();
  void LayOut();
  void UpdateConnect();
  void ChangeAttribute(int32_t attribute, int32_t step);
  void Connect();
  void Cancel();
  void DrawLabels(int32_t centre) const;
  void DrawAttributes(int32_t centre) const;
};
