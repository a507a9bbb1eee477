// Dragging panels within the screen; the mouse pointer's frames and the walking direction.
#include <gtest/gtest.h>

#include "files/settings.h"
#include "gui/gui_event_dispatcher.h"
#include "gui/mouse_device.h"
#include "gui/panel_gump.h"
#include "gui_fixture.h"
#include "gui/components.h"

namespace {

class PanelTest : public GuiTest {
protected:
  void SetUp() override {
    GuiTest::SetUp();
    panel = new PanelGump(nullptr, 1, EventLeftButton);
    panel->rect = GumpRect{100, 100, 199, 149};
  }
  PanelGump* panel = nullptr;
};

struct DragCase {
  int toX, toY;
  int left, top;
};

TEST_F(PanelTest, DraggedPanelStaysWhollyOnTheScreen) {
  const DragCase cases[] = {
      {150, 150, 140, 140},  // grabbed at (10, 10) from its corner
      {700, 500, 540, 430},  // right edge on column 639, bottom edge on row 479
      {-50, -50, 0, 0},     {639, 0, 540, 0}, {0, 479, 0, 430},
  };
  Press(110, 110);
  Pass();
  for (const DragCase& c : cases) {
    Move(c.toX, c.toY);
    Pass();
    EXPECT_EQ(panel->rect.left, c.left) << c.toX << "," << c.toY;
    EXPECT_EQ(panel->rect.top, c.top) << c.toX << "," << c.toY;
    EXPECT_EQ(panel->Width(), 99);
    EXPECT_EQ(panel->Height(), 49);
  }
}

TEST_F(PanelTest, ReleaseEndsTheDragAndGivesTheCaptureBack) {
  Press(110, 110);
  Pass();
  EXPECT_EQ(gGuiEventDispatcher->CaptureGump(), panel);
  Release(110, 110);
  Pass();
  EXPECT_EQ(gGuiEventDispatcher->CaptureGump(), nullptr);
  EXPECT_EQ(panel->eventMask & EventMouseMove, 0u);
  Move(300, 300);
  Pass();
  EXPECT_EQ(panel->rect.left, 100);
}

TEST_F(PanelTest, DoubleClickDoesNotStartADrag) {
  Press(110, 110, false, true);
  Pass();
  EXPECT_EQ(panel->dragging, 0);
  EXPECT_EQ(gGuiEventDispatcher->CaptureGump(), nullptr);
}

TEST_F(PanelTest, DragFollowsAWiderFrame) {
  SetFrameSize(800, 600);
  Press(110, 110);
  Move(900, 700);
  Pass();
  EXPECT_EQ(panel->rect.right, 799);
  EXPECT_EQ(panel->rect.bottom, 599);
}

// ---- the pointer

struct DirectionCase {
  int x, y;
  int direction;
};

TEST_F(GuiTest, WorldDirectionUnderThePointer) {
  gMouseDevice->worldPointer = 1;
  const DirectionCase cases[] = {
      {176, 176, 4}, {176, 100, 1}, {250, 176, 3}, {176, 250, 5}, {100, 176, 7}, {230, 120, 2}, {230, 230, 4},
      {120, 230, 6}, {120, 120, 8}, {344, 176, 3}, {8, 8, 8},     {7, 176, 0},   {176, 345, 0}, {400, 100, 0},
  };
  for (const DirectionCase& c : cases) {
    gMouseDevice->SetPosition(c.x, c.y);
    EXPECT_EQ(gMouseDevice->WorldDirection(), c.direction) << c.x << "," << c.y;
  }
  gMouseDevice->SetPosition(250, 176);
  gMouseDevice->targetMode = 1;
  EXPECT_EQ(gMouseDevice->WorldDirection(), 0);
  gMouseDevice->targetMode = 0;
  gMouseDevice->worldPointer = 0;
  EXPECT_EQ(gMouseDevice->WorldDirection(), 0);
}

class PointerTest : public GuiTest {
protected:
  void SetUp() override {
    GuiTest::SetUp();
    screen = new ProbeGump(nullptr, 1, 0, GumpRect{0, 0, 639, 479});
    host.inGameScreen = screen;
    gMouseDevice->worldPointer = 1;
  }
  // Draws the pointer on a cleared frame; the colour under it (the pointer images are solid
  // blocks in the colour of their shape number), 0 when nothing was drawn.
  int DrawnAt(int x, int y) {
    std::fill(frame.begin(), frame.end(), 0);
    gMouseDevice->SetPosition(x, y);
    gMouseDevice->Draw();
    return Pixel(x + 1, y + 1);
  }
  ProbeGump* screen = nullptr;
};

TEST_F(PointerTest, FrameShowsDirectionCombatAndDragging) {
  EXPECT_EQ(DrawnAt(250, 176), 2 * 3 + 3);
  gMouseDevice->combatOffset = 1;
  EXPECT_EQ(DrawnAt(250, 176), 2 * 3 + 1 + 3);
  EXPECT_EQ(DrawnAt(500, 100), 1 + 3);  // outside the view
  host.draggingItem = true;
  EXPECT_EQ(DrawnAt(250, 176), 1 + 3);
  gMouseDevice->combatOffset = 0;
  EXPECT_EQ(DrawnAt(250, 176), 0 + 3);
}

TEST_F(PointerTest, PlainArrowWhenTheWorldDoesNotHaveThePointer) {
  new ProbeGump(nullptr, 2, 0, GumpRect{});  // a window over the in-game screen
  EXPECT_EQ(DrawnAt(250, 176), 3);
  gGuiEventDispatcher->ActiveGump()->CloseGump();
  gMouseDevice->worldPointer = 0;
  EXPECT_EQ(DrawnAt(250, 176), 3);
}

TEST_F(PointerTest, WithoutTheInGameScreenTheWorldPointerSwitchesOff) {
  host.inGameScreen = nullptr;
  EXPECT_EQ(DrawnAt(250, 176), 0);
  EXPECT_EQ(gMouseDevice->worldPointer, 0);
  EXPECT_EQ(DrawnAt(250, 176), 3);  // from then on the plain arrow
}

TEST_F(PointerTest, TargetModeAnimatesOverAnObject) {
  gMouseDevice->targetMode = 1;
  EXPECT_EQ(DrawnAt(250, 176), 18 + 3);  // no highlight
  gMouseDevice->targetHighlight = 1;
  EXPECT_EQ(DrawnAt(250, 176), 18 + 3);  // no object there
  host.objectTiles.push_back({(250 - 8) / 16, (176 - 8) / 16});
  timer->delta = 0.05f;
  const int expected[] = {19, 20, 20, 21, 21, 22, 22, 19};
  std::string seen, wanted;
  for (int frameNumber : expected) {
    seen += std::to_string(DrawnAt(250, 176) - 3) + " ";
    wanted += std::to_string(frameNumber) + " ";
  }
  EXPECT_EQ(seen, wanted);
  // The square's last column lies past the 21st tile: no object is asked for there.
  host.objectTiles.push_back({21, 10});
  EXPECT_EQ(DrawnAt(344, 176), 18 + 3);
}

TEST_F(PointerTest, LookModeKeepsTheFrameOrShowsTheLookPointer) {
  EXPECT_EQ(DrawnAt(250, 176), 9);
  gMouseDevice->lookMode = 1;
  gSettings.ctrlIdentify = 0;
  EXPECT_EQ(DrawnAt(100, 176), 9);  // the frame is kept while looking
  gSettings.ctrlIdentify = 1;
  EXPECT_EQ(DrawnAt(100, 176), fixture::kLookPointerColour);
}

TEST_F(PointerTest, HiddenPointerDrawsNothing) {
  gMouseDevice->shown = 0;
  EXPECT_EQ(DrawnAt(250, 176), 0);
}

}  // namespace
