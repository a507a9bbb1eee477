/*
 * Queues input in a ring, routes events to gumps and keeps the stack of top-level gumps.
 * ProcessEvents adds the due tick and the folded move, then drains the ring through Dispatch.
 * Dispatch sends commands to their target and keys to the focus or active gump; ticks and mouse
 * events go to the capture gump first, else to the active gump or what lies under the pointer. A
 * gump being destroyed must pass through ForgetGump and RemoveTopLevel, since the ring, the stack
 * and the routing pointers hold raw addresses.
 */
#include "gui/gui_event_dispatcher.h"

#include "gui/base_gump.h"
#include "gui/gui_host.h"
#include "gui/mouse_event.h"
#include "platform/virtual_keys.h"
#include "shell/components.h"
#include "shell/system_services.h"

GuiEventDispatcher::GuiEventDispatcher() = default;

GuiEventDispatcher::~GuiEventDispatcher() {
  // This call and the loop below count on DestroyGump leading to RemoveTopLevel; otherwise refused
  // and stackCount would not change and neither would end.
  CloseRefused();
  while (stackCount > 0) {
    BaseGump* top = stack[stackCount - 1];
    top->alive = 0;
    top->DestroyGump();
  }
}

// ---- input

void GuiEventDispatcher::MouseInput(const MouseEvent& input) {
  // Moves overwrite one another until ProcessEvents, so three moves in one frame become one event
  // with the last position, placed behind the buttons already queued.
  if (input.kind == kMouseEventMove) {
    movePending = true;
    moveX = input.x;
    moveY = input.y;
    return;
  }
  if (input.kind != kMouseEventLeftButton && input.kind != kMouseEventRightButton) return;
  GuiEvent event;
  event.kind = input.kind == kMouseEventLeftButton ? EventLeftButton : EventRightButton;
  event.x = input.x;
  event.y = input.y;
  event.pressed = input.pressed != 0 ? 1 : 0;
  event.doubleClick = input.doubleClick != 0 ? 1 : 0;
  event.shift = input.shiftHeld != 0 ? 1 : 0;
  event.alt = 0;
  event.ctrl = input.ctrlHeld != 0 ? 1 : 0;
  PostEvent(event);
}

void GuiEventDispatcher::PostKey(uint32_t vk) {
  if (!activeGump) return;
  GuiEvent event;
  event.kind = EventKey;
  event.value = vk;
  QueueModifiers(event);
  PostEvent(event);
}

void GuiEventDispatcher::SetTypedChar(uint8_t c) {
  typedChar = c;
  for (int back = 1; back <= count; ++back) {
    // Adding kRingSize keeps the index from going negative: with writeIndex 0 the newest event is
    // at (0 - 1 + 32) % 32 = 31.
    GuiEvent& event = ring[static_cast<size_t>((writeIndex - back + kRingSize) % kRingSize)];
    if (event.kind != EventKey) continue;
    if (event.typed == 0) event.typed = c;
    return;
  }
}

bool GuiEventDispatcher::KeyHeld(uint32_t vk) const {
  return keyDownTable && vk < 256 && keyDownTable[vk] != 0;
}

void GuiEventDispatcher::QueueModifiers(GuiEvent& event) const {
  event.shift = KeyHeld(VK_SHIFT) ? 1 : 0;
  event.alt = KeyHeld(VK_MENU) ? 1 : 0;
  event.ctrl = KeyHeld(VK_CONTROL) ? 1 : 0;
}

// ---- the ring

bool GuiEventDispatcher::PostEvent(const GuiEvent& event) {
  if (count >= kRingSize) return false;
  ring[writeIndex] = event;
  writeIndex = (writeIndex + 1) % kRingSize;
  ++count;
  return true;
}

void GuiEventDispatcher::ProcessEvents() {
  CloseRefused();
  if (!activeGump) return;
  tickAccumulator += gSystemTimer ? gSystemTimer->delta : 0.0f;
  if (tickAccumulator >= kTickInterval) {
    // Reset to 0 rather than reduced by the interval, so a delta of 0.1 makes one tick, not three.
    tickAccumulator = 0.0f;
    GuiEvent tick;
    tick.kind = EventTick;
    PostEvent(tick);
  }
  if (movePending) {
    movePending = false;
    GuiEvent move;
    move.kind = EventMouseMove;
    move.x = moveX;
    move.y = moveY;
    QueueModifiers(move);
    PostEvent(move);
  }
  // A handler may close the last top-level gump: what is still queued is dispatched all the same,
  // so a modal answer posted just before the close still sets the result (input finds nobody).
  while (count > 0) {
    // Copied and taken off the ring before dispatch, because a handler may post into the freed
    // slot or enter RunModal, which drains the rest.
    const GuiEvent event = ring[readIndex];
    readIndex = (readIndex + 1) % kRingSize;
    --count;
    // A waiting key brings its own character (or none), whatever came after it.
    if (event.kind == EventKey) typedChar = event.typed;
    Dispatch(event);
  }
}

