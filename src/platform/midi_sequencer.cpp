#include "platform/midi_sequencer.h"

#include <algorithm>
#include <cmath>

namespace {

// A song change, a loop and an end can all fall on one step; more transitions than these in one
// step cannot happen, the bound only keeps the loop finite.
constexpr int kMaxTransitionsPerStep = 4;
// Positions add up in floating point: a tick reached to within this much has been reached, so an
// event is not put off by one frame through rounding.
constexpr double kTickSlack = 1e-6;

}  // namespace

MidiSequencer::MidiSequencer(int sampleRate, MidiSink& sink)
    : sampleRate_(sampleRate > 0 ? sampleRate : 1), sink_(sink) {}

void MidiSequencer::Play(const MidiSong* song, bool loop) {
  if (song == nullptr) return;
  if (song_ == nullptr) {
    Begin(song, loop);
    return;
  }
  StopAtBeat();
  next_ = song;
  nextLoop_ = loop;
}

void MidiSequencer::StopAtBeat() {
  next_ = nullptr;
  if (song_ == nullptr || stopTick_ >= 0.0) return;
  const int beat = NextBeatTick(static_cast<int>(tick_), song_->Division());
  // A song without quarter notes stops where it is.
  const double at = song_->Division() > 0 ? static_cast<double>(beat) : tick_;
  stopTick_ = std::min(at, static_cast<double>(song_->Length()));
}

void MidiSequencer::StopNow() {
  sink_.SilenceAll();
  song_ = nullptr;
  next_ = nullptr;
  tick_ = 0.0;
  stopTick_ = -1.0;
}

void MidiSequencer::Begin(const MidiSong* song, bool loop) {
  song_ = song;
  loop_ = loop;
  tick_ = 0.0;
  stopTick_ = -1.0;
  nextEvent_ = 0;
  microsPerQuarter_ = kDefaultMicrosPerQuarter;
  sink_.ResetChannels();
}

void MidiSequencer::End() {
  sink_.ReleaseAll();
  song_ = nullptr;
  tick_ = 0.0;
  stopTick_ = -1.0;
  if (next_ != nullptr) {
    const MidiSong* following = next_;
    next_ = nullptr;
    Begin(following, nextLoop_);
  }
}

void MidiSequencer::SendDueEvents() {
  const auto& events = song_->Events();
  while (nextEvent_ < events.size()) {
    const MidiEvent& event = events[nextEvent_];
    // Notes that fall on the stopping beat belong to what is no longer played.
    if (event.tick > tick_ + kTickSlack || (stopTick_ >= 0.0 && event.tick >= stopTick_)) break;
    if (event.status == MidiSong::kTempoStatus) {
      microsPerQuarter_ = event.microsPerQuarter;
    } else {
      sink_.ChannelMessage(event.status, event.data1, event.data2);
    }
    ++nextEvent_;
  }
}

double MidiSequencer::TicksPerFrame() const {
  if (song_->Division() <= 0) return static_cast<double>(song_->SmpteTicksPerSecond()) / sampleRate_;
  return song_->Division() * 1e6 / (static_cast<double>(microsPerQuarter_) * sampleRate_);
}

double MidiSequencer::NextBoundary() const {
  double boundary = song_->Length();
  if (nextEvent_ < song_->Events().size())
    boundary = std::min(boundary, static_cast<double>(song_->Events()[nextEvent_].tick));
  if (stopTick_ >= 0.0) boundary = std::min(boundary, stopTick_);
  return boundary;
}

int MidiSequencer::Step(int maxFrames) {
  maxFrames = std::max(maxFrames, 1);
  for (int i = 0; i < kMaxTransitionsPerStep && song_ != nullptr; ++i) {
    SendDueEvents();
    const uint32_t length = song_->Length();
    if (stopTick_ >= 0.0 && tick_ + kTickSlack >= stopTick_) {
      End();
    } else if (tick_ + kTickSlack < length) {
      break;
    } else if (loop_ && length > 0) {
      // Back to the start: whatever still sounds rings out, and the song's opening tempo returns.
      sink_.ReleaseAll();
      tick_ -= length;
      nextEvent_ = 0;
      microsPerQuarter_ = kDefaultMicrosPerQuarter;
    } else {
      End();
    }
  }
  if (song_ == nullptr) return maxFrames;
  const double perFrame = TicksPerFrame();
  const double frames = std::ceil((NextBoundary() - tick_) / perFrame - kTickSlack);
  const int step = frames < 1.0 ? 1 : (frames >= maxFrames ? maxFrames : static_cast<int>(frames));
  tick_ += step * perFrame;
  return step;
}
