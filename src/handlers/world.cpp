// The world and player messages: objects entering, moving, changing and leaving the view, the
// player's entry into the world, position, map, status and skills, time of day, target and target
// cursor, effects, projectiles and music. Each handler reads exactly its message's fields, even
// when the component it feeds is missing, so the next message of the frame is found.
#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "audio/components.h"
#include "audio/music_manager.h"
#include "files/chat_log.h"
#include "files/components.h"
#include "files/data_file_path.h"
#include "files/file_manager.h"
#include "files/settings.h"
#include "gui/components.h"
#include "gui/gui_event_dispatcher.h"
#include "gui/gui_host.h"
#include "gui/message_box_gump.h"
#include "gui/range_box_gump.h"
#include "handlers/dispatch_table.h"
#include "handlers/handlers.h"
#include "net/client_services.h"
#include "net/commands.h"
#include "net/components.h"
#include "net/packet_stream.h"
#include "net/wire_constants.h"
#include "screens/application_link.h"
#include "screens/combat_text_view_gump.h"
#include "screens/components.h"
#include "screens/container_gui.h"
#include "screens/game_gui.h"
#include "screens/launch_gump.h"
#include "screens/shop_gump.h"
#include "screens/skill_box_gump.h"
#include "screens/text_view_gump.h"
#include "shell/system_services.h"
#include "world/animation_system.h"
#include "world/camera.h"
#include "world/components.h"
#include "world/effects_system.h"
#include "world/experience_tables.h"
#include "world/name_cache.h"
#include "world/object_database_manager.h"
#include "world/projectile_manager.h"
#include "world/reveal_file.h"
#include "world/skill_manager.h"
#include "world/world_maps.h"

