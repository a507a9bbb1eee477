/*
 * Runs the play screen: key commands, held movement keys and mouse events become messages to the
 * server, and the world is drawn beneath the screen's windows. Step handles keys once a pass,
 * while the mouse handlers share the drag, target cursor and pending click fields with it. A press
 * only records what was touched; a move turns it into a drag, and the release answers a cursor,
 * drops the object or looks at a mobile. The link, managers and devices are global pointers that
 * may be null, and a missing one mostly just skips its own effect.
 */
#include "screens/game_gui.h"

#include <algorithm>

#include "files/settings.h"
#include "gui/components.h"
#include "gui/gui_event_dispatcher.h"
#include "gui/gui_font.h"
#include "gui/message_box_gump.h"
#include "gui/mouse_device.h"
#include "gui/text_input_gump.h"
#include "net/client_services.h"
#include "net/commands.h"
#include "net/components.h"
#include "net/wire_constants.h"
#include "platform/virtual_keys.h"
#include "render/font.h"
#include "render/frame_buffer.h"
#include "render/shape_manager.h"
#include "render/tile_blit.h"
#include "screens/auto_map.h"
#include "screens/chat_box_gump.h"
#include "screens/combat_text_view_gump.h"
#include "screens/container_gui.h"
#include "screens/control_box_gump.h"
#include "screens/game_input.h"
#include "screens/guild_gui.h"
#include "screens/help_screen.h"
#include "screens/key_command.h"
#include "screens/options_box_gump.h"
#include "screens/player_stats.h"
#include "screens/purchase_item_gump.h"
#include "screens/shop_gump.h"
#include "screens/skill_box_gump.h"
#include "screens/text_view_gump.h"
#include "screens/token_transfer.h"
#include "screens/trade_box_gump.h"
#include "shell/components.h"
#include "shell/system_services.h"
#include "world/animation_system.h"
#include "world/camera.h"
#include "world/components.h"
#include "world/object_database_manager.h"
#include "world/object_iterators.h"
#include "world/object_type_manager.h"
#include "world/projectile_manager.h"

// Points at the one live screen. Code that may have closed the screen compares this with its own
// address before it touches members again.
GameGUI* GameGUI::current = nullptr;
GameInput* gGameInput = nullptr;

namespace {

constexpr int32_t kTargetableAlignment = 13;
constexpr int32_t kGameMasterAlignment = 14;
constexpr int32_t kPlayerActionH = 2;
constexpr int32_t kPlayerActionI = 4;
constexpr int32_t kPageMessageLength = 200;
constexpr int32_t kHelpLineX = 8;
constexpr int32_t kHelpLineY = 470;
constexpr int32_t kHelpColour = 15;
constexpr int32_t kCombatTextLeft = 233;
constexpr int32_t kCombatTextTop = 64;

constexpr std::array<const char*, 8> kArrowShapeNames = {"Arrow N", "Arrow NE", "Arrow E", "Arrow SE",
                                                         "Arrow S", "Arrow SW", "Arrow W", "Arrow NW"};

// Movement bits to the move command's direction (1 north .. 8 north-west); 0 for none.
int32_t DirectionOfBits(int32_t bits) {
  // Opposite keys, or three bits at once, match no case: north with south gives 0, and the player
  // stands still.
  switch (bits) {
    case GameGUI::kNorth:
      return 1;
    case GameGUI::kNorth | GameGUI::kEast:
      return 2;
    case GameGUI::kEast:
      return 3;
    case GameGUI::kSouth | GameGUI::kEast:
      return 4;
    case GameGUI::kSouth:
      return 5;
    case GameGUI::kSouth | GameGUI::kWest:
      return 6;
    case GameGUI::kWest:
      return 7;
    case GameGUI::kNorth | GameGUI::kWest:
      return 8;
    default:
      return 0;
  }
}

// The movement bits of a pointer direction 1..8.
int32_t BitsOfDirection(int32_t direction) {
  // The unused entry 0 lets a direction index the table directly: direction 4 gives south with
  // east, which DirectionOfBits turns back into 4.
  static constexpr std::array<int32_t, 9> kBits = {
      0,
      GameGUI::kNorth,
      GameGUI::kNorth | GameGUI::kEast,
      GameGUI::kEast,
      GameGUI::kSouth | GameGUI::kEast,
      GameGUI::kSouth,
      GameGUI::kSouth | GameGUI::kWest,
      GameGUI::kWest,
      GameGUI::kNorth | GameGUI::kWest,
  };
  return direction >= 1 && direction <= 8 ? kBits[static_cast<size_t>(direction)] : 0;
}

// Null means there is nobody to send to. Callers then skip the message, though several still
// change their local state.
PacketStream* Link() {
  return gClientServices != nullptr ? &gClientServices->Link() : nullptr;
}

ObjectDatabaseManager* Objects() {
  return gObjectDatabaseManager;
}

// Null comes back while either manager is absent, so callers test the result before they read a
// field.
const ObjectType* TypeOf(int32_t id) {
  if (gObjectDatabaseManager == nullptr || gObjectTypeManager == nullptr) return nullptr;
  return gObjectTypeManager->GetType(gObjectDatabaseManager->GetObjectType(id));
}

// An id of 0 stands for no object and is answered before the database is asked.
bool IsMobile(int32_t id) {
  return id != 0 && Objects() != nullptr && Objects()->TestObjectFlags(id, kObjectMobile) != 0;
}

// A type the drop may put the dragged object into: a container, or a stack of the same type.
bool TakesDrop(int32_t target, int32_t dragged) {
  const ObjectType* type = TypeOf(target);
  if (type == nullptr) return false;
  if ((type->flags & kTypeContainer) != 0) return true;
  // Objects() needs no test here, because TypeOf gives a type only when both managers exist.
  const int32_t targetType = Objects()->GetObjectType(target);
  return gObjectTypeManager->IsStackable(targetType) && targetType == Objects()->GetObjectType(dragged);
}

void ShowBox(const char* text) {
  new MessageBoxGump(text, MessageBoxGump::kModeOk, 0);
}

bool Held(uint32_t virtualKey) {
  return gGameInput != nullptr && gGameInput->KeyHeld(virtualKey);
}

}  // namespace

