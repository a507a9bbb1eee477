// The guild window on the in-game screen: the "Guild Name" link rule, the member list's order,
// filters, selection and scroll bar, the protected store's budget, and the leader's links as the
// commands the server reads (recruiting through the choose-a-player cursor, remove, transfer,
// disband, the name and tag prompts), the G key and the right button.
#include "screens/guild_gui.h"

#include <string>
#include <vector>

#include "game_fixture.h"
#include "gui/components.h"
#include "gui/edit_box_gump.h"
#include "gui/ep_scroll_bar.h"
#include "gui/gui_event_dispatcher.h"
#include "gui/hyper_link_button.h"
#include "gui/message_box_gump.h"
#include "gui/text_input_gump.h"
#include "net/wire_constants.h"
#include "render/components.h"
#include "screens/game_gui.h"
#include "screens/guild_member_list.h"
#include "screens/key_command.h"
#include "screens/text_view_gump.h"
#include "shell/components.h"
#include "shell/secure_data_manager.h"

namespace {

using Values = std::vector<int64_t>;

// The window takes its size from this shape, and the positions the tests expect follow from it:
// the left edge is at 640 - 296 = 344 and the lower links are at 352 - 27 = 325.
constexpr int kGuildBoxShape = 90;
constexpr uint8_t kGuildBoxColour = 91;
constexpr int kGuildBoxWidth = 296;
constexpr int kGuildBoxHeight = 352;

// The expected form of a command; the guild's name and tag travel as texts, the ids as numbers.
PeerCommand Command(uint8_t type, Values values = {}, std::vector<std::string> texts = {}) {
  return PeerCommand{type, std::move(values), std::move(texts)};
}

// Opens the guild window over the in-game screen and scripts the answers to its modal boxes and
// prompts. A box runs inside the click that opens it, so its answer has to be queued before that
// click. The questions and the prompts' first texts are collected on the way and compared
// afterwards.
class GuildGuiTest : public GameTest {
protected:
  void SetUp() override {
    GameTest::SetUp();
    // The art is stored before the window is built, because the window is measured from it.
    const std::vector<uint8_t> art = SolidFrame(kGuildBoxWidth, kGuildBoxHeight, kGuildBoxColour);
    ASSERT_TRUE(gShapeManager->PutShape(kGuildBoxShape, "GuildBox", art.data(), art.size()));
    // The rule for the "Guild Name" link compares guild names with this one, so the tests' guild
    // "Ann's Lodge" counts as the player's.
    app.characterName = "Ann";
    screen = &EnterWorld();
    // Tests that close the window ask GuildGUI::Current() afterwards and leave this pointer alone.
    window = new GuildGUI(screen);
  }

