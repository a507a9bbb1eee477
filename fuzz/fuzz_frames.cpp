// Hostile bytes as the server's stream: frames assembled by ReceiveStep, checked and dispatched
// through the handler table, until the bytes run out or the link drops, with the player already
// in the world (the world's components, the camera and the in-game screen in place) so the world
// and chat handlers act on real objects. Nothing may crash, read out of bounds or loop forever.
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

#include "fuzz_support.h"
#include "gui/components.h"
#include "gui/gui_event_dispatcher.h"
#include "handlers/dispatch_table.h"
#include "net/client_services.h"
#include "net/components.h"
#include "net/connection_hooks.h"
#include "net/packet_stream.h"
#include "net/wire_constants.h"
#include "screens/container_gui.h"
#include "screens/control_box_gump.h"
#include "screens/game_gui.h"
#include "screens/object_box_gump.h"
#include "screens/shop_gump.h"
#include "shell/components.h"
#include "shell/secure_data_manager.h"
#include "shell/system_services.h"
#include "world/animation_system.h"
#include "world/camera.h"
#include "world/components.h"
#include "world/effects_system.h"
#include "world/name_cache.h"
#include "world/object_database_manager.h"
#include "world/object_type_manager.h"
#include "world/particle_manager.h"
#include "world/projectile_manager.h"
#include "world/skill_manager.h"
#include "world/world_maps.h"