// The children get this screen as their parent; only the text view and the automap are also kept
// as members, and OnClose has to clear those two.
GameGUI::GameGUI(int32_t character, int32_t body)
    : BaseGump(nullptr, kId, EventLeftButton | EventMouseMove), characterId(character), bodyId(body) {
  // The old screen is told to close before current moves on. OnClose clears current only while it
  // still names the closing screen, so the new one is not wiped out.
  if (current != nullptr && current != this) current->CloseGump();
  current = this;
  rect = GumpRect{0, 0, 639, 479};
  targetProtection = gSettings.targetProtectionState;
  combatTextShown = gSettings.combatWindowState;
  textView = new TextViewGump(this);
  textView->MoveTo(0, kTextViewTop);
  auto* combatText = new CombatTextViewGump(this);
  combatText->MoveTo(kCombatTextLeft, kCombatTextTop);
  // The setting says shown and the window says hidden, so the value is turned round: 1 becomes 0.
  combatText->hidden = combatTextShown != 0 ? 0 : 1;
  new PlayerStats(this, player);
  if (gSettings.skillBoxOn != 0) new SkillBoxGump(this);
  autoMap = new AutoMap(this, player);
  for (size_t i = 0; i < kArrowShapeNames.size(); ++i) arrowShapes[i] = FindShape(kArrowShapeNames[i]);
  if (gMouseDevice != nullptr) gMouseDevice->worldPointer = 1;
  // The reuse wait starts with the screen, so the reuse key is refused for the first
  // kReuseSeconds.
  reuseTime = Now();
}

void GameGUI::OnClose() {
  if (current == this) current = nullptr;
  // Ending the drag here puts the placed flag back on the object and releases its animation
  // instance, which would otherwise outlive the screen.
  if (dragging) StopDragging(true);
  if (gCamera != nullptr) {
    gCamera->ForgetDrawnObjects();
    gCamera->targetId = 0;
  }
  if (gMouseDevice != nullptr) {
    gMouseDevice->worldPointer = 0;
    gMouseDevice->targetMode = 0;
    gMouseDevice->lookMode = 0;
    gMouseDevice->combatOffset = 0;
  }
  // Later calls test these pointers, so once cleared they skip the windows instead of reaching
  // into them.
  textView = nullptr;
  autoMap = nullptr;
}

// Without a timer the time stays 0, so no wait measured from it ever runs out.
float GameGUI::Now() const {
  return gSystemTimer != nullptr ? gSystemTimer->total : 0.0f;
}

// ---- the step

void GameGUI::Step() {
  // The reuse message and the daylight advance before the early return below, so they keep going
  // while the world is hidden.
  StepReuseMessage();
  if (gCamera != nullptr) gCamera->StepDayLight();
  // Only while this screen takes the input: a message box over it keeps its keys.
  ChatBoxGump* chatBox = ChatBoxGump::Current();
  const bool active = gGuiEventDispatcher != nullptr && gGuiEventDispatcher->ActiveGump() == this;
  if (chatBox != nullptr && active) chatBox->SetFocus();
  const bool closing = gClientServices == nullptr || gClientServices->linkState == LinkState::kLeaving;
  if (closing || worldHidden) {
    // Keys pressed while the world is hidden or the link is leaving are thrown away, so that they
    // do not all run when play resumes.
    if (gGameInput != nullptr) gGameInput->ClearKeyCommands();
    return;
  }
  if (gGameInput != nullptr && gGameInput->QueuedKeyCommands() > 0 && dragging) {
    // A key command ends a drag. The server is told of the cancel as well, since it was told of
    // the pick-up.
    if (PacketStream* link = Link()) WriteDrop(*link, kDropCancel, 0, 0, 0);
    StopDragging(true);
  }
  bool ran = false;
  int32_t code = 0;
  // Actions run one after another until a movement command is met, and each command first cancels
  // an open target cursor.
  while (gGameInput != nullptr && gGameInput->PopKeyCommand(code)) {
    if (cursorActive) CancelTargetCursor();
    const bool moved = RunCommand(code);
    ran = true;
    // A command may leave the world (the screen then is gone).
    if (current != this) return;
    // One step per pass: the newest movement key wins and older ones wait for the next pass.
    if (moved) break;
  }
  // Held keys are read only when no command was popped, so a key press that was queued and is
  // still held does not send two moves in one pass.
  if (!ran) StepMovement();
  // At most one double-click acts between two full passes; this lets the next one through.
  doubleClickHandled = false;
}

void GameGUI::StepReuseMessage() {
  const float now = Now();
  // A clock that has gone backwards would stretch the wait, so the wait starts again from the
  // present time.
  if (now < reuseTime) {
    reuseTime = now;
  } else if (now - reuseTime >= kReuseSeconds && reuseReadyShown == 0) {
    if (gSettings.reUseMessage != 0 && textView != nullptr) textView->AppendText("@F1--ReUse is ready.\n");
    // The notice counts as shown even when the setting suppresses it, so switching the setting on
    // later does not print an old notice.
    reuseReadyShown = 1;
  }
}

