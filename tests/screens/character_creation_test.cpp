/*
 * Drives the character creation form through simulated clicks and typing and checks what it leaves
 * in shared state. Choices gather in gCreationState while the form is open; a successful connect
 * puts them in gNewCharacter, opens the launch screen and adds a command to the send buffer of the
 * services' link. The fixture opens the form for slot 1 and runs a frame before a test starts.
 * Tests that end in a message box must queue their answer before the click that raises it.
 */
#include "screens/character_creation.h"

#include <string>

#include "gui/components.h"
#include "gui/edit_box_gump.h"
#include "gui/gui_event_dispatcher.h"
#include "gui/hyper_link_button.h"
#include "gui/message_box_gump.h"
#include "net/client_services.h"
#include "screens/class_button_gump.h"
#include "screens/components.h"
#include "screens/creation_state.h"
#include "screens/launch_gump.h"
#include "screens/new_character.h"
#include "screens_fixture.h"

namespace {

class CharacterCreationTest : public ScreensTest {
protected:
  void SetUp() override {
    ScreensTest::SetUp();
    form = new CharacterCreation(1);
    Frame();
  }

  void Command(int32_t id, BaseGump* source = nullptr) {
    gGuiEventDispatcher->SendEvent(MakeCommand(form, source, id, id));
  }
  // Aims two pixels inside the control's top left corner, in screen coordinates. The position is
  // read before the click is sent, so a click that closes the form is fine, but the control must
  // not be used afterwards.
  void ClickControl(const BaseGump* control) { ClickAt(control->ScreenX() + 2, control->ScreenY() + 2); }
  // Leaves the name as the one thing still needed before connect appears. The indices 4 and 2 come
  // back as figure and profession in the connect test.
  void ChooseFigureAndProfession() {
    ClickControl(form->figures[4]);
    ClickControl(form->professions[2]);
  }

