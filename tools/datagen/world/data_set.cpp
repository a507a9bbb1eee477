/*
 * Writes the eight data files in order, giving each map its own ChunkSet. The first failure skips
 * all later steps, while files already written stay in place.
 */
#include "datagen/world/data_set.h"

#include "datagen/output_file.h"
#include "datagen/world/chunks.h"
#include "datagen/world/table_files.h"

namespace datagen {

namespace {

bool WriteText(const std::string& path, const std::string& text) {
  return WriteBinaryFile(path, std::vector<uint8_t>(text.begin(), text.end()));
}

// Lays out one map into its chunk set and writes its map file.
bool WriteMap(const std::string& path, const MapDesign& design, ChunkSet& set, int32_t setBit) {
  // A successful layout always has kMapChunks * kMapChunks entries, so an empty one can only mean
  // that the chunk set overflowed.
  const std::vector<int32_t> layout = LayOutMap(design, set, setBit);
  if (layout.empty()) return false;
  return WriteText(path, MapFileText(design, layout));
}

}  // namespace

bool WriteWorldDataSet(const std::string& dataSetFolder) {
  const std::string base = dataSetFolder.empty() || dataSetFolder.back() == '/' ? dataSetFolder : dataSetFolder + "/";
  ChunkSet surface, dungeon;
  bool ok = WriteBinaryFile(base + "File01", BuildTypeFile());
  ok = ok && WriteBinaryFile(base + "File02", BuildTileFile());
  // The surface uses chunk set A, the dungeon set B.
  ok = ok && WriteMap(base + "File03", DesignSurfaceMap(), surface, 0);
  ok = ok && WriteMap(base + "File04", DesignDungeonMap(), dungeon, kChunkSetB);
  // The chunk sets are filled while the maps are laid out, so encoding them before both WriteMap
  // calls would lose chunks the maps refer to.
  ok = ok && WriteBinaryFile(base + "File05", surface.Encode());
  ok = ok && WriteBinaryFile(base + "File06", dungeon.Encode());
  ok = ok && WriteBinaryFile(base + "File07", BuildAnimationFile());
  ok = ok && WriteBinaryFile(base + "File08", BuildSkillFile());
  return ok;
}

}  // namespace datagen
