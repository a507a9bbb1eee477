/*
 * Shows a container's items in a window and turns clicks on them into picking up, using or
 * targeting. The window keeps only an ordered list of object ids and their figures; places and
 * flags are read from the object database at each draw and hit test, so a moved item needs no
 * update here. Each slot owns its animation instance until ReleaseSlot returns it. Clicks pass
 * through ContainerItemAt to the current GameGUI, and the static functions search the screen's
 * child windows.
 */
#include "screens/container_gui.h"

#include "files/settings.h"
#include "gui/gui_font.h"
#include "net/client_services.h"
#include "net/commands.h"
#include "net/components.h"
#include "render/font.h"
#include "render/shape_manager.h"
#include "render/tile_blit.h"
#include "screens/game_gui.h"
#include "shell/system_services.h"
#include "world/animation_system.h"
#include "world/components.h"
#include "world/object_database_manager.h"
#include "world/object_type_manager.h"

namespace {

constexpr int32_t kWidth = 128;
constexpr int32_t kHeight = 144;
// A new window opens somewhere in a column of places on the right of the screen.
constexpr int32_t kPlacesLeft = 353;
constexpr int32_t kPlaceStep = 8;
constexpr uint32_t kColumnsOfPlaces = 8;
constexpr uint32_t kRowsOfPlaces = 40;
constexpr uint8_t kTransparent = 254;
constexpr int kTitleColour = 0;
constexpr int kTitleShadowColour = 14;
constexpr int kAlignCentre = 2;

ObjectDatabaseManager* Objects() {
  return gObjectDatabaseManager;
}

bool ObjectPlaced(int32_t id) {
  // The id is checked for use before its flags are read, and a missing database counts as not
  // placed.
  return Objects() != nullptr && Objects()->IsObjectInUse(id) && Objects()->TestObjectFlags(id, kObjectPlaced) != 0;
}

}  // namespace

ContainerGUI::ContainerGUI(BaseGump* parentGump, int32_t container)
    : PanelGump(parentGump, kId, EventLeftButton | EventRightButton), containerId(container) {
  rect = GumpRect{0, 0, kWidth, kHeight};
  const auto column = static_cast<int32_t>(Random(kColumnsOfPlaces));
  const auto row = static_cast<int32_t>(Random(kRowsOfPlaces));
  // Column 3 and row 10 open the window at 353 + 8 * 3 = 377 and 8 * 10 = 80.
  MoveTo(kPlacesLeft + kPlaceStep * column, kPlaceStep * row);
  // The flag marks the container as open for as long as this window lives; OnClose clears it.
  if (Objects() != nullptr) Objects()->SetObjectFlags(containerId, kObjectOpen);
}

bool ContainerGUI::IsBackpack() const {
  // The test against 0 keeps a window without a container from matching a player id of 0.
  return Objects() != nullptr && containerId != 0 && containerId == Objects()->PlayerCharacter();
}

// ---- the list

int32_t ContainerGUI::IndexOf(int32_t objectId) const {
  for (int32_t i = 0; i < itemCount; ++i)
    if (items[static_cast<size_t>(i)].objectId == objectId) return i;
  return -1;
}

bool ContainerGUI::HasContainerItem(int32_t objectId) const {
  return IndexOf(objectId) >= 0;
}

int32_t ContainerGUI::ItemObject(int32_t index) const {
  // Any index outside the list, such as the -1 of a missed hit test, becomes object 0, which
  // OnLeftButton takes as no item.
  return index >= 0 && index < itemCount ? items[static_cast<size_t>(index)].objectId : 0;
}

