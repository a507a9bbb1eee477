// The world and player messages on the client's side: the real dispatch table reads frames from a
// scripted server into the hand-made world of the in-game screen's tests. A message that reads
// too much or too little shows in the message behind it in the same frame.
#include <string>
#include <tuple>
#include <vector>

#include "files/settings.h"
#include "net/wire_layout.h"
#include "screen_messages_fixture.h"
#include "screens/game_gui.h"
#include "screens/skill_box_gump.h"
#include "support/wire_samples.h"
#include "world/components.h"
#include "world/name_cache.h"
#include "world/projectile_manager.h"
#include "world/reveal_file.h"
#include "world/skill_manager.h"
#include "world/world_maps.h"

namespace {

class WorldMessagesTest : public ScreenMessagesTest {
protected:
  void SetUp() override {
    ScreenMessagesTest::SetUp();
    gNameCache = &names;
    gWorldMaps = &maps;
    gProjectileManager = projectiles.get();
  }
  void TearDown() override {
    gProjectileManager = nullptr;
    gWorldMaps = nullptr;
    gNameCache = nullptr;
    ScreenMessagesTest::TearDown();
  }
  void WriteMobile(int32_t id, int typeWord, int place) {
    Out().WriteType(kMsgMobileInView);
    Out().WriteId(static_cast<uint32_t>(id));
    Short(typeWord);
    Short(place);
  }

