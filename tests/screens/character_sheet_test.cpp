// The character sheet over the in-game screen: the statistics window's paperdoll (drops by
// family, taking off, the target cursor), raise buttons and the level line; the skill box's rows,
// level forms and the pool spent by a double click; the other-player box's look.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game_fixture.h"
#include "gui/components.h"
#include "gui/gui_event_dispatcher.h"
#include "gui/range_box_gump.h"
#include "net/wire_constants.h"
#include "screens/game_gui.h"
#include "screens/other_player_box.h"
#include "screens/player_stats.h"
#include "screens/skill_box_gump.h"
#include "screens/text_view_gump.h"
#include "world/components.h"
#include "world/experience_tables.h"
#include "world/skill_manager.h"

namespace {

using Values = std::vector<int64_t>;

class CharacterSheetTest : public GameTest {
protected:
  void SetUp() override {
    GameTest::SetUp();
    gSkillManager = &skills;
    screen = &EnterWorld();
    stats = PlayerStats::Current();
    ASSERT_NE(stats, nullptr);
    Sent();
  }
  void TearDown() override {
    GameTest::TearDown();
    gSkillManager = nullptr;
  }
  // The centre of a paperdoll slot on the screen.
  int SlotX(int slot) const { return stats->rect.left + PlayerStats::SlotLeft(slot) + 10; }
  int SlotY(int slot) const { return stats->rect.top + PlayerStats::SlotTop(slot) + 10; }
  // Picks an item up from the view beside the player and lets go of it at (x, y).
  void DragFromViewTo(int32_t id, int type, int x, int y) {
    PlaceItem(id, type, 10, 11);
    BuildView();
    screen->nextPickUp = 0.0f;
    PressCell(10, 11);
    Move(x, y);
    Pass();
    ASSERT_TRUE(screen->dragging);
    Release(x, y);
    Pass();
  }
  // A skill of the tree: name, parent, the file's bool and cls, the server's values.
  SkillRecord& Skill(int id, const char* name, int parent, int value = 0, int cap = 0, int experience = 0) {
    SkillRecord& s = *skills.GetSkill(id);
    std::snprintf(s.name.data(), s.name.size(), "%s", name);
    s.parent = parent;
    s.value = value;
    s.cap = cap;
    s.experience = experience;
    SkillRecord& p = *skills.GetSkill(parent);
    p.kids[static_cast<size_t>(p.numc++)] = id;
    return s;
  }