// The figure has two meanings: a tile number while animated is 0, an animation instance otherwise.
// The slot must be released beforehand, because its old instance number is overwritten here.
void ContainerGUI::FillSlot(ItemSlot& slot, int32_t objectId) const {
  slot.objectId = objectId;
  slot.animated = 0;
  slot.figure = 0;
  // A type outside the table draws nothing.
  const ObjectType* type = Objects() != nullptr && gObjectTypeManager != nullptr
                               ? gObjectTypeManager->GetType(Objects()->GetObjectType(objectId))
                               : nullptr;
  if (type == nullptr) return;
  if (type->anim == 0) {
    slot.figure = type->icon;
    return;
  }
  slot.animated = 1;
  const int32_t instance = gAnimationSystem != nullptr ? gAnimationSystem->CreateInstance(type->icon) : -1;
  // A failed creation is stored as 0, which ReleaseSlot does not release and SlotTile does not
  // look up.
  slot.figure = instance > 0 ? instance : 0;
}

void ContainerGUI::ReleaseSlot(ItemSlot& slot) {
  if (slot.animated != 0 && slot.figure > 0 && gAnimationSystem != nullptr)
    gAnimationSystem->ReleaseInstance(slot.figure);
  // Emptying the slot makes a second release do nothing, so an instance is given back only once.
  slot = ItemSlot{};
}

void ContainerGUI::AddContainerItem(int32_t objectId) {
  if (itemCount >= kMaxItems || Objects() == nullptr || Objects()->CheckObject(objectId) == 0) return;
  const int32_t index = IndexOf(objectId);
  // A known object is refreshed at its own index and keeps its place in the drawing order; a new
  // one goes to the end, on top of the others.
  ItemSlot& slot = items[static_cast<size_t>(index >= 0 ? index : itemCount)];
  // A refreshed record takes the object's type anew: its figure may have changed.
  ReleaseSlot(slot);
  FillSlot(slot, objectId);
  if (index < 0) ++itemCount;
}

void ContainerGUI::RemoveContainerItem(int32_t objectId) {
  const int32_t index = IndexOf(objectId);
  if (index < 0) return;
  ReleaseSlot(items[static_cast<size_t>(index)]);
  // Closing the gap in order, rather than moving the last item into it, keeps which item overlaps
  // which.
  for (int32_t i = index + 1; i < itemCount; ++i) items[static_cast<size_t>(i - 1)] = items[static_cast<size_t>(i)];
  --itemCount;
  // Overwritten without ReleaseSlot: after the shift, the instance number copied from here belongs
  // to the slot before it. If the removed item was the last, its slot has already been released.
  items[static_cast<size_t>(itemCount)] = ItemSlot{};
}

int32_t ContainerGUI::SlotTile(const ItemSlot& slot) {
  if (slot.animated == 0) return slot.figure;
  return slot.figure > 0 && gAnimationSystem != nullptr ? gAnimationSystem->InstanceTile(slot.figure) : 0;
}

int32_t ContainerGUI::ContainerItemAt(int32_t localX, int32_t localY) const {
  const int32_t px = localX - kItemLeft;
  const int32_t py = localY - kItemTop;
  // Runs backwards because Draw paints forwards: where icons overlap, the one painted last gets
  // the click.
  for (int32_t i = itemCount - 1; i >= 0; --i) {
    const ItemSlot& slot = items[static_cast<size_t>(i)];
    if (!ObjectPlaced(slot.objectId)) continue;
    const int32_t ox = Objects()->GetObjectX(slot.objectId);
    const int32_t oy = Objects()->GetObjectY(slot.objectId);
    // The far edges are excluded, so px - ox and py - oy stay between 0 and kTileSide - 1 and are
    // valid as a pixel index.
    if (px < ox || px >= ox + kTileSide || py < oy || py >= oy + kTileSide) continue;
    const uint8_t* pixels = TilePixels(SlotTile(slot));
    if (pixels == nullptr) continue;
    // Transparent parts of an icon never take the click.
    if (pixels[static_cast<size_t>((py - oy) * kTileSide + (px - ox))] != kTransparent) return i;
  }
  return -1;
}

// ---- drawing

const char* ContainerGUI::Title() const {
  if (IsBackpack()) return "Your Backpack";
  // A container that lies somewhere (a chest) goes by its name; the bank lies nowhere.
  if (Objects() != nullptr && Objects()->GetObjectMap(containerId) != -1) return Objects()->GetObjectName(containerId);
  return "Your Bank";
}

