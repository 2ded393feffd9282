#pragma once
#include <array>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>

#include "audio/MidiFile.h"
#include "platform/Clock.h"
#include "platform/MidiOutput.h"

namespace quorin {

// The game's MIDI sequencer. It holds a whole file as one merged event list
// and sends the events itself from DispatchStep, which must run once per
// millisecond (the mixer's ticker, or a test on a virtual clock). It scales
// channel volume and pan by the game's volume, fade and balance, resets the
// synthesizer in five timed stages before the first note, starts half a beat
// before the first note, loops at controller 111 and reports its position in
// ticks. One lock guards everything the main thread and DispatchStep share.
class TMidiPlayer {
 public:
  static constexpr uint32_t kDefaultTempo = 500000;
  static constexpr uint32_t kPeriodMicroseconds = 1000;

  TMidiPlayer(platform::IMidiOutput& output, platform::IClock& clock);
  ~TMidiPlayer();
  TMidiPlayer(const TMidiPlayer&) = delete;
  TMidiPlayer& operator=(const TMidiPlayer&) = delete;

  // Raise EInvalidMidiFile for a malformed header; file errors pass through.
  void Open(const std::string& fileName);
  void OpenBytes(std::span<const uint8_t> bytes, const std::string& fileName);
  void Play();
  void Stop();
  void FadeIn(int32_t ms);
  void FadeOut(int32_t ms);
  void SetVolume(int32_t volume);
  void SetBalance(int32_t balance);
  void SetTempo(int32_t percent);

  bool Playing() const;
  bool Looped() const;
  uint32_t CurrentTick() const;
  uint32_t EffectiveTempo() const;
  std::string FileName() const;
  size_t EventCount() const;

  // One step of the sequencer (one millisecond).
  void DispatchStep();

  // Microseconds per quarter note after the tempo percentage, reduced to a
  // 16-bit quotient times a divisor up to 128; never 0.
  static uint32_t ComputeEffectiveTempo(uint32_t tempo, int32_t percent);

 private:
  uint64_t Now() const { return clock_.NowMs(); }
  void StopLocked();
  // Stops and forgets the song (an open that failed leaves none).
  void DropSong();
  // From the current level toward full (in) or silence (out) over ms, at
  // once when ms is 0. The caller holds mutex_.
  void StartFadeLocked(int32_t ms, bool in);
  void SendControllerAll(uint8_t controller, uint8_t value);
  void SendSysExLocked(uint16_t index);
  void ApplyVolume();
  void ApplyBalance();
  void SendEvent(const TMidiEvent& event, bool& stop);

  platform::IMidiOutput& output_;
  platform::IClock& clock_;
  mutable std::mutex mutex_;

  std::string fileName_;
  TMidiSong song_;
  bool playing_ = false;
  bool looped_ = false;
  uint32_t ticksPerPeriod_ = 0;
  uint32_t tempo_ = kDefaultTempo;
  uint32_t effectiveTempo_ = kDefaultTempo;
  std::array<int32_t, 16> channelVolumes_{};
  std::array<int32_t, 16> channelPans_{};
  size_t eventIndex_ = 0;
  uint32_t currentTick_ = 0;
  uint32_t tickRemainder_ = 0;
  int32_t balance_ = 50;
  int32_t volume_ = 100;
  int32_t tempoPercent_ = 100;
  bool fadingIn_ = false;
  bool fadingOut_ = false;
  int32_t fadeTime_ = 0;
  int32_t fadeLevel_ = 100;
  int32_t fadeStartLevel_ = 100;
  bool gmOnRequested_ = false;
  bool gmOnSent_ = false;
  bool pitchRangeSent_ = false;
  bool volumeApplied_ = false;
  bool balanceApplied_ = false;
  int64_t fadeStartTime_ = 0;
  int64_t lastVolumeTime_ = 0;
  int64_t startTime_ = 0;
};

// a × b ÷ c rounded to the nearest integer (halves away from zero).
int32_t MulDiv(int64_t a, int64_t b, int64_t c);

}  // namespace quorin