namespace {

// Decodes the messages about the world around the player and hands their values to the object
// database, the camera, the game screen and the music, skill, effect and map managers.
// RegisterWorldHandlers ties each message code to one handler, which takes its fields off the link
// in wire order and then applies them to the global components that exist. Objects are addressed
// by id, and places mostly arrive as an index into a square view around the player, so the
// camera's player position and map must be current before an object is placed. WorldEntry sets up
// what later messages build on: the screen, the player's two objects and the camera's position.
constexpr int32_t kViewIndexMask = 0x3FF;
// The place word carries two flags above its ten-bit view index: 0xC0D2 is named, titled and index
// 210.
constexpr uint32_t kPlaceNamed = 0x8000;
constexpr uint32_t kPlaceTitled = 0x4000;
// In MobileInView's type word the low twelve bits are the type and the top four the alignment:
// 0x3021 is type 33 with alignment 3.
constexpr int32_t kTypeMask = 0xFFF;
constexpr int32_t kMusicTrackMask = 0x1FFF;
// This bit lies outside kMusicTrackMask, so it cannot leak into the track number: 0x4007 is track
// 7 with the repeat flag set.
constexpr int32_t kMusicRepeatBit = 0x4000;
constexpr int32_t kGameMasterAlignment = 14;
constexpr char kViewBlockFile[] = "File12";
constexpr uint8_t kExperienceColour = 15;

// The sixteen wire bits are taken as signed before they are widened: 0xFFFF becomes -1, not 65535.
int16_t ReadSigned(PacketStream& link) {
  return static_cast<int16_t>(link.ReadShort());
}

int32_t ReadObjectId(PacketStream& link) {
  return static_cast<int32_t>(link.ReadId());
}

// May be null, so a handler tests it before use; helpers that do not test it rely on their
// callers.
ObjectDatabaseManager* Objects() {
  return gObjectDatabaseManager;
}

// Null while no game screen is current. WorldEntry makes the screen, so handlers must cope without
// one.
GameGUI* Screen() {
  return GameGUI::Current();
}

// The world tile of a view index around the player.
void PlaceFromViewIndex(int32_t place, int32_t& x, int32_t& y) {
  // The mask drops the flag bits and also turns a negative word into 0 to 1023, so the remainder
  // and quotient below cannot be negative. The index runs row by row: the remainder is the column,
  // the quotient the row, and taking kCentre off both makes the view's middle tile the player's
  // own.
  const int32_t p = place & kViewIndexMask;
  const int32_t playerX = gCamera != nullptr ? gCamera->PlayerX() : 0;
  const int32_t playerY = gCamera != nullptr ? gCamera->PlayerY() : 0;
  x = playerX + p % Camera::kViewSide - Camera::kCentre;
  y = playerY + p / Camera::kViewSide - Camera::kCentre;
}

// Without a camera -1 stands for no map.
int32_t PlayerMap() {
  return gCamera != nullptr ? gCamera->PlayerMap() : -1;
}

// Callers must have checked that Objects() is not null and that the id is known. The message names
// no map, so the object is put on the player's.
void PlaceObject(int32_t id, int32_t place) {
  int32_t x = 0;
  int32_t y = 0;
  PlaceFromViewIndex(place, x, y);
  Objects()->SetObjectMap(id, PlayerMap());
  Objects()->SetObjectPosition(id, x, y);
}

// Text is dropped when there is no screen or it has no text view.
void AddViewText(const char* text) {
  if (Screen() != nullptr && Screen()->TextView() != nullptr) Screen()->TextView()->AppendText(text);
}

// ---- world entry

DispatchStep WorldEntry(PacketStream& link) {
  // The server's data set may keep the world hidden for good (nothing clears it in this run).
  const std::string viewBlock = DataSetPath(kViewBlockFile);
  if (gCamera != nullptr && !viewBlock.empty() && gFileManager != nullptr && gFileManager->Exists(viewBlock) != 0) {
    gCamera->viewBlocked = true;
  }
  if (gGuiHost != nullptr) gGuiHost->SetGameKeys(true);
  if (gLaunchGump != nullptr) static_cast<BaseGump*>(gLaunchGump)->CloseGump();
  const int32_t character = ReadObjectId(link);
  const int32_t body = ReadObjectId(link);
  // The pointer is not kept here; the other handlers reach the screen through GameGUI::Current().
  new GameGUI(character, body);
  gSettings.lockAlignmentRaising = link.ReadByte();
  const int32_t map = link.ReadByte();
  const int32_t x = ReadSigned(link);
  const int32_t y = ReadSigned(link);
  if (Objects() != nullptr) {
    // Both objects must exist before the calls below can mark and place them. Only the body gets a
    // map and position here; PlayerPosition later moves body and character together.
    Objects()->EnsureObject(character);
    Objects()->EnsureObject(body);
    Objects()->SetPlayerObjects(character, body);
    // MobileInView skips the title for the player's own character and so never sets this flag on
    // it; it is set here instead.
    Objects()->SetObjectFlags(character, kObjectTitled);
    Objects()->SetObjectMap(body, map);
    Objects()->SetObjectPosition(body, x, y);
  }
  // PlaceFromViewIndex and PlayerMap read these values, so they must be in place before the first
  // object message is handled.
  if (gCamera != nullptr) {
    gCamera->SetPlayerMap(map);
    gCamera->SetPlayerX(x);
    gCamera->SetPlayerY(y);
  }
  if (gChatLog != nullptr && gApplicationLink != nullptr) {
    // The copies give the %s arguments terminated text.
    const std::string name(gApplicationLink->CharacterName());
    const std::string server(gApplicationLink->ServerName());
    gChatLog->ChatLogWrite("%s Entered '%s' Server", name.c_str(), server.c_str());
  }
  // The character is known now: the automap takes up what it saw on earlier stays.
  if (gWorldMaps != nullptr && gApplicationLink != nullptr) {
    LoadReveal(*gWorldMaps, RevealNameDigest(gApplicationLink->ServerName(), gApplicationLink->CharacterName()));
  }
  return DispatchStep::kContinue;
}

// ---- objects

DispatchStep MobileInView(PacketStream& link) {
  const int32_t id = ReadObjectId(link);
  const auto typeWord = static_cast<uint16_t>(link.ReadShort());
  const auto place = static_cast<uint16_t>(link.ReadShort());
  ObjectDatabaseManager* objects = Objects();
  // This has to be settled before reading on, because it decides whether title fields follow on
  // the wire. Taking them when they are absent, or leaving them when present, would shift the
  // start of every later message in the frame.
  const bool own = objects != nullptr && id == objects->PlayerCharacter();
  // The server sends no title for the player's own character.
  std::string title;
  int32_t titleValue = 0;
  const bool titled = !own && (place & kPlaceTitled) != 0;
  if (titled) {
    title = link.ReadString();
    titleValue = static_cast<int32_t>(link.ReadInt());
  }
  // The last field has been read by now, so leaving here keeps the stream in step.
  if (objects == nullptr || !objects->EnsureObject(id)) return DispatchStep::kContinue;
  objects->SetObjectType(id, typeWord & kTypeMask);
  PlaceObject(id, place);
  // The shift leaves a value from 0 to 15; ObjectAlignment carries the same property as a whole
  // byte.
  objects->SetAlignment(id, typeWord >> 12);
  if (!own && (place & kPlaceNamed) != 0) {
    // The flag is set even when the name itself is not known yet. A cached name is used at once;
    // otherwise the server is asked, and NameMessage is where a name it tells reaches both the
    // cache and the object.
    objects->SetObjectFlags(id, kObjectNamed);
    const char* known = gNameCache != nullptr ? gNameCache->FindName(id) : nullptr;
    if (known != nullptr) {
      objects->SetObjectName(id, known);
    } else if (gClientServices != nullptr) {
      WriteNameRequest(gClientServices->Link(), static_cast<uint32_t>(id));
    }
  }
  if (titled) {
    objects->SetObjectFlags(id, kObjectTitled);
    objects->SetObjectTitle(id, title);
    objects->SetTitleValue(id, titleValue);
  }
  // This also brings back an object that ObjectRemoved had only taken out of view, such as the
  // player's own.
  objects->SetObjectFlags(id, kObjectMobile | kObjectPlaced);
  return DispatchStep::kContinue;
}

// An unknown id gets a new object here, since the message brings its type and place. The contained
// flag is cleared because the same item may have been in a container or worn before.
DispatchStep ItemOnGround(PacketStream& link) {
  const int32_t id = ReadObjectId(link);
  const int32_t type = ReadSigned(link);
  const int32_t place = ReadSigned(link);
  if (Objects() == nullptr || !Objects()->EnsureObject(id)) return DispatchStep::kContinue;
  Objects()->SetObjectType(id, type);
  PlaceObject(id, place);
  Objects()->SetObjectFlags(id, kObjectPlaced);
  Objects()->ClearObjectFlags(id, kObjectContained);
  return DispatchStep::kContinue;
}

// An unknown id is ignored rather than created: the message gives no type for it.
DispatchStep ObjectMoved(PacketStream& link) {
  const int32_t id = ReadObjectId(link);
  const int32_t place = ReadSigned(link);
  if (Objects() == nullptr || Objects()->CheckObject(id) == 0) return DispatchStep::kContinue;
  PlaceObject(id, place);
  Objects()->SetObjectFlags(id, kObjectPlaced);
  return DispatchStep::kContinue;
}

// The whole word is the type here; unlike in MobileInView no alignment is packed into it.
DispatchStep ObjectTypeChanged(PacketStream& link) {
  const int32_t id = ReadObjectId(link);
  const int32_t type = ReadSigned(link);
  if (Objects() != nullptr && Objects()->CheckObject(id) != 0) Objects()->SetObjectType(id, type);
  return DispatchStep::kContinue;
}

DispatchStep ObjectAlignment(PacketStream& link) {
  const int32_t id = ReadObjectId(link);
  const int32_t alignment = link.ReadByte();
  if (Objects() != nullptr && Objects()->CheckObject(id) != 0) Objects()->SetAlignment(id, alignment);
  return DispatchStep::kContinue;
}

// A name told for the first time is added to the cache; a new name replaces the cached one.
DispatchStep NameMessage(PacketStream& link, bool rename) {
  const int32_t id = ReadObjectId(link);
  const std::string name = link.ReadString();
  // Checked before anything is stored, so that a name read from a lost link never reaches the
  // cache.
  if (!link.IsConnected()) return DispatchStep::kEnd;
  if (gNameCache != nullptr) {
    if (rename) {
      gNameCache->RenameName(id, name);
    } else {
      gNameCache->AddName(id, name);
    }
  }
  // The cache was filled above whether or not the object is still in use, so MobileInView can find
  // the name when the object comes back, without another request.
  if (Objects() != nullptr && Objects()->IsObjectInUse(id)) Objects()->SetObjectName(id, name);
  return DispatchStep::kContinue;
}

DispatchStep ObjectName(PacketStream& link) {
  return NameMessage(link, false);
}

DispatchStep ObjectNewName(PacketStream& link) {
  return NameMessage(link, true);
}

// The value is one byte here but a full integer in MobileInView; the two reads must stay
// different.
DispatchStep TitleValue(PacketStream& link) {
  const int32_t id = ReadObjectId(link);
  const int32_t value = link.ReadByte();
  if (Objects() != nullptr && Objects()->IsObjectInUse(id)) Objects()->SetTitleValue(id, value);
  return DispatchStep::kContinue;
}

DispatchStep ObjectRemoved(PacketStream& link) {
  int32_t id = ReadObjectId(link);
  ObjectDatabaseManager* objects = Objects();
  if (objects == nullptr || objects->CheckObject(id) == 0) return DispatchStep::kContinue;
  GameGUI* screen = Screen();
  // A dragged object is still referred to by the screen through draggedObject.
  const bool dragged = screen != nullptr && screen->dragging && screen->draggedObject == id;
  // The player's two objects and the dragged one are still needed by id, so they only lose their
  // placed flag. ObjectShown or a new place can set it again.
  if (id == objects->PlayerCharacter() || id == objects->PlayerBody() || dragged) {
    objects->ClearObjectFlags(id, kObjectPlaced);
    return DispatchStep::kContinue;
  }
  // The merchant went away: no shop stays open for nobody, whether or not a request is pending.
  if (ShopGump* shop = ShopGump::Current(); shop != nullptr && shop->MerchantId() == id) {
    CancelRangeBox();
    shop->EndShop();
  }
  // Deletion comes last, so the shop is ended while its merchant is still in the database.
  objects->DeleteObject(id);
  return DispatchStep::kContinue;
}

// The counterpart of clearing the placed flag in ObjectRemoved: type and position were kept, so
// the flag alone is enough.
DispatchStep ObjectShown(PacketStream& link) {
  const int32_t id = ReadObjectId(link);
  if (Objects() != nullptr && Objects()->IsObjectInUse(id)) Objects()->SetObjectFlags(id, kObjectPlaced);
  return DispatchStep::kContinue;
}

// ---- the player

DispatchStep MapChange(PacketStream& link) {
  const int32_t map = ReadSigned(link);
  // The camera forgets what it drew: those objects may be deleted now.
  if (gCamera != nullptr) gCamera->ForgetDrawnObjects();
  if (Objects() != nullptr) Objects()->ChangeMap(map);
  // Set after ChangeMap, so PlayerMap() still answers with the old map while the database changes
  // over. Objects placed from here on land on the new one.
  if (gCamera != nullptr) gCamera->SetPlayerMap(map);
  return DispatchStep::kContinue;
}

DispatchStep PlayerPosition(PacketStream& link) {
  const int32_t x = ReadSigned(link);
  const int32_t y = ReadSigned(link);
  if (gCamera != nullptr) {
    // View indexes count from this position: once the player goes from x 100 to x 101, the same
    // index means a tile one further along x.
    gCamera->SetPlayerX(x);
    gCamera->SetPlayerY(y);
  }
  if (Objects() != nullptr) {
    Objects()->SetObjectPosition(Objects()->PlayerBody(), x, y);
    Objects()->SetObjectPosition(Objects()->PlayerCharacter(), x, y);
  }
  // Every window but the backpack's stays behind where its container stands.
  if (Screen() != nullptr) Screen()->CloseContainersButBackpack();
  return DispatchStep::kContinue;
}

DispatchStep ChunkBlock(PacketStream& link) {
  // The array's size fixes how many words are read, so it must match the message. All nine are
  // taken before the camera is tested.
  std::array<int32_t, 9> ids{};
  for (int32_t& id : ids) id = ReadSigned(link);
  if (gCamera != nullptr) gCamera->SetChunkBlock(ids);
  return DispatchStep::kContinue;
}

DispatchStep BodyChanged(PacketStream& link) {
  const int32_t id = ReadObjectId(link);
  // A body that is not known is ignored and the old one stays. Otherwise the database and the
  // screen are both told, so that they agree on the body.
  if (Objects() == nullptr || Objects()->CheckObject(id) == 0) return DispatchStep::kContinue;
  Objects()->SetPlayerObjects(Objects()->PlayerCharacter(), id);
  if (Screen() != nullptr) Screen()->SetBody(id);
  return DispatchStep::kContinue;
}

DispatchStep PlayerDied(PacketStream&) {
  if (gGuiEventDispatcher != nullptr) {
    BaseGump* active = gGuiEventDispatcher->ActiveGump();
    // The active window is closed unless it is the game screen itself, which must outlive the
    // player's death.
    if (active != nullptr && active != Screen()) active->CloseGump();
  }
  // Holds until PlayerRevived sets it back to false.
  if (Screen() != nullptr) Screen()->SetBusy(true);
  if (gSettings.musicOn != 0 && gMusicManager != nullptr) {
    // The recorded musicTrack is left alone, so it still holds the number from the last music
    // message.
    gMusicManager->Stop(true);
    gMusicManager->PlayByName("DEATH", false);
  }
  if (Screen() != nullptr) Screen()->SetTarget(0);
  return DispatchStep::kContinue;
}

DispatchStep PlayerRevived(PacketStream&) {
  if (Screen() != nullptr) Screen()->SetBusy(false);
  // Closes whichever message box is current, not just one that the death brought up.
  if (MessageBoxGump* box = MessageBoxGump::Current()) box->CloseGump();
  return DispatchStep::kContinue;
}

DispatchStep CancelDrag(PacketStream&) {
  if (Screen() != nullptr) Screen()->CancelDrag();
  return DispatchStep::kContinue;
}

DispatchStep TargetCursor(PacketStream& link) {
  const int32_t kind = link.ReadByte();
  if (Screen() != nullptr) Screen()->StartTargetCursor(kind);
  return DispatchStep::kContinue;
}

DispatchStep TargetCursorCancel(PacketStream&) {
  if (Screen() != nullptr) Screen()->DropTargetCursor();
  return DispatchStep::kContinue;
}

DispatchStep TargetHealth(PacketStream& link) {
  const int32_t health = ReadSigned(link);
  const int32_t maximum = ReadSigned(link);
  if (gCamera == nullptr || Objects() == nullptr) return DispatchStep::kContinue;
  // The message names no object: the values go to whatever the camera has as target when it
  // arrives, and are dropped if that object is not found.
  if (WorldObject* target = Objects()->FindObject(gCamera->targetId)) {
    target->health = health;
    target->maxHealth = maximum;
  }
  return DispatchStep::kContinue;
}

DispatchStep TimeOfDay(PacketStream& link) {
  const int32_t hour = link.ReadByte();
  if (gCamera != nullptr) gCamera->SetAmbientFromHour(hour);
  return DispatchStep::kContinue;
}

DispatchStep TileEffect(PacketStream& link) {
  const int32_t kind = link.ReadByte();
  // Masked first, as in PlaceFromViewIndex. The results stay offsets from the player, with no
  // position added, so the player's own tile is 0, 0.
  const int32_t place = ReadSigned(link) & kViewIndexMask;
  if (gCamera != nullptr) {
    gCamera->AddTileEffect(kind, place % Camera::kViewSide - Camera::kCentre,
                           place / Camera::kViewSide - Camera::kCentre);
  }
  return DispatchStep::kContinue;
}

DispatchStep LineEffect(PacketStream& link) {
  const int32_t kind = link.ReadByte();
  std::array<int32_t, 4> ends{};
  // All four words are read before the kind is looked at, so a kind that is not drawn still leaves
  // the stream at the next message.
  for (int32_t& value : ends) value = ReadSigned(link);
  if (kind == EffectsSystem::kLightning && gEffectsSystem != nullptr && gCamera != nullptr) {
    // The ends are passed on as received; the player's position goes along as separate arguments.
    gEffectsSystem->AddLightning(kind, ends[0], ends[1], ends[2], ends[3], gCamera->PlayerX(), gCamera->PlayerY());
  }
  return DispatchStep::kContinue;
}

DispatchStep ProjectileMessage(PacketStream& link) {
  std::array<int32_t, 4> ends{};
  for (int32_t& value : ends) value = ReadSigned(link);
  if (gProjectileManager != nullptr) gProjectileManager->AddProjectile(ends[0], ends[1], ends[2], ends[3]);
  return DispatchStep::kContinue;
}

DispatchStep Music(PacketStream& link) {
  const int32_t value = ReadSigned(link);
  const int32_t track = value & kMusicTrackMask;
  // Recorded even when music is off, so the current track stays known.
  if (gClientServices != nullptr) gClientServices->musicTrack = track;
  if (gSettings.musicOn != 0 && gMusicManager != nullptr)
    gMusicManager->PlayByNumber(track, (value & kMusicRepeatBit) != 0);
  return DispatchStep::kContinue;
}

// One worn slot of the status: an id, and its type when the id is not 0.
void ReadWornSlot(PacketStream& link, int32_t& slot) {
  const int32_t id = ReadObjectId(link);
  // Stored before any test, so an id of 0 empties the slot and the slot is right even when no
  // object can be made.
  slot = id;
  if (id == 0) return;
  // Read before the database is tested, because a non-zero id always has a type behind it on the
  // wire.
  const int32_t type = ReadSigned(link);
  if (Objects() == nullptr || !Objects()->EnsureObject(id)) return;
  Objects()->SetObjectType(id, type);
  Objects()->SetObjectFlags(id, kObjectContained);
  // What is worn is in no container any more.
  ContainerGUI::RemoveFromAll(Screen(), id);
}

DispatchStep PlayerStatus(PacketStream& link) {
  // Each bit of the mask says whether a group of fields follows. The groups come in the order of
  // the tests below, so moving one would read another group's bytes.
  const auto mask = static_cast<uint16_t>(link.ReadShort());
  PlayerRecord scratch;
  // Without a screen the fields go into a throwaway record, which keeps the reads the same. Both
  // sides of the choice are lvalues, so the reference binds to the screen's own record and not to
  // a copy.
  PlayerRecord& player = Screen() != nullptr ? Screen()->player : scratch;
  if ((mask & 0x0001) != 0) {
    player.health = ReadSigned(link);
    player.secondHealth = ReadSigned(link);
  }
  if ((mask & 0x0002) != 0) player.weight = ReadSigned(link);
  if ((mask & 0x0004) != 0) {
    // Level and pool arrive in one group and are both stored before levelUp is worked out, so it
    // never mixes an old value with a new one. The level test comes first, so the table is not
    // asked for a level above the last.
    player.level = link.ReadByte();
    player.experience = static_cast<int32_t>(link.ReadInt());
    player.experiencePool = static_cast<int32_t>(link.ReadInt());
    // Enough in the pool for the next level, while there is one.
    player.levelUp =
        player.level < PlayerRecord::kMaxLevel && player.experiencePool > LevelExperience(player.level + 1);
  }
  if ((mask & 0x0008) != 0) {
    for (uint8_t& value : player.attributes) value = link.ReadByte();
  }
  if ((mask & 0x0020) != 0) player.armour = ReadSigned(link);
  for (int slot = 0; slot < PlayerRecord::kWornSlots; ++slot) {
    // Slot 0 has bit 0x0040, slot 1 has 0x0080, and slot 5 has 0x0800. A seventh slot would reach
    // 0x1000, which belongs to the second hand, so kWornSlots must not exceed 6.
    if ((mask & (0x0040 << slot)) != 0) ReadWornSlot(link, player.worn[static_cast<size_t>(slot)]);
  }
  if ((mask & 0x1000) != 0) ReadWornSlot(link, player.secondHand);
  if ((mask & 0x2000) != 0) {
    player.alignment = link.ReadByte();
    if (Screen() != nullptr) Screen()->ownAlignment = player.alignment;
  }
  if ((mask & 0x4000) != 0) {
    const std::string guild = link.ReadString();
    // The whole name has been taken off the link, but only what fits is kept, with one place left
    // for the terminator. A name as long as the array loses its last character.
    const size_t length = std::min(guild.size(), player.guildName.size() - 1);
    std::memcpy(player.guildName.data(), guild.data(), length);
    player.guildName[length] = '\0';
  }
  return DispatchStep::kContinue;
}

DispatchStep SkillState(PacketStream& link) {
  const int32_t skill = link.ReadByte();
  const int32_t level = link.ReadByte();
  const int32_t second = link.ReadByte();
  const auto experience = static_cast<int32_t>(link.ReadInt());
  if (gSkillManager == nullptr) return DispatchStep::kContinue;
  PlayerRecord scratch;
  PlayerRecord& player = Screen() != nullptr ? Screen()->player : scratch;
  // These values replace the old ones, whereas SkillExperience adds to them. The open skill box is
  // rebuilt only afterwards, so it shows the new state.
  gSkillManager->SetSkillValues(skill, level, second, experience, player.skillLevels);
  if (SkillBoxGump* box = SkillBoxGump::Current()) box->RebuildSkillRows();
  return DispatchStep::kContinue;
}

DispatchStep SkillExperience(PacketStream& link) {
  const int32_t skill = link.ReadByte();
  const int32_t amount = ReadSigned(link);
  SkillRecord* record = gSkillManager != nullptr ? gSkillManager->GetSkill(skill) : nullptr;
  // For an unknown skill the whole amount is dropped, from the player's total too.
  if (record == nullptr) return DispatchStep::kContinue;
  // One gain may pass several levels. With value 3, experience 250 and thresholds of 100, 200 and
  // 400 for levels 4, 5 and 6, the loop stops at 5. A negative amount lowers the experience but
  // never the level, as the loop only counts up.
  record->experience += amount;
  // Experience carries the skill up its difficulty's table, as far as the last level.
  while (record->value < kMaxSkillLevel &&
         record->experience >= ExperienceForSkillLevel(record->tbl, record->value + 1))
    ++record->value;
  // Only the total grows here; the pool that levelUp depends on changes through PlayerStatus.
  if (Screen() != nullptr) Screen()->player.experience += amount;
  AddCombatText(kExperienceColour, "Exp: %s - %d\n", record->name.data(), amount);
  if (SkillBoxGump* box = SkillBoxGump::Current()) box->RebuildSkillRows();
  return DispatchStep::kContinue;
}

DispatchStep KillCount(PacketStream& link) {
  // Both are running totals from the server and replace the stored ones.
  const auto kills = static_cast<int32_t>(link.ReadInt());
  const auto deaths = static_cast<int32_t>(link.ReadInt());
  if (Screen() != nullptr) {
    Screen()->player.kills = kills;
    Screen()->player.deaths = deaths;
  }
  return DispatchStep::kContinue;
}

DispatchStep MapMarker(PacketStream& link) {
  const auto x = static_cast<int32_t>(link.ReadInt());
  const auto y = static_cast<int32_t>(link.ReadInt());
  const auto map = static_cast<int32_t>(link.ReadInt());
  // Without this test a lost link could set a marker from values that never arrived.
  if (!link.IsConnected()) return DispatchStep::kEnd;
  if (Screen() != nullptr) {
    Screen()->player.markerX = x;
    Screen()->player.markerY = y;
    Screen()->player.markerMap = map;
    // Tells that the three values above hold a real marker, so it is set together with them.
    Screen()->player.markerSet = true;
  }
  return DispatchStep::kContinue;
}

DispatchStep RevealRow(PacketStream& link) {
  const int32_t map = ReadSigned(link);
  const int32_t row = ReadSigned(link);
  // A row is always 256 columns on the wire, whatever the map's own size.
  std::array<int32_t, 256> ids{};
  for (int32_t& id : ids) id = ReadSigned(link);
  // Nothing is recorded unless the full row came in.
  if (!link.IsConnected()) return DispatchStep::kEnd;
  if (gWorldMaps == nullptr) return DispatchStep::kContinue;
  for (int32_t column = 0; column < static_cast<int32_t>(ids.size()); ++column) {
    gWorldMaps->RecordChunk(map, column, row, ids[static_cast<size_t>(column)]);
  }
  const MapDescriptor* descriptor = gWorldMaps->GetMap(map);
  // Each row received asks for the next, so the map arrives one row at a time. For a height of
  // 256, row 254 asks for row 255, and row 255 asks for nothing. An unknown map ends the chain at
  // once.
  if (descriptor != nullptr && row < descriptor->height - 1 && gClientServices != nullptr) {
    WriteRevealRowRequest(gClientServices->Link(), static_cast<int16_t>(map), static_cast<int16_t>(row + 1));
  }
  return DispatchStep::kContinue;
}

DispatchStep RevealDone(PacketStream& link) {
  // The value is not used but must be taken off the link.
  ReadSigned(link);
  if (!link.IsConnected()) return DispatchStep::kEnd;
  // RevealRow only records in memory; the finished map is written out here.
  if (gWorldMaps != nullptr) SaveReveal(*gWorldMaps);
  AddViewText("Your Map Reveal has completed.\n");
  return DispatchStep::kContinue;
}

}  // namespace