// Reads held keys and the right button afresh and sends at most one move, so movementBits carries
// nothing from one pass to the next.
void GameGUI::StepMovement() {
  const bool scheme = gSettings.keyboardScheme == kKeyboardSchemeWasd;
  if (gMouseDevice != nullptr) gMouseDevice->lookMode = Held(VK_CONTROL) ? 1 : 0;
  movementBits = 0;
  if (Held(scheme ? static_cast<uint32_t>('W') : static_cast<uint32_t>(VK_UP))) movementBits |= kNorth;
  if (Held(scheme ? static_cast<uint32_t>('D') : static_cast<uint32_t>(VK_RIGHT))) movementBits |= kEast;
  if (Held(scheme ? static_cast<uint32_t>('S') : static_cast<uint32_t>(VK_DOWN))) movementBits |= kSouth;
  if (Held(scheme ? static_cast<uint32_t>('A') : static_cast<uint32_t>(VK_LEFT))) movementBits |= kWest;
  const bool active = gGuiEventDispatcher != nullptr && gGuiEventDispatcher->ActiveGump() == this;
  // A right press on the automap switches its size; it does not walk the player there.
  const bool onMap = autoMap != nullptr && autoMap->hidden == 0 && gMouseDevice != nullptr &&
                     gMouseDevice->x >= autoMap->rect.left && gMouseDevice->x <= autoMap->rect.right &&
                     gMouseDevice->y >= autoMap->rect.top && gMouseDevice->y <= autoMap->rect.bottom;
  if (gGameInput != nullptr && gGameInput->RightButtonHeld() && active && gMouseDevice != nullptr && !onMap) {
    // Pointer and keys add up: north held with the pointer to the east gives direction 2,
    // north-east. South held with the pointer to the north-east gives three bits and so no move.
    movementBits |= BitsOfDirection(gMouseDevice->WorldDirection());
  }
  const int32_t direction = DirectionOfBits(movementBits);
  movementBits = 0;
  if (direction == 0) return;
  if (PacketStream* link = Link()) WriteMove(*link, static_cast<uint8_t>(direction));
}

// Returns true only for a movement code, which is what makes Step stop popping commands for this
// pass.
bool GameGUI::RunCommand(int32_t code) {
  // The move command's direction of each movement code (north, south, west, east, then the
  // pointer's north-west, north-east, south-west, south-east).
  static constexpr std::array<uint8_t, 9> kMoves = {0, 1, 5, 7, 3, 8, 2, 6, 4};
  // This range test is the table's only bounds check, so the eight movement codes must stay
  // consecutive and match its order: entry 4, east, sends direction 3.
  if (code >= kKeyCommandNorth && code <= kKeyCommandSouthEast) {
    if (PacketStream* link = Link()) WriteMove(*link, kMoves[static_cast<size_t>(code)]);
    return true;
  }
  RunActionCommand(code);
  return false;
}

// The link is fetched once and may be null. Commands that only change the screen still work then,
// and those that only send do nothing.
void GameGUI::RunActionCommand(int32_t code) {
  PacketStream* link = Link();
  switch (code) {
    case kKeyCommandUseLast:
      UseLastObject();
      return;
    case kKeyCommandAttackMode:
      ToggleAttackMode();
      return;
    case kKeyCommandBoard:
      // When the player stands alone on the tile, the id sent is 0.
      if (link != nullptr) WriteBoard(*link, static_cast<uint32_t>(OtherObjectOnPlayerTile()));
      return;
    case kKeyCommandDock:
      if (link != nullptr) WriteDock(*link, static_cast<uint32_t>(OtherObjectOnPlayerTile()));
      return;
    case kKeyCommandTargetProtection:
      ToggleTargetProtection();
      return;
    case kKeyCommandTextFilter:
      ToggleTextFilter();
      return;
    case kKeyCommandCombatText:
      ToggleCombatText();
      return;
    case kKeyCommandOpenBody:
      if (link != nullptr) WriteOpenBody(*link);
      return;
    case kKeyCommandH:
      if (link != nullptr) WritePlayerAction(*link, kPlayerActionH);
      return;
    case kKeyCommandI:
      if (link != nullptr) WritePlayerAction(*link, kPlayerActionI);
      return;
    case kKeyCommandGuild:
      // An open window is closed locally without a message. When none is open the server is asked,
      // and no window is made here.
      if (GuildGUI* guild = GuildGUI::Current()) {
        guild->CloseGump();
      } else if (link != nullptr) {
        WriteGuildRequest(*link);
      }
      return;
    case kKeyCommandPets:
      TogglePetWindow();
      return;
    case kKeyCommandStore:
      if (PurchaseItemGump* store = PurchaseItemGump::Current()) {
        store->CloseGump();
      } else if (link != nullptr) {
        WriteStoreRequest(*link);
      }
      return;
    case kKeyCommandPage:
      PageGameMaster();
      return;
    case kKeyCommandChat:
      OpenChatBox();
      return;
    case kKeyCommandSkillBox:
      SkillBoxGump::Toggle(this);
      return;
    case kKeyCommandHelp:
      OpenHelp();
      return;
    case kKeyCommandOptions:
      OpenOptions();
      return;
    case kKeyCommandAutoMap:
      if (autoMap != nullptr) autoMap->ToggleShown();
      return;
    default:
      // The L and Z keys do nothing.
      return;
  }
}

// The pet window opens empty and the server fills its rows; its key closes it again.
void GameGUI::TogglePetWindow() {
  if (ControlBoxGump* open = ControlBoxGump::Current()) {
    open->CloseGump();
    return;
  }
  // The window exists before its rows are requested, so an answer has somewhere to go.
  new ControlBoxGump(this);
  if (PacketStream* link = Link()) WritePetControlRequest(*link);
}

// Gives the first object the iterator meets on the player's tile that is neither the character nor
// the body, or 0 when there is none.
int32_t GameGUI::OtherObjectOnPlayerTile() const {
  if (Objects() == nullptr || gCamera == nullptr) return 0;
  TileIterator walk(Objects(), gCamera->PlayerMap(), gCamera->PlayerX(), gCamera->PlayerY());
  while (const WorldObject* object = walk.Next()) {
    if (object->id != characterId && object->id != bodyId) return object->id;
  }
  return 0;
}

