#pragma once
// The player in a small hand-made world for the in-game screen and the world messages: an open
// floor of one tile everywhere, a handful of object types (items, a container, a stack, a
// townsperson, a monster, a player figure), the object database, the camera around the player at
// (100, 100) on map 0, and the client's link connected to a scripted server, so the commands the
// screen writes are read back as the server sees them.
#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "files/file_manager.h"
#include "net/client_services.h"
#include "render/tile_blit.h"
#include "screens/game_input.h"
#include "screens/screens_fixture.h"
#include "support/scripted_peer.h"
#include "support/temp_game_folder.h"
#include "world/camera.h"
#include "world/chunk_database.h"
#include "world/object_database_manager.h"
#include "world/object_type_manager.h"

class GameGUI;

// The window procedure's side of the in-game input: a command stack and held keys of the test's.
class ScriptedGameInput : public GameInput {
public:
  bool PopKeyCommand(int32_t& code) override;
  int32_t QueuedKeyCommands() override { return static_cast<int32_t>(commands.size()); }
  void ClearKeyCommands() override { commands.clear(); }
  bool KeyHeld(uint32_t virtualKey) override { return held.count(virtualKey) != 0; }
  bool RightButtonHeld() override { return rightHeld; }

  std::vector<int32_t> commands;  // pushed last = popped first
  std::set<uint32_t> held;
  bool rightHeld = false;
};

class GameTest : public ScreensTest {
protected:
  static constexpr int32_t kPlayerX = 100;
  static constexpr int32_t kPlayerY = 100;
  static constexpr int32_t kCharacter = 1;
  static constexpr int32_t kBody = 2;
  static constexpr int kFloorTile = 1;
  // Object types (each drawn with its own icon tile, never 0).
  static constexpr int kItemType = 10;
  static constexpr int kContainerType = 11;
  static constexpr int kStackType = 12;
  static constexpr int kWeaponType = 13;
  static constexpr int kArmourType = 14;
  static constexpr int kTownsfolkType = 20;  // n_alng 100
  static constexpr int kMonsterType = 21;    // n_alng 20000
  static constexpr int kFigureType = 22;     // players and the player's body

  void SetUp() override;
  void TearDown() override;

  // World entry without the network: the screen for the character and body, the body at the
  // player's tile.
  GameGUI& EnterWorld();
  void PlaceItem(int32_t id, int type, int column, int row);
  void PlaceMobile(int32_t id, int type, int column, int row, int32_t alignment = 0, bool titled = false);
  // One frame of the world view, so the screen's cell questions see what is placed now.
  void BuildView();
  // The centre pixel of a view cell on the screen.
  static int CellX(int column) { return 8 + 16 * column + 8; }
  static int CellY(int row) { return 8 + 16 * row + 8; }
  // Through the dispatcher, then one pass of its events.
  void PressCell(int column, int row, bool doubleClick = false);
  void ReleaseCell(int column, int row);
  void ClickCell(int column, int row);
  // Everything the client wrote since the last call, as the server reads it (empty when nothing).
  std::vector<PeerCommand> Sent();
  // Only the commands of one type from Sent().
  static std::vector<PeerCommand> OfType(const std::vector<PeerCommand>& commands, uint8_t type);

  TempGameFolder folder;
  FileManager files;
  ChunkDatabase chunks;
  ObjectTypeManager types;
  ObjectDatabaseManager objects;
  Camera camera;
  ScriptedServer server;
  std::unique_ptr<ClientServices> services;
  ScriptedGameInput input;
  std::vector<uint8_t> viewFrame;
  TileTarget viewTarget;
};
