/*
 * Writes the world data set into a temporary folder once for the whole suite, then reads it back
 * into plain rows, tables and chunk grids that tests can check. Each test runs with its own file
 * manager installed in the global pointer, and the previous one is put back afterwards. The
 * readers take two routes: types and animations go through a stream and keyed records, while
 * tiles, chunks and maps are decoded from the raw file contents.
 */
#include "world_data_set_fixture.h"

#include <sstream>

#include "datagen/world_data_set.h"
#include "files/file_stream.h"
#include "files/format_constants.h"
#include "files/keyed_record.h"
#include "shell/components.h"

std::unique_ptr<TempGameFolder> WorldDataSetTest::folder_;

void WorldDataSetTest::SetUpTestSuite() {
  folder_ = std::make_unique<TempGameFolder>();
  ASSERT_TRUE(folder_->WriteFile("Data/Test/.keep", ""));
  ASSERT_TRUE(WriteWorldDataSet(folder_->Path() + "/Data/Test"));
}

void WorldDataSetTest::TearDownTestSuite() {
  folder_.reset();
}

void WorldDataSetTest::SetUp() {
  files_ = std::make_unique<FileManager>();
  previous_ = gFileManager;
  gFileManager = files_.get();
}

void WorldDataSetTest::TearDown() {
  // The global is restored before the manager is destroyed, so it never points at a dead object.
  gFileManager = previous_;
  files_.reset();
}

// A row's index is its type number, so unnamed records are kept too. The result is empty if the
// file can't be opened.
std::vector<TypeRow> WorldDataSetTest::ReadTypes() {
  std::vector<TypeRow> rows;
  FileStream stream;
  if (!stream.Open(Path("File01"), kFileModeRead)) return rows;
  int32_t prefix = 0;
  stream.Read(&prefix, 4);
  KeyedRecord record;
  for (int n = 0; n < 2048; ++n) {
    TypeRow row;
    record.ReadKeyedRecord(stream);
    char name[32] = {};
    record.GetString("name", name);
    row.name = name;
    record.GetValue("anim", &row.anim, 4);
    record.GetValue("icon", &row.icon, 4);
    record.GetValue("fam", &row.fam, 4);
    record.GetValue("flags", &row.flags, 4);
    record.GetValue("li_v", &row.lightValue, 4);
    record.GetValue("li_r", &row.lightRadius, 4);
    // The return value is kept because an absent key and a stored 0 would otherwise look the same.
    row.hasAlignmentKey = record.GetValue("n_alng", &row.alignment, 4);
    rows.push_back(row);
  }
  return rows;
}

std::vector<AnimationRow> WorldDataSetTest::ReadAnimations() {
  std::vector<AnimationRow> rows;
  FileStream stream;
  if (!stream.Open(Path("File07"), kFileModeRead)) return rows;
  int32_t prefix = 0;
  stream.Read(&prefix, 4);
  KeyedRecord record;
  for (int n = 0; n < 1024; ++n) {
    AnimationRow row;
    record.ReadKeyedRecord(stream);
    // Reads at most 16 of the array's 17 bytes, so the last stays zero and ends the name.
    record.GetValue("name", row.name.data(), 16);
    record.GetValue("speed", &row.speed, 4);
    record.GetValue("random", &row.random, 4);
    record.GetValue("nframes", &row.nframes, 4);
    // The frames array has 8 entries; a count outside 1 to 8 is kept in the row, but its frames
    // stay zero.
    if (row.nframes > 0 && row.nframes <= 8) record.GetValue("frames", row.frames.data(), row.nframes * 4u);
    record.GetValue("type", &row.type, 4);
    record.GetValue("atk_frm", &row.attack, 4);
    rows.push_back(row);
  }
  return rows;
}

std::vector<uint8_t> WorldDataSetTest::ReadTiles() {
  const std::string bytes = folder_->ReadFile(Path("File02"));
  if (bytes.size() < 4) return {};
  std::vector<uint8_t> table(bytes.begin() + 4, bytes.end());
  // Only the bytes after the 4-byte prefix are XORed.
  for (uint8_t& b : table) b ^= kTileTableXor;
  return table;
}

std::vector<std::array<uint16_t, 256>> WorldDataSetTest::ReadChunks(const char* file) {
  const std::string bytes = folder_->ReadFile(Path(file));
  std::vector<std::array<uint16_t, 256>> chunks(bytes.size() / 512);
  for (size_t c = 0; c < chunks.size(); ++c) {
    for (int word = 0; word < 256; ++word) {
      const size_t at = c * 512 + word * 2;
      // The casts stop a signed char from spreading its sign into the high byte; bytes 0x34, 0x12
      // give 0x1234.
      const uint16_t tile = static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8;
      // The order table permutes words within each run of 32: stored word 70 lands in cell 64 +
      // kChunkWordOrder[6].
      chunks[c][(word / 32) * 32 + kChunkWordOrder[word % 32]] = tile;
    }
  }
  return chunks;
}

MapFile WorldDataSetTest::ReadMap(const char* file) {
  MapFile map;
  std::istringstream text(folder_->ReadFile(Path(file)));
  std::string line;
  std::getline(text, line);
  // A wrong first line yields the default map, with no chunks, start -1, -1 and ended false.
  if (line != "MORVANE-MAP 1") return map;
  while (std::getline(text, line)) {
    std::istringstream words(line);
    std::vector<std::string> parts;
    for (std::string w; words >> w;) parts.push_back(w);
    if (parts.empty() || parts[0] == "map" || parts[0] == "size") continue;
    if (parts[0] == "chunks") {
      // Grid rows are taken from the same stream, so the outer loop resumes after them.
      for (int row = 0; row < 256 && std::getline(text, line); ++row) {
        std::istringstream ids(line);
        for (int32_t id; ids >> id;) map.chunks.push_back(id);
      }
    } else if (parts[0] == "start" && parts.size() == 3) {
      map.startX = std::stoi(parts[1]);
      map.startY = std::stoi(parts[2]);
    } else if (parts[0] == "end") {
      map.ended = true;
    } else {
      map.directives.push_back(parts);
    }
  }
  return map;
}