  GuildMemberList& List() { return *window->Members(); }
  // Reads the names in list order, so a comparison checks the sorting as well as the contents.
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (int32_t i = 0; i < List().Count(); ++i) names.push_back(List().NameAt(i));
    return names;
  }
  // The screen point of a member row (0 = the first row shown).
  int RowX() { return List().ScreenX() + 10; }
  // Rows are 12 pixels high and start one pixel below the list's top; the added 6 aims at the
  // middle. Row 1 is clicked at 1 + 12 + 6 = 19 pixels down. A row is a place on the screen, so in
  // a scrolled list it differs from the member's index.
  int RowY(int row) { return List().ScreenY() + 1 + 12 * row + 6; }
  void ClickRow(int row) {
    Click(RowX(), RowY(row));
    Pass();
  }
  // Moves onto the link before clicking, two pixels inside its corner, and lets one pass deliver
  // the events. A missing link ends this helper only, as an ASSERT returns from the function it
  // stands in.
  void ClickLink(int32_t id) {
    const BaseGump* link = window->FindChild(id);
    ASSERT_NE(link, nullptr) << id;
    Move(link->ScreenX() + 2, link->ScreenY() + 2);
    Click(link->ScreenX() + 2, link->ScreenY() + 2);
    Pass();
  }
  // The next modal box gets this answer; the box's text is kept.
  void AnswerBox(int32_t answerId) {
    // The step runs after this helper has returned, so the answer is captured by value.
    host.steps.push_back([this, answerId] {
      MessageBoxGump* box = MessageBoxGump::Current();
      ASSERT_NE(box, nullptr);
      // The text is copied before the answer is given, since answering may take the box away.
      asked.emplace_back(box->Text());
      box->OnCommand(MakeCommand(box, box->FindChild(answerId), answerId, answerId));
    });
  }
  // The next text prompt is answered with the text, or cancelled when it is null.
  void AnswerPrompt(const char* text) {
    // The text is captured as a pointer and read later, so callers pass a string literal or null.
    host.steps.push_back([this, text] {
      auto* prompt = static_cast<TextInputGump*>(gGuiEventDispatcher->ActiveGump());
      ASSERT_NE(prompt, nullptr);
      // The cast above checks nothing at run time; this id is what confirms that the active gump
      // is a text prompt before its field is used.
      ASSERT_EQ(prompt->id, TextInputGump::kId);
      asked.emplace_back(prompt->prompt);
      // The first text has to be read before the answer replaces it.
      initialTexts.emplace_back(static_cast<EditBoxGump*>(prompt->FindChild(TextInputGump::kFieldId))->Text());
      if (text == nullptr) {
        prompt->OnCommand(MakeCommand(prompt, nullptr, TextInputGump::kCancelId, TextInputGump::kCancelId));
        return;
      }
      SetEditText(static_cast<EditBoxGump*>(prompt->FindChild(TextInputGump::kFieldId)), text);
      prompt->OnCommand(MakeCommand(prompt, nullptr, TextInputGump::kDoneId, TextInputGump::kDoneId));
    });
  }
  void AddMembers(std::initializer_list<std::pair<const char*, int32_t>> added) {
    // The last argument is the player's own id, so an entry added with that id stands for the
    // player and is left out of the list.
    for (const auto& [name, id] : added) List().AddGuildMember(name, id, kCharacter);
  }

  GameGUI* screen = nullptr;
  GuildGUI* window = nullptr;
  std::vector<std::string> asked;
  std::vector<std::string> initialTexts;
};

TEST_F(GuildGuiTest, TheWindowStandsAtTheRightWithItsListAndLinks) {
  EXPECT_EQ(GuildGUI::Current(), window);
  EXPECT_EQ(window->ScreenX(), 344);
  EXPECT_EQ(window->ScreenY(), 0);
  EXPECT_EQ(window->Width(), kGuildBoxWidth);
  EXPECT_EQ(List().rect.left, 12);
  EXPECT_EQ(List().rect.top, 126);
  EXPECT_EQ(List().Width(), 271);
  EXPECT_EQ(List().Height(), 193);
  // Each lower link starts 16 pixels after the end of the one before. Add ends at 12 + 18 = 30, so
  // Remove starts at 46, Transfer at 46 + 36 + 16 = 98 and Disband at 98 + 48 + 16 = 162. The ally
  // pair follows the same rule: 80 + 18 + 16 = 114.
  const int bottom = kGuildBoxHeight - 27;
  // The fixture's font advances 6 pixels a glyph: "Add" is 18 wide, "Remove" 36, "Transfer" 48.
  const struct {
    int32_t id;
    int left;
    int top;
  } links[] = {{GuildGUI::kAddId, 12, bottom},
               {GuildGUI::kRemoveId, 18 + 28, bottom},
               {GuildGUI::kTransferId, 18 + 28 + 36 + 16, bottom},
               {GuildGUI::kDisbandId, 18 + 28 + 36 + 16 + 48 + 16, bottom},
               {GuildGUI::kAllyAddId, 80, 34},
               {GuildGUI::kAllyRemoveId, 96 + 18, 34},
               {GuildGUI::kGuildNameId, 11, 9}};
  for (const auto& link : links) {
    const BaseGump* found = window->FindChild(link.id);
    ASSERT_NE(found, nullptr) << link.id;
    EXPECT_EQ(found->rect.left, link.left) << link.id;
    EXPECT_EQ(found->rect.top, link.top) << link.id;
  }
  DrawFrame();
  // Five pixels in is left of the list, which starts at 12, so the window's own art shows there.
  EXPECT_EQ(Pixel(344 + 5, 150), kGuildBoxColour);
}

