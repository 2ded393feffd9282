/*
 * Mixes PCM voices and streams into interleaved stereo floats and drives the tickers in time with
 * the output. Render cuts the buffer at millisecond boundaries, runs the tickers at each one, lets
 * voices and streams add their sound to the segment up to the next, and clips the sum at the end.
 * It holds mutex_ throughout, so changes to voices made from other threads take effect between two
 * renders. That mutex is not recursive: tickers and streams must not call mixer methods that lock
 * it.
 */
#include "audio/Mixer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

namespace quorin {

namespace {
constexpr float kSampleScale = 1.0f / 32768.0f;
constexpr float kFracScale = 1.0f / 4294967296.0f;
}  // namespace

// Waits in real time and does not advance NowMs, which moves only as Render produces sound.
void TAudioMixer::TMixerClock::SleepMs(uint32_t ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// A rate that is not positive falls back to 44100, which keeps the divisions by rate_ from
// dividing by zero.
TAudioMixer::TAudioMixer(int sampleRate) : rate_(sampleRate > 0 ? sampleRate : 44100) {}

TAudioMixer::~TAudioMixer() = default;

float TAudioMixer::Gain(int hundredthsDb) {
  if (hundredthsDb <= kSilence) return 0.0f;
  if (hundredthsDb >= 0) return 1.0f;
  // -600 gives 10^-0.3, about 0.5. Gains never exceed 1.
  return static_cast<float>(std::pow(10.0, hundredthsDb / 2000.0));
}

TAudioMixer::TVoice* TAudioMixer::Find(TVoiceId id) {
  auto it = voices_.find(id);
  return it == voices_.end() ? nullptr : &it->second;
}

const TAudioMixer::TVoice* TAudioMixer::Find(TVoiceId id) const {
  auto it = voices_.find(id);
  return it == voices_.end() ? nullptr : &it->second;
}

void TAudioMixer::UpdateGains(TVoice& voice) {
  const float gain = Gain(voice.Volume);
  voice.GainLeft = gain * (voice.Pan > 0 ? Gain(-voice.Pan) : 1.0f);
  voice.GainRight = gain * (voice.Pan < 0 ? Gain(voice.Pan) : 1.0f);
}

TAudioMixer::TVoiceId TAudioMixer::AddVoice(std::shared_ptr<const platform::TPcmSound> sound) {
  std::lock_guard lock(mutex_);
  const TVoiceId id = nextVoice_++;
  TVoice& voice = voices_[id];
  voice.Sound = std::move(sound);
  // A voice without a sound takes the mixer's rate and stays silent, since Play refuses to start
  // it.
  const int rate = voice.Sound ? voice.Sound->SampleRate : rate_;
  voice.Frequency = std::clamp(rate, kMinFrequency, kMaxFrequency);
  // Source frames per output frame in 32.32 fixed point: a 22050 Hz sound on a 44100 Hz mixer gets
  // 2^31, half a frame.
  voice.Step = (static_cast<uint64_t>(voice.Frequency) << 32) / static_cast<uint64_t>(rate_);
  UpdateGains(voice);
  return id;
}

void TAudioMixer::RemoveVoice(TVoiceId id) {
  decltype(voices_)::node_type node;
  {
    std::lock_guard lock(mutex_);
    node = voices_.extract(id);
  }
  // The samples (when this was their last voice) are freed outside the lock.
}

void TAudioMixer::SetFrequency(TVoiceId id, int hz) {
  std::lock_guard lock(mutex_);
  if (TVoice* v = Find(id)) {
    v->Frequency = std::clamp(hz, kMinFrequency, kMaxFrequency);
    v->Step = (static_cast<uint64_t>(v->Frequency) << 32) / static_cast<uint64_t>(rate_);
  }
}

void TAudioMixer::SetVolume(TVoiceId id, int hundredthsDb) {
  std::lock_guard lock(mutex_);
  if (TVoice* v = Find(id)) {
    v->Volume = std::clamp(hundredthsDb, kSilence, 0);
    UpdateGains(*v);
  }
}

void TAudioMixer::SetPan(TVoiceId id, int hundredthsDb) {
  std::lock_guard lock(mutex_);
  if (TVoice* v = Find(id)) {
    v->Pan = std::clamp(hundredthsDb, kSilence, -kSilence);
    UpdateGains(*v);
  }
}

void TAudioMixer::Play(TVoiceId id, bool loop) {
  std::lock_guard lock(mutex_);
  if (TVoice* v = Find(id)) {
    v->Loop = loop;
    // Play resumes at the cursor and does not rewind. A voice that has run to its end needs
    // SetPosition before it can start again. MixVoice relies on this check, as it dereferences
    // Sound untested.
    v->Playing = v->Sound && v->Sound->Frames() > 0 && (v->Cursor >> 32) < v->Sound->Frames();
  }
}

void TAudioMixer::Stop(TVoiceId id) {
  std::lock_guard lock(mutex_);
  if (TVoice* v = Find(id)) v->Playing = false;
}

void TAudioMixer::SetPosition(TVoiceId id, uint64_t frame) {
  std::lock_guard lock(mutex_);
  if (TVoice* v = Find(id)) v->Cursor = frame << 32;
}

bool TAudioMixer::IsPlaying(TVoiceId id) const {
  std::lock_guard lock(mutex_);
  const TVoice* v = Find(id);
  return v && v->Playing;
}

uint64_t TAudioMixer::Position(TVoiceId id) const {
  std::lock_guard lock(mutex_);
  const TVoice* v = Find(id);
  return v ? v->Cursor >> 32 : 0;
}

int TAudioMixer::Frequency(TVoiceId id) const {
  std::lock_guard lock(mutex_);
  const TVoice* v = Find(id);
  return v ? v->Frequency : 0;
}

void TAudioMixer::AddStream(IMixerStream& stream) {
  std::lock_guard lock(mutex_);
  // Only the pointer is kept: the caller owns the stream and must remove it before destroying it.
  streams_.push_back(&stream);
}

void TAudioMixer::RemoveStream(IMixerStream& stream) {
  std::lock_guard lock(mutex_);
  std::erase(streams_, &stream);
}

TAudioMixer::THookId TAudioMixer::AddTicker(std::function<void()> ticker) {
  std::lock_guard lock(mutex_);
  const THookId id = nextHook_++;
  tickers_[id] = std::move(ticker);
  return id;
}

void TAudioMixer::RemoveTicker(THookId id) {
  std::lock_guard lock(mutex_);
  tickers_.erase(id);
}

TAudioMixer::THookId TAudioMixer::AddFeeder(std::function<void(size_t)> feeder) {
  THookId id;
  {
    // The two locks are taken one after the other, never nested, so this cannot deadlock with a
    // feeder that uses mutex_ while Prepare holds feederMutex_.
    std::lock_guard lock(mutex_);
    id = nextHook_++;
  }
  std::lock_guard lock(feederMutex_);
  feeders_[id] = std::move(feeder);
  return id;
}

void TAudioMixer::RemoveFeeder(THookId id) {
  std::lock_guard lock(feederMutex_);
  feeders_.erase(id);
}

void TAudioMixer::Prepare(size_t frames) {
  std::lock_guard lock(feederMutex_);
  // Feeders may call the mixer's voice methods, but adding or removing a feeder from here would
  // lock feederMutex_ twice.
  for (auto& [id, feeder] : feeders_) feeder(frames);
}

void TAudioMixer::MixVoice(TVoice& voice, float* out, size_t frames) {
  const platform::TPcmSound& sound = *voice.Sound;
  const uint64_t count = sound.Frames();
  if (count == 0) {
    voice.Playing = false;
    return;
  }
  const int16_t* data = sound.Samples.data();
  const bool stereo = sound.Channels == 2;
  const uint64_t length = count << 32;
  for (size_t i = 0; i < frames; ++i) {
    // Tested before each frame is read, because SetPosition may have put the cursor beyond the
    // end.
    if (voice.Cursor >= length) {
      if (!voice.Loop) {
        voice.Playing = false;
        return;
      }
      // The modulo keeps the fraction, so a loop stays in time, and it copes with a step longer
      // than the whole sound.
      voice.Cursor %= length;
    }
    const uint64_t index = voice.Cursor >> 32;
    const float frac = static_cast<float>(voice.Cursor & 0xFFFFFFFFu) * kFracScale;
    // The last frame blends into the first when looping; otherwise it is paired with itself, which
    // avoids reading past the samples.
    const uint64_t next = index + 1 < count ? index + 1 : (voice.Loop ? 0 : index);
    float left, right;
    if (stereo) {
      const float l0 = data[index * 2], l1 = data[next * 2];
      const float r0 = data[index * 2 + 1], r1 = data[next * 2 + 1];
      left = l0 + (l1 - l0) * frac;
      right = r0 + (r1 - r0) * frac;
    } else {
      const float s0 = data[index], s1 = data[next];
      left = right = s0 + (s1 - s0) * frac;
    }
    out[i * 2] += left * kSampleScale * voice.GainLeft;
    out[i * 2 + 1] += right * kSampleScale * voice.GainRight;
    voice.Cursor += voice.Step;
  }
  // Settles the state right after the last frame, so IsPlaying and Position are correct without
  // waiting for another render.
  if (voice.Cursor >= length) {
    if (voice.Loop) {
      voice.Cursor %= length;
    } else {
      voice.Playing = false;
    }
  }
}

void TAudioMixer::Render(float* buffer, size_t frames) {
  std::lock_guard lock(mutex_);
  std::fill(buffer, buffer + frames * 2, 0.0f);
  size_t done = 0;
  while (done < frames) {
    // Tick 0 falls on frame 0, before any sound. The equality test works because segments stop
    // exactly at the boundary, and framePos_ carries on from one call to the next.
    if (framePos_ == nextTickFrame_) {
      // Published before the tickers run, so that they read the time of their own tick.
      nowMs_.store(tickIndex_, std::memory_order_release);
      for (auto& [id, ticker] : tickers_) ticker();
      ++tickIndex_;
      // Derived from the tick number, not by adding a rounded length, so errors do not build up:
      // at 44100 Hz the boundaries are 44, 88, 132 and, for tick 10, exactly 441.
      nextTickFrame_ = tickIndex_ * static_cast<uint64_t>(rate_) / 1000;
    }
    const size_t segment =
        static_cast<size_t>(std::min<uint64_t>(frames - done, nextTickFrame_ - framePos_));
    float* out = buffer + done * 2;
    for (auto& [id, voice] : voices_) {
      if (voice.Playing) MixVoice(voice, out, segment);
    }
    for (IMixerStream* stream : streams_) stream->Mix(out, segment);
    done += segment;
    framePos_ += segment;
  }
  // Clipping waits until everything is summed, so sounds that partly cancel each other are not cut
  // early.
  for (size_t i = 0; i < frames * 2; ++i) buffer[i] = std::clamp(buffer[i], -1.0f, 1.0f);
}

void TAudioMixer::RenderS16(int16_t* buffer, size_t frames) {
  // scratch_ is used outside the lock, so calls to RenderS16 must not overlap.
  scratch_.resize(frames * 2);
  Render(scratch_.data(), frames);
  for (size_t i = 0; i < frames * 2; ++i) {
    // Scaling by 32767 keeps a full-scale +1.0 inside the 16-bit range; -1.0 becomes -32767.
    buffer[i] = static_cast<int16_t>(std::lrint(scratch_[i] * 32767.0f));
  }
}

}  // namespace quorin