// The handlers are local to this file, so a new one is reached only once it has a line here.
// Messages are dispatched by these codes, so registration has to come before the first of them is
// handled.
void RegisterWorldHandlers() {
  RegisterHandler(kMsgWorldEntry, WorldEntry);
  RegisterHandler(kMsgMobileInView, MobileInView);
  RegisterHandler(kMsgItemOnGround, ItemOnGround);
  RegisterHandler(kMsgObjectMoved, ObjectMoved);
  RegisterHandler(kMsgObjectType, ObjectTypeChanged);
  RegisterHandler(kMsgObjectAlignment, ObjectAlignment);
  RegisterHandler(kMsgObjectName, ObjectName);
  RegisterHandler(kMsgObjectNewName, ObjectNewName);
  RegisterHandler(kMsgTitleValue, TitleValue);
  RegisterHandler(kMsgObjectRemoved, ObjectRemoved);
  RegisterHandler(kMsgObjectShown, ObjectShown);
  RegisterHandler(kMsgMapChange, MapChange);
  RegisterHandler(kMsgPlayerPosition, PlayerPosition);
  RegisterHandler(kMsgChunkBlock, ChunkBlock);
  RegisterHandler(kMsgBodyChanged, BodyChanged);
  RegisterHandler(kMsgPlayerDied, PlayerDied);
  RegisterHandler(kMsgPlayerRevived, PlayerRevived);
  RegisterHandler(kMsgCancelDrag, CancelDrag);
  RegisterHandler(kMsgTargetCursor, TargetCursor);
  RegisterHandler(kMsgTargetCursorCancel, TargetCursorCancel);
  RegisterHandler(kMsgTargetHealth, TargetHealth);
  RegisterHandler(kMsgTimeOfDay, TimeOfDay);
  RegisterHandler(kMsgTileEffect, TileEffect);
  RegisterHandler(kMsgLineEffect, LineEffect);
  RegisterHandler(kMsgProjectile, ProjectileMessage);
  RegisterHandler(kMsgMusic, Music);
  RegisterHandler(kMsgPlayerStatus, PlayerStatus);
  RegisterHandler(kMsgSkillState, SkillState);
  RegisterHandler(kMsgSkillExperience, SkillExperience);
  RegisterHandler(kMsgKillCount, KillCount);
  RegisterHandler(kMsgMapMarker, MapMarker);
  RegisterHandler(kMsgRevealRow, RevealRow);
  RegisterHandler(kMsgRevealDone, RevealDone);
}