// Either condition is enough: the guild's name contains the character's name, or the tag has no
// character other than a digit. An empty tag meets the second one, while "12a" does not.
TEST_F(GuildGuiTest, TheGuildNameLinkIsOfferedByTheNameOrAnAllDigitTag) {
  struct Case {
    const char* name;
    const char* tag;
    bool numeric;
    bool linkShown;
  };
  const Case cases[] = {
      {"Ann's Lodge", "LG", false, true},  // the name holds the character's name
      {"Knights", "LG", false, false},    {"Knights", "123", true, true},     {"Knights", "", true, true},
      {"Knights", "12a", false, false},   {"anns lodge", "LK", false, false},  // the comparison keeps the case
  };
  for (const Case& c : cases) {
    window->SetGuildName(c.name);
    window->SetGuildTag(c.tag);
    EXPECT_EQ(window->TagIsNumeric(), c.numeric) << c.name << " / " << c.tag;
    EXPECT_EQ(window->NameLink()->hidden == 0, c.linkShown) << c.name << " / " << c.tag;
    // The static rule is asked with the same values as the window, so the two cannot drift apart
    // unnoticed.
    EXPECT_EQ(GuildGUI::NameLinkShown(c.name, "Ann", c.numeric), c.linkShown);
  }
  // A character name not known yet is in no guild's name.
  EXPECT_FALSE(GuildGUI::NameLinkShown("Knights", "", false));
  // An unknown character name does not block the other condition: a numeric tag is enough by
  // itself.
  EXPECT_TRUE(GuildGUI::NameLinkShown("Knights", "", true));
}

TEST_F(GuildGuiTest, TheTitleShowsThePlainLabelOnlyForATagThatIsNotNumeric) {
  // The label starts at x 11, the link's text one pixel further right: the label's first column
  // tells which of the two is drawn (the fixture's glyphs are solid blocks of the font colour).
  const int labelLeft = 344 + 11;
  const int labelTop = 10;
  window->SetGuildName("Knights");
  window->SetGuildTag("LG");
  DrawFrame();
  // Left and right are the same column and both edges are counted, so this looks at a strip one
  // pixel wide and eight high.
  EXPECT_GT(CountColour(24, labelLeft, labelTop, labelLeft, labelTop + 7), 0) << "the plain label";
  window->SetGuildTag("123");
  DrawFrame();
  EXPECT_EQ(CountColour(24, labelLeft, labelTop, labelLeft, labelTop + 7), 0) << "the link, not the label";
  EXPECT_GT(CountColour(24, labelLeft + 1, labelTop, labelLeft + 1, labelTop + 7), 0) << "the link";
}

TEST_F(GuildGuiTest, MembersAreSortedByteWiseWithoutTwinsOrThePlayerHimself) {
  AddMembers({{"bob", 11}, {"Alice", 12}, {"carl", 13}});
  EXPECT_EQ(Names(), (std::vector<std::string>{"Alice", "bob", "carl"}));
  // Only Zed gets in: the second "bob" repeats a name, "Bobby" repeats Alice's id 12, and "Ann"
  // has the player's id. Capitals have smaller byte values than small letters, so "Zed" sorts
  // before "bob".
  AddMembers({{"bob", 14}, {"Bobby", 12}, {"Ann", kCharacter}, {"Zed", 15}});
  EXPECT_EQ(Names(), (std::vector<std::string>{"Alice", "Zed", "bob", "carl"}));
  // Zed was added last but stands at index 1, so the ids have to move together with the names.
  EXPECT_EQ(List().IdAt(1), 15);
  // Names are drawn as they came, a percent sign included.
  AddMembers({{"100% %s", 16}});
  // A digit sorts before the letters, which puts this name first.
  EXPECT_EQ(List().NameAt(0), "100% %s");
}