  SkillManager skills;
  GameGUI* screen = nullptr;
  PlayerStats* stats = nullptr;
};

TEST_F(CharacterSheetTest, WearablesGoOntoThePaperdollAndArmourHeldOverTheWeaponSlotGoesBack) {
  DragFromViewTo(70, kWeaponType, SlotX(0), SlotY(0));
  EXPECT_EQ(OfType(Sent(), kCmdDrop), (std::vector<PeerCommand>{{kCmdDrop, Values{3}, {}}}));
  DragFromViewTo(71, kArmourType, SlotX(0), SlotY(0));
  EXPECT_EQ(OfType(Sent(), kCmdDrop), (std::vector<PeerCommand>{{kCmdDrop, Values{0}, {}}}));
  EXPECT_NE(objects.TestObjectFlags(71, kObjectPlaced), 0u);  // back where it was
  DragFromViewTo(72, kArmourType, SlotX(2), SlotY(2));
  EXPECT_EQ(OfType(Sent(), kCmdDrop), (std::vector<PeerCommand>{{kCmdDrop, Values{3}, {}}}));
  // Over the window but off the slots the server chooses; what is not worn never goes on.
  DragFromViewTo(73, kArmourType, stats->rect.left + 40, stats->rect.top + 60);
  EXPECT_EQ(OfType(Sent(), kCmdDrop), (std::vector<PeerCommand>{{kCmdDrop, Values{3}, {}}}));
  DragFromViewTo(74, kItemType, SlotX(4), SlotY(4));
  EXPECT_EQ(OfType(Sent(), kCmdDrop), (std::vector<PeerCommand>{{kCmdDrop, Values{0}, {}}}));
}

TEST_F(CharacterSheetTest, APressOnASlotTakesItOffOrAnswersTheTargetCursor) {
  PlaceItem(80, kWeaponType, 0, 0);
  screen->player.worn[0] = 80;
  Press(SlotX(0), SlotY(0));
  Pass();
  EXPECT_TRUE(screen->dragging);
  EXPECT_EQ(screen->draggedObject, 80);
  EXPECT_EQ(stats->SlotObject(0), 0);  // it leaves the paperdoll at once
  EXPECT_EQ(Sent(), (std::vector<PeerCommand>{{kCmdTakeOff, Values{0}, {}}}));
  screen->CancelDrag();
  Release(SlotX(0), SlotY(0));
  Pass();
  Sent();

  screen->player.worn[1] = 81;
  PlaceItem(81, kArmourType, 0, 0);
  screen->StartTargetCursor(GameGUI::kCursorAnyObject);
  Press(SlotX(1), SlotY(1));
  Pass();
  EXPECT_FALSE(screen->cursorActive);
  EXPECT_FALSE(screen->dragging);
  EXPECT_EQ(OfType(Sent(), kCmdTargetObject), (std::vector<PeerCommand>{{kCmdTargetObject, Values{81}, {}}}));
  EXPECT_EQ(stats->SlotObject(1), 81);
}

TEST_F(CharacterSheetTest, RaiseButtonsShowWhilePointsLastAndTheAttributeIsBelow100) {
  PlayerRecord& player = screen->player;
  player.attributes = {99, 0, 100, 0, 40, 3, 10, 0, 20, 2};  // Str 99, Int 100, Dex 40, Con 10; 2 points
  EXPECT_TRUE(stats->RaiseButtonShown(0));
  EXPECT_FALSE(stats->RaiseButtonShown(1));
  EXPECT_TRUE(stats->RaiseButtonShown(2));
  player.attributes[9] = 0;
  EXPECT_FALSE(stats->RaiseButtonShown(0));
}

TEST_F(CharacterSheetTest, AClickRightOfTheValuesTellsTheNextLevelButNotAtTheLast) {
  // Right of the values, between two rows of the paperdoll's slots.
  const int x = stats->rect.left + PlayerStats::kLevelClickColumn + 7;
  const int y = stats->rect.top + PlayerStats::SlotTop(0) + PlayerStats::kSlotSize + 4;
  screen->player.level = 5;
  Click(x, y);
  Pass();
  const std::string expected = "Level 6: " + std::to_string(LevelExperience(6)) + " experience required.";
  EXPECT_NE(std::string(screen->TextView()->Line(0)).find(expected), std::string::npos) << screen->TextView()->Line(0);
  screen->player.level = 100;
  AddText(screen->TextView(), "marker\n");
  Click(x, y);
  Pass();
  EXPECT_STREQ(screen->TextView()->Line(0), "marker");
}

TEST_F(CharacterSheetTest, SkillRowsFollowTheTreeByBooleansValuesExperienceAndChildren) {
  Skill(1, "Combat", 0).cls = 1;   // a category: listed for a child with values
  Skill(2, "Dagger", 1, 5);        // plain, a value only: no row of its own
  Skill(3, "Sword", 1, 0, 0, 40);  // experience: a row
  Skill(4, "Magic", 0).cls = 1;    // nothing below it has values: no row
  Skill(5, "Fire", 4);
  Skill(6, "Snooping", 0, 0, 3).notCounted = 1;  // counted out, value + cap: a row
  Skill(7, "Hiding", 0).notCounted = 1;          // counted out, nothing: no row
  SkillBoxGump::Toggle(screen);
  SkillBoxGump* box = SkillBoxGump::Current();
  ASSERT_NE(box, nullptr);
  ASSERT_EQ(box->RowCount(), 3);
  EXPECT_EQ(box->RowAt(0).skill, 1);
  EXPECT_EQ(box->RowAt(0).depth, 0);
  EXPECT_EQ(box->RowAt(1).skill, 3);
  EXPECT_EQ(box->RowAt(1).depth, 1);
  EXPECT_EQ(box->RowAt(2).skill, 6);
  SkillBoxGump::Toggle(screen);
  EXPECT_EQ(SkillBoxGump::Current(), nullptr);
}

TEST_F(CharacterSheetTest, LevelFormsAndWhoMaySpendThePool) {
  SkillRecord plain;
  plain.value = 7;
  char text[32];
  SkillBoxGump::FormatLevel(plain, text, sizeof(text));
  EXPECT_STREQ(text, "  7");
  plain.cap = 12;
  SkillBoxGump::FormatLevel(plain, text, sizeof(text));
  EXPECT_STREQ(text, "  7 ( 12)");
  struct Case {
    int value;
    int pool;
    int cls;
    bool spends;
  };
  const Case cases[] = {{1, 1, 0, true},     {99, 50, 0, true}, {0, 50, 0, false},
                        {100, 50, 0, false}, {50, 0, 0, false}, {50, 50, 1, false}};
  for (const Case& c : cases) {
    SkillRecord skill;
    skill.value = c.value;
    skill.cls = c.cls;
    EXPECT_EQ(SkillBoxGump::MaySpendOn(skill, c.pool), c.spends) << c.value << " " << c.pool << " " << c.cls;
  }
}

TEST_F(CharacterSheetTest, ADoubleClickOnASkillSpendsTheAmountChosen) {
  Skill(1, "Combat", 0).cls = 1;
  Skill(3, "Sword", 1, 20, 0, 40);
  screen->player.experiencePool = 80;
  SkillBoxGump::Toggle(screen);
  SkillBoxGump* box = SkillBoxGump::Current();
  const int x = box->rect.left + 40;
  const int y = box->rect.top + SkillBoxGump::kFirstRowTop + SkillBoxGump::kRowHeight + 4;
  ASSERT_EQ(box->RowAtPoint(x, y), 1);
  // The amount box is modal: the test answers it from inside the loop, as the player would.
  host.steps.push_back([] {
    ASSERT_NE(RangeBoxGump::Current(), nullptr);
    EXPECT_STREQ(RangeBoxGump::Current()->prompt, "How much do you wish to use:");
    RangeBoxGump::Current()->Finish(50);
  });
  Press(x, y, false, true);
  Pass();
  EXPECT_EQ(host.modalFrames, 1);
  EXPECT_EQ(OfType(Sent(), kCmdSpendExperience), (std::vector<PeerCommand>{{kCmdSpendExperience, Values{3, 50}, {}}}));
}

TEST_F(CharacterSheetTest, AnOtherPlayerRowLooksAtThatPlayer) {
  std::array<OtherPlayerBox::Listed, OtherPlayerBox::kRows> listed{};
  listed[0] = {0x2001, kFigureType};
  listed[3] = {0x2003, kFigureType};
  auto* box = new OtherPlayerBox(screen, "Bob", "Level 2 Cook", 3, 1, listed);
  EXPECT_EQ(box->RowCount(), 2);
  EXPECT_EQ(OtherPlayerBox::Find(screen, "Bob"), box);
  Click(box->rect.left + 20, box->rect.top + 52 + 22 + 5);
  Pass();
  EXPECT_EQ(Sent(), (std::vector<PeerCommand>{{kCmdLookAtPlayer, Values{0x2003}, {}}}));
}

}  // namespace
