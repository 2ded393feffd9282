/*
 * Builds short mono effects by adding voices into one buffer of doubles and converting the sum to
 * 16-bit samples. Tone and Noise both run through Each, which walks the time span of a voice, and
 * both scale their output with Envelope. MakeSoundEffects gives each effect its own TSynth and
 * takes the samples once all its voices are in.
 */
#include "tools/demo/DemoSounds.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace quorin::demo {
namespace {

constexpr double kPi = 3.14159265358979323846;

// A tiny synthesizer: every effect is a sum of voices with envelopes.
class TSynth {
 public:
  explicit TSynth(double seconds) : buffer_(static_cast<size_t>(seconds * kSoundRate), 0.0) {}

  // A tone sweeping from f0 to f1 Hz; shape 0 sine, 1 square, 2 triangle.
  void Tone(double start, double length, double f0, double f1, double gain, int shape,
            double attack = 0.004) {
    double phase = 0.0;
    Each(start, length, [&](double t, double& out) {
      double f = f0 + (f1 - f0) * (t / length);
      // Summing the phase sample by sample keeps the wave continuous while the frequency sweeps;
      // sin(2 * pi * f * t) with a changing f would reach the wrong pitch.
      phase += f / kSoundRate;
      double p = phase - std::floor(phase), v;
      if (shape == 1)
        v = p < 0.5 ? 1.0 : -1.0;
      else if (shape == 2)
        v = 4.0 * std::abs(p - 0.5) - 1.0;
      else
        v = std::sin(2 * kPi * p);
      out += v * gain * Envelope(t, length, attack);
    });
  }

  // Noise through a one-pole low-pass whose cut-off sweeps from c0 to c1 (0..1).
  void Noise(double start, double length, double c0, double c1, double gain) {
    double state = 0.0;
    Each(start, length, [&](double t, double& out) {
      // The seed runs on across Noise calls but starts at the same value in each TSynth, so every
      // run yields the same noise.
      seed_ = seed_ * 1103515245u + 12345u;
      double white = static_cast<double>((seed_ >> 8) & 0xFFFF) / 32768.0 - 1.0;
      double c = c0 + (c1 - c0) * (t / length);
      // A larger c follows the white noise faster and sounds brighter: c = 1 passes it unchanged,
      // c = 0 would hold the state still.
      state += c * (white - state);
      out += state * gain * Envelope(t, length, 0.002);
    });
  }

  std::vector<int16_t> Samples() const {
    std::vector<int16_t> out;
    out.reserve(buffer_.size());
    // Overlapping voices can sum past 1.0, so clamping comes before the cast; full scale becomes
    // 30000, inside the int16_t limit of 32767.
    for (double v : buffer_)
      out.push_back(static_cast<int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 30000.0)));
    return out;
  }

 private:
  template <typename F>
  void Each(double start, double length, F f) {
    size_t first = static_cast<size_t>(start * kSoundRate);
    size_t count = static_cast<size_t>(length * kSoundRate);
    // A voice that runs past the end of the buffer is cut off there; the buffer never grows.
    for (size_t i = 0; i < count && first + i < buffer_.size(); ++i)
      f(static_cast<double>(i) / kSoundRate, buffer_[first + i]);
  }
  static double Envelope(double t, double length, double attack) {
    double a = std::min(1.0, t / attack);
    // The fade-out lasts 0.05 s, or half the voice if that is shorter: a 0.05 s tone fades over
    // its last 0.025 s. The decay below falls to exp(-2.5), about 0.08, by the end.
    double release = std::clamp((length - t) / std::min(0.05, length * 0.5), 0.0, 1.0);
    return a * release * std::exp(-2.5 * t / length);
  }

  std::vector<double> buffer_;
  uint32_t seed_ = 12345;
};

TSoundEffect Effect(const char* name, const TSynth& s, bool adpcm = false, bool eightBit = false) {
  return {name, s.Samples(), adpcm, eightBit};
}

}  // namespace

