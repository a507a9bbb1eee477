/*
 * Composes every planned song and packs them into one record file, with a table of fixed-size
 * entries as record 0. The table is filled while the songs are composed, since each entry needs
 * the finished song's size, and so it is stored last.
 */
#include "datagen/music/file.h"

#include <cstdio>

#include "datagen/music/composer.h"
#include "files/record_file_writer.h"
#include "shell/byte_order.h"

namespace datagen {

namespace {

constexpr int kSongSlots = 128;
constexpr int kSongRecordBytes = 272;
constexpr int kNameOffset = 4;
constexpr int kNameCapacity = 256;
constexpr int kSizeOffset = 264;

}  // namespace

bool WriteMusicFile(const std::string& path) {
  const std::vector<SongPlan> plans = SongPlans();
  RecordFileWriter file(kSongRecordCount + 1);
  std::vector<uint8_t> table(4 + static_cast<size_t>(kSongSlots) * kSongRecordBytes, 0);
  PutInt32(table, 0, static_cast<int32_t>(plans.size()));
  for (size_t i = 0; i < plans.size(); ++i) {
    const int record = static_cast<int>(i) + 1;
    std::vector<uint8_t> song = ComposeSong(plans[i]);
    // Entries follow the 4-byte song count. Numbering starts at 1, so the first song's entry is at
    // 4 + 272 = 276 and entry 0 stays zero.
    const size_t at = 4 + static_cast<size_t>(record) * kSongRecordBytes;
    PutInt32(table, at, record);
    std::snprintf(reinterpret_cast<char*>(table.data() + at + kNameOffset), kNameCapacity, "%s", plans[i].name.c_str());
    PutInt32(table, at + kSizeOffset, static_cast<int32_t>(song.size()));
    file.SetRecord(record, std::move(song));
  }
  file.SetRecord(0, std::move(table));
  return file.WriteTo(path);
}

}  // namespace datagen