  NameCache names;
  WorldMaps maps;
  std::unique_ptr<ProjectileManager> projectiles = std::make_unique<ProjectileManager>();
};

constexpr int kTitledPlace = 0x4000 | (12 * 21 + 13);  // column 13, row 12

TEST_F(WorldMessagesTest, OnlyOtherMobilesCarryATitle) {
  EnterWorld();
  WriteMobile(kCharacter, kFigureType, kTitledPlace);
  WriteMobile(30, (5 << 12) | kFigureType, kTitledPlace);
  Out().WriteString("Sir Reginald");
  Out().WriteInt(7);
  WriteSentinel();
  Deliver();
  EXPECT_EQ(camera.Hour(), kSentinelHour);
  EXPECT_EQ(objects.TestObjectFlags(kCharacter, kObjectMobile | kObjectPlaced), kObjectMobile | kObjectPlaced);
  EXPECT_EQ(objects.GetObjectX(kCharacter), kPlayerX + 3);
  EXPECT_EQ(objects.GetObjectY(kCharacter), kPlayerY + 2);
  const WorldObject* other = objects.FindObject(30);
  ASSERT_NE(other, nullptr);
  EXPECT_STREQ(other->title.data(), "Sir Reginal") << "11 characters are kept";
  EXPECT_EQ(other->titleValue, 7);
  EXPECT_EQ(other->alignment, 5);
}

TEST_F(WorldMessagesTest, ANamedMobileAsksForItsNameOnceWhenTheCacheLacksIt) {
  EnterWorld();
  names.AddName(41, "Known");
  WriteMobile(40, kMonsterType, 0x8000 | 5);
  WriteMobile(41, kMonsterType, 0x8000 | 6);
  Deliver();
  EXPECT_EQ(Sent(), (std::vector<PeerCommand>{PeerCommand{kCmdNameRequest, {40}, {}}}));
  EXPECT_STREQ(objects.GetObjectName(41), "Known");
  EXPECT_EQ(objects.TestObjectFlags(40, kObjectNamed), kObjectNamed);
}

TEST_F(WorldMessagesTest, PlayerStatusReadsOnlyTheGroupsOfItsMask) {
  struct Case {
    int mask;
    std::vector<uint8_t> groups;
  };
  GameGUI& screen = EnterWorld();
  screen.player.worn[0] = 99;
  for (const Case& c : {Case{0, {}}, Case{0x0040, {0, 0, 0}}, Case{0x0010, {}}}) {
    camera.SetAmbientFromHour(12);
    Out().WriteType(kMsgPlayerStatus);
    Short(c.mask);
    for (uint8_t byte : c.groups) Out().WriteByte(byte);
    WriteSentinel();
    Deliver();
    EXPECT_EQ(camera.Hour(), kSentinelHour) << "mask " << c.mask;
  }
  EXPECT_EQ(screen.player.worn[0], 0) << "id 0 empties the slot";
}

TEST_F(WorldMessagesTest, AProjectileFliesOnlyBetweenTwoDifferentPlaces) {
  for (const std::array<int, 4>& ends :
       {std::array<int, 4>{100, 100, 100, 100}, std::array<int, 4>{100, 100, 103, 100}}) {
    Out().WriteType(kMsgProjectile);
    for (int value : ends) Short(value);
  }
  Deliver();
  int flying = 0;
  for (int32_t slot = 0; slot < ProjectileManager::kSlotCount; ++slot) flying += projectiles->Slot(slot).shape != 0;
  EXPECT_EQ(flying, 1);
}

TEST_F(WorldMessagesTest, EachRevealRowButTheLastAsksForTheNext) {
  for (const int row : {254, 255}) {
    Out().WriteType(kMsgRevealRow);
    Short(0);
    Short(row);
    for (int column = 0; column < 256; ++column) Short(column == 7 ? 321 : 0);
  }
  Deliver();
  EXPECT_EQ(Sent(), (std::vector<PeerCommand>{PeerCommand{kCmdRevealRowRequest, {0, 255}, {}}}));
  EXPECT_EQ(maps.ReadRecordedChunk(0, 7, 255), 321);
}

TEST_F(WorldMessagesTest, AMapChangeKeepsTheCharacterAndWhatContainersHold) {
  EnterWorld();
  PlaceItem(20, kItemType, 12, 10);  // on the ground of the old map
  PlaceItem(21, kItemType, 3, 3);    // inside a container
  objects.SetObjectFlags(21, kObjectContained);
  PlaceItem(22, kItemType, 4, 4);  // already on the new map
  objects.SetObjectMap(22, 1);
  BuildView();
  Out().WriteType(kMsgMapChange);
  Short(1);
  Deliver();
  EXPECT_TRUE(objects.IsObjectInUse(kCharacter));
  EXPECT_TRUE(objects.IsObjectInUse(21));
  EXPECT_TRUE(objects.IsObjectInUse(22));
  EXPECT_FALSE(objects.IsObjectInUse(20));
  EXPECT_EQ(camera.PlayerMap(), 1);
}

TEST_F(WorldMessagesTest, WorldEntryMakesTheScreenTheObjectsAndThePlace) {
  host.gameKeys = false;
  Out().WriteType(kMsgWorldEntry);
  Out().WriteId(5);
  Out().WriteId(6);
  Out().WriteByte(1);
  Out().WriteByte(0);
  Short(120);
  Short(130);
  WriteSentinel();
  Deliver();
  GameGUI* screen = GameGUI::Current();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->characterId, 5);
  EXPECT_EQ(screen->bodyId, 6);
  EXPECT_EQ(objects.PlayerCharacter(), 5);
  EXPECT_EQ(objects.PlayerBody(), 6);
  EXPECT_EQ(objects.TestObjectFlags(5, kObjectTitled), kObjectTitled);
  EXPECT_EQ(objects.GetObjectX(6), 120);
  EXPECT_EQ(objects.GetObjectY(6), 130);
  EXPECT_EQ(camera.PlayerX(), 120);
  EXPECT_EQ(camera.PlayerY(), 130);
  EXPECT_EQ(camera.PlayerMap(), 0);
  EXPECT_EQ(gSettings.lockAlignmentRaising, 1);
  EXPECT_TRUE(host.gameKeys);
  EXPECT_EQ(camera.Hour(), kSentinelHour);
}

}  // namespace

namespace {

TEST_F(WorldMessagesTest, TheServersMusicTrackIsKeptWithMusicOff) {
  gSettings.musicOn = 0;
  Out().WriteType(kMsgMusic);
  Short(0x4000 | 0x2000 | 5);  // the repeat bit and a bit above the track number
  Deliver();
  EXPECT_EQ(services->musicTrack, 5);
}

}  // namespace

// ---- every handler against the wire layout table