void GameGUI::UseLastObject() {
  const float now = Now();
  // With the last use at second 100, the key is refused until kReuseSeconds have passed since
  // then. A refused try does not restart the wait.
  if (now - reuseTime < kReuseSeconds) {
    if (textView != nullptr) textView->AppendText("@43You must wait before using another item.\n");
    return;
  }
  // Only something still in a window that is open: a thing used from the ground is not used again.
  const bool held = lastUsedObject != 0 && Objects() != nullptr && Objects()->IsObjectInUse(lastUsedObject) &&
                    Objects()->GetObjectMap(lastUsedObject) == -1 && WindowHolding(lastUsedObject) != nullptr;
  if (held) {
    if (PacketStream* link = Link()) WriteUseObject(*link, static_cast<uint32_t>(lastUsedObject));
  }
  // The wait restarts even if the object was gone and nothing was sent.
  reuseTime = now;
  reuseReadyShown = 0;
}

// The mode flips locally without waiting for an answer, and the mouse pointer takes the same 0 or
// 1.
void GameGUI::ToggleAttackMode() {
  attackMode = attackMode != 0 ? 0 : 1;
  if (PacketStream* link = Link()) {
    if (attackMode != 0) {
      WriteAttackModeOn(*link);
    } else {
      WriteAttackModeOff(*link);
    }
  }
  if (gMouseDevice != nullptr) gMouseDevice->combatOffset = attackMode;
}

void GameGUI::ToggleTargetProtection() {
  targetProtection = targetProtection != 0 ? 0 : 1;
  // Stored in the settings as well, because the constructor reads the state from there when the
  // next screen opens.
  gSettings.targetProtectionState = targetProtection;
  ShowBox(targetProtection != 0 ? "Target Protection On" : "Target Protection Off");
}

void GameGUI::ToggleTextFilter() {
  gSettings.textFilterState = gSettings.textFilterState != 0 ? 0 : 1;
  // The text view has its own copy of the filter state, which must change together with the
  // setting.
  if (textView != nullptr) textView->filter = gSettings.textFilterState;
  ShowBox(gSettings.textFilterState != 0 ? "Text Filter On!" : "Text Filter Off!");
}

void GameGUI::ShowCombatText(int32_t shown) {
  // Any non-zero argument is stored as 1, so the setting holds just 0 or 1.
  combatTextShown = shown != 0 ? 1 : 0;
  gSettings.combatWindowState = combatTextShown;
  if (CombatTextViewGump* combatText = CombatTextViewGump::Current()) combatText->hidden = combatTextShown != 0 ? 0 : 1;
}

void GameGUI::ToggleCombatText() {
  ShowCombatText(combatTextShown != 0 ? 0 : 1);
  // The message reads combatTextShown after the switch, so it names the new state.
  if (textView != nullptr) textView->AppendText(combatTextShown != 0 ? "Combat Text is ON\n" : "Combat Text is OFF\n");
}

void GameGUI::OpenChatBox() {
  // A second chat box is never opened over the first.
  if (ChatBoxGump::Current() != nullptr) return;
  // An empty guild name means the player has no guild to offer the chat box.
  const bool guild = player.guildName[0] != '\0';
  new ChatBoxGump(this, chatHistory, guild, ownAlignment == ChatBoxGump::kGameMasterLevel);
}

void GameGUI::PageGameMaster() {
  if (gGuiEventDispatcher == nullptr) return;
  // The result buffer is shared by all text prompts, so it is emptied first to keep an earlier
  // answer out of this message.
  TextInputGump::ResultBuffer()[0] = '\0';
  auto* prompt = new TextInputGump("Enter your message for the GMs:", "", kPageMessageLength);
  const intptr_t answer = gGuiEventDispatcher->RunModal(prompt);
  // The screen can close while the modal prompt runs. The current test therefore comes before
  // anything that relies on this screen still being there.
  if (answer == 0 || current != this || gCamera == nullptr) return;
  if (PacketStream* link = Link()) {
    WritePageGameMaster(*link, gCamera->PlayerX(), gCamera->PlayerY(), TextInputGump::ResultBuffer());
  }
}

// ---- targeting

void GameGUI::SetTarget(int32_t id) {
  // While a target cursor is out, the combat target stays as it was.
  if (cursorActive) return;
  currentTarget = id;
  // An id that is no longer in use or is not a mobile is still kept in currentTarget, but the
  // camera and the server both get 0 for it.
  const bool mobile = id != 0 && Objects() != nullptr && Objects()->IsObjectInUse(id) && IsMobile(id);
  if (gCamera != nullptr) gCamera->targetId = mobile ? id : 0;
  if (PacketStream* link = Link()) WriteSetTarget(*link, mobile ? static_cast<uint32_t>(id) : 0u);
}

// The camera's target mark is taken away while the cursor is out, but currentTarget keeps its
// value. Only the two kinds that ask for an object turn the highlight on.
void GameGUI::StartTargetCursor(int32_t kind) {
  cursorActive = true;
  cursorKind = kind;
  if (gCamera != nullptr) gCamera->targetId = 0;
  if (gMouseDevice != nullptr) {
    gMouseDevice->targetMode = 1;
    gMouseDevice->targetHighlight = kind == kCursorObjectInReach || kind == kCursorAnyObject ? 1 : 0;
  }
}

void GameGUI::StartChoosePlayerCursor() {
  StartTargetCursor(kCursorAnyObject);
  // The flag redirects the answer: AnswerTargetCursor then sends a chosen player instead of a
  // target object.
  choosePlayer = true;
}

void GameGUI::StartTokenTransferCursor() {
  StartTargetCursor(kCursorAnyObject);
  // This flag is looked at before choosePlayer, and its answer goes to the transfer window, not
  // straight to the server.
  tokenTransfer = true;
}

// Puts the cursor away without a message, for the case where an answer follows. CancelTargetCursor
// is the one that tells the server.
void GameGUI::DropTargetCursor() {
  cursorActive = false;
  choosePlayer = false;
  tokenTransfer = false;
  clickPending = false;
  if (gMouseDevice != nullptr) {
    gMouseDevice->targetMode = 0;
    gMouseDevice->targetHighlight = 0;
  }
  if (gCamera != nullptr) gCamera->targetId = 0;
}