namespace {

// Every handler of the table; boxes and console text go nowhere, leaving ends nothing.
class FuzzHooks : public ConnectionHooks {
public:
  DispatchStep DispatchMessage(uint8_t type, PacketStream& link) override { return ::DispatchMessage(type, link); }
  void AppendConnectText(const char*) override {}
  void ShowMessage(const char*) override {}
  void StepInGameInput() override {}
  bool LeaveWorld() override { return false; }
};

// The fatal notice ends the client process once its text is shown. Here it reads the same field
// and ends the link instead, as the leaving client would have, so the run goes on to the next input.
DispatchStep FatalNoticeWithoutExit(PacketStream& link) {
  link.ReadString();
  link.Disconnect();
  return DispatchStep::kEnd;
}

// More than two largest frames, less than a loopback socket buffer holds.
constexpr size_t kMaxInput = 160000;

// Drawing builds the view without a frame to write into.
const TileTarget kNoTarget{};

// The state of a player who has entered the world: every component the world messages reach, a
// fresh set each run so one input cannot leave state behind for the next.
struct InWorld {
  InWorld() {
    gSystemTimer = &timer;
    gSecureDataManager = &store;
    gGuiEventDispatcher = &dispatcher;
    gObjectTypeManager = &types;
    // The pool is large: one serves every run, emptied at the start of each.
    static ObjectDatabaseManager objects;
    objects.Reset();
    gObjectDatabaseManager = &objects;
    gNameCache = &names;
    gSkillManager = &skills;
    // The map grids are large and only ever written by the messages, so one set serves every run.
    static WorldMaps maps;
    gWorldMaps = &maps;
    gAnimationSystem = &animations;
    gEffectsSystem = &effects;
    gParticleManager = &particles;
    gProjectileManager = &projectiles;
    gCamera = &camera;
    gObjectDatabaseManager->EnsureObject(kCharacter);
    gObjectDatabaseManager->EnsureObject(kBody);
    gObjectDatabaseManager->SetPlayerObjects(kCharacter, kBody);
    camera.SetPlayerMap(0);
    camera.SetPlayerX(2048);
    camera.SetPlayerY(2048);
    auto* screen = new GameGUI(kCharacter, kBody);
    // The backpack and a chest are open with a thing in each, so the container messages act on
    // windows and their lists.
    gObjectDatabaseManager->EnsureObject(kChest);
    screen->OpenContainer(kCharacter);
    screen->OpenContainer(kChest);
    for (int32_t item : {kBackpackItem, kChestItem}) {
      gObjectDatabaseManager->EnsureObject(item);
      gObjectDatabaseManager->SetObjectFlags(item, kObjectPlaced | kObjectContained);
    }
    screen->ShowInContainer(kBackpackItem, kCharacter);
    screen->ShowInContainer(kChestItem, kChest);
    // The pet window is open, so the pet entries fill its rows.
    new ControlBoxGump(screen);
  }
  ~InWorld() {
    if (GameGUI* screen = GameGUI::Current()) screen->CloseGump();
    while (BaseGump* top = dispatcher.ActiveGump()) top->CloseGump();
    gCamera = nullptr;
    gProjectileManager = nullptr;
    gParticleManager = nullptr;
    gEffectsSystem = nullptr;
    gAnimationSystem = nullptr;
    gWorldMaps = nullptr;
    gSkillManager = nullptr;
    gNameCache = nullptr;
    gObjectDatabaseManager = nullptr;
    gObjectTypeManager = nullptr;
    gGuiEventDispatcher = nullptr;
    gSecureDataManager = nullptr;
    gSystemTimer = nullptr;
  }
  static constexpr int32_t kCharacter = 100;
  static constexpr int32_t kBody = 101;
  static constexpr int32_t kChest = 102;
  static constexpr int32_t kBackpackItem = 103;
  static constexpr int32_t kChestItem = 104;
  SystemTimer timer;
  SecureDataManager store;
  GuiEventDispatcher dispatcher;
  ObjectTypeManager types;
  NameCache names;
  SkillManager skills;
  AnimationSystem animations;
  EffectsSystem effects;
  ParticleManager particles;
  ProjectileManager projectiles;
  Camera camera;
};

// The container windows as the frame draws them (no frame buffer: only their walk of the list).
void DrawContainerWindows() {
  GameGUI* screen = GameGUI::Current();
  if (screen == nullptr) return;
  BaseGump* child = screen->FirstChild();
  while (child != nullptr) {
    // A window whose container went closes itself while drawing.
    BaseGump* next = child->NextSibling();
    if (child->id == ContainerGUI::kId && child->alive != 0) child->Draw(child->rect.left, child->rect.top);
    child = next;
  }
  // The shop and the trade-skill menu bind their rows to what the messages listed.
  if (ShopGump* shop = ShopGump::Current()) shop->Draw(shop->rect.left, shop->rect.top);
  if (ObjectBoxGump* menu = ObjectBoxGump::Current()) menu->Draw(menu->rect.left, menu->rect.top);
}

// The windows the messages opened (books, conversations) lay out and wrap what they were given;
// the in-game screen stays out of it, its world view being drawn above.
void DrawOpenedWindows() {
  GameGUI* screen = GameGUI::Current();
  if (screen == nullptr || gGuiEventDispatcher == nullptr) return;
  screen->hidden = 1;
  gGuiEventDispatcher->DrawAll();
  screen->hidden = 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzFolder setup("frames");
  static FuzzHooks hooks;
  setup.NextRun();
  if (size > kMaxInput) return 0;
  InstallDispatchTable();
  RegisterHandler(kMsgFatalNotice, FatalNoticeWithoutExit);
  gConnectionHooks = &hooks;
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0) abort();
  int buffer = 1 << 20;
  setsockopt(ends[0], SOL_SOCKET, SO_SNDBUF, &buffer, sizeof(buffer));
  setsockopt(ends[1], SOL_SOCKET, SO_RCVBUF, &buffer, sizeof(buffer));
  if (size > 0 && write(ends[0], data, size) != static_cast<ssize_t>(size)) abort();
  close(ends[0]);
  {
    InWorld world;
    ClientServices services;
    services.link.AttachAccepted(ends[1]);
    services.linkState = LinkState::kConnected;
    services.online = 1;
    // Each completed frame is one more step; the bytes bound the number of frames.
    for (size_t step = 0; step <= size && services.link.IsConnected(); ++step) {
      services.NetworkUpdate(ClientServices::kReceiveInterval);
      if (gClientServices == nullptr) break;
      // Now and then as if a modal box ran: frames taken in only within the backlog's room.
      if (step % 4 == 3) services.DrainWhileModal();
      // The frame the world was drawn from: what the messages built must draw without fault.
      if (gCamera != nullptr) gCamera->DrawWorldViewInto(kNoTarget, 8, 8, ClientServices::kReceiveInterval);
      DrawContainerWindows();
      DrawOpenedWindows();
    }
  }
  gConnectionHooks = nullptr;
  return 0;
}