namespace {

// What the client knows that a layout's conditions ask: its type table and its objects.
class ClientKnowledge final : public wire::LayoutContext {
public:
  ClientKnowledge(const ObjectTypeManager& types, ObjectDatabaseManager& objects, int32_t character)
      : types_(types), objects_(objects), character_(character) {}
  bool IsStackableType(int64_t type) const override {
    const ObjectType* found =
        type >= 0 && type < ObjectTypeManager::kTypeCount ? types_.GetType(static_cast<int32_t>(type)) : nullptr;
    return found != nullptr && (found->flags & 0x08u) != 0;
  }
  bool IsStackableObject(int64_t id) const override {
    return objects_.FindObject(static_cast<int32_t>(id)) != nullptr &&
           IsStackableType(objects_.GetObjectType(static_cast<int32_t>(id)));
  }
  int TypeFamily(int64_t type) const override {
    const ObjectType* found =
        type >= 0 && type < ObjectTypeManager::kTypeCount ? types_.GetType(static_cast<int32_t>(type)) : nullptr;
    return found != nullptr ? found->fam : -1;
  }
  bool IsOwnCharacter(int64_t id) const override { return id == character_; }

private:
  const ObjectTypeManager& types_;
  ObjectDatabaseManager& objects_;
  int32_t character_;
};

// Messages whose handler ends the dispatch, leaves the server, runs a modal box or starts another
// screen: their layouts are checked by the login and chat tests, where those paths are driven.
bool LeavesTheDispatch(uint8_t type) {
  switch (type) {
    case kMsgHandshake:
    case kMsgAccountUnknown:
    case kMsgPasswordInvalid:
    case kMsgNameTaken:
    case kMsgCharacterNameInvalid:
    case kMsgAlreadyLoggedIn:
    case kMsgFatalNotice:
    case kMsgServerNotice:
    case kMsgWorldEntry:
    case kMsgCharacterList:
    case kMsgTypeOffsetChange:
    case kMsgGuildInvitation:
      return true;
    default:
      return false;
  }
}

}  // namespace

// Each message, in every sample variant the table gives, stands between two times of day in one
// frame: the second is read right only when the handler read exactly the message's own bytes.
TEST_F(WorldMessagesTest, EveryHandlerReadsExactlyItsTableLayout) {
  EnterWorld();
  constexpr int32_t kStackObject = 40;
  PlaceItem(kStackObject, kStackType, 3, 3);
  const ClientKnowledge knowledge(types, objects, kCharacter);
  SampleHints hints;
  hints.types = {kStackType, kItemType, kContainerType, 3000};
  hints.objects = {kStackObject, 0x54321};
  hints.characters = {kCharacter, 30};
  int checked = 0;
  for (const wire::Layout* layout : wire::MessageLayouts()) {
    // Every message of the catalogue has its handler: a type without one would drop the link.
    EXPECT_TRUE(HasHandler(layout->type)) << layout->name;
    if (!HasHandler(layout->type) || LeavesTheDispatch(layout->type)) continue;
    for (int variant = 0; variant < SampleVariants(*layout, hints); ++variant) {
      Out().WriteType(kMsgTimeOfDay);
      Out().WriteByte(kSentinelHour + 1);
      const std::vector<wire::Arg> values = SampleValues(*layout, variant, hints, knowledge);
      ASSERT_TRUE(wire::Write(Out(), *layout, values, knowledge)) << layout->name;
      WriteSentinel();
      Deliver();
      ASSERT_TRUE(services->Link().IsConnected()) << layout->name << " variant " << variant;
      EXPECT_EQ(camera.Hour(), kSentinelHour) << layout->name << " variant " << variant;
      ++checked;
    }
  }
  EXPECT_GT(checked, 60);
}