  ClientServices services;
  CharacterCreation* form = nullptr;
};

// An attribute starts at 5 with 5 points to spend. Five of the seven plus clicks take it to 10 and
// the points to 0, and the other two change nothing; the minus clicks stop at 5 in the same way
// and hand all 5 points back.
TEST_F(CharacterCreationTest, AttributesStayWithinFiveAndThirtyFiveAndPointsRunOut) {
  for (int i = 0; i < 7; ++i) ClickControl(form->plus[0]);
  EXPECT_EQ(gCreationState.Attribute(0), 10);
  EXPECT_EQ(gCreationState.pointsLeft, 0);
  for (int i = 0; i < 7; ++i) ClickControl(form->minus[0]);
  EXPECT_EQ(gCreationState.Attribute(0), 5);
  EXPECT_EQ(gCreationState.pointsLeft, 5);
  // The ceiling holds however many points there are.
  gCreationState.bonus[1] = 30;
  gCreationState.pointsLeft = 5;
  // Base 5 plus bonus 30 is already 35, so the click must neither raise the attribute nor use up a
  // point.
  ClickControl(form->plus[1]);
  EXPECT_EQ(gCreationState.Attribute(1), 35);
  EXPECT_EQ(gCreationState.pointsLeft, 5);
}

TEST_F(CharacterCreationTest, ConnectShowsOnlyWithTwoLettersAFigureAndAProfession) {
  ChooseFigureAndProfession();
  EXPECT_TRUE(form->connect->hidden);
  TypeText("A");
  EXPECT_TRUE(form->connect->hidden) << "a one-letter name";
  TypeText("b");
  EXPECT_FALSE(form->connect->hidden);
  // Backspace takes the name back to one letter, which has to hide the button again.
  Type(8, 8);
  EXPECT_TRUE(form->connect->hidden);
}

TEST_F(CharacterCreationTest, NamesAreCheckedBeforeTheyAreSent) {
  struct Case {
    const char* name;
    // A null refusal means the name is accepted; EXPECT_STREQ treats two nulls as equal and a null
    // against any text as a failure.
    const char* refusal;
  };
  const Case cases[] = {
      {"a", "Character Name has to have 2 or more Letters."},
      {"", "Character Name has to have 2 or more Letters."},
      {"_abc", "Invalid Character Name."},
      {"ab!", "Invalid Character Name."},
      {" ab", "Invalid Character Name."},
      {"ab\\c", "Invalid Character Name."},
      {"Ab 9", nullptr},
      {"9lives", nullptr},
  };
  for (const Case& c : cases) {
    const char* refusal = CharacterCreation::NameRefusal(c.name);
    EXPECT_STREQ(refusal, c.refusal) << "\"" << c.name << "\"";
  }
}

TEST_F(CharacterCreationTest, ARefusedNameKeepsTheFormOpenAfterItsBox) {
  ChooseFigureAndProfession();
  TypeText("_abc");
  // The box runs its own loop inside the click below, so the step that closes it has to be queued
  // first or nothing would answer it.
  host.steps.push_back([] {
    ASSERT_NE(MessageBoxGump::Current(), nullptr);
    EXPECT_STREQ(MessageBoxGump::Current()->Text(), "Invalid Character Name.");
    MessageBoxGump::Current()->CloseGump();
  });
  ClickControl(form->connect);
  EXPECT_EQ(gCharacterCreation, form);
  EXPECT_EQ(gLaunchGump, nullptr);
  EXPECT_EQ(services.Link().SendLength(), 0);
}

TEST_F(CharacterCreationTest, ConnectHandsTheCharacterToTheLaunchScreen) {
  ChooseFigureAndProfession();
  TypeText("Aria");
  ClickControl(form->plus[2]);
  ClickControl(form->plus[2]);
  ClickControl(form->connect);
  ASSERT_NE(gLaunchGump, nullptr);
  EXPECT_EQ(gLaunchGump->slot, 1);
  EXPECT_EQ(gLaunchGump->newCharacter, 1);
  EXPECT_EQ(std::string(gNewCharacter.name.data()), "Aria");
  EXPECT_EQ(gNewCharacter.figure, 4);
  EXPECT_EQ(gNewCharacter.profession, 2);
  EXPECT_EQ(gNewCharacter.attributes, (std::array<int32_t, 4>{5, 5, 7, 5}));
  // Command 17: type, slot, "Aria" and its terminator, profession, figure, four attributes.
  EXPECT_EQ(services.Link().SendLength(), 1 + 1 + 5 + 6);
}

TEST_F(CharacterCreationTest, PointingAtAFigureNamesItAndClickingHighlightsIt) {
  // Pointing and choosing are kept apart: the move alone sets figureUnderPointer once a frame has
  // run, and the click then sets figure and highlightedType. Moving away clears the first to -1.
  Move(form->figures[14]->ScreenX() + 3, form->figures[14]->ScreenY() + 3);
  Frame();
  EXPECT_EQ(gCreationState.figureUnderPointer, 14);
  ClickControl(form->figures[14]);
  EXPECT_EQ(gCreationState.highlightedType, kCreationFigures[14].type);
  EXPECT_EQ(gCreationState.figure, 14);
  Move(5, 5);
  Frame();
  EXPECT_EQ(gCreationState.figureUnderPointer, -1);
}

TEST_F(CharacterCreationTest, ThePulseStepsOncePerTenthOfASecondWhateverTheButtonCount) {
  EXPECT_EQ(ClassButtonGump::PulseColour(), 128);
  for (int i = 0; i < 10; ++i) Frame(0.05f);
  // Ten frames of 0.05 s are 0.5 s: five steps, however many of the sixteen buttons drew.
  EXPECT_EQ(ClassButtonGump::PulseColour(), 133);
}

// The form is gone after this click, so the checks go through the global and the link and never
// through the form pointer.
TEST_F(CharacterCreationTest, CancelSendsItsCommandAtOnceAndCloses) {
  ClickControl(form->cancel);
  EXPECT_EQ(gCharacterCreation, nullptr);
  // Sent at once: the link is down here, so the frame stays unsealed in the send buffer.
  EXPECT_EQ(services.Link().SendLength(), 1);
}

}  // namespace
