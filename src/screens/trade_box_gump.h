#pragma once
// The window in which two players exchange items. The server opens and drives it: it says what
// the other party offers (the left grid), which of the player's items may be offered (the column
// on the right) and when both have locked and may accept. The player offers an item with a double
// click in the column, takes it back with a double click in the own grid (the right one), locks,
// then accepts or cancels in the accept phase; Escape asks the server to end the trade. The window
// keeps only what it shows: every change that matters goes through the server. At most one exists.
#include <array>
#include <cstddef>
#include <cstdint>

#include "gui/base_gump.h"
#include "screens/trade_item.h"

class TradeButtonGump;

class TradeBoxGump : public BaseGump {
public:
  static constexpr int32_t kId = 270;
  static constexpr int32_t kSlots = 16;
  static constexpr int32_t kColumnEntries = 768;
  static constexpr int32_t kShownEntries = 6;
  static constexpr int32_t kTheirFirstId = 31232;
  static constexpr int32_t kMyFirstId = 31248;
  static constexpr int32_t kColumnFirstId = 31264;
  static constexpr int32_t kUpId = 31270;
  static constexpr int32_t kDownId = 31271;
  static constexpr int32_t kUnlockedId = 31272;
  static constexpr int32_t kLockedId = 31273;
  static constexpr int32_t kCancelId = 31274;
  static constexpr int32_t kOkId = 31275;
  static constexpr int32_t kAcceptedId = 31276;
  static constexpr int32_t kLeft = 344;
  static constexpr int32_t kTop = 0;

  // Opens titled with the other party's name (copied, cut to fit).
  explicit TradeBoxGump(const char* partnerName);

  void OnCommand(const GuiEvent& event) override;
  void OnKey(const GuiEvent& event) override;
  void OnClose() override;
  void Draw(int32_t x, int32_t y) override;

  static TradeBoxGump* Current() { return current; }

  // The server's side of the window.
  void AddTradeInventoryItem(int32_t objectId, int32_t amount);
  // Slots outside 0..15 are ignored: there are only 16 records.
  void SetTheirItem(int32_t slot, int32_t type, int32_t amount);
  void ClearTheirItem(int32_t slot);
  void ReleaseMyLock();
  void SetAcceptPhase(int32_t value);
  void SetTheirLock(int32_t value);
  void RefreshTradeSlots();

  // The slot buttons' side: a double click on a slot of my grid or of the column.
  void SlotDoubleClicked(int32_t slotId);
  void ShowHover(const TradeItem& record);
  void ClearHover();

  // Which of the window's controls are shown now (for the tests and the drawing).
  bool Shown(int32_t controlId) const;
  const TradeItem& MyItem(int32_t slot) const { return mine[static_cast<size_t>(slot)]; }
  const TradeItem& TheirItem(int32_t slot) const { return theirs[static_cast<size_t>(slot)]; }
  const TradeItem& ColumnEntry(int32_t index) const { return column[static_cast<size_t>(index)]; }
  const char* HoverName() const { return hoverName.data(); }

  std::array<char, 64> partner{};
  int32_t background = -1;
  int32_t firstShown = 0;
  int32_t theirLock = 0;
  int32_t myLock = 0;
  int32_t columnCount = 0;
  int32_t acceptPhase = 0;
  int32_t hoverAmount = 0;

private:
  void CreateControls();
  void Show(int32_t controlId, bool shown);
  void WithdrawItem(int32_t slot);
  void OfferItem(int32_t index);
  // The amount the player offers of a column entry: 0 when the player gave up.
  int32_t ChooseAmount(const TradeItem& entry);
  void RemoveColumnEntry(int32_t index);
  void PutIntoMyGrid(const TradeItem& offered);
  void Scroll(int32_t step);
  void UpdateArrows();
  void Stipple(int32_t left, int32_t top, int32_t right, int32_t bottom) const;
  void DrawCentred(int colour, int32_t x, int32_t y, const char* text) const;

  std::array<TradeItem, kSlots> mine{};
  std::array<TradeItem, kSlots> theirs{};
  std::array<TradeItem, kColumnEntries> column{};
  std::array<char, 32> hoverName{};
  std::array<TradeButtonGump*, kSlots * 2 + kShownEntries> slotButtons{};

  static TradeBoxGump* current;
};
