#pragma once
// The generator's instruments and the buffer they play into. Everything is
// mono float at kRate; a voice adds itself into a Buffer at a start frame and
// wraps past the end when the buffer is a loop, so a note still ringing at the
// end of a track sounds again at its start and the seam cannot click.
#include <cstdint>
#include <string>
#include <vector>

namespace audiogen {

inline constexpr int kRate = 48000;

struct Buffer {
  std::vector<float> samples;
  bool loop = false;  // tails wrap to the start instead of being cut

  explicit Buffer(double seconds, bool loops = false);
  int frames() const { return static_cast<int>(samples.size()); }
  // Adds `value` at frame `at` (wrapped on a loop, dropped past the end otherwise).
  void Add(long at, float value);
};

// Deterministic noise so every build writes the same files.
class Noise {
 public:
  explicit Noise(uint32_t seed) : state_(seed ? seed : 1u) {}
  float Next();  // -1..1
 private:
  uint32_t state_;
};

struct Envelope {
  float attack = 0.005f, decay = 0.1f, sustain = 0.7f, release = 0.1f;
  // Level at t seconds into a note held for `hold` seconds.
  float At(float t, float hold) const;
  float Length(float hold) const { return hold + release; }
};

float MidiToHz(float note);

enum class Wave { Sine, Triangle, Saw, Square, Pulse25 };

// A pitched note: oscillator, envelope, a one-pole low-pass whose cut-off
// follows the envelope, optional vibrato and pitch glide.
struct Tone {
  Wave wave = Wave::Saw;
  Envelope env;
  float detune = 0;           // cents of a second oscillator mixed in (0: none)
  float cutoff = 4000;        // Hz at the envelope's peak
  float cutoffFloor = 400;    // Hz at silence
  float vibratoHz = 0, vibratoCents = 0;
  float glideFrom = 0;        // semitones above the note at its start, gliding down
  float glideTime = 0.05f;
};

void PlayTone(Buffer& out, const Tone& tone, double start, float note, float hold, float gain);

// Drums and noises.
void PlayKick(Buffer& out, double start, float gain);
void PlaySnare(Buffer& out, double start, float gain, Noise& noise);
void PlayHat(Buffer& out, double start, float gain, float length, Noise& noise);
// Band-limited noise burst: a low-pass at `cutoff` sweeping to `cutoffEnd`.
void PlayNoise(Buffer& out, double start, float length, float gain, float cutoff,
               float cutoffEnd, float attack, Noise& noise);
// A sine whose pitch sweeps exponentially from `fromHz` to `toHz`.
void PlaySweep(Buffer& out, double start, float length, float fromHz, float toHz, float gain,
               float attack = 0.002f);

// Scales to `peakDb` below full scale after a gentle soft clip.
void Master(Buffer& b, float peakDb);
// Short fades so an effect neither starts nor ends on a click.
void FadeEdges(Buffer& b, float inSeconds, float outSeconds);

bool WriteWav(const std::string& path, const Buffer& b);

}  // namespace audiogen
