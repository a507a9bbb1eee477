#include "audio/music_manager.h"

#include <cmath>
#include <cstring>
#include <memory>

#include "files/file_manager.h"
#include "files/record_file.h"
#include "files/try_allocate.h"
#include "platform/platform.h"
#include "shell/byte_order.h"
#include "shell/components.h"
#include "shell/system_services.h"

namespace {

// The song table (record 0): the song count, then one 272-byte record per song slot, its name 4
// bytes in. The other fields of a slot are the loader's own and are not read.
constexpr int32_t kSongRecordBytes = 272;
constexpr int32_t kSongNameOffset = 4;
constexpr int32_t kSongTableBytes = 4 + MusicManager::kSongSlots * kSongRecordBytes;

constexpr int32_t kMinVolumeSetting = 0;
constexpr int32_t kMaxVolumeSetting = 100;

bool InSongTable(int32_t record) {
  return record >= 0 && record < MusicManager::kSongSlots;
}

}  // namespace

int32_t MusicVolumeFromSetting(int32_t setting) {
  if (setting < kMinVolumeSetting) setting = kMinVolumeSetting;
  if (setting > kMaxVolumeSetting) setting = kMaxVolumeSetting;
  return setting * 40 - 3300;
}

MusicManager::MusicManager() {
  if (gPlatform != nullptr) service_ = &gPlatform->Music();
  enabled_ = service_ != nullptr && service_->Start(kPerformanceChannels) ? 1 : 0;
}

MusicManager::~MusicManager() {
  const bool started = enabled_ != 0;
  enabled_ = 0;
  if (!started) return;
  if (segment_ != 0) service_->Stop(true);
  ReleaseSegment();
  for (SongRecord& song : songs_) {
    if (song.handle != 0) service_->ReleaseSong(song.handle);
    song = SongRecord{};
  }
  service_->Shutdown();
}

// ---- loading

void MusicManager::LoadSongs(std::string_view path) {
  if (enabled_ == 0) return;
  RecordFile file;
  if (!file.Open(path, kFileModeRead, 0)) return;
  ReadSongTable(file);
  int32_t loaded = 0;
  // The table's count comes from the file: the slots bound the walk, whatever it says.
  for (int32_t record = 1; record < kSongSlots && loaded < songCount_; ++record) {
    if (songs_[static_cast<size_t>(record)].name[0] == '\0') continue;
    if (LoadSong(file, record)) ++loaded;
  }
  file.Close();
}

void MusicManager::ReadSongTable(RecordFile& file) {
  auto table = std::make_unique<uint8_t[]>(kSongTableBytes);
  std::memset(table.get(), 0, kSongTableBytes);
  // A short table leaves the slots it lacks empty.
  const int32_t got = file.ReadRecord(table.get(), kSongTableBytes, 0);
  songCount_ = got >= 4 ? ReadLittleInt(table.get()) : 0;
  if (got < kSongTableBytes) Trace("MusicManager - the song table has %d of its %d bytes", got, kSongTableBytes);
  for (int32_t record = 0; record < kSongSlots; ++record) {
    char* name = songs_[static_cast<size_t>(record)].name.data();
    std::memcpy(name, table.get() + 4 + record * kSongRecordBytes + kSongNameOffset, kNameSize - 1);
    name[kNameSize - 1] = '\0';
  }
}

bool MusicManager::LoadSong(RecordFile& file, int32_t record) {
  SongRecord& song = songs_[static_cast<size_t>(record)];
  const int32_t size = file.RecordSize(record);
  if (size <= 0 || size > kMaxSongBytes) {
    Trace("MusicManager - song %d \"%s\" has no readable data (%d bytes)", record, song.name.data(), size);
    return false;
  }
  if (loadedBytes_ + size > kMaxSongTableBytes) {
    Trace("MusicManager - song %d \"%s\" is left out: the songs would take more than %d bytes", record,
          song.name.data(), kMaxSongTableBytes);
    return false;
  }
  auto bytes = TryAllocateBytes(static_cast<size_t>(size));
  if (!bytes) {
    Trace("MusicManager - no memory for song %d \"%s\" (%d bytes)", record, song.name.data(), size);
    return false;
  }
  if (file.ReadRecord(bytes.get(), size, record) != size) {
    Trace("MusicManager - song %d \"%s\" could not be read", record, song.name.data());
    return false;
  }
  // The service reads the song into its own form; the file's bytes are not needed after this.
  song.handle = service_->LoadSong(bytes.get(), static_cast<size_t>(size));
  if (song.handle == 0) {
    Trace("MusicManager - song %d \"%s\" is not a readable MIDI file and is left out", record, song.name.data());
    return false;
  }
  song.size = size;
  loadedBytes_ += size;
  return true;
}