void GameGUI::CancelTargetCursor() {
  cursorActive = false;
  choosePlayer = false;
  tokenTransfer = false;
  if (gMouseDevice != nullptr) {
    gMouseDevice->targetMode = 0;
    gMouseDevice->targetHighlight = 0;
  }
  // The cancel is sent whether or not a cursor was out; SetBusy calls this without testing first.
  if (PacketStream* link = Link()) WriteTargetCancel(*link);
}

// The caller must have checked Objects(). With protection off, any mobile but the player's own
// body passes. With it on, alignment 13 passes, and so does an untitled mobile whose type has
// n_alng of at least kMonsterAlignment.
bool GameGUI::MayTarget(int32_t mobile) const {
  if (mobile == bodyId) return false;
  if (targetProtection == 0) return true;
  if (Objects()->GetAlignment(mobile) == kTargetableAlignment) return true;
  const bool player = Objects()->TestObjectFlags(mobile, kObjectTitled) != 0;
  const ObjectType* type = TypeOf(mobile);
  return !player && type != nullptr && type->n_alng >= kMonsterAlignment;
}

// Returns true only when a mobile was refused, which tells PressOnCell to stop. Setting a target,
// clearing it and finding nothing all return false.
bool GameGUI::TargetFromTile(int32_t column, int32_t row, bool announceRefusal, bool clearWhenEmptyOnly) {
  if (Objects() == nullptr || gCamera == nullptr) return false;
  int32_t x = 0;
  int32_t y = 0;
  WorldTileAt(column, row, x, y);
  TileIterator walk(Objects(), gCamera->PlayerMap(), x, y);
  bool any = false;
  while (const WorldObject* object = walk.Next()) {
    any = true;
    // The first mobile other than the player's own body decides the result, even by refusal;
    // mobiles after it on the tile are not tried.
    if ((object->flags & kObjectMobile) == 0 || object->id == bodyId) continue;
    if (MayTarget(object->id)) {
      SetTarget(object->id);
      return false;
    }
    if (announceRefusal) ShowBox("Target Protection Mode prevents you from targeting this NPC!");
    return true;
  }
  // A click on bare ground drops the target; a Shift-drag over objects that are not mobiles does.
  const bool clear = clearWhenEmptyOnly ? !any : any;
  // With only a sword on the tile, a click keeps the target while a Shift-drag clears it. Testing
  // currentTarget avoids sending a clear when there is nothing to clear.
  if (clear && currentTarget != 0 && Objects()->IsObjectInUse(currentTarget)) SetTarget(0);
  return false;
}

// ---- mouse

bool GameGUI::CellAt(int32_t x, int32_t y, int32_t& column, int32_t& row) {
  // Tested before dividing, because integer division rounds towards zero: a point one pixel left
  // of the view would otherwise count as column 0. Use column and row only when the result is
  // true.
  if (x < kViewLeft || y < kViewTop) return false;
  column = (x - kViewLeft) / kTileSide;
  row = (y - kViewTop) / kTileSide;
  return column >= 0 && column < Camera::kViewSide && row >= 0 && row < Camera::kViewSide;
}

void GameGUI::WorldTileAt(int32_t column, int32_t row, int32_t& x, int32_t& y) const {
  // The body stands in cell kCentre, so cell kCentre + 2 is its x plus 2. Callers must have
  // checked Objects().
  x = Objects()->GetObjectX(bodyId) - Camera::kCentre + column;
  y = Objects()->GetObjectY(bodyId) - Camera::kCentre + row;
}

bool GameGUI::ViewTileHasObject(int32_t column, int32_t row) const {
  return gCamera != nullptr && gCamera->ObjectAtCell(column, row) != 0;
}

void GameGUI::OnLeftButton(const GuiEvent& event) {
  // Busy blocks releases too, which is why SetBusy ends the cursor and the drag itself.
  if (busy || Objects() == nullptr || gCamera == nullptr) return;
  int32_t column = 0;
  int32_t row = 0;
  const bool onCell = CellAt(event.x - rect.left, event.y - rect.top, column, row);
  if (event.pressed != 0 && event.doubleClick == 0) {
    // A press made while a cursor is out starts nothing; its release gives the answer.
    if (dragging || !onCell || !gCamera->IsCellVisible(column, row) || cursorActive) return;
    // With the capture held, the release comes back to this screen even if the pointer has moved
    // over another window.
    if (gGuiEventDispatcher != nullptr) gGuiEventDispatcher->SetCapture(this);
    clickPending = true;
    PressOnCell(event, column, row);
    return;
  }
  if (event.pressed != 0) {
    // Further double-clicks are dropped until Step clears the flag.
    if (doubleClickHandled || !onCell || !gCamera->IsCellVisible(column, row) || cursorActive) return;
    doubleClickHandled = true;
    DoubleClickOnCell(column, row);
    return;
  }
  Release(event);
}

// Nothing is picked up or looked at yet. The press leaves a candidate, which OnMouseMove turns
// into a drag or Release into a look.
void GameGUI::PressOnCell(const GuiEvent& event, int32_t column, int32_t row) {
  const int32_t top = gCamera->ObjectAtCell(column, row);
  if (ownAlignment == kGameMasterAlignment && event.ctrl != 0) {
    // Bare ground goes out as id 0; an item sends nothing.
    if (top == 0 || IsMobile(top)) {
      if (PacketStream* link = Link()) WriteTileMobile(*link, static_cast<uint32_t>(top));
    }
  }
  if (attackMode != 0 && event.ctrl == 0) {
    // A refused target ends the press there.
    if (TargetFromTile(column, row, true, true)) return;
  }
  if (top == 0) return;
  if (IsMobile(top)) {
    pendingMobile = top;
  } else {
    dragCandidate = top;
    // Holding Shift at the press asks for part of a stack instead of all of it. The choice is
    // remembered here, because the pick-up is sent only when the pointer moves.
    wholeQuantity = event.shift == 0;
  }
}

