/*
 * Keeps wave sounds loaded in the mixer and works out the volume, pan and frequency of their
 * voices. A buffer loads one file, then Play() takes its copies in rotation, each with its own
 * settings. Volume and fade level meet in UpdateCopy(), so a fade moves on only when Update()
 * runs, directly or through a setter. The player owns one buffer for music and a resizable row for
 * sounds, and updates them together.
 */
#include "audio/WavePlayer.h"

#include <algorithm>

#include "audio/AudioFiles.h"
#include "audio/MidiPlay.h"
#include "audio/WaveFile.h"

namespace quorin {

TWaveBuffer::TWaveBuffer(TAudioMixer& mixer, platform::IClock& clock,
                         platform::IAudioDecoder& decoder)
    : mixer_(mixer), clock_(clock), decoder_(decoder) {}

TWaveBuffer::~TWaveBuffer() {
  Clear();
}

// Negative means every copy, and an index of kCopies or more is ignored.
template <typename F>
void TWaveBuffer::ForCopies(int copy, F&& f) {
  if (copy < 0) {
    for (TCopy& c : copies_) f(c);
  } else if (copy < kCopies) {
    f(copies_[copy]);
  }
}

void TWaveBuffer::Clear() {
  Stop();
  for (TCopy& c : copies_) {
    if (c.Voice) mixer_.RemoveVoice(c.Voice);
    c = TCopy{};
  }
  sound_.reset();
  fileName_.clear();
  nextCopy_ = 0;
}

void TWaveBuffer::LoadFromFile(const std::string& fileName) {
  Clear();
  const std::vector<uint8_t> bytes = ReadAudioFile(fileName);
  auto sound = std::make_shared<const platform::TPcmSound>(ReadWaveFile(bytes, decoder_));
  // Set only after reading has succeeded, so a throw above leaves the buffer empty. The setters
  // below need it: without it SetTempo() would work with rate 0 and Update() would do nothing.
  sound_ = sound;
  for (TCopy& c : copies_) c.Voice = mixer_.AddVoice(sound);
  fileName_ = fileName;
  SetPan(-1, 50);
  SetVolume(-1, 100);
  SetTempo(-1, 100);
}

void TWaveBuffer::Play(int32_t volume, int32_t tempo, int32_t pan, bool loop) {
  if (!sound_) return;
  const int c = nextCopy_;
  TCopy& copy = copies_[c];
  // The old fade is cleared before SetVolume(), which computes the output from FadeLevel; a copy
  // left at 0 by a fade out would otherwise start silent.
  copy.FadingIn = copy.FadingOut = false;
  copy.FadeTime = 0;
  copy.FadeLevel = 100;
  SetVolume(c, volume);
  SetTempo(c, tempo);
  SetPan(c, pan);
  // The copy may still be playing from an earlier round: a fifth Play() cuts off the first and
  // starts it again from the beginning.
  mixer_.Stop(copy.Voice);
  mixer_.SetPosition(copy.Voice, 0);
  mixer_.Play(copy.Voice, loop);
  nextCopy_ = (c + 1) % kCopies;
}

void TWaveBuffer::Stop() {
  for (TCopy& c : copies_) {
    if (c.Voice) mixer_.Stop(c.Voice);
  }
}

void TWaveBuffer::SetPan(int copy, int32_t value) {
  ForCopies(copy, [&](TCopy& c) {
    c.Pan = std::clamp(value, 0, 100);
    // Maps 0, 50 and 100 to -3000, 0 and 3000.
    c.OutPan = c.Pan * 60 - 3000;
    if (c.Voice) mixer_.SetPan(c.Voice, c.OutPan);
  });
}

void TWaveBuffer::SetVolume(int copy, int32_t value) {
  ForCopies(copy, [&](TCopy& c) { c.Volume = std::clamp(value, 0, 100); });
  Update();
}

void TWaveBuffer::SetTempo(int copy, int32_t value) {
  const int64_t rate = sound_ ? sound_->SampleRate : 0;
  ForCopies(copy, [&](TCopy& c) {
    c.Tempo = std::clamp(value, 1, 10000);
    // A 22050 Hz sound at tempo 150 gives 33075 Hz. The product is 64-bit, as a high rate times
    // 10000 can pass 32 bits.
    c.OutFrequency = static_cast<int>(std::clamp<int64_t>(c.Tempo * rate / 100, 100, 100000));
    if (c.Voice) mixer_.SetFrequency(c.Voice, c.OutFrequency);
  });
}

void TWaveBuffer::FadeIn(int32_t ms) {
  // Copy 0 answers for all, so calling this again while it fades in does not restart the fade.
  if (!copies_[0].FadingIn) StartFade(ms, true);
}

void TWaveBuffer::FadeOut(int32_t ms) {
  if (!copies_[0].FadingOut) StartFade(ms, false);
}

void TWaveBuffer::StartFade(int32_t ms, bool in) {
  const int32_t from = in ? 0 : 100;
  const int64_t now = Now();
  for (TCopy& c : copies_) {
    c.FadingIn = in && ms != 0;
    c.FadingOut = !in && ms != 0;
    c.FadeTime = ms;
    // A fade starts from its end of the range, whatever the level was. With ms 0 the level jumps
    // to the target, 100 for in and 0 for out, and no fade is marked as running.
    c.FadeLevel = ms != 0 ? from : 100 - from;
    c.FadeStart = now;
  }
  Update();
}

bool TWaveBuffer::CopyPlaying(int copy) const {
  return copies_[copy].Voice && mixer_.IsPlaying(copies_[copy].Voice);
}

bool TWaveBuffer::IsPlaying() const {
  for (int c = 0; c < kCopies; ++c) {
    if (CopyPlaying(c)) return true;
  }
  return false;
}

double TWaveBuffer::Position() const {
  if (!sound_ || sound_->SampleRate <= 0) return 0.0;
  for (int c = 0; c < kCopies; ++c) {
    if (CopyPlaying(c)) {
      return static_cast<double>(mixer_.Position(copies_[c].Voice)) / sound_->SampleRate;
    }
  }
  return 0.0;
}

void TWaveBuffer::UpdateCopy(TCopy& c) {
  const int64_t now = Now();
  if (c.FadingIn && c.FadeTime != 0) {
    // 500 ms into a 2000 ms fade the level is 25 here, and 75 in the fade out below.
    c.FadeLevel = MulDiv(now - c.FadeStart, 100, c.FadeTime);
    if (c.FadeLevel >= 100) {
      c.FadeLevel = 100;
      c.FadingIn = false;
    }
  }
  if (c.FadingOut && c.FadeTime != 0) {
    c.FadeLevel = 100 - MulDiv(now - c.FadeStart, 100, c.FadeTime);
    if (c.FadeLevel <= 0) {
      c.FadeLevel = 0;
      c.FadingOut = false;
    }
  }
  const int32_t product = c.Volume * c.FadeLevel;
  // Volume 80 at fade level 50 gives 4000, then 40 * 35 - 3500 = -2100; full volume gives 0.
  // Products from 1 to 99 give -3500, and only 0 is kSilence.
  c.OutVolume = product == 0 ? TAudioMixer::kSilence : (product / 100) * 35 - 3500;
  mixer_.SetVolume(c.Voice, c.OutVolume);
}

void TWaveBuffer::Update() {
  // Stands in for a check of each voice, since UpdateCopy() passes c.Voice to the mixer unchecked.
  if (!sound_) return;
  for (TCopy& c : copies_) UpdateCopy(c);
}

TWavePlayer::TWavePlayer(TAudioMixer& mixer, platform::IClock& clock,
                         platform::IAudioDecoder& decoder)
    : mixer_(mixer),
      clock_(clock),
      decoder_(decoder),
      music_(std::make_unique<TWaveBuffer>(mixer, clock, decoder)) {}

TWavePlayer::~TWavePlayer() = default;

void TWavePlayer::SetSoundCount(int count) {
  const size_t n = static_cast<size_t>(std::max(count, 0));
  // Shrinking destroys the channels at the end, whose destructors take their voices out of the
  // mixer; the remaining ones keep their sounds. A negative count removes all.
  if (n < channels_.size()) {
    channels_.resize(n);
    return;
  }
  while (channels_.size() < n) {
    channels_.push_back(std::make_unique<TWaveBuffer>(mixer_, clock_, decoder_));
  }
}

void TWavePlayer::Update() {
  music_->Update();
  for (auto& channel : channels_) channel->Update();
}

}  // namespace quorin