TEST_F(GuildGuiTest, AClickSelectsAMemberASecondClearsItAndBelowTheLastSelectsNothing) {
  AddMembers({{"Alice", 11}, {"bob", 12}});
  ClickRow(1);
  EXPECT_EQ(List().Selected(), 1);
  DrawFrame();
  EXPECT_GT(CountColour(70, RowX() - 6, RowY(1) - 6, RowX() + 40, RowY(1) + 4), 0) << "the selection colour";
  ClickRow(1);
  EXPECT_EQ(List().Selected(), GuildMemberList::kNone);
  ClickRow(0);
  EXPECT_EQ(List().Selected(), 0);
  // Rows past the last member exist on the screen only.
  ClickRow(5);
  // The click on the empty row also clears the selection of row 0, so a later command cannot act
  // on a member picked earlier.
  EXPECT_EQ(List().Selected(), GuildMemberList::kNone);
  Move(RowX(), RowY(7));
  Pass();
  EXPECT_EQ(List().Hovered(), GuildMemberList::kNone);
  Move(RowX(), RowY(0));
  Pass();
  EXPECT_EQ(List().Hovered(), 0);
}

// These boxes only inform, so no answer is queued for them: each is still open after the click,
// and the test closes it before the next link is used.
TEST_F(GuildGuiTest, RemoveAndTransferWithoutAMemberSayWhyAndSendNothing) {
  AddMembers({{"Alice", 11}});
  ClickRow(3);  // below the last member
  ClickLink(GuildGUI::kRemoveId);
  ASSERT_NE(MessageBoxGump::Current(), nullptr);
  EXPECT_STREQ(MessageBoxGump::Current()->Text(), "You must select a user to remove from the guild!");
  MessageBoxGump::Current()->CloseGump();
  ClickLink(GuildGUI::kTransferId);
  ASSERT_NE(MessageBoxGump::Current(), nullptr);
  EXPECT_STREQ(MessageBoxGump::Current()->Text(), "You must select a current member to transfer the guild to!");
  MessageBoxGump::Current()->CloseGump();
  EXPECT_EQ(Sent(), std::vector<PeerCommand>{});
  EXPECT_EQ(List().Count(), 1);
}

TEST_F(GuildGuiTest, RemoveTransferAndDisbandAreSentAfterYes) {
  AddMembers({{"Alice", 11}, {"bob", 12}, {"carl", 13}});
  ClickRow(1);
  AnswerBox(MessageBoxGump::kNoId);
  ClickLink(GuildGUI::kRemoveId);
  EXPECT_EQ(Sent(), std::vector<PeerCommand>{});
  EXPECT_EQ(List().Count(), 3);

  ClickRow(1);
  ClickRow(1);  // the "No" left it selected; clear and select it again
  AnswerBox(MessageBoxGump::kYesId);
  ClickLink(GuildGUI::kRemoveId);
  // The command carries bob's id 12, not his row 1.
  EXPECT_EQ(Sent(), std::vector<PeerCommand>{Command(kCmdGuildRemoveMember, {12})});
  EXPECT_EQ(Names(), (std::vector<std::string>{"Alice", "carl"}));
  // The selection has to go with the member: index 1 now means carl, and a kept selection would
  // aim the next command at him.
  EXPECT_EQ(List().Selected(), GuildMemberList::kNone);

  // With bob gone, row 1 is carl, so the transfer below names id 13.
  ClickRow(1);
  AnswerBox(MessageBoxGump::kYesId);
  ClickLink(GuildGUI::kTransferId);
  EXPECT_EQ(Sent(), std::vector<PeerCommand>{Command(kCmdGuildTransfer, {13})});
  EXPECT_EQ(List().Count(), 2) << "a transfer leaves the list as it is";

  AnswerBox(MessageBoxGump::kYesId);
  ClickLink(GuildGUI::kDisbandId);
  EXPECT_EQ(Sent(), std::vector<PeerCommand>{Command(kCmdGuildDisband)});
  // Questions are kept in the order asked, and the one answered with "No" is among them, so the
  // removal of bob appears twice.
  EXPECT_EQ(asked, (std::vector<std::string>{"Are you sure you want to remove @74bob@18 from your guild?",
                                             "Are you sure you want to remove @74bob@18 from your guild?",
                                             "Are you sure you want to transfer ownership of the guild to @74carl@18?",
                                             "Are you sure you want to disband your guild?"}));
}