// Experience carries a skill up its table (tbl 2: the base divided by 6) as far as it reaches,
// and an open skill box lists the skill once it has experience.
TEST_F(WorldMessagesTest, SkillExperienceRaisesTheSkillByItsTableAndRebuildsTheSkillBox) {
  EnterWorld();
  SkillManager skills;
  gSkillManager = &skills;
  SkillRecord& skill = *skills.GetSkill(9);
  std::snprintf(skill.name.data(), skill.name.size(), "Mining");
  skill.tbl = 2;
  skill.value = 1;
  skills.GetSkill(0)->kids[0] = 9;
  skills.GetSkill(0)->numc = 1;
  SkillBoxGump::Toggle(GameGUI::Current());
  ASSERT_EQ(SkillBoxGump::Current()->RowCount(), 0);
  // Level 3 needs 500 / 6 = 83; 85 reaches it but not level 4 (166).
  Out().WriteType(kMsgSkillExperience);
  Out().WriteByte(9);
  Short(85);
  WriteSentinel();
  Deliver();
  EXPECT_EQ(camera.Hour(), kSentinelHour);
  EXPECT_EQ(skill.experience, 85);
  EXPECT_EQ(skill.value, 3);
  EXPECT_EQ(SkillBoxGump::Current()->RowCount(), 1);
  SkillBoxGump::Toggle(GameGUI::Current());
  gSkillManager = nullptr;
}

TEST_F(WorldMessagesTest, PlayerStatusSetsTheLevelUpFlagWhenThePoolReachesPastTheNextLevel) {
  EnterWorld();
  for (const auto& [pool, level, up] :
       {std::tuple{4001, 2, true}, std::tuple{4000, 2, false}, std::tuple{900000000, 100, false}}) {
    Out().WriteType(kMsgPlayerStatus);
    Short(0x0004);
    Out().WriteByte(static_cast<uint8_t>(level));
    Out().WriteInt(0);
    Out().WriteInt(static_cast<uint32_t>(pool));
    WriteSentinel();
    Deliver();
    EXPECT_EQ(GameGUI::Current()->player.levelUp, up) << pool << " at level " << level;
  }
}
namespace {

// The automap's messages: the marker, the reveal's end saving the file, world entry taking the
// character's file up again.
TEST_F(WorldMessagesTest, TheMarkerIsSetWithItsMapOnlyByTheServer) {
  GameGUI& screen = EnterWorld();
  EXPECT_FALSE(screen.player.markerSet);
  EXPECT_EQ(screen.player.markerX, -1);
  Out().WriteType(kMsgMapMarker);
  Out().WriteInt(1200);
  Out().WriteInt(340);
  Out().WriteInt(0);
  WriteSentinel();
  Deliver();
  EXPECT_TRUE(screen.player.markerSet);
  EXPECT_EQ(screen.player.markerX, 1200);
  EXPECT_EQ(screen.player.markerY, 340);
  EXPECT_EQ(screen.player.markerMap, 0);
  EXPECT_EQ(camera.Hour(), kSentinelHour);
}

TEST_F(WorldMessagesTest, TheRevealsEndSavesTheFileThatTheNextWorldEntryReadsBack) {
  ASSERT_TRUE(folder.WriteFile("Data/User_Data/.keep", ""));
  app.serverName = "Harbour";
  app.characterName = "Ysolde";
  auto enter = [this] {
    Out().WriteType(kMsgWorldEntry);
    Out().WriteId(5);
    Out().WriteId(6);
    Out().WriteByte(0);
    Out().WriteByte(0);
    Short(120);
    Short(130);
  };
  enter();
  Out().WriteType(kMsgRevealRow);
  Short(0);
  Short(255);
  for (int column = 0; column < 256; ++column) Short(column == 9 ? 77 : 0);
  Out().WriteType(kMsgRevealDone);
  Short(0);
  WriteSentinel();
  Deliver();
  const std::string path = RevealFilePath(RevealNameDigest("Harbour", "Ysolde"));
  EXPECT_TRUE(folder.Exists(path));
  EXPECT_EQ(camera.Hour(), kSentinelHour);

  // A later stay: the grid starts empty and world entry fills it from the file.
  maps.ClearGrid(0);
  maps.revealOwner.clear();
  enter();
  WriteSentinel();
  Deliver();
  EXPECT_EQ(maps.ReadRecordedChunk(0, 9, 255), 77);
}

}  // namespace
