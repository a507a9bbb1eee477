/*
 * Sets up and clears the process-wide state the screen tests share, and turns simulated mouse and
 * key input into whole frames. ClickAt, Type and TypeText all end in Frame, which runs a pass and
 * then draws, so a test can check the result at once.
 */
#include "screens_fixture.h"

#include "gui/components.h"
#include "gui/gui_event_dispatcher.h"
#include "screens/character_slot.h"
#include "screens/class_button_gump.h"

void ScreensTest::SetUp() {
  GuiTest::SetUp();
  gApplicationLink = &app;
  for (int32_t slot = 0; slot < kCharacterSlotCount; ++slot) SetCharacterSlot(slot, "", "", 0);
  ClassButtonGump::ResetPulse();
}

void ScreensTest::TearDown() {
  // The gumps close while the host and the link still answer.
  while (BaseGump* active = gGuiEventDispatcher->ActiveGump()) active->CloseGump();
  gApplicationLink = nullptr;
  GuiTest::TearDown();
}

void ScreensTest::Frame(float delta) {
  Pass(delta);
  DrawFrame();
}

int32_t ScreensTest::ActiveId() const {
  const BaseGump* active = gGuiEventDispatcher->ActiveGump();
  return active ? active->id : 0;
}

void ScreensTest::ClickAt(int x, int y) {
  Move(x, y);
  Press(x, y);
  Release(x, y);
  Frame();
}

void ScreensTest::Type(uint32_t vk, uint8_t typed) {
  Key(vk, typed);
  Frame();
}

void ScreensTest::TypeText(const char* text) {
  for (const char* p = text; *p; ++p) {
    const char c = *p;
    // Key codes use capitals while the typed character keeps its case: 'b' sends key 66 with
    // character 98.
    const uint32_t vk = c >= 'a' && c <= 'z' ? static_cast<uint32_t>(c - 'a' + 'A') : static_cast<uint32_t>(c);
    Type(vk, static_cast<uint8_t>(c));
  }
}
