// Hostile bytes as the music file: the song table and every song record go through the client's
// own loader, and each song's MIDI data through the reader that turns it into the event list the
// synthesiser is fed (the synthesiser itself never parses a file). A song the reader accepts
// holds events in time order within its bounds; playing, stopping and switching songs follow.

#include <cstdint>
#include <memory>

#include "audio/music_manager.h"
#include "files/record_file.h"
#include "fuzz_support.h"
#include "platform/midi_song.h"

namespace {

void CheckSong(const uint8_t* bytes, size_t size) {
  MidiSong song;
  if (!song.Read(bytes, size)) {
    if (!song.Events().empty()) abort();
    return;
  }
  if (song.Events().size() > MidiSong::kMaxEvents || song.Length() > MidiSong::kMaxTick) abort();
  uint32_t tick = 0;
  for (const MidiEvent& event : song.Events()) {
    if (event.tick < tick || event.tick > song.Length()) abort();
    if (event.status < 0x80 || (event.status > 0xEF && event.status != MidiSong::kTempoStatus)) abort();
    tick = event.tick;
  }
}

// The reader alone on every record of the container, and on the whole input as one song.
void ReadEverySong(const uint8_t* data, size_t size) {
  CheckSong(data, size);
  RecordFile file;
  if (!file.Open("Music.bin", kFileModeRead, 0)) return;
  for (int32_t i = 0; i < file.Count() && i < MusicManager::kSongSlots; ++i) {
    const int32_t bytes = file.RecordSize(i);
    if (bytes <= 0 || bytes > MusicManager::kMaxSongBytes) continue;
    auto record = std::make_unique<uint8_t[]>(static_cast<size_t>(bytes));
    if (file.ReadRecord(record.get(), bytes, i) == bytes) CheckSong(record.get(), static_cast<size_t>(bytes));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzFolder setup("music");
  setup.NextRun();
  WriteFuzzInput("Music.bin", data, size);
  ReadEverySong(data, size);
  MusicManager music;
  music.LoadSongs("Music.bin");
  for (int32_t record = 0; record < MusicManager::kSongSlots; ++record) {
    if (!music.HasSong(record)) continue;
    music.PlayByNumber(record, record % 2 == 0);
    music.Stop(record % 3 == 0);
  }
  music.PlayByName(music.SongName(1), true);
  return 0;
}
