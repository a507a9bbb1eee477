#pragma once
// The base of every window and control: a rectangle in the tree of gumps that draws itself and
// takes the GUI events its eventMask accepts. Gumps live on the heap and end through CloseGump.
#include <cstdint>

#include "gui/gui_event.h"

// The sibling chain of a gump inside its parent's child list.
class DoubleLink {
public:
  DoubleLink* next = nullptr;
  DoubleLink* previous = nullptr;
};

// Inclusive rectangle: (x, y) is inside when left <= x <= right and top <= y <= bottom.
struct GumpRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
};

// Style bit: a gump hit by an event sinks to the bottom of its siblings instead of rising.
constexpr uint32_t StyleStayAtBottom = 1u << 29;
// keyLock value of a gump that refuses key events (what the constructor sets).
constexpr uint8_t kKeyLockRefuse = 0xFF;

class BaseGump : public DoubleLink {
public:
  // With a parent the gump becomes its topmost child; without one it is pushed on the dispatcher's
  // stack of top-level gumps and becomes the active gump.
  BaseGump(BaseGump* parent, int32_t id, uint32_t eventMask);
  BaseGump(const BaseGump&) = delete;
  BaseGump& operator=(const BaseGump&) = delete;

  virtual void OnTick(const GuiEvent& event);         // slot 0
  virtual void OnLeftButton(const GuiEvent& event);   // slot 1
  virtual void OnReserved(const GuiEvent& event);     // slot 2
  virtual void OnRightButton(const GuiEvent& event);  // slot 3
  virtual void OnMouseMove(const GuiEvent& event);    // slot 4
  virtual void OnKey(const GuiEvent& event);          // slot 5
  virtual void OnCommand(const GuiEvent& event);      // slot 6
  virtual void OnBroadcast(const GuiEvent& event);    // slot 7
  virtual void OnClose();                             // slot 8: first step of destruction
  virtual void OnMouseLeave();                        // slot 9
  virtual ~BaseGump();                                // slot 10
  virtual void SetFocus();                            // slot 11: become the focus gump
  virtual void KillFocus();                           // slot 12: clear the focus gump
  // slot 13: the event's (x, y), in the parent's coordinates, lies inside rect.
  virtual bool HitTest(const GuiEvent& event);
  virtual void Draw(int32_t x, int32_t y);  // slot 14: (x, y) is the absolute left/top
  virtual void OnActivate();                // slot 15: active again after a modal loop ended

  // Marks the gump dead and destroys it now, or at the end of its drawing when it is being drawn.
  // The caller must not use the gump afterwards.
  void CloseGump();
  // The destruction steps: OnClose, the dispatcher forgets the gump, it leaves the stack or its
  // parent's list, its children end (those being drawn wait for the end of their drawing), the
  // focus is killed when it held it, and the object is freed. Reached through CloseGump.
  void DestroyGump();
  BaseGump* FindChild(int32_t childId) const;
  int32_t ScreenX() const;
  int32_t ScreenY() const;
  void MoveTo(int32_t x, int32_t y);
  // Fills rect (moved to x, y) with colour, outlines it in colour 0 and bevels it raised or pressed.
  void DrawBevel(int32_t x, int32_t y, uint8_t colour, bool pressed) const;

  int32_t Width() const { return rect.right - rect.left; }
  int32_t Height() const { return rect.bottom - rect.top; }
  BaseGump* FirstChild() const { return static_cast<BaseGump*>(firstChild); }
  BaseGump* LastChild() const { return static_cast<BaseGump*>(lastChild); }
  BaseGump* NextSibling() const { return static_cast<BaseGump*>(next); }
  BaseGump* PreviousSibling() const { return static_cast<BaseGump*>(previous); }
  // Moves a child to the end of the list (top of the drawing order) or to the front.
  void RaiseChild(BaseGump* child);
  void LowerChild(BaseGump* child);
  void UnlinkChild(BaseGump* child);

  int32_t id = 0;
  int32_t alive = 1;
  int32_t drawing = 0;
  DoubleLink* firstChild = nullptr;
  DoubleLink* lastChild = nullptr;
  BaseGump* parent = nullptr;
  uint32_t eventMask = 0;
  int32_t hidden = 0;
  GumpRect rect{0, 0, 639, 479};
  uint8_t keyLock = kKeyLockRefuse;
  uint32_t style = 0;

private:
  void AppendChild(BaseGump* child);
};
