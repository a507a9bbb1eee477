/*
 * Builds a small world and a live client-to-server link before each test, and publishes both
 * through the program's global pointers. A test places objects by view cell, draws the view, sends
 * pointer events at cell centres and reads back the commands the client wrote. The globals point
 * at members of the fixture, so they are set after the base set-up and cleared only after the base
 * teardown has closed the screen.
 */
#include "game_fixture.h"

#include <algorithm>
#include <string>

#include "files/components.h"
#include "files/keyed_record.h"
#include "gui/components.h"
#include "gui/gui_event_dispatcher.h"
#include "net/components.h"
#include "net/wire_constants.h"
#include "screens/game_gui.h"
#include "support/keyed_table.h"
#include "support/link_test_support.h"
#include "world/components.h"

namespace {

// The last three columns become the "fam", "flags" and "n_alng" fields of the type's record.
struct TypeRow {
  int type;
  int family;
  int flags;
  int alignment;
};
constexpr std::array<TypeRow, 8> kTypes = {{
    {10, 0, 0, 0},      // an item
    {11, 0, 0x01, 0},   // a container
    {12, 0, 0x08, 0},   // a stackable item
    {13, 4, 0, 0},      // a weapon
    {14, 5, 0, 0},      // a piece of armour
    {20, 2, 0, 100},    // a townsperson
    {21, 2, 0, 20000},  // a monster
    {22, 2, 0, 0},      // a player figure
}};

// Every chunk is floor: every cell of the view is seen.
std::string FloorChunks() {
  std::string bytes;
  for (int i = 0; i < ChunkDatabase::kChunksPerSet * ChunkDatabase::kCells; ++i) {
    // Two bytes a cell, 1 then 0: kFloorTile with its low byte first.
    bytes.push_back(static_cast<char>(1));
    bytes.push_back('\0');
  }
  return bytes;
}

}  // namespace

bool ScriptedGameInput::PopKeyCommand(int32_t& code) {
  if (commands.empty()) return false;
  // With W then D pushed, D's code comes out first. An empty stack returns false and leaves the
  // code as it was.
  code = commands.back();
  commands.pop_back();
  return true;
}

void GameTest::SetUp() {
  ScreensTest::SetUp();
  files.Init();
  gFileManager = &files;
  ASSERT_TRUE(folder.WriteFile("Chunks", FloorChunks()));
  ASSERT_TRUE(chunks.LoadSet(false, "Chunks"));
  ASSERT_TRUE(WriteKeyedTable("Types", ObjectTypeManager::kTypeCount, [](int n, KeyedRecord& record) {
    for (const TypeRow& row : kTypes) {
      if (n != row.type) continue;
      record.AddString("name", "thing");
      // Type 10 gets icon 50 and type 22 gets 62, so no two types share an icon and none is 0 or
      // the floor's 1.
      record.AddInt("icon", 40 + row.type);
      record.AddInt("fam", row.family);
      record.AddInt("flags", row.flags);
      record.AddInt("n_alng", row.alignment);
    }
  }));
  ASSERT_TRUE(types.Load("Types"));
  gChunkDatabase = &chunks;
  gObjectTypeManager = &types;
  gObjectDatabaseManager = &objects;
  gCamera = &camera;
  gGameInput = &input;
  camera.SetPlayerMap(0);
  camera.SetPlayerX(kPlayerX);
  camera.SetPlayerY(kPlayerY);
  services = std::make_unique<ClientServices>();
  gClientServices = services.get();
  ASSERT_TRUE(ConnectTo(services->Link(), server));
  // The client's link counts as connected once the server's first bytes arrive: a harmless
  // time of day (noon, as the camera starts), left undispatched.
  server.Link().WriteType(kMsgTimeOfDay);
  server.Link().WriteByte(12);
  ASSERT_TRUE(server.SendFrame());
  // The frame crosses a real socket, so the probe waits until it is readable; probing right after
  // the send could still find nothing.
  ASSERT_TRUE(WaitReadable(services->Link().Socket().Handle(), ScriptedPeer::kDefaultTimeoutMs));
  ASSERT_TRUE(services->Link().ProbeConnected());
  ASSERT_TRUE(ReceiveNextFrame(services->Link()));
  viewFrame.assign(640 * 480, 0);
  viewTarget.pixels = viewFrame.data();
  viewTarget.pitch = 640;
  viewTarget.width = 640;
  viewTarget.height = 480;
  // The clip edges are the last pixels inside the target, hence 639 and 479.
  viewTarget.clipRight = 639;
  viewTarget.clipBottom = 479;
}