void GuiEventDispatcher::SendEvent(const GuiEvent& event) {
  Dispatch(event);
}

// ---- routing

BaseGump* GuiEventDispatcher::KeyTarget() const {
  auto takesKeys = [](const BaseGump* gump) {
    return gump && !gump->hidden && (gump->eventMask & EventKey) != 0 && gump->keyLock == 0;
  };
  if (takesKeys(focusGump)) return focusGump;
  if (takesKeys(activeGump)) return activeGump;
  return nullptr;
}

void GuiEventDispatcher::Dispatch(const GuiEvent& event) {
  switch (event.kind) {
    case EventBroadcast: {
      if (!activeGump) return;
      activeGump->OnBroadcast(event);
      for (BaseGump* child = activeGump->LastChild(); child;) {
        // Read first, as the handler may destroy the child.
        BaseGump* before = child->PreviousSibling();
        child->OnBroadcast(event);
        child = before;
      }
      return;
    }
    case EventCommand:
      if (event.target) {
        event.target->OnCommand(event);
      } else {
        modalResult = event.value;
      }
      return;
    case EventKey: {
      // Keys are handled before the capture test, so a capture gump does not receive them unless
      // it is also the focus or active gump.
      BaseGump* target = KeyTarget();
      if (target) target->OnKey(event);
      typedChar = 0;
      return;
    }
    case EventTick:
    case EventLeftButton:
    case EventRightButton:
    case EventReserved:
    case EventMouseMove:
      break;
    default:
      return;  // no kind, or a queued command whose target has gone
  }
  if (captureGump) {
    DeliverEvent(captureGump, event);
    return;
  }
  if (event.kind == EventTick) {
    if (activeGump && (activeGump->eventMask & EventTick) != 0) activeGump->OnTick(event);
    return;
  }
  if (!activeGump) return;
  if (event.kind == EventRightButton) focusGump = nullptr;
  // FindTarget shifts the coordinates as it descends, so it works on a copy and the handler gets
  // the original ones.
  GuiEvent routed = event;
  BaseGump* target = FindTarget(activeGump, routed);
  DeliverEvent(target ? target : activeGump, event);
}

void GuiEventDispatcher::DeliverEvent(BaseGump* gump, const GuiEvent& event) {
  // A hidden capture gump loses the capture, but this event is not rerouted to another gump.
  if (gump == captureGump && gump->hidden) captureGump = nullptr;
  if (gump->hidden && event.kind != EventKey) return;
  // This precedes the mask test, so a gump that ignores moves still ends the hover of another. The
  // pointer is cleared before the call, so the leave handler already finds no hovered gump.
  if (event.kind == EventMouseMove && hoveredGump && hoveredGump != gump) {
    BaseGump* left = hoveredGump;
    hoveredGump = nullptr;
    left->OnMouseLeave();
  }
  if ((gump->eventMask & event.kind) == 0) return;
  switch (event.kind) {
    case EventTick:
      gump->OnTick(event);
      break;
    case EventLeftButton:
      gump->OnLeftButton(event);
      break;
    case EventRightButton:
      gump->OnRightButton(event);
      break;
    case EventReserved:
      gump->OnReserved(event);
      break;
    case EventMouseMove:
      // Set before the handler runs, so that ForgetGump can clear it if the handler destroys the
      // gump.
      hoveredGump = gump;
      gump->OnMouseMove(event);
      break;
    case EventKey:
      gump->OnKey(event);
      break;
    default:
      break;
  }
}

BaseGump* GuiEventDispatcher::FindTarget(BaseGump* gump, GuiEvent& event) {
  if (!gump->HitTest(event)) return nullptr;
  if (gump->hidden) return nullptr;
  const int32_t dx = gump->rect.left;
  const int32_t dy = gump->rect.top;
  // Children are tried from last to first, the reverse of DrawTree, so the one drawn on top wins.
  // The event moves into this gump's space and back: with left 100 and top 50, a point at 130, 70
  // is 30, 20 for the children.
  for (BaseGump* child = gump->LastChild(); child; child = child->PreviousSibling()) {
    event.x -= dx;
    event.y -= dy;
    BaseGump* found = FindTarget(child, event);
    event.x += dx;
    event.y += dy;
    if (found) {
      // The sibling order changes here, so the loop must return at once rather than go on. Each
      // level of the recursion does the same for its own child on the path.
      if (child->style & StyleStayAtBottom) {
        gump->LowerChild(child);
      } else {
        gump->RaiseChild(child);
      }
      return found;
    }
  }
  return (gump->eventMask & event.kind) != 0 ? gump : nullptr;
}

void GuiEventDispatcher::ReleaseCapture(BaseGump* gump) {
  if (captureGump == gump) captureGump = nullptr;
}

// ---- drawing

