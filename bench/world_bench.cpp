// The world's load at game-component install beside reading the same files' bytes with plain
// read calls, and the object database's per-frame walk over the view beside a plain loop over the
// same records, and one frame of the world view of a busy scene beside SDL blitting the same
// ground and object tiles. Compare "Ours" with "PlainRead" / "PlainLoop" / "SdlBlits" within a pair.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "files/components.h"
#include "files/data_file_path.h"
#include "files/file_manager.h"
#include "files/settings.h"
#include "platform/headless_platform.h"
#include "render/tile_blit.h"
#include "shell/components.h"
#include "shell/secure_data_manager.h"
#include "world/camera.h"
#include "world/components.h"
#include "world/game_components.h"
#include "world/object_database_manager.h"
#include "world/object_iterators.h"
#include "world/tile_manager.h"

namespace {

constexpr const char* kServer = "Bench";
// The files the install reads: types, tiles, both chunk sets, animations, skills.
constexpr std::array<const char*, 6> kInstalledFiles = {"File01", "File02", "File05", "File06", "File07", "File08"};
constexpr std::array<GameComponent, 5> kLoadingComponents = {
    GameComponent::kTileManager, GameComponent::kSkillManager, GameComponent::kChunkDatabase,
    GameComponent::kAnimationSystem, GameComponent::kObjectTypeManager};

// The demo data set written once by the build's morvane-data into a folder that becomes the
// working folder, with the headless platform and a file manager installed.
class WorldBenchSetup {
public:
  WorldBenchSetup() {
    std::error_code error;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    const auto builder = self.parent_path().parent_path() / "tools/datagen/morvane-data";
    std::string pattern = (std::filesystem::temp_directory_path(error) / "morvane-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return;
    folder = pattern;
    const std::string command =
        "'" + builder.string() + "' --out '" + folder + "' --server " + kServer + " > /dev/null 2>&1";
    if (std::system(command.c_str()) != 0 || chdir(folder.c_str()) != 0) return;
    gPlatform = &platform;
    files.Init();
    gFileManager = &files;
    SetDataSetFolder(kServer);
    palette.resize(768);
    const int fd = open(DataFilePath("Palette").c_str(), O_RDONLY);
    if (fd >= 0) {
      ready = read(fd, palette.data(), palette.size()) == 768;
      close(fd);
    }
  }
  ~WorldBenchSetup() {
    gFileManager = nullptr;
    gPlatform = nullptr;
    std::error_code ignored;
    if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
  }

  bool ready = false;
  std::string folder;
  HeadlessPlatform platform;
  FileManager files;
  std::vector<uint8_t> palette;
};

WorldBenchSetup& Setup() {
  static WorldBenchSetup setup;
  return setup;
}

void InstallGameComponents_Ours(benchmark::State& state) {
  WorldBenchSetup& setup = Setup();
  if (!setup.ready) return state.SkipWithError("no data set (build morvane-data)");
  for (auto _ : state) {
    for (GameComponent component : kLoadingComponents) InstallGameComponent(component);
    BuildShadeTables(setup.palette.data());
    benchmark::DoNotOptimize(gTileManager);
    state.PauseTiming();
    for (GameComponent component : kLoadingComponents) UninstallGameComponent(component);
    state.ResumeTiming();
  }
}
BENCHMARK(InstallGameComponents_Ours)->Unit(benchmark::kMillisecond);

void InstallGameComponents_PlainRead(benchmark::State& state) {
  if (!Setup().ready) return state.SkipWithError("no data set (build morvane-data)");
  std::vector<uint8_t> buffer(4 << 20);
  for (auto _ : state) {
    for (const char* file : kInstalledFiles) {
      const int fd = open(DataSetPath(file).c_str(), O_RDONLY);
      if (fd < 0) continue;
      while (read(fd, buffer.data(), buffer.size()) > 0) {
      }
      close(fd);
    }
    benchmark::DoNotOptimize(buffer.data());
  }
}
BENCHMARK(InstallGameComponents_PlainRead)->Unit(benchmark::kMillisecond);

void ShadeTables_Ours(benchmark::State& state) {
  if (!Setup().ready) return state.SkipWithError("no data set (build morvane-data)");
  for (auto _ : state) {
    BuildShadeTables(Setup().palette.data());
    benchmark::DoNotOptimize(ShadeTables.data());
  }
}
BENCHMARK(ShadeTables_Ours)->Unit(benchmark::kMillisecond);

constexpr int kViewObjects = 400;
constexpr int32_t kPlayerX = 2048, kPlayerY = 2048;

// 400 placed objects spread over the 21 x 21 view and 400 more far away, as a busy town keeps.
void FillPool(ObjectDatabaseManager& pool) {
  for (int32_t i = 0; i < 2 * kViewObjects; ++i) {
    const int32_t id = i + 1;
    pool.EnsureObject(id);
    const int32_t offset = i < kViewObjects ? 0 : 200;
    pool.SetObjectPosition(id, kPlayerX - 10 + i % 21 + offset, kPlayerY - 10 + (i / 21) % 21);
    pool.SetObjectFlags(id, kObjectPlaced);
  }
}

void ViewWalk_Ours(benchmark::State& state) {
  ObjectDatabaseManager pool;
  FillPool(pool);
  for (auto _ : state) {
    int64_t sum = 0;
    RegionIterator objects(&pool, kPlayerX - 10, kPlayerX + 10, kPlayerY - 10, kPlayerY + 10, 1);
    while (const WorldObject* object = objects.Next()) sum += object->id;
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(ViewWalk_Ours);

void ViewWalk_PlainLoop(benchmark::State& state) {
  struct Record {
    int32_t id, x, y;
    uint32_t flags;
  };
  std::vector<Record> records;
  for (int32_t i = 0; i < 2 * kViewObjects; ++i) {
    const int32_t offset = i < kViewObjects ? 0 : 200;
    records.push_back({i + 1, kPlayerX - 10 + i % 21 + offset, kPlayerY - 10 + (i / 21) % 21, kObjectPlaced});
  }
  for (auto _ : state) {
    int64_t sum = 0;
    for (const Record& r : records) {
      if ((r.flags & kObjectPlaced) && r.x >= kPlayerX - 10 && r.x <= kPlayerX + 10 && r.y >= kPlayerY - 10 &&
          r.y <= kPlayerY + 10) {
        sum += r.id;
      }
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(ViewWalk_PlainLoop);

// A busy scene at night: the view over the data set's chunks with 400 objects of the data set's
// types in it, shadows on, so the frame does ground, objects, line of sight, light and labels.
class BusyScene {
public:
  BusyScene() {
    if (!Setup().ready) return;
    for (GameComponent component : kLoadingComponents) InstallGameComponent(component);
    InstallGameComponent(GameComponent::kObjectTypeManager);
    BuildShadeTables(Setup().palette.data());
    gSecureDataManager = &store;
    gSettings.drawShadows = 1;
    camera.SetPlayerMap(0);
    camera.SetPlayerX(kPlayerX);
    camera.SetPlayerY(kPlayerY);
    camera.SetChunkBlock({1, 2, 3, 4, 5, 6, 7, 8, 9});
    camera.SetAmbientFromHour(0);
    for (int32_t i = 0; i < kViewObjects; ++i) {
      const int32_t id = i + 1;
      gObjectDatabaseManager->EnsureObject(id);
      gObjectDatabaseManager->SetObjectType(id, 1 + (i * 7) % 300);
      gObjectDatabaseManager->SetObjectMap(id, 0);
      gObjectDatabaseManager->SetObjectPosition(id, kPlayerX - 10 + (i * 5) % 21, kPlayerY - 10 + (i / 21) % 21);
      gObjectDatabaseManager->SetObjectFlags(id, kObjectPlaced | (i % 10 == 0 ? kObjectMobile : 0u));
    }
    frame.assign(640 * 480, 0);
    target.pixels = frame.data();
    target.pitch = target.width = 640;
    target.height = 480;
    target.clipRight = 639;
    target.clipBottom = 479;
    // One frame fills the grids and lists the SDL side blits from.
    camera.DrawWorldViewInto(target, 8, 8, 0.0f);
    ready = true;
  }
  ~BusyScene() { gSecureDataManager = nullptr; }

  bool ready = false;
  SecureDataManager store;
  Camera camera;
  std::vector<uint8_t> frame;
  TileTarget target;
};

BusyScene& Scene() {
  static BusyScene scene;
  return scene;
}

void WorldView_Ours(benchmark::State& state) {
  BusyScene& scene = Scene();
  if (!scene.ready) return state.SkipWithError("no data set (build morvane-data)");
  for (auto _ : state) {
    scene.camera.DrawWorldViewInto(scene.target, 8, 8, 0.0f);
    benchmark::DoNotOptimize(scene.frame.data());
  }
}
BENCHMARK(WorldView_Ours);

// What SDL does for the drawing alone: the 441 ground tiles copied and the same 400 object tiles
// blitted colour-keyed from 8-bit surfaces, with no sight, light or labels.
void WorldView_SdlBlits(benchmark::State& state) {
  BusyScene& scene = Scene();
  if (!scene.ready) return state.SkipWithError("no data set (build morvane-data)");
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 8, SDL_PIXELFORMAT_INDEX8);
  std::vector<SDL_Surface*> tiles;
  const Camera& camera = scene.camera;
  auto tileSurface = [&](int32_t tile, bool keyed) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kTileSide, kTileSide, 8, SDL_PIXELFORMAT_INDEX8);
    const uint8_t* pixels = TilePixels(tile);
    for (int y = 0; y < kTileSide && pixels != nullptr; ++y) {
      std::copy_n(pixels + y * kTileSide, kTileSide, static_cast<uint8_t*>(surface->pixels) + y * surface->pitch);
    }
    if (keyed) SDL_SetColorKey(surface, SDL_TRUE, kTileTransparent);
    tiles.push_back(surface);
    return surface;
  };
  std::vector<std::pair<SDL_Surface*, SDL_Rect>> blits;
  for (int32_t cell = 0; cell < Camera::kCells; ++cell) {
    SDL_Rect at{8 + 16 * (cell % 21), 8 + 16 * (cell / 21), kTileSide, kTileSide};
    blits.emplace_back(tileSurface(camera.GroundGrid()[static_cast<size_t>(cell)], false), at);
  }
  for (int32_t i = 0; i < camera.ItemCount() + camera.MobileCount(); ++i) {
    const Camera::DrawEntry& entry = i < camera.ItemCount() ? camera.Item(i) : camera.Mobile(i - camera.ItemCount());
    SDL_Rect at{8 + 16 * entry.column, 8 + 16 * entry.row, kTileSide, kTileSide};
    blits.emplace_back(tileSurface(entry.tile, true), at);
  }
  for (auto _ : state) {
    for (auto& [surface, at] : blits) {
      SDL_Rect place = at;
      SDL_BlitSurface(surface, nullptr, target, &place);
    }
    benchmark::DoNotOptimize(target->pixels);
  }
  for (SDL_Surface* surface : tiles) SDL_FreeSurface(surface);
  SDL_FreeSurface(target);
}
BENCHMARK(WorldView_SdlBlits);

}  // namespace