TEST_F(GuildGuiTest, SeventeenMembersShowTheScrollBarAndRemovingOneHidesIt) {
  for (int i = 0; i < 17; ++i) {
    // The names m100 to m116 sort in the order they are added, so the member at index i has the id
    // 100 + i.
    const std::string name = "m" + std::to_string(100 + i);
    List().AddGuildMember(name, 100 + i, kCharacter);
  }
  ASSERT_NE(List().ScrollBar(), nullptr);
  EXPECT_EQ(List().ScrollBar()->hidden, 0);
  // The list is 193 pixels high, which is one pixel and 16 rows of 12. Seventeen members leave one
  // row to scroll.
  EXPECT_EQ(List().ScrollBar()->maximum, 1);
  SetScrollPosition(List().ScrollBar(), 1);
  // Row 15 with the list scrolled by 1 is index 16, whose id is 116.
  ClickRow(15);
  EXPECT_EQ(List().Selected(), 16) << "rows count from the first one shown";
  AnswerBox(MessageBoxGump::kYesId);
  ClickLink(GuildGUI::kRemoveId);
  EXPECT_EQ(Sent(), std::vector<PeerCommand>{Command(kCmdGuildRemoveMember, {116})});
  // The 16 members left fit without scrolling.
  EXPECT_EQ(List().ScrollBar()->hidden, 1);
  EXPECT_EQ(List().Selected(), GuildMemberList::kNone);
}

// A roster larger than the id budget must not use up the store that the rest of the client shares,
// and the ids beyond the budget must still read back correctly.
TEST_F(GuildGuiTest, ALongRosterKeepsWithinItsStoreBudgetAndNoIdReadsBackAsZero) {
  const int32_t freeBefore = [] {
    // Count what the store can still give, then give it back.
    std::vector<int> taken;
    // Allocate gives 0 once the store is full, so the loop ends with each free slot taken and
    // counted.
    for (int h = gSecureDataManager->Allocate(); h != 0; h = gSecureDataManager->Allocate()) taken.push_back(h);
    for (int h : taken) gSecureDataManager->Release(h);
    return static_cast<int32_t>(taken.size());
  }();
  // All names have four digits, so byte order equals number order and index i keeps the id 1000 +
  // i.
  for (int i = 0; i < 300; ++i) List().AddGuildMember("p" + std::to_string(1000 + i), 1000 + i, kCharacter);
  ASSERT_EQ(List().Count(), 300);
  // Only this many ids take slots, although the list holds 300 members.
  EXPECT_EQ(List().StoredIds(), GuildMemberList::kStoredIdBudget);
  for (int32_t i = 0; i < List().Count(); ++i) EXPECT_EQ(List().IdAt(i), 1000 + i) << i;
  // The rest of the client still finds free slots.
  const int spare = gSecureDataManager->Allocate();
  EXPECT_NE(spare, 0);
  // The spare slot goes back before the second count, which would otherwise come out one short.
  gSecureDataManager->Release(spare);
  window->CloseGump();
  const int32_t freeAfter = [] {
    std::vector<int> taken;
    for (int h = gSecureDataManager->Allocate(); h != 0; h = gSecureDataManager->Allocate()) taken.push_back(h);
    for (int h : taken) gSecureDataManager->Release(h);
    return static_cast<int32_t>(taken.size());
  }();
  EXPECT_EQ(freeAfter, freeBefore) << "closing the window gives every slot back";
}

