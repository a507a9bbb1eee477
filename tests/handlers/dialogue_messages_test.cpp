// The pet and dialogue messages on the client's side, through the real dispatch table from a
// scripted server into the in-game screen's world: pet entries filling the pet window (one row
// per slot, however often its entry comes), the pet notice read and ignored, and the save notices
// shown in an open conversation only.
#include "handlers/dispatch_table.h"
#include "login_fixture_test.h"
#include "net/wire_constants.h"
#include "screens/control_box_gump.h"
#include "screens/control_list_item_gump.h"
#include "screens/conversation_box_gump.h"
#include "screens/game_gui.h"
#include "screens/key_command.h"
#include "support/link_test_support.h"

// The window images of the dialogue windows' tests (the in-game world comes with the world
// messages' suite).
#include "screens/dialogue_windows_fixture.cpp"

namespace {

constexpr int32_t kPet = 60;
constexpr int kSentinelHour = 3;

class DialogueMessagesTest : public DialogueWindowsTest {
protected:
  void SetUp() override {
    DialogueWindowsTest::SetUp();
    InstallDispatchTable();
    gConnectionHooks = &hooks;
    screen = &EnterWorld();
    PlaceMobile(kPet, kMonsterType, 11, 11);
  }
  void TearDown() override {
    gConnectionHooks = nullptr;
    DialogueWindowsTest::TearDown();
  }
  PacketStream& Out() { return server.Link(); }
  void WritePetEntry(int slot, int32_t id, int mode, int health, int maximum) {
    Out().WriteType(kMsgPetEntry);
    Out().WriteByte(static_cast<uint8_t>(slot));
    Out().WriteId(static_cast<uint32_t>(id));
    Out().WriteByte(static_cast<uint8_t>(mode));
    Out().WriteByte(static_cast<uint8_t>(health));
    Out().WriteByte(static_cast<uint8_t>(maximum));
  }
  // Read only when everything before it read exactly its own bytes.
  void DeliverWithSentinel() {
    Out().WriteType(kMsgTimeOfDay);
    Out().WriteByte(kSentinelHour);
    ASSERT_TRUE(server.SendFrame());
    ASSERT_TRUE(ReceiveNextFrame(services->Link()));
    services->DispatchMessages();
    EXPECT_EQ(camera.Hour(), kSentinelHour);
  }

  LoginConnectionHooks hooks;  // the real dispatch table
  GameGUI* screen = nullptr;
};

TEST_F(DialogueMessagesTest, PetEntriesFillTheOpenWindowAndAnEntryForAShownSlotReusesItsRow) {
  // Without the window the entries are read and dropped.
  WritePetEntry(0, kPet, 0, 4, 8);
  Out().WriteType(kMsgPetNotice);
  Out().WriteByte(1);
  DeliverWithSentinel();
  input.commands.push_back(kKeyCommandPets);
  screen->Step();
  ControlBoxGump* window = ControlBoxGump::Current();
  ASSERT_NE(window, nullptr);
  WritePetEntry(4, kPet, FollowerItem::kHeel, 4, 8);
  WritePetEntry(4, kPet, FollowerItem::kProtect, 6, 8);
  WritePetEntry(12, kPet, 0, 1, 1);  // no such slot
  WritePetEntry(5, 999, 0, 1, 1);    // no such object
  DeliverWithSentinel();
  ControlListItemGump* row = window->Row(4);
  ASSERT_NE(row, nullptr);
  int rows = 0;
  for (BaseGump* child = window->FirstChild(); child != nullptr; child = child->NextSibling())
    rows += child->id >= ControlListItemGump::kFirstId ? 1 : 0;
  EXPECT_EQ(rows, 1);
  EXPECT_EQ(window->Record(4).objectId, kPet);
  EXPECT_EQ(window->Record(4).currentMode, FollowerItem::kProtect);
  EXPECT_EQ(window->Record(4).chosenMode, FollowerItem::kProtect);
  EXPECT_EQ(window->Record(4).health, 6);
  EXPECT_EQ(window->Record(4).maximumHealth, 8);
  EXPECT_EQ(window->Record(0).objectId, 0);
}

TEST_F(DialogueMessagesTest, SaveNoticesShowInAnOpenConversationOnly) {
  for (uint8_t kind : {1, 5}) {
    Out().WriteType(kMsgServerNotice);
    Out().WriteByte(kind);
  }
  DeliverWithSentinel();
  Out().WriteType(kMsgConversationOpen);
  Out().WriteString("Marta");
  for (uint8_t kind : {2, 6}) {
    Out().WriteType(kMsgServerNotice);
    Out().WriteByte(kind);
  }
  DeliverWithSentinel();
  const ConversationBoxGump* box = ConversationBoxGump::Current();
  ASSERT_NE(box, nullptr);
  ASSERT_EQ(box->LineCount(), 5);
  EXPECT_STREQ(box->Line(0), "@FDMarta@18:");
  EXPECT_STREQ(box->Line(1), "@FDNOTICE:");
  EXPECT_STREQ(box->Line(2), "");
  EXPECT_STREQ(box->Line(3), "@18The server will save in 1 minute!");
  EXPECT_STREQ(box->Line(4), "");
}

}  // namespace
