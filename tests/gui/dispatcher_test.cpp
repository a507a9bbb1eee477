// Routing, raising, capture, focus, the event ring, ticks, deferred destruction, the stack and
// the modal loop of the GUI event dispatcher.
#include <gtest/gtest.h>

#include "gui/gui_event_dispatcher.h"
#include "gui_fixture.h"
#include "platform/virtual_keys.h"
#include "gui/components.h"

namespace {

// The mouse kinds a probe gump accepts through its event mask. Ticks and keys are left out, so a
// test that wants them in a log has to add EventTick or EventKey itself.
constexpr uint32_t kMouse = EventLeftButton | EventRightButton | EventMouseMove;

// The gumps are made with new and no test deletes one directly: closing a gump, or deleting the
// dispatcher, ends it. The pointers below therefore dangle once their gump has been closed.
class DispatcherTest : public GuiTest {
protected:
  // A full-screen window with two overlapping children: a at (10..59, 10..59), b at (40..89, 40..89).
  void MakeOverlap(uint32_t styleOfA = 0) {
    // A null parent makes a top-level gump, which becomes the active one. Its corner is at (0, 0),
    // so the child rectangles below, which are relative to the parent, equal screen positions.
    window = new ProbeGump(nullptr, 1, kMouse, GumpRect{0, 0, 639, 479});
    a = new ProbeGump(window, 2, kMouse, GumpRect{10, 10, 59, 59});
    // Created after a, so it is the last child and lies on top. Both rectangles include their
    // right and bottom edges, which leaves 40..59 in each direction as the overlap.
    b = new ProbeGump(window, 3, kMouse, GumpRect{40, 40, 89, 89});
    a->style = styleOfA;
  }
  ProbeGump* window = nullptr;
  ProbeGump* a = nullptr;
  ProbeGump* b = nullptr;
};

TEST_F(DispatcherTest, ClickInOverlapReachesTopmostChildAndRaisesIt) {
  MakeOverlap();
  Click(50, 50);
  Pass();
  // One click is a press and a release, and each of them logs an L.
  EXPECT_EQ(b->log, "LL");
  EXPECT_EQ(a->log, "");
  // b was already the last child, so this shows that the order is kept; the click on a below is
  // the one that has to change it.
  EXPECT_EQ(window->LastChild(), b);
  // A click on the part of a only it covers raises a above b.
  Click(15, 15);
  Pass();
  EXPECT_EQ(a->log, "LL");
  EXPECT_EQ(window->LastChild(), a);
  EXPECT_EQ(window->FirstChild(), b);
  // Now a is on top: the overlap belongs to it.
  Click(50, 50);
  Pass();
  EXPECT_EQ(a->log, "LLLL");
  EXPECT_EQ(b->log, "LL");
}

TEST_F(DispatcherTest, StayAtBottomChildSinksWhenHit) {
  MakeOverlap(StyleStayAtBottom);
  // b covers the overlap; a click on a's own part reaches a and moves it to the front.
  window->RaiseChild(a);
  // RaiseChild moves a to the front in spite of its style, so the sinking checked below comes from
  // the click. Without this precondition the final order would equal the order of creation and
  // prove nothing.
  ASSERT_EQ(window->LastChild(), a);
  Click(15, 15);
  Pass();
  EXPECT_EQ(a->log, "LL");
  EXPECT_EQ(window->FirstChild(), a);
  EXPECT_EQ(window->LastChild(), b);
}

TEST_F(DispatcherTest, MovesRaiseThePathAndTrackTheHoveredGump) {
  MakeOverlap();
  // Puts a in front first, so that b coming back to the front can be credited to the move alone.
  window->RaiseChild(a);
  Move(70, 70);  // only b there
  Pass();
  EXPECT_EQ(window->LastChild(), b);
  EXPECT_EQ(gGuiEventDispatcher->HoveredGump(), b);
  Move(15, 15);
  Pass();
  // M is the move to (70, 70). X is logged when the next move hits a instead, which tells b that
  // the pointer has left it.
  EXPECT_EQ(b->log, "MX");  // left for a
  EXPECT_EQ(gGuiEventDispatcher->HoveredGump(), a);
}

TEST_F(DispatcherTest, MovesAreFoldedIntoOnePerPass) {
  MakeOverlap();
  // The first two positions lie on a and the last one on b. Just the last is delivered, so a gets
  // neither a move nor the notice of being left.
  Move(15, 15);
  Move(16, 16);
  Move(70, 71);
  Pass();
  EXPECT_EQ(a->log, "");
  ASSERT_EQ(b->log, "M");
  EXPECT_EQ(b->events[0].x, 70);
  EXPECT_EQ(b->events[0].y, 71);
}

TEST_F(DispatcherTest, ClickOutsideEveryChildGoesToTheActiveGump) {
  MakeOverlap();
  // The third argument picks the right button and the fourth marks a double click. There is no
  // release here, hence a single L.
  Press(300, 300, false, true);
  Pass();
  ASSERT_EQ(window->log, "L");
  EXPECT_EQ(window->events[0].pressed, 1);
  EXPECT_EQ(window->events[0].doubleClick, 1);
}

TEST_F(DispatcherTest, HiddenChildIsSkippedAndTheGumpBelowTakesTheClick) {
  MakeOverlap();
  b->hidden = 1;
  // The point lies inside both children, so with b hidden the search has to go on to a rather than
  // stop at the window.
  Click(50, 50);
  Pass();
  EXPECT_EQ(b->log, "");
  EXPECT_EQ(a->log, "LL");
}

TEST_F(DispatcherTest, ChildThatRefusesTheKindLetsItFallToTheParent) {
  MakeOverlap();
  // The point clicked below lies on b and outside a, which ends at 59. Once b refuses buttons, the
  // parent is the next candidate.
  b->eventMask = EventMouseMove;  // no buttons
  Click(70, 70);
  Pass();
  EXPECT_EQ(b->log, "");
  EXPECT_EQ(window->log, "LL");
}

TEST_F(DispatcherTest, CaptureTakesEveryMouseEventAndTick) {
  MakeOverlap();
  gGuiEventDispatcher->SetCapture(a);
  // Without the capture the click would go to b and the move to the window.
  Click(70, 70);
  Move(300, 300);
  // 0.05 s is past the tick interval, so a tick is due in this pass as well as the mouse events.
  Pass(0.05f);
  EXPECT_EQ(b->log, "");
  // The capture does not override the mask: a has to accept ticks before the next one shows up in
  // its log.
  a->eventMask |= EventTick;
  Pass(0.05f);
  EXPECT_EQ(a->log, "LLMT");  // the first tick was refused by a's mask, not routed elsewhere
  // A hidden capture gump loses the capture at the next delivery, which it does not get; the
  // release that follows is routed normally.
  a->hidden = 1;
  Click(70, 70);
  Pass();
  EXPECT_EQ(gGuiEventDispatcher->CaptureGump(), nullptr);
  EXPECT_EQ(a->log, "LLMT");
  EXPECT_EQ(b->log, "L");
}

TEST_F(DispatcherTest, ReleaseCaptureOnlyByTheHolder) {
  MakeOverlap();
  gGuiEventDispatcher->SetCapture(a);
  // b does not hold the capture, so this call changes nothing.
  gGuiEventDispatcher->ReleaseCapture(b);
  EXPECT_EQ(gGuiEventDispatcher->CaptureGump(), a);
  gGuiEventDispatcher->ReleaseCapture(a);
  EXPECT_EQ(gGuiEventDispatcher->CaptureGump(), nullptr);
}

TEST_F(DispatcherTest, TicksComeEveryThirtyMillisecondsAtMostOncePerPass) {
  window = new ProbeGump(nullptr, 1, EventTick, GumpRect{0, 0, 639, 479});
  Pass(0.02f);
  EXPECT_EQ(window->log, "");
  Pass(0.02f);  // 0.04 reached: one tick, the accumulator starts again at 0
  EXPECT_EQ(window->log, "T");
  // Shows that the 0.01 s left over from the tick is discarded. Carried over, it would add up with
  // these 0.02 s to about 0.03 and could cause another tick.
  Pass(0.02f);
  EXPECT_EQ(window->log, "T");
  Pass(1.0f);  // a long frame still gives one tick
  EXPECT_EQ(window->log, "TT");
}

TEST_F(DispatcherTest, KeysGoToTheFocusGumpOrElseTheActiveGump) {
  window = new ProbeGump(nullptr, 1, EventKey, GumpRect{0, 0, 639, 479});
  // A keyLock of 0 lets the gump take keys, while kKeyLockRefuse, set further down, makes the
  // dispatcher pass it over.
  window->keyLock = 0;
  auto* field = new ProbeGump(window, 2, EventKey, GumpRect{0, 0, 10, 10});
  field->keyLock = 0;
  field->SetFocus();
  // The event carries the state of the modifier keys, so holding Shift here has to appear as shift
  // = 1 while ctrl stays 0.
  keyDown[VK_SHIFT] = 1;
  Key('A', 'A');
  Pass();
  ASSERT_EQ(field->log, "K");
  EXPECT_EQ(field->events[0].value, 'A');
  EXPECT_EQ(field->events[0].shift, 1);
  EXPECT_EQ(field->events[0].ctrl, 0);
  // The probe notes the typed character while it handles the key. It has to, because the
  // dispatcher's own copy is back to 0 once the key has been handled.
  EXPECT_EQ(field->typedChars[0], 'A');
  EXPECT_EQ(gGuiEventDispatcher->TypedChar(), 0);  // cleared after the key
  // A focus gump that refuses keys lets them go to the active gump.
  field->keyLock = kKeyLockRefuse;
  Key('B');
  Pass();
  EXPECT_EQ(window->log, "K");
  // With neither qualifying the key is dropped.
  window->keyLock = kKeyLockRefuse;
  Key('C');
  Pass();
  EXPECT_EQ(window->log, "K");
  EXPECT_EQ(field->log, "K");
}

TEST_F(DispatcherTest, KeysAreNotQueuedWithoutAnActiveGump) {
  Key('A');
  // Mouse presses differ: they are queued without an active gump and wait for one, as a later test
  // shows.
  EXPECT_EQ(gGuiEventDispatcher->QueuedEvents(), 0);
}

TEST_F(DispatcherTest, RightClickClearsTheFocusBeforeRouting) {
  MakeOverlap();
  a->keyLock = 0;
  a->eventMask |= EventKey;
  a->SetFocus();
  std::vector<BaseGump*> focusSeen;
  // Records the focus at the moment b receives the click. A check after the pass could not tell
  // whether the focus was cleared before or after the delivery.
  b->onEvent = [&](const GuiEvent&) { focusSeen.push_back(gGuiEventDispatcher->FocusGump()); };
  Press(70, 70, true);
  Pass();
  ASSERT_EQ(focusSeen.size(), 1u);
  EXPECT_EQ(focusSeen[0], nullptr);
  EXPECT_EQ(b->log, "R");
}

TEST_F(DispatcherTest, EventsBeyondThirtyTwoInOneFrameAreLost) {
  window = new ProbeGump(nullptr, 1, kMouse, GumpRect{0, 0, 639, 479});
  // The presses carry x = 0 to 39 so that the survivors can be identified. The ring keeps 0 to 31
  // and drops the eight that come after, so the oldest events win.
  for (int i = 0; i < 40; ++i) Press(i, 0);
  EXPECT_EQ(gGuiEventDispatcher->QueuedEvents(), GuiEventDispatcher::kRingSize);
  // The folded move of this pass does not fit either.
  Move(5, 5);
  Pass();
  ASSERT_EQ(window->events.size(), 32u);
  EXPECT_EQ(window->events.front().x, 0);
  EXPECT_EQ(window->events.back().x, 31);
  EXPECT_EQ(window->log.find('M'), std::string::npos);
}

TEST_F(DispatcherTest, NothingIsDeliveredWithoutAnActiveGumpAndEventsWait) {
  Press(1, 1);
  // With no gump to receive it, the press has to stay in the ring; the second pass then delivers
  // it to a window that did not exist when the button went down.
  Pass();
  window = new ProbeGump(nullptr, 1, kMouse, GumpRect{0, 0, 639, 479});
  Pass();
  EXPECT_EQ(window->log, "L");
}

TEST_F(DispatcherTest, CommandsReachTheirTargetOrBecomeTheModalResult) {
  MakeOverlap();
  // SendEvent delivers before it returns, so the log can be checked without a pass. PostEvent
  // below queues instead.
  gGuiEventDispatcher->SendEvent(MakeCommand(a, b, 77, 3));
  ASSERT_EQ(a->log, "C");
  EXPECT_EQ(a->events[0].value, 77);
  EXPECT_EQ(a->events[0].source, b);
  // A command with a null target is addressed to the dispatcher, which stores its value, here 42,
  // as the modal result once the pass takes it from the ring.
  gGuiEventDispatcher->PostEvent(MakeCommand(nullptr, b, 42, 3));
  EXPECT_NE(gGuiEventDispatcher->ModalResult(), 42);
  Pass();
  EXPECT_EQ(gGuiEventDispatcher->ModalResult(), 42);
}

TEST_F(DispatcherTest, BroadcastGoesToTheActiveGumpThenItsChildrenFromTheTop) {
  MakeOverlap();
  std::string order;
  window->onEvent = [&](const GuiEvent&) { order += "w"; };
  a->onEvent = [&](const GuiEvent&) { order += "a"; };
  b->onEvent = [&](const GuiEvent&) { order += "b"; };
  GuiEvent broadcast;
  broadcast.kind = EventBroadcast;
  // b was created last and is the top child, so it hears the broadcast before a.
  gGuiEventDispatcher->SendEvent(broadcast);
  EXPECT_EQ(order, "wba");
}

TEST_F(DispatcherTest, QueuedCommandToAClosedGumpIsDropped) {
  MakeOverlap();
  bool gone = false;
  a->destroyedFlag = &gone;
  // The command is still in the ring when its target is closed, so the pass has to cope with an
  // event whose target no longer exists.
  gGuiEventDispatcher->PostEvent(MakeCommand(a, b, 5, 3));
  a->CloseGump();
  EXPECT_TRUE(gone);
  const intptr_t before = gGuiEventDispatcher->ModalResult();
  Pass();  // must neither call the freed gump nor turn the command into a modal result
  EXPECT_EQ(gGuiEventDispatcher->ModalResult(), before);
}

// ---- drawing and destruction

TEST_F(DispatcherTest, DrawsBottomToTopWithChildrenAtTheirAbsolutePositions) {
  auto* lower = new ProbeGump(nullptr, 1, 0, GumpRect{0, 0, 99, 99});
  lower->colour = 5;
  auto* upper = new ProbeGump(nullptr, 2, 0, GumpRect{50, 50, 149, 149});
  upper->colour = 6;
  // Relative to upper at (50, 50), so on screen it starts at (50 + 10, 50 + 20) = (60, 70) and
  // reaches (69, 79).
  auto* child = new ProbeGump(upper, 3, 0, GumpRect{10, 20, 19, 29});
  child->colour = 7;
  DrawFrame();
  EXPECT_EQ(Pixel(10, 10), 5);
  EXPECT_EQ(Pixel(60, 60), 6);  // the upper one covers the lower
  EXPECT_EQ(child->drawnX, 60);
  EXPECT_EQ(child->drawnY, 70);
  EXPECT_EQ(Pixel(65, 75), 7);
  upper->hidden = 1;
  DrawFrame();
  EXPECT_EQ(Pixel(60, 60), 5);
  EXPECT_EQ(child->drawCount, 1);  // a hidden parent hides its children
}

TEST_F(DispatcherTest, ClosingDuringItsOwnDrawIsDeferredToTheEndOfTheTree) {
  window = new ProbeGump(nullptr, 1, 0, GumpRect{0, 0, 639, 479});
  bool gone = false;
  auto* panel = new ProbeGump(window, 2, 0, GumpRect{0, 0, 50, 50});
  panel->destroyedFlag = &gone;
  auto* inner = new ProbeGump(panel, 3, 0, GumpRect{0, 0, 5, 5});
  bool innerDrawnAfterClose = false;
  // The gump closes itself while it is being drawn. Its destruction has to wait, since the draw
  // still has to return into it and go on to its children.
  panel->onDraw = [&] {
    panel->CloseGump();
    EXPECT_FALSE(gone);
  };
  // Starts out false and turns true only if inner draws while panel still exists, so one flag
  // covers both conditions.
  inner->onDraw = [&] { innerDrawnAfterClose = !gone; };
  auto* sibling = new ProbeGump(window, 4, 0, GumpRect{0, 0, 5, 5});
  DrawFrame();
  EXPECT_TRUE(innerDrawnAfterClose);  // its subtree still drew in this pass
  EXPECT_TRUE(gone);
  EXPECT_EQ(sibling->drawCount, 1);
  EXPECT_EQ(window->FindChild(2), nullptr);
}

TEST_F(DispatcherTest, ClosingASiblingFromADrawTakesEffectAtOnce) {
  window = new ProbeGump(nullptr, 1, 0, GumpRect{0, 0, 639, 479});
  auto* first = new ProbeGump(window, 2, 0, GumpRect{0, 0, 5, 5});
  bool gone = false;
  auto* second = new ProbeGump(window, 3, 0, GumpRect{0, 0, 5, 5});
  second->destroyedFlag = &gone;
  auto* third = new ProbeGump(window, 4, 0, GumpRect{0, 0, 5, 5});
  // first draws before second, so the hook removes the very next sibling of the walk. The draw of
  // third shows that the walk carries on past the removed gump.
  first->onDraw = [&] { second->CloseGump(); };
  DrawFrame();
  EXPECT_TRUE(gone);
  EXPECT_EQ(third->drawCount, 1);
}

TEST_F(DispatcherTest, ClosingATopLevelGumpFromAHandlerDuringDrawWaitsForTheDraw) {
  auto* below = new ProbeGump(nullptr, 1, 0, GumpRect{0, 0, 639, 479});
  bool gone = false;
  auto* above = new ProbeGump(nullptr, 2, 0, GumpRect{0, 0, 639, 479});
  above->destroyedFlag = &gone;
  above->onDraw = [&] {
    above->CloseGump();
    // Until the draw is over the closed gump also keeps its place as the active one; the gump
    // below takes over when it is destroyed.
    EXPECT_EQ(gGuiEventDispatcher->ActiveGump(), above);
  };
  DrawFrame();
  EXPECT_TRUE(gone);
  EXPECT_EQ(gGuiEventDispatcher->ActiveGump(), below);
  EXPECT_EQ(gGuiEventDispatcher->StackCount(), 1);
}

TEST_F(DispatcherTest, DestructionForgetsHoverCaptureAndFocusAndEndsTheSubtree) {
  MakeOverlap();
  bool aGone = false, innerGone = false;
  a->destroyedFlag = &aGone;
  auto* inner = new ProbeGump(a, 9, kMouse, GumpRect{0, 0, 5, 5});
  inner->destroyedFlag = &innerGone;
  // Makes a the hovered gump, so that the dispatcher holds a pointer to it before the close.
  Move(15, 15);
  Pass();
  gGuiEventDispatcher->SetCapture(a);
  // The focus goes to a child of a, not to a itself, so every gump in the closed subtree has to be
  // forgotten, not just its root.
  inner->SetFocus();
  a->CloseGump();
  EXPECT_TRUE(aGone);
  EXPECT_TRUE(innerGone);
  EXPECT_EQ(gGuiEventDispatcher->HoveredGump(), nullptr);
  EXPECT_EQ(gGuiEventDispatcher->CaptureGump(), nullptr);
  EXPECT_EQ(gGuiEventDispatcher->FocusGump(), nullptr);
  // b as both first and last child shows that a was unlinked from the list at both ends.
  EXPECT_EQ(window->FirstChild(), b);
  EXPECT_EQ(window->LastChild(), b);
}

// A gump whose OnClose runs a hook, as windows that close what belongs to them do.
class HookedCloseGump : public ProbeGump {
public:
  using ProbeGump::ProbeGump;
  void OnClose() override {
    ProbeGump::OnClose();
    // The hook is optional, and calling an empty std::function would throw.
    if (hook) hook();
  }
  std::function<void()> hook;
};

TEST_F(DispatcherTest, ClosingAgainFromOnCloseEndsTheGumpOnce) {
  bool parentGone = false, childGone = false, selfGone = false;
  auto* parent = new ProbeGump(nullptr, 1, 0, GumpRect{});
  parent->destroyedFlag = &parentGone;
  auto* child = new HookedCloseGump(parent, 2, 0, GumpRect{});
  child->destroyedFlag = &childGone;
  // Closing the parent closes the child, whose hook then closes the parent again while that close
  // is still running. The inner call must do nothing, or the parent would be ended twice.
  child->hook = [parent] { parent->CloseGump(); };
  auto* self = new HookedCloseGump(nullptr, 3, 0, GumpRect{});
  self->destroyedFlag = &selfGone;
  self->hook = [self] { self->CloseGump(); };
  self->CloseGump();
  EXPECT_TRUE(selfGone);
  parent->CloseGump();
  EXPECT_TRUE(parentGone);
  EXPECT_TRUE(childGone);
  EXPECT_EQ(gGuiEventDispatcher->StackCount(), 0);
}

TEST_F(DispatcherTest, ClosingTheActiveGumpActivatesTheOneBelow) {
  auto* first = new ProbeGump(nullptr, 1, 0, GumpRect{});
  auto* second = new ProbeGump(nullptr, 2, 0, GumpRect{});
  auto* third = new ProbeGump(nullptr, 3, 0, GumpRect{});
  EXPECT_EQ(gGuiEventDispatcher->ActiveGump(), third);
  // Takes a gump out of the middle of the stack. When third closes next, the one below it must be
  // first and not the gump that has gone.
  second->CloseGump();  // not the active one: the active gump stays
  EXPECT_EQ(gGuiEventDispatcher->ActiveGump(), third);
  third->CloseGump();
  EXPECT_EQ(gGuiEventDispatcher->ActiveGump(), first);
  first->CloseGump();
  EXPECT_EQ(gGuiEventDispatcher->ActiveGump(), nullptr);
  EXPECT_EQ(gGuiEventDispatcher->StackCount(), 0);
}

TEST_F(DispatcherTest, ANinthTopLevelGumpIsRefusedAndClosedAtTheNextPass) {
  std::vector<ProbeGump*> gumps;
  for (int i = 0; i < GuiEventDispatcher::kStackSize; ++i) {
    gumps.push_back(new ProbeGump(nullptr, i, kMouse, GumpRect{0, 0, 639, 479}));
  }
  bool gone = false;
  // The constructor still yields a usable object when the stack is full; the gump is just not on
  // the stack and cannot become active.
  auto* ninth = new ProbeGump(nullptr, 99, kMouse, GumpRect{0, 0, 639, 479});
  ninth->destroyedFlag = &gone;
  ninth->colour = 9;
  EXPECT_TRUE(Traced("gump stack full"));
  EXPECT_EQ(gGuiEventDispatcher->StackCount(), GuiEventDispatcher::kStackSize);
  EXPECT_EQ(gGuiEventDispatcher->ActiveGump(), gumps.back());
  // A refused gump is not the active one, so RunModal returns the current result without running a
  // frame.
  EXPECT_EQ(gGuiEventDispatcher->RunModal(ninth), gGuiEventDispatcher->ModalResult());
  EXPECT_EQ(host.modalFrames, 0);
  EXPECT_FALSE(gone);
  // The refused gump is closed before anything is drawn, so none of its colour 9 reaches the
  // screen.
  DrawFrame();
  EXPECT_TRUE(gone);
  EXPECT_EQ(CountColour(9, 0, 0, 639, 479), 0);
  // Room again after one closes.
  gumps.back()->CloseGump();
  auto* replacement = new ProbeGump(nullptr, 100, 0, GumpRect{});
  EXPECT_EQ(gGuiEventDispatcher->ActiveGump(), replacement);
}

TEST_F(DispatcherTest, RefusedGumpClosedByItsCreatorLeavesNothingBehind) {
  for (int i = 0; i < GuiEventDispatcher::kStackSize; ++i) new ProbeGump(nullptr, i, 0, GumpRect{});
  bool gone = false;
  auto* ninth = new ProbeGump(nullptr, 99, 0, GumpRect{});
  ninth->destroyedFlag = &gone;
  // The gump is still waiting to be closed by the dispatcher. Closing it here has to cancel that,
  // or the pass and the draw below would touch freed memory.
  ninth->CloseGump();
  EXPECT_TRUE(gone);
  Pass();
  DrawFrame();
}

// ---- modal loop

TEST_F(DispatcherTest, RunModalReturnsThePostedResultAndReactivatesTheGumpBelow) {
  auto* below = new ProbeGump(nullptr, 1, 0, GumpRect{});
  auto* dialog = new ProbeGump(nullptr, 2, kMouse, GumpRect{0, 0, 639, 479});
  dialog->onEvent = [&](const GuiEvent&) {
    // The result is posted before the gump closes. Its source is then gone but its target was null
    // from the start, so it is kept, unlike a command to a closed target.
    gGuiEventDispatcher->PostEvent(MakeCommand(nullptr, dialog, 314, 2));
    dialog->CloseGump();
  };
  // One step runs per modal frame: the first does nothing, the second presses the button that
  // leads to the answer, which makes two frames.
  host.steps.push_back([] {});
  host.steps.push_back([&] { Press(5, 5); });
  EXPECT_EQ(gGuiEventDispatcher->RunModal(dialog), 314);
  EXPECT_EQ(host.modalFrames, 2);
  // A stands for an activation. Creating the gump logs none, so this one comes from the end of the
  // modal run.
  EXPECT_EQ(below->log, "A");
  EXPECT_EQ(gGuiEventDispatcher->ModalDepth(), 0);
}

TEST_F(DispatcherTest, RunModalKeepsTheLastResultWhenNothingIsPosted) {
  // Sets the modal result to 7 beforehand. The dialog closes without posting one, so RunModal
  // hands back this older value.
  gGuiEventDispatcher->SendEvent(MakeCommand(nullptr, nullptr, 7, 0));
  auto* dialog = new ProbeGump(nullptr, 2, 0, GumpRect{});
  int depthInside = -1;
  host.steps.push_back([&] {
    depthInside = gGuiEventDispatcher->ModalDepth();
    dialog->CloseGump();
  });
  EXPECT_EQ(gGuiEventDispatcher->RunModal(dialog), 7);
  EXPECT_EQ(depthInside, 1);
}

TEST_F(DispatcherTest, RunModalWithoutAHostClosesTheGumpUnanswered) {
  gGuiHost = nullptr;
  auto* below = new ProbeGump(nullptr, 1, 0, GumpRect{});
  gGuiEventDispatcher->SendEvent(MakeCommand(nullptr, nullptr, 1, 0));  // an earlier box's "Yes"
  bool gone = false;
  auto* dialog = new ProbeGump(nullptr, 2, 0, GumpRect{});
  dialog->destroyedFlag = &gone;
  // Without a host the answer is 0 and not the stored 1, so an unanswered box cannot repeat the
  // "Yes" of an earlier one.
  EXPECT_EQ(gGuiEventDispatcher->RunModal(dialog), 0);
  EXPECT_TRUE(gone);
  EXPECT_TRUE(Traced("RunModal without a frame host"));
  EXPECT_EQ(gGuiEventDispatcher->ActiveGump(), below);
  EXPECT_EQ(below->log, "A");  // active again, as after an answered box
  EXPECT_EQ(gGuiEventDispatcher->ModalDepth(), 0);
}

TEST_F(DispatcherTest, RunModalOnAGumpThatIsNotActiveReturnsAtOnce) {
  gGuiEventDispatcher->SendEvent(MakeCommand(nullptr, nullptr, 8, 0));
  auto* lower = new ProbeGump(nullptr, 1, 0, GumpRect{});
  auto* upper = new ProbeGump(nullptr, 2, 0, GumpRect{});
  EXPECT_EQ(gGuiEventDispatcher->RunModal(lower), 8);
  EXPECT_EQ(host.modalFrames, 0);
  // Even the early return activates the top gump once more, although no gump was closed.
  EXPECT_EQ(upper->log, "A");
}

TEST_F(DispatcherTest, DispatcherDestructionEndsEveryTopLevelGump) {
  bool first = false, second = false;
  (new ProbeGump(nullptr, 1, 0, GumpRect{}))->destroyedFlag = &first;
  (new ProbeGump(nullptr, 2, 0, GumpRect{}))->destroyedFlag = &second;
  delete gGuiEventDispatcher;
  // The global is cleared so that nothing afterwards reaches the deleted dispatcher.
  gGuiEventDispatcher = nullptr;
  EXPECT_TRUE(first);
  EXPECT_TRUE(second);
}

}  // namespace