void GuiEventDispatcher::DrawAll() {
  CloseRefused();
  // A drawing gump may close or open top-level gumps; every entry is checked against the live stack
  // before it is drawn.
  const std::array<BaseGump*, kStackSize> order = stack;
  const int entries = stackCount;
  for (int i = 0; i < entries; ++i) {
    BaseGump* gump = order[i];
    bool onStack = false;
    for (int j = 0; j < stackCount; ++j) onStack = onStack || stack[j] == gump;
    if (!onStack || gump->hidden) continue;
    DrawTree(gump, 0, 0);
    if (!gump->alive) gump->DestroyGump();
  }
}

void GuiEventDispatcher::DrawTree(BaseGump* gump, int32_t ox, int32_t oy) {
  if (gump->hidden) return;
  // CloseRefused reads this flag and leaves a gump alone while it or its children are drawing.
  gump->drawing = 1;
  const int32_t x = ox + gump->rect.left;
  const int32_t y = oy + gump->rect.top;
  gump->Draw(x, y);
  for (BaseGump* child = gump->FirstChild(); child;) {
    DrawTree(child, x, y);
    // Read after the child drew (it may have closed a sibling) and before it ends.
    BaseGump* following = child->NextSibling();
    if (!child->alive) child->DestroyGump();
    child = following;
  }
  gump->drawing = 0;
}

// ---- modal loop

intptr_t GuiEventDispatcher::RunModal(BaseGump* gump) {
  ++modalDepth;
  bool unanswered = false;
  // Ends when gump leaves the stack or another top-level gump is pushed above it, since both
  // change activeGump.
  while (gump && activeGump == gump) {
    if (!gGuiHost) {
      // No frame can run, so no answer can come: the box is closed unanswered, and 0 (no, cancel,
      // no amount) is returned rather than a result some earlier box left behind.
      Trace("GuiEventDispatcher - RunModal without a frame host, gump %d closed", static_cast<int>(gump->id));
      gump->CloseGump();
      unanswered = true;
      break;
    }
    gGuiHost->RunModalFrame();
    ProcessEvents();
  }
  --modalDepth;
  // The gump below takes up again as after any answer, so it restores what it holds while active.
  if (activeGump) activeGump->OnActivate();
  return unanswered ? 0 : modalResult;
}

// ---- the stack

BaseGump* GuiEventDispatcher::StackEntry(int i) const {
  return i >= 0 && i < stackCount ? stack[i] : nullptr;
}

void GuiEventDispatcher::PushTopLevel(BaseGump* gump) {
  if (stackCount >= kStackSize) {
    Trace("GuiEventDispatcher - gump stack full, top-level gump %d refused", static_cast<int>(gump->id));
    // Chained newest first through the sibling links; the active gump stays as it was.
    gump->next = refused;
    gump->previous = nullptr;
    if (refused) refused->previous = gump;
    refused = gump;
    return;
  }
  stack[stackCount++] = gump;
  activeGump = gump;
}

void GuiEventDispatcher::RemoveTopLevel(BaseGump* gump) {
  for (int i = 0; i < stackCount; ++i) {
    if (stack[i] != gump) continue;
    // Closes the gap: removing B from A, B, C leaves A, C, and C stays active.
    for (int j = i; j + 1 < stackCount; ++j) stack[j] = stack[j + 1];
    stack[--stackCount] = nullptr;
    if (activeGump == gump) activeGump = stackCount > 0 ? stack[stackCount - 1] : nullptr;
    return;
  }
  for (BaseGump* entry = refused; entry; entry = entry->NextSibling()) {
    if (entry != gump) continue;
    if (gump->previous) gump->previous->next = gump->next;
    if (gump->next) gump->next->previous = gump->previous;
    if (refused == gump) refused = gump->NextSibling();
    gump->next = nullptr;
    gump->previous = nullptr;
    return;
  }
}

void GuiEventDispatcher::CloseRefused() {
  while (refused) {
    BaseGump* gump = refused;
    gump->alive = 0;
    // Left at the head of the list with alive cleared; a later call destroys it once its drawing
    // is over.
    if (gump->drawing) return;
    gump->DestroyGump();
  }
}

void GuiEventDispatcher::ForgetGump(BaseGump* gump) {
  if (hoveredGump == gump) hoveredGump = nullptr;
  if (captureGump == gump) captureGump = nullptr;
  // Visits only the waiting slots, wrapping at the end: readIndex 30 and count 4 give 30, 31, 0,
  // 1.
  for (int i = 0, at = readIndex; i < count; ++i, at = (at + 1) % kRingSize) {
    GuiEvent& queued = ring[at];
    if (queued.source == gump) queued.source = nullptr;
    if (queued.target == gump) {
      // A command to a gump that no longer exists goes nowhere; it must not become a modal result.
      queued.kind = 0;
      queued.target = nullptr;
    }
  }
}