void GameGUI::DoubleClickOnCell(int32_t column, int32_t row) {
  const int32_t top = gCamera->ObjectAtCell(column, row);
  if (top == 0) return;
  // Mobiles can be used within columns and rows 7 to 13, a square of 7 by 7 cells, while items go
  // by WithinReach.
  const bool nearMobile = IsMobile(top) && column >= 7 && column <= 13 && row >= 7 && row <= 13;
  const bool reachableItem = !IsMobile(top) && WithinReach(column, row);
  if (nearMobile || reachableItem) UseObject(top);
}

void GameGUI::Release(const GuiEvent& event) {
  if (gGuiEventDispatcher != nullptr) gGuiEventDispatcher->ReleaseCapture(this);
  // The order matters: a cursor's answer comes before a drop, and a drop before a look. The
  // release that ends a double-click does not answer the cursor.
  if (cursorActive && event.doubleClick == 0) {
    AnswerTargetCursor(event);
  } else if (dragging) {
    // The mobile may have vanished since the press, hence the test that it is still in use. With
    // ctrlIdentify on, the look also needs Control.
    Drop(event);
  } else if (pendingMobile != 0 && Objects()->IsObjectInUse(pendingMobile) &&
             (event.ctrl != 0 || gSettings.ctrlIdentify == 0)) {
    if (PacketStream* link = Link()) WriteLookAtPlayer(*link, static_cast<uint32_t>(pendingMobile));
  }
  // Cleared whichever branch ran, so a later mouse move cannot start a drag from an old press.
  pendingMobile = 0;
  dragCandidate = 0;
  clickPending = false;
}

void GameGUI::AnswerTargetCursor(const GuiEvent& event) {
  int32_t column = 0;
  int32_t row = 0;
  const bool onCell = CellAt(event.x - rect.left, event.y - rect.top, column, row);
  const int32_t top = onCell ? gCamera->ObjectAtCell(column, row) : 0;
  // These copies must be taken before DropTargetCursor, which resets both flags.
  const int32_t kind = cursorKind;
  const bool player = choosePlayer;
  const bool tokens = tokenTransfer;
  DropTargetCursor();
  if (tokens) {
    // The window takes the player itself; it may have closed while the cursor was out.
    if (CTokenTransfer* transfer = CTokenTransfer::Current()) transfer->PickTransferPlayer(IsMobile(top) ? top : 0);
    return;
  }
  PacketStream* link = Link();
  if (link == nullptr) return;
  if (player) {
    // A click on anything but a titled mobile sends nothing, and the cursor is already gone by
    // then.
    if (top != 0 && IsMobile(top) && Objects()->TestObjectFlags(top, kObjectTitled) != 0) {
      WriteChoosePlayer(*link, static_cast<uint32_t>(top));
    }
    return;
  }
  int32_t x = 0;
  int32_t y = 0;
  if (onCell) WorldTileAt(column, row, x, y);
  // Off the view x and y remain 0 and reach is false, so a place is then sent as 0, 0.
  const bool reach = onCell && WithinReach(column, row);
  switch (kind) {
    case kCursorObjectInReach:
      // An object out of reach is answered with 0, so the request still gets a reply.
      WriteTargetObject(*link, reach ? static_cast<uint32_t>(top) : 0u);
      return;
    case kCursorAnyObject:
      WriteTargetObject(*link, static_cast<uint32_t>(top));
      return;
    case kCursorPlaceInReach:
      WriteTargetPlace(*link, static_cast<int16_t>(reach ? x : 0), static_cast<int16_t>(reach ? y : 0));
      return;
    default:
      // Other kinds take a place anywhere in the view, with no test of reach.
      WriteTargetPlace(*link, static_cast<int16_t>(x), static_cast<int16_t>(y));
      return;
  }
}

void GameGUI::OnMouseMove(const GuiEvent& event) {
  if (Objects() == nullptr || gCamera == nullptr) return;
  // The first move after a press on an item starts the drag. BeginDrag clears the candidate, and
  // if it refuses, the next move tries again.
  if (dragCandidate != 0 && Objects()->IsObjectInUse(dragCandidate) && !dragging) PickUp(dragCandidate);
  if (attackMode == 0 || event.shift == 0 || cursorActive) return;
  int32_t column = 0;
  int32_t row = 0;
  if (!CellAt(event.x - rect.left, event.y - rect.top, column, row) || !gCamera->IsCellVisible(column, row)) return;
  // Sweeping with Shift held passes false for the announcement, so crossing a protected mobile
  // raises no box.
  TargetFromTile(column, row, false, false);
}

// ---- dragging

void GameGUI::PickUp(int32_t id) {
  // The local drag comes first, and the server hears of it only if it began; a try that comes too
  // early sends nothing.
  if (BeginDrag(id)) {
    if (PacketStream* link = Link()) WritePickUp(*link, wholeQuantity, static_cast<uint32_t>(id));
  }
}

bool GameGUI::BeginDrag(int32_t id) {
  const float now = Now();
  if (dragging || busy || now < nextPickUp || Objects() == nullptr) return false;
  // Only an accepted pick-up moves the limit: at second 10 with an interval of 0.5, the next is
  // possible from 10.5, and refused tries do not push it further.
  nextPickUp = now + (gClientServices != nullptr ? gClientServices->pickUpInterval : 0.0f);
  const ObjectType* type = TypeOf(id);
  draggedObject = id;
  draggedAnimation = type != nullptr ? type->anim : 0;
  draggedFigure = 0;
  if (type != nullptr) {
    // draggedFigure holds an animation instance for an animated type and a plain tile number
    // otherwise. draggedAnimation tells which, for drawing and for release.
    draggedFigure =
        type->anim != 0 && gAnimationSystem != nullptr ? gAnimationSystem->CreateInstance(type->icon) : type->icon;
  }
  dragging = true;
  dragCandidate = 0;
  // The screen owns the drag: the release ends it here wherever the pointer is.
  if (gGuiEventDispatcher != nullptr) gGuiEventDispatcher->SetCapture(this);
  // The object stops counting as placed while it is in hand. StopDragging sets the flag again if
  // the drag is cancelled.
  Objects()->ClearObjectFlags(id, kObjectPlaced);
  if (PlayerStats* paperdoll = PlayerStats::Current()) paperdoll->DropObject(id);
  return true;
}