std::vector<TSoundEffect> MakeSoundEffects() {
  std::vector<TSoundEffect> all;
  {
    TSynth s(0.05);
    s.Tone(0, 0.05, 1400, 1300, 0.35, 1);
    all.push_back(Effect("Cursor", s, false, true));
  }
  {
    TSynth s(0.14);
    s.Tone(0, 0.06, 880, 880, 0.35, 1);
    s.Tone(0.06, 0.08, 1320, 1320, 0.35, 1);
    all.push_back(Effect("Decision", s));
  }
  {
    TSynth s(0.12);
    s.Tone(0, 0.12, 720, 380, 0.4, 2);
    all.push_back(Effect("Cancel", s));
  }
  {
    TSynth s(0.2);
    s.Tone(0, 0.2, 140, 120, 0.35, 1);
    // Detuned against the first voice by 7 Hz at the start and 5 Hz at the end, which makes the
    // two beat.
    s.Tone(0, 0.2, 147, 125, 0.25, 1);
    all.push_back(Effect("Buzzer", s, false, true));
  }
  {
    TSynth s(0.7);
    s.Noise(0, 0.7, 0.05, 0.6, 0.6);
    s.Tone(0, 0.7, 200, 1200, 0.3, 2);
    all.push_back(Effect("BattleStart", s, true));
  }
  {
    TSynth s(0.35);
    s.Noise(0, 0.35, 0.7, 0.05, 0.6);
    s.Tone(0, 0.3, 900, 200, 0.2, 0);
    all.push_back(Effect("Escape", s));
  }
  {
    TSynth s(0.18);
    s.Noise(0, 0.12, 0.5, 0.2, 0.7);
    s.Tone(0, 0.18, 110, 60, 0.5, 0);
    all.push_back(Effect("EnemyAttack", s));
  }
  {
    TSynth s(0.15);
    s.Noise(0, 0.15, 0.9, 0.3, 0.8);
    all.push_back(Effect("EnemyDamaged", s));
  }
  {
    TSynth s(0.25);
    s.Noise(0, 0.2, 0.3, 0.05, 0.8);
    s.Tone(0, 0.25, 90, 45, 0.6, 0);
    all.push_back(Effect("ActorDamaged", s));
  }
  {
    TSynth s(0.18);
    s.Noise(0, 0.18, 0.1, 0.5, 0.5);
    all.push_back(Effect("Dodge", s));
  }
  {
    TSynth s(0.8);
    s.Noise(0, 0.8, 0.6, 0.02, 0.7);
    s.Tone(0, 0.8, 600, 80, 0.3, 1);
    all.push_back(Effect("EnemyDeath", s, true));
  }
  {
    TSynth s(0.45);
    const double notes[] = {1046.5, 1318.5, 1568.0, 2093.0};
    // Notes start 0.07 s apart and overlap; the last runs from 0.21 to 0.41 s, inside the 0.45 s
    // buffer.
    for (int i = 0; i < 4; ++i) s.Tone(0.07 * i, 0.2, notes[i], notes[i], 0.25, 0);
    all.push_back(Effect("ItemUse", s, true));
  }
  {
    TSynth s(0.5);
    const double notes[] = {523.3, 659.3, 784.0, 1046.5};
    for (int i = 0; i < 4; ++i) s.Tone(0.08 * i, 0.25, notes[i], notes[i], 0.25, 2);
    all.push_back(Effect("Chest", s));
  }
  {
    TSynth s(0.25);
    s.Noise(0, 0.25, 0.2, 0.05, 0.5);
    s.Tone(0, 0.08, 180, 120, 0.3, 2);
    all.push_back(Effect("Door", s));
  }
  {
    TSynth s(0.3);
    s.Tone(0, 0.3, 500, 1500, 0.3, 0);
    s.Tone(0.05, 0.25, 750, 2250, 0.15, 0);
    all.push_back(Effect("Save", s));
  }
  {
    TSynth s(0.12);
    s.Noise(0, 0.12, 0.2, 0.4, 0.4);
    all.push_back(Effect("Step", s, false, true));
  }
  return all;
}

}  // namespace quorin::demo
