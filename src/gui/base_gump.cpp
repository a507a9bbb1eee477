/*
 * Keeps the tree of gumps: a new gump hooks itself into its parent's child list or the
 * dispatcher's top-level stack, and its destruction takes it out again. The end of a child list is
 * the top of the drawing order, so raising or lowering a child means relinking it at one end. Each
 * rect is relative to the parent, and screen positions are summed up the chain of parents. Closing
 * runs through CloseGump into DestroyGump, whose last act is to free the object itself.
 */
#include "gui/base_gump.h"

#include "gui/gui_event_dispatcher.h"
#include "render/primitives.h"
#include "gui/components.h"

BaseGump::BaseGump(BaseGump* parentGump, int32_t gumpId, uint32_t mask)
    : id(gumpId), parent(parentGump), eventMask(mask) {
  // This runs before any derived constructor, so the gump is already reachable from the tree while
  // it has the default full-screen rect and BaseGump's own virtual methods.
  if (parent) {
    parent->AppendChild(this);
  } else if (gGuiEventDispatcher) {
    gGuiEventDispatcher->PushTopLevel(this);
  }
}

BaseGump::~BaseGump() = default;

void BaseGump::OnTick(const GuiEvent&) {}
void BaseGump::OnLeftButton(const GuiEvent&) {}
void BaseGump::OnReserved(const GuiEvent&) {}
void BaseGump::OnRightButton(const GuiEvent&) {}
void BaseGump::OnMouseMove(const GuiEvent&) {}
void BaseGump::OnKey(const GuiEvent&) {}
void BaseGump::OnCommand(const GuiEvent&) {}
void BaseGump::OnBroadcast(const GuiEvent&) {}
void BaseGump::OnClose() {}
void BaseGump::OnMouseLeave() {}
void BaseGump::Draw(int32_t, int32_t) {}
void BaseGump::OnActivate() {}

void BaseGump::SetFocus() {
  if (gGuiEventDispatcher) gGuiEventDispatcher->SetFocusGump(this);
}

void BaseGump::KillFocus() {
  if (gGuiEventDispatcher) gGuiEventDispatcher->SetFocusGump(nullptr);
}

bool BaseGump::HitTest(const GuiEvent& event) {
  return event.x >= rect.left && event.x <= rect.right && event.y >= rect.top && event.y <= rect.bottom;
}

void BaseGump::CloseGump() {
  // A gump already closing (an OnClose further down its own destruction closing it or an ancestor
  // again) is ended by the destruction under way; a second one would free it twice.
  if (!alive) return;
  alive = 0;
  if (!drawing) DestroyGump();
}

void BaseGump::DestroyGump() {
  // OnClose comes first, while parent, siblings and children are still linked and a derived gump
  // can reach them.
  OnClose();
  if (gGuiEventDispatcher) gGuiEventDispatcher->ForgetGump(this);
  if (parent) {
    parent->UnlinkChild(this);
  } else if (gGuiEventDispatcher) {
    gGuiEventDispatcher->RemoveTopLevel(this);
  }
  // The next link is read before a child goes, since its destruction unlinks it.
  for (BaseGump* child = FirstChild(); child;) {
    BaseGump* following = child->NextSibling();
    // The flag is cleared here because this path does not go through CloseGump; a later CloseGump
    // on the child then returns at once.
    child->alive = 0;
    if (!child->drawing) child->DestroyGump();
    child = following;
  }
  if (gGuiEventDispatcher && gGuiEventDispatcher->FocusGump() == this) KillFocus();
  delete this;
}

// Searches direct children, not deeper ones; with duplicate ids the one lowest in the drawing
// order is returned.
BaseGump* BaseGump::FindChild(int32_t childId) const {
  for (BaseGump* child = FirstChild(); child; child = child->NextSibling()) {
    if (child->id == childId) return child;
  }
  return nullptr;
}

int32_t BaseGump::ScreenX() const {
  return rect.left + (parent ? parent->ScreenX() : 0);
}

int32_t BaseGump::ScreenY() const {
  return rect.top + (parent ? parent->ScreenY() : 0);
}

void BaseGump::MoveTo(int32_t x, int32_t y) {
  // The far edges are worked out while left and top still hold the old position. A gump from 10 to
  // 50 moved to x = 100 gets right = 100 + 40 = 140; writing left first would give 50.
  rect.right = x + (rect.right - rect.left);
  rect.bottom = y + (rect.bottom - rect.top);
  rect.left = x;
  rect.top = y;
}

void BaseGump::DrawBevel(int32_t x, int32_t y, uint8_t colour, bool pressed) const {
  const int32_t right = x + Width();
  const int32_t bottom = y + Height();
  FillRect(colour, x, y, right, bottom);
  FrameRect(0, x, y, right, bottom);
  if (!pressed) {
    // The shades are offsets in the palette and wrap as bytes: face colour 24 gives 20 and 28 when
    // raised, 32 and 28 when pressed.
    const uint8_t dark = static_cast<uint8_t>(colour - 4);
    const uint8_t light = static_cast<uint8_t>(colour + 4);
    VLine(x + 1, y + 1, bottom - 2, dark);
    HLine(x + 1, y + 1, right - 2, dark);
    VLine(right - 1, y + 2, bottom - 1, light);
    HLine(x + 2, bottom - 1, right - 2, light);
  } else {
    const uint8_t outer = static_cast<uint8_t>(colour + 8);
    const uint8_t inner = static_cast<uint8_t>(colour + 4);
    VLine(x + 1, y + 1, bottom - 1, outer);
    HLine(x + 1, y + 1, right - 1, outer);
    VLine(x + 2, y + 2, bottom - 1, inner);
    HLine(x + 2, y + 2, right - 1, inner);
  }
}

void BaseGump::AppendChild(BaseGump* child) {
  child->previous = lastChild;
  child->next = nullptr;
  if (lastChild) {
    lastChild->next = child;
  } else {
    firstChild = child;
  }
  lastChild = child;
}

void BaseGump::UnlinkChild(BaseGump* child) {
  // The list's ends change just when they point at this child, so unlinking an already detached
  // gump does nothing. The child's parent pointer is left as it was.
  if (child->previous) {
    child->previous->next = child->next;
  } else if (firstChild == child) {
    firstChild = child->next;
  }
  if (child->next) {
    child->next->previous = child->previous;
  } else if (lastChild == child) {
    lastChild = child->previous;
  }
  child->next = nullptr;
  child->previous = nullptr;
}

void BaseGump::RaiseChild(BaseGump* child) {
  if (lastChild == child) return;
  UnlinkChild(child);
  AppendChild(child);
}

void BaseGump::LowerChild(BaseGump* child) {
  if (firstChild == child) return;
  UnlinkChild(child);
  child->previous = nullptr;
  child->next = firstChild;
  if (firstChild) {
    firstChild->previous = child;
  } else {
    lastChild = child;
  }
  firstChild = child;
}
