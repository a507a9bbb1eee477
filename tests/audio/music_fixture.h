#pragma once
// Music files made in the tests (a record container whose record 0 is the song table and record n
// song n), and a fixture with a platform, a file manager, a
// working folder and a system timer whose frame delta the test sets.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "../platform/midi_fixture.h"
#include "audio/components.h"
#include "audio/music_manager.h"
#include "files/components.h"
#include "files/file_manager.h"
#include "files/record_file_writer.h"
#include "platform/platform.h"
#include "shell/byte_order.h"
#include "shell/components.h"
#include "shell/system_services.h"
#include "support/temp_game_folder.h"

struct FixtureSong {
  int record;
  std::string name;
  midi_fixture::Bytes bytes;
};

// The song table names each song at its record; songCount < 0 counts the songs given.
inline std::string MusicFile(const std::vector<FixtureSong>& songs, int32_t songCount = -1) {
  constexpr size_t kSlotBytes = 272;
  std::vector<std::vector<uint8_t>> records(1);
  records[0].assign(4 + MusicManager::kSongSlots * kSlotBytes, 0);
  WriteLittleInt(records[0].data(), songCount >= 0 ? songCount : static_cast<int32_t>(songs.size()));
  for (const FixtureSong& song : songs) {
    const auto record = static_cast<size_t>(song.record);
    std::copy(song.name.begin(), song.name.end(),
              records[0].begin() + static_cast<ptrdiff_t>(4 + record * kSlotBytes + 4));
    if (records.size() <= record) records.resize(record + 1);
    records[record] = song.bytes;
  }
  const std::vector<uint8_t> file = EncodeRecordFile(records);
  return std::string(file.begin(), file.end());
}

// Songs of one note a beat; 3 and 5 are the two a switch goes between, 7 the title.
inline std::vector<FixtureSong> FixtureSongs() {
  using midi_fixture::BeatSong;
  return {{1, "WORLD1", BeatSong(0, 60, 8)},
          {3, "WORLD3", BeatSong(0, 64, 8)},
          {5, "WORLD5", BeatSong(0, 67, 8)},
          {7, "TITLE", BeatSong(0, 72, 8)}};
}

class MusicTest : public ::testing::Test {
protected:
  // The platform the manager's music service comes from, installed for the test.
  virtual Platform& PlatformUnderTest() = 0;

  void SetUp() override {
    gPlatform = &PlatformUnderTest();
    files_.Init();
    gFileManager = &files_;
    gSystemTimer = &timer_;
  }
  void TearDown() override {
    // The manager lets its songs go on the platform's service, which outlives it.
    manager_.reset();
    gMusicManager = nullptr;
    gSystemTimer = nullptr;
    gFileManager = nullptr;
    gPlatform = nullptr;
  }
  // Installs a manager on the current platform and loads file (a music file's bytes) into it.
  MusicManager& Install(const std::string& file) {
    folder_.WriteFile("Data/Data04", file);
    manager_ = std::make_unique<MusicManager>();
    manager_->LoadSongs("Data/Data04");
    gMusicManager = manager_.get();
    return *manager_;
  }
  // One frame of the given length: the timer's delta, then the manager's step.
  void Frame(float seconds) {
    timer_.Update(seconds);
    manager_->Update();
  }

  TempGameFolder folder_;
  FileManager files_;
  SystemTimer timer_;
  std::unique_ptr<MusicManager> manager_;
};