TEST_F(GuildGuiTest, CancellingTheNamePromptStillOpensTheTagPrompt) {
  window->SetGuildName("Ann's Lodge");
  // The empty tag replaces any earlier one; the link would be offered for the name alone, as it
  // contains "Ann".
  window->SetGuildTag("");
  // Answers are used in the order queued: the name prompt is cancelled, then the tag prompt gets
  // "AL".
  AnswerPrompt(nullptr);
  AnswerPrompt("AL");
  ClickLink(GuildGUI::kGuildNameId);
  ASSERT_EQ(asked.size(), 2u);
  // rfind with start 0 can match only at the beginning, so this checks how the prompt starts and
  // leaves the rest of its text open.
  EXPECT_EQ(asked[0].rfind("Enter the name of your Guild.", 0), 0u);
  EXPECT_EQ(asked[1].rfind("Enter the tag name for your Guild.", 0), 0u);
  EXPECT_EQ(initialTexts[0], "Ann's Lodge");
  // The cancelled prompt sends no name command, and the name the window holds stays as it was.
  EXPECT_EQ(Sent(), std::vector<PeerCommand>{Command(kCmdGuildSetTag, {}, {"AL"})});
  EXPECT_EQ(window->Tag(), "AL");
  EXPECT_EQ(window->Name(), "Ann's Lodge");
}

TEST_F(GuildGuiTest, BothPromptsAnsweredSendTheNameThenTheTag) {
  window->SetGuildName("");
  // An empty name does not contain "Ann", so it is the empty tag, counted as numeric, that keeps
  // the link there to be clicked.
  window->SetGuildTag("");
  AnswerPrompt("Ann's Lodge");
  AnswerPrompt("AL");
  ClickLink(GuildGUI::kGuildNameId);
  EXPECT_EQ(Sent(), (std::vector<PeerCommand>{Command(kCmdGuildSetName, {}, {"Ann's Lodge"}),
                                              Command(kCmdGuildSetTag, {}, {"AL"})}));
  EXPECT_EQ(window->Name(), "Ann's Lodge");
  // The tag "AL" is no longer numeric, so the link now depends on the new name alone.
  EXPECT_EQ(window->NameLink()->hidden, 0) << "the name holds the character's name";
}

TEST_F(GuildGuiTest, AddChoosesAPlayerInTheWorldThroughTheTargetCursor) {
  // Mobile 60 is titled and counts as a player; 61 is not, and the click on it is refused.
  PlaceMobile(60, kFigureType, 12, 10, 0, true);
  PlaceMobile(61, kTownsfolkType, 13, 10);
  BuildView();
  ClickLink(GuildGUI::kAddId);
  EXPECT_STREQ(screen->TextView()->Line(0), "@C4Select a player you wish to recruite into your guild...");
  EXPECT_TRUE(screen->cursorActive);
  EXPECT_TRUE(screen->choosePlayer);
  ClickCell(13, 10);  // a townsperson is no player: the cursor goes and nothing is sent
  EXPECT_EQ(Sent(), std::vector<PeerCommand>{});
  EXPECT_FALSE(screen->cursorActive);
  // The refused click used up the cursor, so Add has to be clicked again before another player can
  // be chosen.
  ClickLink(GuildGUI::kAddId);
  ClickCell(12, 10);
  // The choice goes out as a command of its own, not as the answer to a server's target cursor.
  EXPECT_EQ(Sent(), std::vector<PeerCommand>{Command(kCmdChoosePlayer, {60})});
  EXPECT_FALSE(screen->choosePlayer);
}

TEST_F(GuildGuiTest, TheGKeyClosesAnOpenWindowAndOtherwiseAsksForIt) {
  input.commands.push_back(kKeyCommandGuild);
  screen->Step();
  EXPECT_EQ(GuildGUI::Current(), nullptr);
  // Closing is the client's own affair, so the server hears nothing of it.
  EXPECT_EQ(Sent(), std::vector<PeerCommand>{});
  // With no window open, the same key sends a request to the server instead.
  input.commands.push_back(kKeyCommandGuild);
  screen->Step();
  EXPECT_EQ(Sent(), std::vector<PeerCommand>{Command(kCmdGuildRequest)});
}

TEST_F(GuildGuiTest, TheRightButtonClosesTheWindow) {
  AddMembers({{"Alice", 11}});
  // The point is inside the window, which starts at x 344, and above the list, which starts at y
  // 126, so the press lands on neither a member nor the scroll bar.
  Press(400, 60, true);
  Release(400, 60, true);
  Pass();
  EXPECT_EQ(GuildGUI::Current(), nullptr);
}

}  // namespace