void ContainerGUI::Draw(int32_t x, int32_t y) {
  ObjectDatabaseManager* objects = Objects();
  // The container can vanish while its window is open. The window then closes itself and returns
  // before Title asks for the name of a missing object.
  if (objects == nullptr || containerId == 0 || !objects->IsObjectInUse(containerId)) {
    CloseGump();
    return;
  }
  const char* title = Title();
  DrawShapeNumber(kBackgroundShape, x, y);
  // The fresh rect spans 0 to 128, so the middle is x + 129 / 2 = x + 64.
  const int32_t middle = x + (rect.right - rect.left + 1) / 2;
  // The copy in colour 0, two pixels to the right and down, is drawn first so that the one in
  // colour 14 lies over it.
  FontHandle shadow = WindowFont(kTitleColour);
  DrawAligned(shadow, kAlignCentre, middle + 2, y + 6, "%s", title);
  FontHandle font = WindowFont(kTitleShadowColour);
  DrawAligned(font, kAlignCentre, middle, y + 4, "%s", title);
  for (int32_t i = 0; i < itemCount; ++i) {
    const ItemSlot& slot = items[static_cast<size_t>(i)];
    // An object that is gone stays in the list until RemoveContainerItem is called; here it is
    // only passed over.
    if (!objects->IsObjectInUse(slot.objectId)) {
      Trace("Invalid Object!!!");
      continue;
    }
    // ContainerItemAt skips unplaced items too, so what is not drawn cannot be hit.
    if (objects->TestObjectFlags(slot.objectId, kObjectPlaced) == 0) continue;
    const uint8_t* pixels = TilePixels(SlotTile(slot));
    if (pixels == nullptr) continue;
    DrawTileTransparentPixels(FrameTileTarget(), pixels, x + kItemLeft + objects->GetObjectX(slot.objectId),
                              y + kItemTop + objects->GetObjectY(slot.objectId), 0);
  }
}

// ---- input

void ContainerGUI::OnLeftButton(const GuiEvent& event) {
  GameGUI* screen = GameGUI::Current();
  // Releases are never hit-tested: they yield object 0 and go on to the panel, as do presses on
  // empty space.
  const int32_t index = event.pressed != 0 ? ContainerItemAt(event.x - rect.left, event.y - rect.top) : -1;
  int32_t objectId = ItemObject(index);
  // The first click of a double click picked the item up and its release put it down again, so
  // until the server shows it there once more it is not drawn: the double click still means it.
  const bool secondClick = event.pressed != 0 && event.doubleClick != 0;
  if (objectId == 0 && secondClick && screen != nullptr && HasContainerItem(screen->lastClickedObject))
    objectId = screen->lastClickedObject;
  if (objectId == 0 || screen == nullptr) {
    PanelGump::OnLeftButton(event);
    return;
  }
  if (event.doubleClick == 0) {
    PressItem(event, objectId);
    return;
  }
  // One request at a time: a double click made while another is pending is dropped, not queued.
  if (gClientServices == nullptr || gClientServices->requestPending != 0) return;
  gClientServices->requestPending = 1;
  screen->UseObject(objectId);
}

// Relies on OnLeftButton having checked that the current screen exists.
void ContainerGUI::PressItem(const GuiEvent& event, int32_t objectId) {
  GameGUI* screen = GameGUI::Current();
  // Recorded before any branch, because the second click of a double click may have only this to
  // go by.
  screen->lastClickedObject = objectId;
  // With such a target cursor active, the press answers or cancels the targeting and never picks
  // the item up.
  if (screen->cursorActive && !screen->choosePlayer && !screen->tokenTransfer) {
    if (screen->cursorKind == GameGUI::kCursorObjectInReach || screen->cursorKind == GameGUI::kCursorAnyObject) {
      screen->DropTargetCursor();
      if (gClientServices != nullptr) WriteTargetObject(gClientServices->Link(), static_cast<uint32_t>(objectId));
    } else {
      screen->CancelTargetCursor();
    }
    return;
  }
  // Without shift the whole quantity is meant. It is set before PickUp so that it applies to this
  // item.
  screen->wholeQuantity = event.shift == 0;
  screen->PickUp(objectId);
}

