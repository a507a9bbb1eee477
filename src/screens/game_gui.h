#pragma once
// The in-game screen: the full-screen gump shown while the player is in the world. It draws the
// world view, hosts the side windows, and turns key commands, held movement keys and mouse actions
// on the view into commands for the server: moving, targeting, using, picking up and dropping,
// and the answers to the server's target cursor. At most one exists (Current()).
#include <array>
#include <cstdint>

#include "gui/base_gump.h"
#include "screens/chat_history.h"
#include "screens/player_record.h"

class AutoMap;
class TextViewGump;

class GameGUI : public BaseGump {
public:
  static constexpr int32_t kId = 262;
  static constexpr float kReuseSeconds = 3.0f;
  static constexpr int32_t kViewLeft = 8;
  static constexpr int32_t kViewTop = 8;
  static constexpr int32_t kTextViewTop = 352;
  static constexpr int32_t kLargeTextViewTop = 8;

  // Movement bits.
  static constexpr int32_t kNorth = 1;
  static constexpr int32_t kEast = 2;
  static constexpr int32_t kSouth = 4;
  static constexpr int32_t kWest = 8;

  // Target-cursor kinds of the server.
  static constexpr int32_t kCursorObjectInReach = 0;
  static constexpr int32_t kCursorAnyObject = 1;
  static constexpr int32_t kCursorPlaceInReach = 2;
  static constexpr int32_t kCursorAnyPlace = 3;

  GameGUI(int32_t characterId, int32_t bodyId);

  void OnLeftButton(const GuiEvent& event) override;
  void OnMouseMove(const GuiEvent& event) override;
  void OnClose() override;
  void OnMouseLeave() override {}
  void Draw(int32_t x, int32_t y) override;
  void OnActivate() override {}

  static GameGUI* Current() { return current; }

  // The input step, five times a second right before the batched send.
  void Step();

  void SetTarget(int32_t id);
  void StartTargetCursor(int32_t kind);
  // The guild window's recruiting: the next click on a player in the world chooses them.
  void StartChoosePlayerCursor();
  // The token transfer window's cursor: the player clicked on is handed to that window.
  void StartTokenTransferCursor();
  void CancelTargetCursor();
  // The server's cancel: the cursor goes without a command.
  void DropTargetCursor();
  void SetBusy(bool busy);
  void CancelDrag();
  void UseObject(int32_t id);
  // Starts dragging without asking the server for the object (the paperdoll takes it off with its
  // own command); false when a drag cannot start now (dragging already, busy, too soon).
  bool BeginDrag(int32_t id);
  // Pick-up of an object in the world or in a container window: the drag starts and the server
  // is asked for the whole stack (wholeQuantity) or for an amount.
  void PickUp(int32_t id);
  // Container windows: message 97 opens one unless the container's is open (the player's backpack
  // at its saved place); message 98 lists an object in its container's window unless it is being
  // dragged; the player's move closes every window but the backpack's.
  void OpenContainer(int32_t container);
  void ShowInContainer(int32_t object, int32_t container);
  void CloseContainersButBackpack();
  void HideWorld();
  void ShowWorld();
  // A window that takes the screen's side (the shop) hides the side windows while it is open;
  // each cover is taken back when that window closes (the options window is looked at directly).
  void CoverSideWindows(bool cover);
  bool SideWindowsCovered() const { return sideWindowCovers > 0; }
  // A new body for the player (the old one is left to the object database).
  void SetBody(int32_t id) { bodyId = id; }
  // The object under the pointer's view cell is drawn (for the pointer's target highlight).
  bool ViewTileHasObject(int32_t column, int32_t row) const;
  // The dragged object's tile under the pointer, after the GUI (0 for none).
  void DrawDraggedObject() const;
  // Everything queued by the window procedure is dropped (the world is hidden or the link ends).
  void ResetPassState() { doubleClickHandled = false; }

  TextViewGump* TextView() const { return textView; }
  AutoMap* Map() const { return autoMap; }
  // Shows or hides the combat text view and keeps the choice in the settings.
  void ShowCombatText(int32_t shown);

  int32_t characterId = 0;
  int32_t bodyId = 0;
  int32_t pendingMobile = 0;
  float reuseTime = 0.0f;
  uint8_t reuseReadyShown = 1;
  int32_t attackMode = 0;
  int32_t ownAlignment = 0;
  // Target cursor.
  bool cursorActive = false;
  int32_t cursorKind = 0;
  bool choosePlayer = false;
  bool tokenTransfer = false;
  bool clickPending = false;
  int32_t currentTarget = 0;
  int32_t targetProtection = 0;
  int32_t lastUsedObject = 0;
  int32_t lastClickedObject = 0;
  int32_t movementBits = 0;
  bool busy = false;
  // Dragging.
  bool dragging = false;
  int32_t dragCandidate = 0;
  int32_t draggedObject = 0;
  int32_t draggedAnimation = 0;  // nonzero: an animation instance in draggedFigure
  int32_t draggedFigure = 0;     // the still tile or the instance
  bool wholeQuantity = false;
  float nextPickUp = 0.0f;
  int32_t combatTextShown = 0;
  PlayerRecord player;
  bool worldHidden = false;
  std::array<int32_t, 8> arrowShapes{};
  // The chat box's sent lines and the throttle on recalled ones.
  ChatHistory chatHistory;

private:
  // A view cell of a screen point; false left of or above the view or outside its 21 x 21.
  static bool CellAt(int32_t x, int32_t y, int32_t& column, int32_t& row);
  static bool WithinReach(int32_t column, int32_t row) { return column >= 9 && column <= 11 && row >= 9 && row <= 11; }
  void WorldTileAt(int32_t column, int32_t row, int32_t& x, int32_t& y) const;
  // Acts on one key command; true for a movement, which ends the step.
  bool RunCommand(int32_t code);
  void RunActionCommand(int32_t code);
  void StepMovement();
  void StepReuseMessage();
  void UseLastObject();
  void ToggleAttackMode();
  void ToggleTargetProtection();
  void ToggleTextFilter();
  void ToggleCombatText();
  void OpenChatBox();
  void TogglePetWindow();
  void PageGameMaster();
  int32_t OtherObjectOnPlayerTile() const;
  bool MayTarget(int32_t mobile) const;
  // Targets the first mobile of the tile the rules allow; true when protection refused it.
  bool TargetFromTile(int32_t column, int32_t row, bool announceRefusal, bool clearWhenEmptyOnly);
  void PressOnCell(const GuiEvent& event, int32_t column, int32_t row);
  void DoubleClickOnCell(int32_t column, int32_t row);
  void Release(const GuiEvent& event);
  void AnswerTargetCursor(const GuiEvent& event);
  void Drop(const GuiEvent& event);
  // True when the pointer is over the paperdoll, which then took or refused the drop.
  bool DropOnPaperdoll(const GuiEvent& event);
  void DropOnContainer(const GuiEvent& event, const class ContainerGUI& window);
  void LayOutContainerWindows();
  // The open container window that lists the object, or null.
  class ContainerGUI* WindowHolding(int32_t id) const;
  void StopDragging(bool placeBack);
  float Now() const;

  TextViewGump* textView = nullptr;
  AutoMap* autoMap = nullptr;
  bool doubleClickHandled = false;
  int32_t sideWindowCovers = 0;

  static GameGUI* current;
};
