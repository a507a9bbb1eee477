#include "platform/midi_song.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr size_t kHeaderSize = 14;
constexpr size_t kChunkHeaderSize = 8;
constexpr uint8_t kMetaEvent = 0xFF;
constexpr uint8_t kMetaEndOfTrack = 0x2F;
constexpr uint8_t kMetaTempo = 0x51;
constexpr uint8_t kSysExStart = 0xF0;
constexpr uint8_t kSysExContinue = 0xF7;

uint32_t ReadBigEndian(const uint8_t* bytes, int count) {
  uint32_t value = 0;
  for (int i = 0; i < count; ++i) value = value << 8 | bytes[i];
  return value;
}

// One track's bytes, read front to back; every read checks the bytes left.
class TrackCursor {
public:
  TrackCursor(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  bool AtEnd() const { return at_ >= size_; }
  bool Byte(uint8_t& value) {
    if (at_ >= size_) return false;
    value = data_[at_++];
    return true;
  }
  // A variable-length quantity: at most four bytes of seven bits.
  bool Quantity(uint32_t& value) {
    value = 0;
    for (int i = 0; i < 4; ++i) {
      uint8_t byte = 0;
      if (!Byte(byte)) return false;
      value = value << 7 | (byte & 0x7Fu);
      if ((byte & 0x80) == 0) return true;
    }
    return false;
  }
  bool Skip(uint32_t count) {
    if (count > size_ - at_) return false;
    at_ += count;
    return true;
  }
  const uint8_t* Here() const { return data_ + at_; }

private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

int ChannelDataBytes(uint8_t status) {
  const uint8_t kind = status & 0xF0;
  return kind == 0xC0 || kind == 0xD0 ? 1 : 2;
}

// A meta event after its 0xFF byte. Sets ended at the end of track; keeps tempo changes.
bool ReadMetaEvent(TrackCursor& track, uint32_t tick, std::vector<MidiEvent>& events, bool& ended) {
  uint8_t kind = 0;
  uint32_t length = 0;
  if (!track.Byte(kind) || !track.Quantity(length)) return false;
  const uint8_t* body = track.Here();
  if (!track.Skip(length)) return false;
  if (kind == kMetaEndOfTrack) {
    ended = true;
  } else if (kind == kMetaTempo && length == 3) {
    const uint32_t micros = ReadBigEndian(body, 3);
    // A tempo of 0 would make every tick take no time and the song spin; such a change is left out.
    if (micros > 0) {
      MidiEvent event;
      event.tick = tick;
      event.status = MidiSong::kTempoStatus;
      event.microsPerQuarter = micros;
      events.push_back(event);
    }
  }
  return true;
}

// A channel message whose status is known; first is its first byte when it came by running status.
bool ReadChannelMessage(TrackCursor& track, uint8_t status, int first, uint32_t tick, std::vector<MidiEvent>& events) {
  uint8_t data[2] = {0, 0};
  int have = 0;
  if (first >= 0) data[have++] = static_cast<uint8_t>(first);
  for (; have < ChannelDataBytes(status); ++have) {
    if (!track.Byte(data[have]) || (data[have] & 0x80) != 0) return false;
  }
  MidiEvent event;
  event.tick = tick;
  event.status = status;
  event.data1 = data[0];
  event.data2 = data[1];
  events.push_back(event);
  return true;
}

// One MTrk body; returns the tick of its end of track through endTick. False when it is damaged.
bool ReadTrack(TrackCursor track, std::vector<MidiEvent>& events, uint32_t& endTick) {
  uint32_t tick = 0;
  uint8_t running = 0;
  while (!track.AtEnd()) {
    uint32_t delta = 0;
    uint8_t byte = 0;
    if (!track.Quantity(delta) || !track.Byte(byte)) return false;
    tick += delta;
    if (tick > MidiSong::kMaxTick || events.size() >= MidiSong::kMaxEvents) return false;
    bool ok = true;
    if (byte == kMetaEvent) {
      bool ended = false;
      ok = ReadMetaEvent(track, tick, events, ended);
      if (ok && ended) {
        endTick = tick;
        return true;
      }
    } else if (byte == kSysExStart || byte == kSysExContinue) {
      uint32_t length = 0;
      ok = track.Quantity(length) && track.Skip(length);
    } else if (byte >= 0xF0) {
      ok = false;  // system common and real-time bytes have no place in a file
    } else if ((byte & 0x80) != 0) {
      running = byte;
      ok = ReadChannelMessage(track, running, -1, tick, events);
    } else {
      ok = running != 0 && ReadChannelMessage(track, running, byte, tick, events);
    }
    if (!ok) return false;
  }
  return false;  // the track's bytes ran out before its end of track
}

}  // namespace

bool IsMidiFile(const uint8_t* data, size_t size) {
  return data != nullptr && size >= kHeaderSize && std::memcmp(data, "MThd", 4) == 0 && ReadBigEndian(data + 4, 4) >= 6;
}

int MidiDivision(const uint8_t* data, size_t size) {
  if (!IsMidiFile(data, size)) return 0;
  const int division = static_cast<int>(ReadBigEndian(data + 12, 2));
  // The top bit set means SMPTE frames, which have no quarter note.
  if ((division & 0x8000) != 0) return 0;
  return division;
}

int NextBeatTick(int tick, int division) {
  if (division <= 0) return tick;
  if (tick < 0) tick = 0;
  return (tick / division + 1) * division;
}

void MidiSong::Clear() {
  events_.clear();
  division_ = 0;
  smpteTicksPerSecond_ = 0;
  length_ = 0;
}

bool MidiSong::Read(const uint8_t* data, size_t size) {
  Clear();
  if (!IsMidiFile(data, size)) return false;
  const uint32_t headerLength = ReadBigEndian(data + 4, 4);
  const uint32_t tracks = ReadBigEndian(data + 10, 2);
  const uint32_t division = ReadBigEndian(data + 12, 2);
  const uint32_t format = ReadBigEndian(data + 8, 2);
  if (format > 2 || tracks == 0 || division == 0 || headerLength > size - kChunkHeaderSize) return false;
  if ((division & 0x8000) != 0) {
    // SMPTE time: frames a second (a negative byte) times ticks a frame.
    const int frames = -static_cast<int8_t>(division >> 8);
    smpteTicksPerSecond_ = frames * static_cast<int>(division & 0xFF);
    if (smpteTicksPerSecond_ <= 0) return false;
  } else {
    division_ = static_cast<int>(division);
  }
  size_t at = kChunkHeaderSize + headerLength;
  uint32_t found = 0;
  while (found < tracks && size - at >= kChunkHeaderSize) {
    const uint32_t length = ReadBigEndian(data + at + 4, 4);
    const bool isTrack = std::memcmp(data + at, "MTrk", 4) == 0;
    at += kChunkHeaderSize;
    if (length > size - at) break;
    uint32_t endTick = 0;
    if (isTrack) {
      if (!ReadTrack(TrackCursor(data + at, length), events_, endTick)) break;
      length_ = std::max(length_, endTick);
      ++found;
    }
    at += length;
  }
  if (found < tracks) {
    Clear();
    return false;
  }
  // The tracks play together: one list in time order, each track's own order kept within a tick.
  std::stable_sort(events_.begin(), events_.end(),
                   [](const MidiEvent& a, const MidiEvent& b) { return a.tick < b.tick; });
  return true;
}
