/*
 * Renders voices sample by sample and turns the finished mix into a WAV file. A voice converts its
 * start to a frame, shapes an oscillator or noise with an envelope, often through a low-pass, and
 * hands the samples to Buffer::Add, which sums them with what is there. Phase and filter state are
 * local to a call, so voices may overlap freely, but a Noise passed in advances, so the order of
 * calls affects the samples. Master comes after the last voice, then any fades, then WriteWav.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace audiogen {
namespace {

constexpr float kTwoPi = 6.28318530718f;

float Osc(Wave w, float phase) {  // phase in cycles, 0..1
  switch (w) {
    case Wave::Sine:
      return std::sin(kTwoPi * phase);
    case Wave::Triangle:
      return 4.0f * std::fabs(phase - 0.5f) - 1.0f;
    case Wave::Saw:
      return 2.0f * phase - 1.0f;
    case Wave::Square:
      return phase < 0.5f ? 1.0f : -1.0f;
    case Wave::Pulse25:
      return phase < 0.25f ? 1.0f : -1.0f;
  }
  // Reached only by a value outside the enumerators.
  return 0;
}

// One-pole low-pass coefficient for a cut-off in Hz.
float LowPassK(float hz) {
  // The clamp keeps the coefficient strictly between 0 and 1, so the filter cannot overshoot or
  // stall. For example, 1000 Hz gives about 0.12 and 7000 Hz about 0.6.
  return 1.0f - std::exp(-kTwoPi * std::clamp(hz, 10.0f, 20000.0f) / kRate);
}

}  // namespace

// At least one frame is allocated even for zero or negative seconds, so the modulo in Add has no
// zero divisor.
Buffer::Buffer(double seconds, bool loops)
    : samples(static_cast<size_t>(std::max(1.0, seconds * kRate)), 0.0f), loop(loops) {}

void Buffer::Add(long at, float value) {
  const long n = static_cast<long>(samples.size());
  // C++ remainders keep the sign, hence the second step: with 100 frames, -3 becomes 97 and 250
  // becomes 50.
  if (loop) at = ((at % n) + n) % n;
  if (at < 0 || at >= n) return;
  samples[static_cast<size_t>(at)] += value;
}

// A xorshift step; a zero state would stay zero for ever, which is why the constructor replaces
// seed 0. The low 24 bits fit a float exactly and map 0 to -1 and the largest value to 1.
float Noise::Next() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return static_cast<float>(state_ & 0xffffff) / 8388607.5f - 1.0f;
}

float Envelope::At(float t, float hold) const {
  // Zero attack or decay skips its branch, so neither is divided by.
  auto held = [&](float x) {
    if (x < attack) return x / attack;
    x -= attack;
    if (x < decay) return 1.0f - (1.0f - sustain) * (x / decay);
    return sustain;
  };
  if (t < 0) return 0;
  if (t < hold) return held(t);
  const float r = t - hold;
  if (r >= release) return 0;
  // The release starts from the level at `hold`, not from sustain, so a note let go during its
  // attack does not jump: attack 0.01 and hold 0.005 fade from 0.5.
  return held(hold) * (1.0f - r / release);
}

float MidiToHz(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

void PlayTone(Buffer& out, const Tone& tone, double start, float note, float hold, float gain) {
  const long first = std::lround(start * kRate);
  const int count = static_cast<int>(tone.env.Length(hold) * kRate) + 1;
  const float ratio2 = std::pow(2.0f, tone.detune / 1200.0f);
  // The second oscillator starts 0.3 of a cycle ahead, so the pair does not begin in step.
  float phase = 0, phase2 = 0.3f, lp = 0, lp2 = 0;
  for (int i = 0; i < count; ++i) {
    const float t = static_cast<float>(i) / kRate;
    float semis = 0;
    if (tone.glideFrom != 0 && t < tone.glideTime)
      semis = tone.glideFrom * (1 - t / tone.glideTime);
    // The vibrato fades in over the first third of a second.
    float cents = tone.vibratoCents * std::sin(kTwoPi * tone.vibratoHz * t) * std::min(1.0f, t * 3);
    const float hz = MidiToHz(note + semis + cents / 100.0f);
    // Adding up the phase, rather than computing it from t, keeps the wave continuous while glide
    // and vibrato change the pitch. The floor keeps it in the 0..1 range Osc expects.
    phase += hz / kRate;
    phase -= std::floor(phase);
    float v = Osc(tone.wave, phase);
    if (tone.detune != 0) {
      phase2 += hz * ratio2 / kRate;
      phase2 -= std::floor(phase2);
      v = 0.5f * (v + Osc(tone.wave, phase2));
    }
    const float e = tone.env.At(t, hold);
    // With a cut-off of 9000 and a floor of 2000, an envelope level of 0.5 gives 5500 Hz.
    const float k = LowPassK(tone.cutoffFloor + (tone.cutoff - tone.cutoffFloor) * e);
    lp += k * (v - lp);
    lp2 += k * (lp - lp2);  // two poles: a softer, rounder top
    out.Add(first + i, lp2 * e * gain);
  }
}

void PlayKick(Buffer& out, double start, float gain) {
  PlaySweep(out, start, 0.35f, 150.0f, 42.0f, gain, 0.001f);
  // a click of the beater
  PlaySweep(out, start, 0.012f, 1800.0f, 600.0f, gain * 0.25f, 0.0005f);
}

// The noise outlasts the pitched body by 0.06 s, leaving a hissing tail.
void PlaySnare(Buffer& out, double start, float gain, Noise& noise) {
  PlaySweep(out, start, 0.12f, 220.0f, 170.0f, gain * 0.5f);
  PlayNoise(out, start, 0.18f, gain * 0.7f, 7000.0f, 3000.0f, 0.001f, noise);
}

void PlayHat(Buffer& out, double start, float gain, float length, Noise& noise) {
  const long first = std::lround(start * kRate);
  const int count = static_cast<int>(length * kRate);
  float lp = 0;
  const float k = LowPassK(7000.0f);
  for (int i = 0; i < count; ++i) {
    const float n = noise.Next();
    lp += k * (n - lp);
    const float hp = n - lp;  // what the low-pass leaves out: the hiss
    // Falls to about 0.0025 by the end, so the hat needs no separate release.
    const float e = std::exp(-6.0f * static_cast<float>(i) / count);
    out.Add(first + i, hp * e * gain);
  }
}

void PlayNoise(Buffer& out, double start, float length, float gain, float cutoff, float cutoffEnd,
               float attack, Noise& noise) {
  const long first = std::lround(start * kRate);
  const int count = static_cast<int>(length * kRate);
  float lp = 0, lp2 = 0;
  for (int i = 0; i < count; ++i) {
    const float x = static_cast<float>(i) / count;
    // The sweep is even in octaves, so both cut-offs must be positive: 6000 to 500 passes about
    // 1732 halfway.
    const float hz = cutoff * std::pow(cutoffEnd / cutoff, x);
    const float k = LowPassK(hz);
    lp += k * (noise.Next() - lp);
    lp2 += k * (lp - lp2);
    const float t = static_cast<float>(i) / kRate;
    // The floor on attack avoids dividing by zero; the squared term brings the burst down to
    // silence.
    const float e = std::min(1.0f, t / std::max(attack, 1e-4f)) * std::pow(1.0f - x, 2.0f);
    out.Add(first + i, lp2 * e * gain * 1.6f);
  }
}

void PlaySweep(Buffer& out, double start, float length, float fromHz, float toHz, float gain,
               float attack) {
  const long first = std::lround(start * kRate);
  const int count = static_cast<int>(length * kRate);
  float phase = 0;
  for (int i = 0; i < count; ++i) {
    const float x = static_cast<float>(i) / count;
    const float hz = fromHz * std::pow(toHz / fromHz, x);
    phase += hz / kRate;
    phase -= std::floor(phase);
    const float t = static_cast<float>(i) / kRate;
    // The exponential alone would stop at about 0.018; the last factor takes it to zero, so the
    // end does not click.
    const float e = std::min(1.0f, t / attack) * std::exp(-4.0f * x) * (1.0f - x);
    out.Add(first + i, std::sin(kTwoPi * phase) * e * gain);
  }
}

// Needs two passes, as the peak is known only once every sample has been through tanh. A silent
// buffer returns early instead of dividing by zero.
void Master(Buffer& b, float peakDb) {
  float peak = 0;
  for (float& s : b.samples) {
    s = std::tanh(s);
    peak = std::max(peak, std::fabs(s));
  }
  if (peak <= 0) return;
  const float scale = std::pow(10.0f, peakDb / 20.0f) / peak;
  for (float& s : b.samples) s *= scale;
}

void FadeEdges(Buffer& b, float inSeconds, float outSeconds) {
  const int n = b.frames();
  // Limited to the buffer's length for very short sounds; a zero-length fade skips its loop and
  // the division in it.
  const int in = std::min(n, static_cast<int>(inSeconds * kRate));
  const int outN = std::min(n, static_cast<int>(outSeconds * kRate));
  for (int i = 0; i < in; ++i) b.samples[static_cast<size_t>(i)] *= static_cast<float>(i) / in;
  for (int i = 0; i < outN; ++i)
    b.samples[static_cast<size_t>(n - 1 - i)] *= static_cast<float>(i) / outN;
}

bool WriteWav(const std::string& path, const Buffer& b) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    std::fprintf(stderr, "audiogen: cannot write %s\n", path.c_str());
    return false;
  }
  // Writes the bytes low first by shifting, so the file is the same whatever the host's byte
  // order.
  auto u32 = [&](uint32_t v) {
    const unsigned char bytes[4] = {
        static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
        static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
    std::fwrite(bytes, 1, 4, f);
  };
  auto u16 = [&](uint16_t v) {
    const unsigned char bytes[2] = {static_cast<unsigned char>(v),
                                    static_cast<unsigned char>(v >> 8)};
    std::fwrite(bytes, 1, 2, f);
  };
  const uint32_t dataBytes = static_cast<uint32_t>(b.samples.size() * 2);
  std::fwrite("RIFF", 1, 4, f);
  // The size counts what follows this field: 0.25 s is 12000 samples, so 24000 data bytes and
  // 24036 here.
  u32(36 + dataBytes);
  std::fwrite("WAVEfmt ", 1, 8, f);
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(kRate);
  u32(kRate * 2);
  u16(2);
  u16(16);
  std::fwrite("data", 1, 4, f);
  u32(dataBytes);
  for (float s : b.samples) {
    // Without the clamp a sample of 1.1 would wrap to a loud negative value in 16 bits.
    const float c = std::clamp(s, -1.0f, 1.0f);
    u16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(c * 32767.0f))));
  }
  // Closing flushes buffered data, so a write error may show up only here.
  const bool ok = std::fclose(f) == 0;
  if (!ok) std::fprintf(stderr, "audiogen: cannot finish %s\n", path.c_str());
  return ok;
}

}  // namespace audiogen
