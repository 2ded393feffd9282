/*
 * Plays a parsed song by sending its events to the MIDI output as the clock advances. Opening
 * installs a song, Play rewinds it and resets the playback state, and each DispatchStep then
 * either sends one setup stage or moves the tick position on and sends what has become due.
 * Setters store their value under mutex_ and send it at once only if the matching setup stage has
 * run; otherwise that stage picks it up. The private helpers that touch shared state, apart from
 * DropSong, expect the caller to hold mutex_, which a thread cannot lock twice.
 */
#include "audio/MidiPlay.h"

#include <algorithm>

#include "audio/AudioFiles.h"

namespace quorin {

namespace {

uint32_t Controller(int channel, uint8_t controller, uint8_t value) {
  return (0xB0u | static_cast<uint32_t>(channel)) | (uint32_t{controller} << 8) |
         (uint32_t{value} << 16);
}

uint8_t Clamp7(int64_t value) {
  return static_cast<uint8_t>(std::clamp<int64_t>(value, 0, 127));
}

bool IsTempoMeta(const TMidiEvent& event) {
  return event.Data.size() >= 2 && event.Data[0] == 0xFF && event.Data[1] == 0x51;
}

// A tempo of 0 would stop time: such an event changes nothing.
bool IsTempoChange(const TMidiEvent& event) {
  return IsTempoMeta(event) && event.Tempo != 0;
}

}  // namespace

// Works on magnitudes and restores the sign at the end, so adding half the divisor rounds halves
// away from zero: -5 × 1 ÷ 2 becomes (5 + 1) / 2 = 3, then -3. A divisor of 0 gives -1.
int32_t MulDiv(int64_t a, int64_t b, int64_t c) {
  if (c == 0) return -1;
  const int64_t product = a * b;
  const bool negative = (product < 0) != (c < 0);
  const int64_t num = product < 0 ? -product : product;
  const int64_t den = c < 0 ? -c : c;
  const int64_t result = (num + den / 2) / den;
  return static_cast<int32_t>(negative ? -result : result);
}

TMidiPlayer::TMidiPlayer(platform::IMidiOutput& output, platform::IClock& clock)
    : output_(output), clock_(clock) {}

TMidiPlayer::~TMidiPlayer() {
  std::lock_guard lock(mutex_);
  StopLocked();
  output_.Reset();
}

uint32_t TMidiPlayer::ComputeEffectiveTempo(uint32_t tempo, int32_t percent) {
  // A higher percentage shortens the quarter note and so plays faster: 500000 at 200 percent gives
  // 250000.
  const uint64_t e = uint64_t{tempo} * 100 / static_cast<uint64_t>(std::max(percent, 1));
  uint64_t best = 65535;
  uint64_t quotient = 0;
  uint64_t divisor = 0;
  for (uint64_t d = 1; d <= 128; ++d) {
    // Keeps the divisor with the smallest remainder, the lowest one on a tie. For 250000 the
    // divisors 1 to 3 leave quotients above 16 bits; 4 gives 62500 with remainder 0 and wins.
    if (e / d < 65536 && e % d < best) {
      best = e % d;
      quotient = e / d;
      divisor = d;
    }
  }
  // Reached when even 128 leaves too large a quotient, from 65536 × 128 = 8388608 up. The tempo is
  // then rounded down to a multiple of 1024.
  if (divisor == 0) {
    quotient = e / 1024;
    divisor = 1024;
  }
  // A tempo that rounds to 0 would stop time and divide by 0.
  return static_cast<uint32_t>(std::clamp<uint64_t>(quotient * divisor, 1, UINT32_MAX));
}

void TMidiPlayer::SendControllerAll(uint8_t controller, uint8_t value) {
  for (int c = 0; c < 16; ++c) output_.SendShort(Controller(c, controller, value));
}

void TMidiPlayer::DropSong() {
  std::lock_guard lock(mutex_);
  StopLocked();
  song_ = TMidiSong{};
  fileName_.clear();
}

void TMidiPlayer::Open(const std::string& fileName) {
  std::vector<uint8_t> bytes;
  try {
    bytes = ReadAudioFile(fileName);
  } catch (...) {
    DropSong();
    throw;
  }
  OpenBytes(bytes, fileName);
}

void TMidiPlayer::OpenBytes(std::span<const uint8_t> bytes, const std::string& fileName) {
  // Parsed before taking the lock, so the sequencer is never held up by it.
  TMidiSong song;
  try {
    song = ParseMidiFile(bytes);
  } catch (...) {
    DropSong();
    throw;
  }
  // Declared outside the locked block so that the previous song's memory is freed after the lock
  // is released.
  TMidiSong old;
  {
    std::lock_guard lock(mutex_);
    StopLocked();
    old = std::move(song_);
    song_ = std::move(song);
    // Ticks per step, scaled by the tempo: DispatchStep divides this by the effective tempo. A
    // division of 480 gives 480000, which at 500000 microseconds per quarter note is 0.96 tick per
    // millisecond.
    ticksPerPeriod_ = uint32_t{song_.Division} * kPeriodMicroseconds;
    SendControllerAll(121, 0);
    fileName_ = fileName;
  }
}

void TMidiPlayer::Play() {
  std::lock_guard lock(mutex_);
  StopLocked();
  if (song_.Events.empty()) return;
  eventIndex_ = 0;
  currentTick_ = 0;
  tickRemainder_ = 0;
  // Balance, volume and tempo percentage go back to their defaults on each Play, so a caller's own
  // settings must be made after it.
  balance_ = 50;
  volume_ = 100;
  tempoPercent_ = 100;
  fadingIn_ = fadingOut_ = false;
  fadeTime_ = 0;
  fadeLevel_ = 100;
  gmOnRequested_ = gmOnSent_ = pitchRangeSent_ = volumeApplied_ = balanceApplied_ = false;
  tempo_ = kDefaultTempo;
  // The first usable tempo event sets the speed from the start, even if it lies later in the song.
  for (const TMidiEvent& event : song_.Events) {
    if (IsTempoChange(event)) {
      tempo_ = event.Tempo;
      break;
    }
  }
  effectiveTempo_ = ComputeEffectiveTempo(tempo_, tempoPercent_);
  for (const TMidiEvent& event : song_.Events) {
    const uint32_t status = event.Short & 0xFF;
    const bool noteOn = status >= 0x90 && status <= 0x9F;
    const bool loop = status >= 0xB0 && status <= 0xBF &&
                      ((event.Short >> 8) & 0xFF) == TMidiSong::kLoopController;
    const bool sysEx = !event.Data.empty() && event.Data[0] == 0xF0;
    if (noteOn || loop || sysEx) {
      // Half a quarter note of lead-in: with a division of 480 and the first such event at tick
      // 1920, playback starts at 1680. Events before that tick count as due already and go out as
      // soon as the setup stages are over.
      const uint32_t half = song_.Division / 2;
      currentTick_ = event.Tick > half ? event.Tick - half : 0;
      break;
    }
  }
  // Stand in for the song's own volume and pan until it sends controllers 7 and 10.
  channelVolumes_.fill(100);
  channelPans_.fill(64);
  playing_ = true;
  looped_ = false;
  startTime_ = static_cast<int64_t>(Now());
}

void TMidiPlayer::Stop() {
  std::lock_guard lock(mutex_);
  StopLocked();
}

void TMidiPlayer::StopLocked() {
  if (!playing_) return;
  playing_ = false;
  looped_ = false;
  // The sustain pedal (64) is released before all notes off (123), since a held pedal could keep
  // the notes sounding.
  for (int c = 0; c < 16; ++c) {
    output_.SendShort(Controller(c, 64, 0));
    output_.SendShort(Controller(c, 123, 0));
  }
}

void TMidiPlayer::SendSysExLocked(uint16_t index) {
  if (index >= song_.SysEx.size()) return;
  output_.SendSysEx(song_.SysEx[index]);
  if (index == 0) {
    gmOnSent_ = true;
    // Moves the start time so that the later stages count from the moment this message was sent:
    // pitch range 50 ms after it, volume 70, balance 80, and song events after more than 90.
    startTime_ = static_cast<int64_t>(Now()) - 50;
  }
}

void TMidiPlayer::ApplyVolume() {
  const int64_t now = static_cast<int64_t>(Now());
  if (fadingIn_ && fadeTime_ > 0) {
    // Computed from the fade's start, not added up call by call, so irregular calls do not bend
    // it: 500 ms into a 2000 ms fade from 0 gives 25.
    fadeLevel_ = fadeStartLevel_ + MulDiv(now - fadeStartTime_, 100, fadeTime_);
    if (fadeLevel_ >= 100) {
      fadeLevel_ = 100;
      fadingIn_ = false;
    }
  }
  if (fadingOut_ && fadeTime_ > 0) {
    // The slope is 100 points per fadeTime_ whatever the start level, so a fade out from 40 ends
    // after about two fifths of that time.
    fadeLevel_ = fadeStartLevel_ - MulDiv(now - fadeStartTime_, 100, fadeTime_);
    if (fadeLevel_ <= 0) {
      fadeLevel_ = 0;
      fadingOut_ = false;
    }
  }
  for (int c = 0; c < 16; ++c) {
    // A channel volume of 100 at volume 80 and fade level 50 sends 100 → 80 → 40.
    const int32_t v = MulDiv(MulDiv(channelVolumes_[c], volume_, 100), fadeLevel_, 100);
    output_.SendShort(Controller(c, 7, Clamp7(v)));
  }
  lastVolumeTime_ = now;
}

void TMidiPlayer::ApplyBalance() {
  for (int c = 0; c < 16; ++c) {
    // Balance 50 leaves the pan alone, and each point shifts it by 2: pan 64 at balance 75 gives
    // 64 + 150 - 100 = 114. Results outside 0 to 127 are clamped.
    output_.SendShort(Controller(c, 10, Clamp7(channelPans_[c] + balance_ * 2 - 100)));
  }
}

void TMidiPlayer::FadeIn(int32_t ms) {
  std::lock_guard lock(mutex_);
  // A fade in always starts from silence.
  fadeLevel_ = 0;
  StartFadeLocked(ms, true);
}

void TMidiPlayer::FadeOut(int32_t ms) {
  std::lock_guard lock(mutex_);
  StartFadeLocked(ms, false);
}

void TMidiPlayer::StartFadeLocked(int32_t ms, bool in) {
  fadingIn_ = in && ms != 0;
  fadingOut_ = !in && ms != 0;
  fadeTime_ = ms;
  // Starting from the current level lets a fade out take over from an unfinished fade in without a
  // jump.
  fadeStartLevel_ = fadeLevel_;
  fadeStartTime_ = static_cast<int64_t>(Now());
  if (ms == 0) fadeLevel_ = in ? 100 : 0;
  if (volumeApplied_) ApplyVolume();
}

void TMidiPlayer::SetVolume(int32_t volume) {
  std::lock_guard lock(mutex_);
  volume_ = std::clamp(volume, 0, 100);
  if (volumeApplied_) ApplyVolume();
}

void TMidiPlayer::SetBalance(int32_t balance) {
  std::lock_guard lock(mutex_);
  balance_ = std::clamp(balance, 0, 100);
  if (balanceApplied_) ApplyBalance();
}

void TMidiPlayer::SetTempo(int32_t percent) {
  std::lock_guard lock(mutex_);
  tempoPercent_ = std::clamp(percent, 1, 10000);
  effectiveTempo_ = ComputeEffectiveTempo(tempo_, tempoPercent_);
}

bool TMidiPlayer::Playing() const {
  std::lock_guard lock(mutex_);
  return playing_;
}

// Becomes true at the first wrap, and also when a song that plays once has run out.
bool TMidiPlayer::Looped() const {
  std::lock_guard lock(mutex_);
  return looped_;
}

uint32_t TMidiPlayer::CurrentTick() const {
  std::lock_guard lock(mutex_);
  return currentTick_;
}

uint32_t TMidiPlayer::EffectiveTempo() const {
  std::lock_guard lock(mutex_);
  return effectiveTempo_;
}

std::string TMidiPlayer::FileName() const {
  std::lock_guard lock(mutex_);
  return fileName_;
}

size_t TMidiPlayer::EventCount() const {
  std::lock_guard lock(mutex_);
  return song_.Events.size();
}

void TMidiPlayer::SendEvent(const TMidiEvent& event, bool& stop) {
  const uint32_t status = event.Short & 0xFF;
  if (event.Short != 0) {
    const int channel = static_cast<int>(status & 0x0F);
    const uint32_t controller = (event.Short >> 8) & 0xFF;
    const int32_t value = static_cast<int32_t>((event.Short >> 16) & 0xFF);
    if ((status & 0xF0) == 0xB0 && controller == 7) {
      // The song's unscaled value is kept, so that ApplyVolume can scale it afresh whenever the
      // volume or fade level changes. Pans are kept for ApplyBalance in the same way.
      channelVolumes_[channel] = value;
      const int64_t v = int64_t{value} * volume_ / 100 * fadeLevel_ / 100;
      output_.SendShort(Controller(channel, 7, Clamp7(v)));
    } else if ((status & 0xF0) == 0xB0 && controller == 10) {
      channelPans_[channel] = value;
      output_.SendShort(Controller(channel, 10, Clamp7(value + balance_ * 2 - 100)));
    } else {
      output_.SendShort(event.Short);
    }
    return;
  }
  if (IsTempoMeta(event)) {
    // A tempo of 0 ends here without effect. Other meta events and F7 events match neither branch
    // and are not sent.
    if (IsTempoChange(event)) {
      tempo_ = event.Tempo;
      effectiveTempo_ = ComputeEffectiveTempo(tempo_, tempoPercent_);
    }
  } else if (!event.Data.empty() && event.Data[0] == 0xF0) {
    SendSysExLocked(event.SysExIndex);
    // Ends the step after a system-exclusive message; other events already due wait for the next
    // step.
    stop = true;
  }
}

void TMidiPlayer::DispatchStep() {
  std::lock_guard lock(mutex_);
  if (!playing_) return;
  const int64_t now = static_cast<int64_t>(Now());
  // Each setup stage returns after sending, so no two share a step, even if the clock has jumped
  // past several of their times.
  if (!gmOnRequested_ && now >= startTime_ + 50) {
    SendSysExLocked(0);
    gmOnRequested_ = true;
    return;
  }
  if (!gmOnSent_) return;
  if (!pitchRangeSent_ && now >= startTime_ + 100) {
    // Controllers 101 and 100 select the pitch bend range, which 6 and 38 then set to 2 semitones
    // and 0 cents. The selection has to come before the data.
    for (int c = 0; c < 16; ++c) {
      output_.SendShort(Controller(c, 101, 0));
      output_.SendShort(Controller(c, 100, 0));
      output_.SendShort(Controller(c, 6, 2));
      output_.SendShort(Controller(c, 38, 0));
    }
    pitchRangeSent_ = true;
    return;
  }
  if (!volumeApplied_ && now >= startTime_ + 120) {
    volumeApplied_ = true;
    ApplyVolume();
    return;
  }
  if (!balanceApplied_ && now >= startTime_ + 130) {
    balanceApplied_ = true;
    ApplyBalance();
    return;
  }
  if (now <= startTime_ + 140) return;

  const uint64_t a = uint64_t{ticksPerPeriod_} + tickRemainder_;
  // The remainder carries over, so fractions of a tick are not lost: with 480000 per step at tempo
  // 500000, the first step gives 0 ticks and leaves 480000, the second has 960000 and gives 1
  // tick, leaving 460000.
  currentTick_ += static_cast<uint32_t>(a / effectiveTempo_);
  tickRemainder_ = static_cast<uint32_t>(a % effectiveTempo_);
  while ((fadingIn_ || fadingOut_) && now >= lastVolumeTime_ + 100) ApplyVolume();

  bool wrapped = false;
  for (;;) {
    if (eventIndex_ >= song_.Events.size()) {
      // Without a loop marker both LoopTick and LoopIndex are 0, so a song that ends after tick 0
      // repeats from its first event.
      if (song_.LoopTick >= song_.EndTick) break;
      // A loop point whose events all lie at the end tick would be sent
      // again and again without time passing: such a song plays once. And
      // one step wraps at most once, so a step always ends.
      if (song_.Events[song_.LoopIndex].Tick >= song_.EndTick) break;
      if (wrapped) break;
      wrapped = true;
      eventIndex_ = song_.LoopIndex;
      looped_ = true;
      currentTick_ = song_.Events[eventIndex_].Tick;
      tickRemainder_ = 0;
    }
    const TMidiEvent& event = song_.Events[eventIndex_];
    if (event.Tick > currentTick_) return;
    // Advanced before the early return below, or a system-exclusive message would be sent again in
    // the next step.
    ++eventIndex_;
    bool stop = false;
    SendEvent(event, stop);
    if (stop) return;
  }
  // Reached when the events have run out without a further wrap. playing_ stays set until the song
  // is stopped.
  looped_ = true;
}

}  // namespace quorin
