/*
 * Keeps a grid of chunk ids per map together with a masked shadow of it. The methods that write
 * ids update both copies, and the checking methods unmask the shadow and compare. Code that
 * changes chunks directly through GetMap has to call RefreshShadow afterwards, or the next check
 * reports a mismatch. Maps 2 to 7 are left unloaded with empty vectors, so the loaded test comes
 * before a cell is indexed.
 */
#include "world/world_maps.h"

#include <algorithm>

namespace {

// The shadow holds every id masked by a value of its position, so a memory search for an id finds
// the grid alone and a change to one copy shows as a mismatch.
int32_t Mask(size_t cell) {
  // Unsigned arithmetic lets the product wrap without undefined behaviour. Cell 0 gives the first
  // constant itself, so an empty cell's shadow is not simply 0.
  return static_cast<int32_t>(0x5A3C96E1u ^ (static_cast<uint32_t>(cell) * 0x9E3779B1u));
}

}  // namespace

WorldMaps::WorldMaps() {
  for (int32_t map = 0; map < 2; ++map) {
    MapDescriptor& descriptor = maps_[static_cast<size_t>(map)];
    descriptor.width = descriptor.height = kMapChunks;
    descriptor.chunks.assign(static_cast<size_t>(kMapChunks) * kMapChunks, 0);
    descriptor.shadow.resize(descriptor.chunks.size());
    descriptor.loaded = 1;
    descriptor.noRecord = map == 1 ? 1 : 0;
    // Comes last because RefreshShadow returns early while loaded is 0 and writes into a shadow
    // that must already have its full size.
    RefreshShadow(map);
  }
}

MapDescriptor* WorldMaps::GetMap(int32_t map) {
  return map >= 0 && map < kMapCount ? &maps_[static_cast<size_t>(map)] : nullptr;
}

const MapDescriptor* WorldMaps::GetMap(int32_t map) const {
  return map >= 0 && map < kMapCount ? &maps_[static_cast<size_t>(map)] : nullptr;
}

void WorldMaps::RecordChunk(int32_t map, int32_t chunkX, int32_t chunkY, int32_t chunkId) {
  MapDescriptor* descriptor = GetMap(map);
  if (descriptor == nullptr || !descriptor->loaded || descriptor->noRecord) return;
  if (chunkX < 0 || chunkY < 0 || chunkX >= descriptor->width || chunkY >= descriptor->height) return;
  // Row-major index: with a width of 256, chunk (5, 2) is cell 2 * 256 + 5 = 517.
  const size_t cell =
      static_cast<size_t>(chunkY) * static_cast<size_t>(descriptor->width) + static_cast<size_t>(chunkX);
  descriptor->chunks[cell] = chunkId;
  descriptor->shadow[cell] = chunkId ^ Mask(cell);
}

int32_t WorldMaps::ReadRecordedChunk(int32_t map, int32_t chunkX, int32_t chunkY) const {
  const MapDescriptor* descriptor = GetMap(map);
  if (descriptor == nullptr || !descriptor->loaded) return 0;
  if (chunkX < 0 || chunkY < 0 || chunkX >= descriptor->width || chunkY >= descriptor->height) return 0;
  return descriptor
      ->chunks[static_cast<size_t>(chunkY) * static_cast<size_t>(descriptor->width) + static_cast<size_t>(chunkX)];
}

// An unloaded map or an outside position counts as agreement with id 0, since there is nothing to
// compare; false means a real mismatch.
bool WorldMaps::ReadCheckedChunk(int32_t map, int32_t chunkX, int32_t chunkY, int32_t& id) const {
  id = 0;
  const MapDescriptor* descriptor = GetMap(map);
  if (descriptor == nullptr || !descriptor->loaded) return true;
  if (chunkX < 0 || chunkY < 0 || chunkX >= descriptor->width || chunkY >= descriptor->height) return true;
  const size_t cell =
      static_cast<size_t>(chunkY) * static_cast<size_t>(descriptor->width) + static_cast<size_t>(chunkX);
  if ((descriptor->shadow[cell] ^ Mask(cell)) != descriptor->chunks[cell]) return false;
  id = descriptor->chunks[cell];
  return true;
}

void WorldMaps::RecordBlock(int32_t map, int32_t x, int32_t y, const std::array<int32_t, 9>& blockIds) {
  // Division rounds toward zero, so at the map's top or left edge the outer row or column lands on
  // chunk 0 too and the later records win there.
  for (int32_t row = 0; row < 3; ++row) {
    for (int32_t column = 0; column < 3; ++column) {
      // For x = 40 the columns are 24 / 16 = 1, 40 / 16 = 2 and 56 / 16 = 3. For x = 5 they are
      // -11 / 16 = 0, 5 / 16 = 0 and 21 / 16 = 1, so the second column overwrites the first.
      RecordChunk(map, (x - 16 + column * 16) / 16, (y - 16 + row * 16) / 16,
                  blockIds[static_cast<size_t>(row * 3 + column)]);
    }
  }
}

// The size has to match exactly, because the cell index and the shadow's length both depend on it;
// a refused layout leaves the grid unchanged.
bool WorldMaps::SetLayout(int32_t map, const std::vector<int32_t>& chunkIds) {
  MapDescriptor* descriptor = GetMap(map);
  if (descriptor == nullptr || !descriptor->loaded || chunkIds.size() != descriptor->chunks.size()) return false;
  descriptor->chunks = chunkIds;
  RefreshShadow(map);
  return true;
}

bool WorldMaps::ShadowMatches(int32_t map) const {
  const MapDescriptor* descriptor = GetMap(map);
  if (descriptor == nullptr || !descriptor->loaded) return true;
  for (size_t cell = 0; cell < descriptor->chunks.size(); ++cell) {
    if ((descriptor->shadow[cell] ^ Mask(cell)) != descriptor->chunks[cell]) return false;
  }
  return true;
}

void WorldMaps::RefreshShadow(int32_t map) {
  MapDescriptor* descriptor = GetMap(map);
  if (descriptor == nullptr || !descriptor->loaded) return;
  for (size_t cell = 0; cell < descriptor->chunks.size(); ++cell)
    descriptor->shadow[cell] = descriptor->chunks[cell] ^ Mask(cell);
}

void WorldMaps::ClearGrid(int32_t map) {
  MapDescriptor* descriptor = GetMap(map);
  if (descriptor == nullptr || !descriptor->loaded) return;
  std::fill(descriptor->chunks.begin(), descriptor->chunks.end(), 0);
  RefreshShadow(map);
}