bool MusicManager::HasSong(int32_t record) const {
  return InSongTable(record) && songs_[static_cast<size_t>(record)].handle != 0;
}

std::string_view MusicManager::SongName(int32_t record) const {
  return InSongTable(record) ? std::string_view(songs_[static_cast<size_t>(record)].name.data()) : std::string_view();
}

// ---- requests

void MusicManager::SetVolume(int32_t volume) {
  if (enabled_ == 0) return;
  volume_ = volume;
  service_->SetMasterVolume(volume);
}

void MusicManager::PlayByName(std::string_view name, bool repeat) {
  if (enabled_ == 0) return;
  requestedSong_ = 0;
  for (int32_t record = 0; record < kSongSlots; ++record) {
    if (SongName(record) == name) {
      requestedSong_ = record;
      break;
    }
  }
  repeat_ = repeat ? 1 : 0;
  EnterState(kSwitching);
}

void MusicManager::PlayByNumber(int32_t record, bool repeat) {
  if (enabled_ == 0) return;
  // A number outside the table is a record without data: silence.
  requestedSong_ = record;
  repeat_ = repeat ? 1 : 0;
  EnterState(kSwitching);
}

void MusicManager::Stop(bool immediately) {
  if (enabled_ == 0) return;
  if (immediately) {
    if (segment_ != 0) service_->Stop(true);
    ReleaseSegment();
  }
  EnterState(kStopping);
}

void MusicManager::EnterState(int32_t next) {
  // Whatever plays is told once to end on its beat; a stop or switch already under way has done so.
  const bool ending = next == kStopping || next == kSwitching;
  if (ending && state_ != kStopping && state_ != kSwitching && segment_ != 0) service_->Stop(false);
  if (next == kPausing) restartTimer_ = 0.0f;
  state_ = next;
}

// ---- the state machine

bool MusicManager::SegmentPlaying() {
  return segment_ != 0 && service_->IsPlaying();
}

void MusicManager::Update() {
  if (enabled_ == 0) return;
  switch (state_) {
    case kPlaying:
      if (segment_ == 0) EnterState(kSilent);
      break;
    case kStopping:
      if (!SegmentPlaying()) {
        ReleaseSegment();
        EnterState(kSilent);
      }
      break;
    case kSwitching:
      if (segment_ == 0) {
        EnterState(kStarting);
      } else if (!SegmentPlaying()) {
        ReleaseSegment();
        EnterState(kPausing);
      }
      break;
    case kStarting:
      if (segment_ == 0) {
        StartRequestedSong();
      } else if (SegmentPlaying()) {
        EnterState(kPlaying);
      }
      break;
    case kPausing: {
      const float delta = gSystemTimer != nullptr ? gSystemTimer->delta : 0.0f;
      // A frame time that is not a number or runs backwards would hold the pause for ever.
      if (std::isfinite(delta) && delta > 0.0f) restartTimer_ += delta;
      if (restartTimer_ >= kRestartPause) {
        restartTimer_ = 0.0f;
        EnterState(kStarting);
      }
      break;
    }
    default:
      break;
  }
}

void MusicManager::StartRequestedSong() {
  // A record without a song leaves the manager waiting here, silent, for the next request.
  if (!HasSong(requestedSong_)) return;
  const int handle = songs_[static_cast<size_t>(requestedSong_)].handle;
  if (!service_->Play(handle, repeat_ != 0)) {
    Trace("Failed to Play");
    EnterState(kSilent);
    return;
  }
  segment_ = handle;
}