void GameTest::TearDown() {
  // The screen closes while the world it forgets is still there.
  ScreensTest::TearDown();
  camera.ForgetDrawnObjects();
  gGameInput = nullptr;
  gCamera = nullptr;
  gObjectDatabaseManager = nullptr;
  gObjectTypeManager = nullptr;
  gChunkDatabase = nullptr;
  gClientServices = nullptr;
  gFileManager = nullptr;
}

GameGUI& GameTest::EnterWorld() {
  auto* screen = new GameGUI(kCharacter, kBody);
  // Character and body are separate objects: the character only has to exist, while the body
  // stands on the centre cell, which is the player's own tile.
  objects.EnsureObject(kCharacter);
  objects.SetPlayerObjects(kCharacter, kBody);
  PlaceMobile(kBody, kFigureType, Camera::kCentre, Camera::kCentre);
  return *screen;
}

void GameTest::PlaceItem(int32_t id, int type, int column, int row) {
  ASSERT_TRUE(objects.EnsureObject(id));
  objects.SetObjectType(id, type);
  objects.SetObjectMap(id, 0);
  // Column and row count view cells, and Camera::kCentre is the player's cell. With the centre at
  // 10, column 11 is x 100 - 10 + 11 = 101, one tile east.
  objects.SetObjectPosition(id, kPlayerX - Camera::kCentre + column, kPlayerY - Camera::kCentre + row);
  objects.SetObjectFlags(id, kObjectPlaced);
}

void GameTest::PlaceMobile(int32_t id, int type, int column, int row, int32_t alignment, bool titled) {
  PlaceItem(id, type, column, row);
  // This is the object's own alignment, apart from the "n_alng" its type carries.
  objects.SetAlignment(id, alignment);
  objects.SetObjectFlags(id, kObjectMobile | (titled ? kObjectTitled : 0u));
}

void GameTest::BuildView() {
  camera.DrawWorldViewInto(viewTarget, 8, 8, 0.0f);
}

void GameTest::PressCell(int column, int row, bool doubleClick) {
  Move(CellX(column), CellY(row));
  // The third argument picks the right button, so false presses the left one.
  Press(CellX(column), CellY(row), false, doubleClick);
  Pass();
}

void GameTest::ReleaseCell(int column, int row) {
  // A click that does not move sends no move event (a move would pick up the pressed item).
  Release(CellX(column), CellY(row));
  Pass();
}

void GameTest::ClickCell(int column, int row) {
  PressCell(column, row);
  ReleaseCell(column, row);
}

std::vector<PeerCommand> GameTest::Sent() {
  PacketStream& link = services->Link();
  // With nothing written there is no frame to come, so the server is not asked to receive one.
  if (link.SendLength() == 0) return {};
  // The checksum has to cover the finished frame, so it is computed after the last write and
  // before the send.
  link.ComputeChecksum();
  if (!link.SendPending()) return {};
  return server.ReceiveCommands();
}

std::vector<PeerCommand> GameTest::OfType(const std::vector<PeerCommand>& commands, uint8_t type) {
  std::vector<PeerCommand> chosen;
  std::copy_if(commands.begin(), commands.end(), std::back_inserter(chosen),
               [type](const PeerCommand& command) { return command.type == type; });
  return chosen;
}
