#pragma once
// The character list: the account's four slots in a 2 x 2 grid and the buttons to enter the world
// with a character, create one in an empty slot, delete one, or leave. Created waiting; the
// server's list fills the slots and ends the wait.
#include "gui/base_gump.h"

class ButtonGump;

class ConnectionMenu : public BaseGump {
public:
  static constexpr int32_t kId = 259;
  static constexpr int32_t kCancelId = 296;
  static constexpr int32_t kCreateId = 31237;
  static constexpr int32_t kDeleteId = 31238;
  static constexpr int32_t kJourneyId = 294;
  static constexpr int32_t kBackgroundShape = 39;
  // Each slot box reaches this far left and right, and up and down, from its centre.
  static constexpr int32_t kSlotHalfWidth = 100;
  static constexpr int32_t kSlotHalfHeight = 40;

  ConnectionMenu();

  void OnLeftButton(const GuiEvent& event) override;
  void OnCommand(const GuiEvent& event) override;
  void OnClose() override;
  void Draw(int32_t x, int32_t y) override;

  // The centre of slot 0..3 on the current frame.
  static void SlotCentre(int32_t slot, int32_t& x, int32_t& y);
  // The slot whose box holds the screen point, or -1.
  static int32_t SlotAt(int32_t x, int32_t y);

  int32_t waiting = 1;
  int32_t selected = -1;
  int32_t smallScreen = 0;

  ButtonGump* cancel = nullptr;
  ButtonGump* create = nullptr;
  ButtonGump* remove = nullptr;
  ButtonGump* journey = nullptr;

private:
  void PlaceButtons();
  void ShowButtonsForSelection();
  void DrawSlot(int32_t slot);
  void SendButtonCommand(ButtonGump* button);
  void JourneyOnward();
  void CreateCharacter();
  void DeleteCharacter();
  void Cancel();
  bool SelectedFilled() const;
};
