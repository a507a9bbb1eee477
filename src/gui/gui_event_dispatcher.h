#pragma once
// The GUI event dispatcher: queues the input the window procedure hands it, folds mouse moves,
// makes the frame tick, routes every event through the tree of gumps (capture, focus, hovered
// gump, raising) and holds the stack of top-level gumps whose top is the active gump.
#include <array>
#include <cstdint>

#include "gui/gui_event.h"

class BaseGump;
struct MouseEvent;

class GuiEventDispatcher {
public:
  static constexpr int kRingSize = 32;
  static constexpr int kStackSize = 8;
  static constexpr float kTickInterval = 0.03f;

  GuiEventDispatcher();
  // Destroys every top-level gump still on the stack, top first.
  ~GuiEventDispatcher();
  GuiEventDispatcher(const GuiEventDispatcher&) = delete;
  GuiEventDispatcher& operator=(const GuiEventDispatcher&) = delete;

  // ---- input from the window procedure
  // A move only records the pending move; a button is queued at once.
  void MouseInput(const MouseEvent& event);
  // Queued as EventKey with Shift, Alt and Ctrl from the key-down table, only while an active gump exists.
  void PostKey(uint32_t vk);
  // The character of the platform's character message; read by key handlers, cleared after each key.
  // The character of the platform's character message. It belongs to the key press just before
  // it: the newest waiting key event carries it, so that keys that wait in the ring together each
  // deliver their own character rather than all reading the last one.
  void SetTypedChar(uint8_t c);
  uint8_t TypedChar() const { return typedChar; }
  // The application's key-down table (256 entries, 1 while held), read for the modifier words of
  // keys and folded moves; null reads as nothing held.
  void SetKeyDownTable(const uint8_t* table) { keyDownTable = table; }

  // ---- the frame and the gumps
  // Once per pass of the main loop and of RunModal: tick, folded move, then every queued event.
  void ProcessEvents();
  // Appends to the ring; false (and dropped) when the ring holds 32 events.
  bool PostEvent(const GuiEvent& event);
  // Dispatches at once, bypassing the ring.
  void SendEvent(const GuiEvent& event);
  // Draws the stack from the bottom to the top.
  void DrawAll();
  // Runs frames until gump is no longer the active gump; returns the modal result. Without a
  // host to run frames the gump is closed at once and 0 is returned.
  intptr_t RunModal(BaseGump* gump);

  BaseGump* ActiveGump() const { return activeGump; }
  BaseGump* CaptureGump() const { return captureGump; }
  BaseGump* FocusGump() const { return focusGump; }
  BaseGump* HoveredGump() const { return hoveredGump; }
  void SetCapture(BaseGump* gump) { captureGump = gump; }
  // Clears the capture only when gump holds it.
  void ReleaseCapture(BaseGump* gump);
  void SetFocusGump(BaseGump* gump) { focusGump = gump; }
  int ModalDepth() const { return modalDepth; }
  intptr_t ModalResult() const { return modalResult; }
  int StackCount() const { return stackCount; }
  // Entry i of the stack, 0 the bottom; null outside 0..count-1.
  BaseGump* StackEntry(int i) const;
  int QueuedEvents() const { return count; }

  // ---- used by BaseGump
  // Pushes a new top-level gump and makes it active. A full stack refuses it: the gump is never
  // active, draws nothing and is closed at the start of the next ProcessEvents or DrawAll.
  void PushTopLevel(BaseGump* gump);
  // Destruction steps that concern the dispatcher: the hovered and capture gumps are forgotten,
  // and queued events that name the gump lose it (a queued command to it is dropped).
  void ForgetGump(BaseGump* gump);
  // Takes a top-level gump off the stack (or the refused list); the entry below becomes active
  // when it was the active gump.
  void RemoveTopLevel(BaseGump* gump);
  // Routes one event as ProcessEvents does.
  void Dispatch(const GuiEvent& event);
  // Delivers one event to one gump after the capture, hidden, hovered and mask rules.
  void DeliverEvent(BaseGump* gump, const GuiEvent& event);
  // The target of a mouse event whose coordinates are in gump's parent's space; raises every gump
  // on the path. Null when nothing under the point takes the event.
  BaseGump* FindTarget(BaseGump* gump, GuiEvent& event);

private:
  void QueueModifiers(GuiEvent& event) const;
  bool KeyHeld(uint32_t vk) const;
  void DrawTree(BaseGump* gump, int32_t ox, int32_t oy);
  void CloseRefused();
  BaseGump* KeyTarget() const;

  std::array<GuiEvent, kRingSize> ring{};
  int writeIndex = 0;
  int readIndex = 0;
  int count = 0;

  BaseGump* captureGump = nullptr;
  BaseGump* focusGump = nullptr;
  BaseGump* hoveredGump = nullptr;
  int modalDepth = 0;

  bool movePending = false;
  int32_t moveX = 0;
  int32_t moveY = 0;
  uint8_t typedChar = 0;
  float tickAccumulator = 0.0f;

  BaseGump* activeGump = nullptr;
  std::array<BaseGump*, kStackSize> stack{};
  int stackCount = 0;
  intptr_t modalResult = 0;

  // Top-level gumps a full stack refused, chained through their sibling links.
  BaseGump* refused = nullptr;
  const uint8_t* keyDownTable = nullptr;
};