void ContainerGUI::OnRightButton(const GuiEvent& event) {
  // A double click is ignored, and the backpack does not close this way.
  if (event.pressed == 0 || event.doubleClick != 0 || IsBackpack()) return;
  CloseGump();
}

// The container's part is skipped if it no longer exists, but the animation instances are released
// either way. The flag is cleared before a possible deletion, while the object is still there.
void ContainerGUI::OnClose() {
  ObjectDatabaseManager* objects = Objects();
  if (objects != nullptr && objects->IsObjectInUse(containerId)) {
    if (IsBackpack()) {
      gSettings.backPackX = rect.left;
      gSettings.backPackY = rect.top;
    }
    objects->ClearObjectFlags(containerId, kObjectOpen);
    // A container that lies nowhere (the bank) was made for this window only. The player's own
    // objects never go: the backpack is the player's character.
    const bool own = containerId == objects->PlayerCharacter() || containerId == objects->PlayerBody();
    if (!own && objects->GetObjectMap(containerId) == -1) {
      int32_t id = containerId;
      objects->DeleteObject(id);
    }
  }
  for (int32_t i = 0; i < itemCount; ++i) ReleaseSlot(items[static_cast<size_t>(i)]);
  itemCount = 0;
}

// ---- the screen's windows

ContainerGUI* ContainerGUI::Find(const BaseGump* screen, int32_t container) {
  if (screen == nullptr) return nullptr;
  for (BaseGump* child = screen->FirstChild(); child != nullptr; child = child->NextSibling()) {
    // The id check makes the cast below valid. A window that is no longer alive does not count, so
    // its container is reported as having none.
    if (child->id != kId || child->alive == 0) continue;
    auto* window = static_cast<ContainerGUI*>(child);
    if (window->containerId == container) return window;
  }
  return nullptr;
}

// Every container window is tried; those without the object are left unchanged, since
// RemoveContainerItem ignores unknown ids.
void ContainerGUI::RemoveFromAll(const BaseGump* screen, int32_t objectId) {
  if (screen == nullptr) return;
  for (BaseGump* child = screen->FirstChild(); child != nullptr; child = child->NextSibling())
    if (child->id == kId) static_cast<ContainerGUI*>(child)->RemoveContainerItem(objectId);
}

void ContainerGUI::CloseAllButBackpack(const BaseGump* screen) {
  if (screen == nullptr) return;
  BaseGump* child = screen->FirstChild();
  while (child != nullptr) {
    // Read before CloseGump, since closing may take the child out of the list.
    BaseGump* next = child->NextSibling();
    if (child->id == kId && child->alive != 0 && !static_cast<ContainerGUI*>(child)->IsBackpack()) child->CloseGump();
    child = next;
  }
}

ContainerGUI* ContainerGUI::At(const BaseGump* screen, int32_t x, int32_t y) {
  if (screen == nullptr) return nullptr;
  // The last child is drawn on top.
  for (BaseGump* child = screen->LastChild(); child != nullptr; child = child->PreviousSibling()) {
    // Hidden and closing windows let the point through to whatever lies below them.
    if (child->hidden != 0 || child->alive == 0) continue;
    const GumpRect& r = child->rect;
    // Child rectangles are relative to the screen, so its origin is taken off first: with the
    // screen's left at 100, a point at x 460 is compared as 360.
    const int32_t localX = x - screen->rect.left;
    const int32_t localY = y - screen->rect.top;
    if (localX < r.left || localX > r.right || localY < r.top || localY > r.bottom) continue;
    // The topmost window under the point takes the drop, whatever it is.
    return child->id == kId ? static_cast<ContainerGUI*>(child) : nullptr;
  }
  return nullptr;
}