// Sends nothing; a caller that wants the server to know writes the drop message itself. With
// placeBack false the placed flag stays clear. A call without a drag changes nothing.
void GameGUI::StopDragging(bool placeBack) {
  if (!dragging) return;
  if (placeBack && Objects() != nullptr) Objects()->SetObjectFlags(draggedObject, kObjectPlaced);
  // A plain tile number must not be released, so the animation field is tested as well as the
  // figure.
  if (draggedAnimation != 0 && draggedFigure > 0 && gAnimationSystem != nullptr) {
    gAnimationSystem->ReleaseInstance(draggedFigure);
  }
  dragging = false;
  draggedObject = 0;
  draggedAnimation = 0;
  draggedFigure = 0;
}

void GameGUI::CancelDrag() {
  StopDragging(true);
}

// True means the release landed on the paperdoll and is dealt with, even when the object was sent
// back. False lets Drop go on to the world view.
bool GameGUI::DropOnPaperdoll(const GuiEvent& event) {
  PlayerStats* paperdoll = PlayerStats::Current();
  if (paperdoll == nullptr || paperdoll->hidden != 0) return false;
  const GumpRect& area = paperdoll->rect;
  // The paperdoll's rectangle is measured from this screen's corner, so the event is brought to
  // the same origin.
  const int32_t x = event.x - rect.left;
  const int32_t y = event.y - rect.top;
  if (x < area.left || x > area.right || y < area.top || y > area.bottom) return false;
  PacketStream* link = Link();
  // The server chooses the slot by the object's family; one held over a slot of another family
  // goes back instead.
  if (paperdoll->TakesDrop(Objects()->GetObjectFamily(draggedObject), x, y)) {
    if (link != nullptr) WriteDrop(*link, kDropFurther, 0, 0, 0);
    StopDragging(false);
  } else {
    if (link != nullptr) WriteDrop(*link, kDropCancel, 0, 0, 0);
    StopDragging(true);
  }
  return true;
}

void GameGUI::Drop(const GuiEvent& event) {
  PacketStream* link = Link();
  int32_t column = 0;
  int32_t row = 0;
  const bool onCell = CellAt(event.x - rect.left, event.y - rect.top, column, row);
  const int32_t dragged = draggedObject;
  // Windows are tried before the tiles beneath them: first containers, then the paperdoll, and the
  // world view last.
  if (const ContainerGUI* window = ContainerGUI::At(this, event.x, event.y)) {
    DropOnContainer(event, *window);
    StopDragging(false);
    return;
  }
  if (DropOnPaperdoll(event)) return;
  if (!onCell || !WithinReach(column, row)) {
    // Too far to throw: the object goes back where it was.
    if (link != nullptr) WriteDrop(*link, kDropCancel, 0, 0, 0);
    StopDragging(true);
    return;
  }
  int32_t x = 0;
  int32_t y = 0;
  WorldTileAt(column, row, x, y);
  // The map is asked for the top object, and the dragged one is ruled out so that it cannot be
  // dropped onto itself.
  const int32_t top = Objects()->TopObjectAt(gCamera->PlayerMap(), x, y);
  if (link != nullptr) {
    if (top != 0 && top != dragged && TakesDrop(top, dragged)) {
      // Dropping onto an object carries no place, so both coordinates are -1.
      WriteDrop(*link, kDropOntoObject, static_cast<uint32_t>(top), -1, -1);
    } else {
      WriteDrop(*link, kDropOntoTile, 0, static_cast<int16_t>(x), static_cast<int16_t>(y));
    }
  }
  StopDragging(false);
}

// Onto an item in the window that takes it (a container, or a stack of the same type), else into
// the window at the pointer, the icon centred on it.
void GameGUI::DropOnContainer(const GuiEvent& event, const ContainerGUI& window) {
  PacketStream* link = Link();
  if (link == nullptr) return;
  // Two origins are taken off, the screen's and then the window's, to give a point inside the
  // window.
  const int32_t localX = event.x - rect.left - window.rect.left;
  const int32_t localY = event.y - rect.top - window.rect.top;
  const int32_t target = window.ItemObject(window.ContainerItemAt(localX, localY));
  if (target != 0 && target != draggedObject && TakesDrop(target, draggedObject)) {
    WriteDrop(*link, kDropOntoObject, static_cast<uint32_t>(target), -1, -1);
    return;
  }
  const int32_t half = kTileSide / 2;
  // Half a tile comes off because the place sent is the icon's corner, not its middle. Near the
  // left or top edge the value can be negative.
  WriteDrop(*link, kDropOntoObject, static_cast<uint32_t>(window.containerId),
            static_cast<int16_t>(localX - ContainerGUI::kItemLeft - half),
            static_cast<int16_t>(localY - ContainerGUI::kItemTop - half));
}

ContainerGUI* GameGUI::WindowHolding(int32_t id) const {
  for (BaseGump* child = FirstChild(); child != nullptr; child = child->NextSibling()) {
    // The id test must come before the cast, since children of other classes share this list.
    // Windows that are closing are passed over.
    if (child->id != ContainerGUI::kId || child->alive == 0) continue;
    auto* window = static_cast<ContainerGUI*>(child);
    if (window->HasContainerItem(id)) return window;
  }
  return nullptr;
}

void GameGUI::OpenContainer(int32_t container) {
  // Each container has at most one window; asking again leaves the open one where it is.
  if (ContainerGUI::Find(this, container) != nullptr) return;
  auto* window = new ContainerGUI(this, container);
  // Only the player's own container has a saved place, so other windows stay where their
  // constructor put them.
  if (Objects() == nullptr || container != Objects()->PlayerCharacter()) return;
  // The saved place comes from the settings file, which the player may have edited: the window
  // stays wholly on the screen.
  const int32_t width = std::max(gFrameWidth, 640);
  const int32_t height = std::max(gFrameHeight, 480);
  // On a 640 pixel wide screen a window 200 wide may start at 0 to 439, so a saved 900 becomes
  // 439. The window must fit the screen, because clamp needs its lower limit not above the upper
  // one.
  window->MoveTo(std::clamp(gSettings.backPackX, 0, width - 1 - window->Width()),
                 std::clamp(gSettings.backPackY, 0, height - 1 - window->Height()));
}

