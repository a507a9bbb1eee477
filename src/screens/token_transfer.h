#pragma once
// The token transfer window: the name of the player who receives (typed, or chosen on the world
// with the target cursor, which also shows that player's trust stars) and the number of tokens;
// OK checks both against the balance and sends the transfer. At most one exists (Current()).
#include <cstdint>

#include "gui/box_gump.h"
#include "gui/panel_gump.h"

class EditBoxGump;
class ShapeButton;

class CTokenTransfer : public PanelGump {
public:
  static constexpr int32_t kId = 28689;
  static constexpr int32_t kNameId = 31232;
  static constexpr int32_t kPlayerId = 31233;
  static constexpr int32_t kCancelId = 31234;
  static constexpr int32_t kOkId = 31235;
  static constexpr int32_t kTokensLinkId = 31236;
  static constexpr int32_t kAmountId = 31237;
  static constexpr int32_t kRequestTrustId = 31238;
  static constexpr int32_t kNameLength = 50;
  static constexpr int32_t kAmountLength = 10;
  // More stars than this would only run off the window.
  static constexpr int32_t kMaxStars = 10;

  explicit CTokenTransfer(BaseGump* parent);

  void OnCommand(const GuiEvent& event) override;
  void OnClose() override;
  void Draw(int32_t x, int32_t y) override;

  static CTokenTransfer* Current() { return current; }
  // The stars drawn for a trust value: one per point, at most kMaxStars.
  static int32_t StarCount(int32_t trust);
  // The player chosen with the target cursor.
  void PickTransferPlayer(int32_t id);
  // The OK link's checks, then the transfer.
  void Confirm();

  EditBoxGump* NameBox() const { return nameBox; }
  EditBoxGump* AmountBox() const { return amountBox; }
  ShapeButton* OkButton() const { return ok; }
  int32_t trust = -1;

private:
  void UpdateOk();
  void SwapFocus(const EditBoxGump* from);
  void DrawTrust(int32_t x, int32_t y) const;

  EditBoxGump* nameBox = nullptr;
  EditBoxGump* amountBox = nullptr;
  ShapeButton* ok = nullptr;
  BoxImages frame;

  static CTokenTransfer* current;
};