void GameGUI::ShowInContainer(int32_t object, int32_t container) {
  // The object in hand is not drawn in a window as well, even if it is reported there during the
  // drag.
  if (dragging && object == draggedObject) return;
  if (ContainerGUI* window = ContainerGUI::Find(this, container)) window->AddContainerItem(object);
}

void GameGUI::CloseContainersButBackpack() {
  ContainerGUI::CloseAllButBackpack(this);
}

void GameGUI::DrawDraggedObject() const {
  if (!dragging || gMouseDevice == nullptr) return;
  // An animated object is asked for its present tile at each draw, so it keeps moving in the hand.
  const int32_t tile = draggedAnimation != 0
                           ? (gAnimationSystem != nullptr ? gAnimationSystem->InstanceTile(draggedFigure) : 0)
                           : draggedFigure;
  const uint8_t* pixels = TilePixels(tile);
  if (pixels == nullptr || gFrameBuffer == nullptr) return;
  // The icon is centred on the pointer but kept inside the frame. The inner max keeps clamp's
  // limits in order if the frame is smaller than a tile.
  const int32_t x = std::clamp(gMouseDevice->x - kTileSide / 2, 0, std::max(0, gFrameWidth - kTileSide));
  const int32_t y = std::clamp(gMouseDevice->y - kTileSide / 2, 0, std::max(0, gFrameHeight - kTileSide));
  DrawTileTransparentPixels(FrameTileTarget(), pixels, x, y, 0);
}

// ---- the server's requests

void GameGUI::SetBusy(bool value) {
  // A player who falls (or rises) is not at the counter any more.
  if (ShopGump* shop = ShopGump::Current()) shop->EndShop();
  // This runs for both values, so leaving the busy state also drops a cursor or a drag begun
  // before it.
  CancelTargetCursor();
  if (dragging) StopDragging(true);
  busy = value;
}

void GameGUI::UseObject(int32_t id) {
  // What is used from a window can be used again with the reuse key.
  if (WindowHolding(id) != nullptr) {
    // Using something from a window restarts the reuse wait but is not itself held back by it;
    // only the reuse key is.
    lastUsedObject = id;
    reuseTime = Now();
    reuseReadyShown = 0;
  }
  if (PacketStream* link = Link()) WriteUseObject(*link, static_cast<uint32_t>(id));
}

void GameGUI::HideWorld() {
  worldHidden = true;
  // The text view alone stays visible, moved to its place for the large view.
  for (BaseGump* child = FirstChild(); child != nullptr; child = child->NextSibling()) {
    if (child != textView) child->hidden = 1;
  }
  if (textView != nullptr) textView->MoveTo(0, kLargeTextViewTop);
}

void GameGUI::ShowWorld() {
  worldHidden = false;
  // Everything is shown first and the player's own choices are applied afterwards; in the other
  // order this loop would undo them.
  for (BaseGump* child = FirstChild(); child != nullptr; child = child->NextSibling()) {
    if (child != textView) child->hidden = 0;
  }
  // The combat text stays hidden while the player has switched it off.
  if (CombatTextViewGump* combatText = CombatTextViewGump::Current()) combatText->hidden = combatTextShown != 0 ? 0 : 1;
  // So does the automap while the player keeps it hidden.
  if (autoMap != nullptr) autoMap->hidden = autoMap->Shown() ? 0 : 1;
  if (textView != nullptr) textView->MoveTo(0, kTextViewTop);
}

void GameGUI::CoverSideWindows(bool cover) {
  // A count and not a flag, so windows may overlap: two covers make 2, and closing one leaves 1,
  // still covered. It stops at 0, so a surplus uncover does not swallow the next cover.
  sideWindowCovers = std::max(0, sideWindowCovers + (cover ? 1 : -1));
}

// The side windows (containers, the paperdoll and what goes with it) make way for a window that
// takes the right side (the options window, the shop, or the trade window, which has its own
// column of the backpack's items), and go with the world when it is hidden.
void GameGUI::LayOutContainerWindows() {
  // Worked out again at every draw, so a window that closes needs no code of its own to bring the
  // side windows back.
  const bool over = OptionsBoxGump::Current() != nullptr || TradeBoxGump::Current() != nullptr || SideWindowsCovered();
  const int32_t aside = worldHidden || over ? 1 : 0;
  for (BaseGump* child = FirstChild(); child != nullptr; child = child->NextSibling()) {
    if (child->id == ContainerGUI::kId || child->id == PlayerStats::kId || child->id == SkillBoxGump::kId)
      child->hidden = aside;
  }
}

void GameGUI::Draw(int32_t x, int32_t y) {
  // Done before any drawing here, so the hidden flags fit the windows open now. It also overrides
  // what ShowWorld set for the side windows.
  LayOutContainerWindows();
  if (!worldHidden && gCamera != nullptr) gCamera->DrawWorldView(x + kViewLeft, y + kViewTop);
  if (gProjectileManager != nullptr && gCamera != nullptr) {
    const float delta = gSystemTimer != nullptr ? gSystemTimer->delta : 0.0f;
    // Projectiles move as part of drawing, by the frame time, and do so even while the world is
    // hidden. Without a timer they are given 0 seconds.
    gProjectileManager->UpdateAndDrawProjectiles(delta, gCamera->PlayerX(), gCamera->PlayerY());
  }
  FontHandle font = WindowFont(kHelpColour);
  DrawString(font, "Hit F1 for Help", x + kHelpLineX, y + kHelpLineY);
}
