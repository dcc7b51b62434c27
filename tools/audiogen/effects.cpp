/*
 * Builds the game's short sound effects by mixing synthesised voices into buffers. Each builder
 * makes a one-shot buffer of fixed length, adds tones, sweeps and noise at start times in seconds,
 * and returns it through Finish, which sets the level and softens the ends. Builders share no
 * state: those that use noise seed their own generator, so a clip comes out the same whatever was
 * rendered before it. Effects() pairs the builders with resource paths, and nothing is rendered
 * until an entry's make is called.
 */
#include "effects.h"

#include <cmath>

namespace audiogen {
namespace {

// The gains inside a builder set the balance between its voices; the final loudness comes from
// peakDb, so -3 dB leaves the peak near 0.71 of full scale. The fades run last, on the finished
// level.
Buffer Finish(Buffer b, float peakDb = -3.0f) {
  Master(b, peakDb);
  FadeEdges(b, 0.001f, 0.01f);
  return b;
}

// With sustain at zero a held note dies away by itself once attack and decay are over, like
// something struck.
Tone Blip(Wave w, float attack, float decay, float release) {
  Tone t;
  t.wave = w;
  t.env = {attack, decay, 0.0f, release};
  t.cutoff = 9000;
  t.cutoffFloor = 2000;
  return t;
}

// A rising run of notes (coins, jingles).
void Arpeggio(Buffer& b, const Tone& t, double start, const std::vector<float>& notes, double gap,
              float hold, float gain) {
  // Notes may overlap: only the starts are spaced by gap, and hold can be longer than it.
  for (size_t i = 0; i < notes.size(); ++i)
    PlayTone(b, t, start + gap * static_cast<double>(i), notes[i], hold, gain);
}

Buffer Pistol() {
  Buffer b(0.25);
  Noise n(3);
  // Mind the argument order: PlayNoise takes its gain before the two frequencies, PlaySweep after
  // them.
  PlayNoise(b, 0, 0.16f, 0.9f, 6000, 500, 0.0005f, n);
  PlaySweep(b, 0, 0.12f, 420, 90, 0.8f, 0.0005f);
  return Finish(b);
}

Buffer Shotgun() {
  Buffer b(0.55);
  Noise n(5);
  PlayNoise(b, 0, 0.45f, 1.0f, 4000, 200, 0.0005f, n);
  PlaySweep(b, 0, 0.25f, 180, 45, 1.0f, 0.0005f);
  // Continues from the state the first burst left in n, so swapping the two calls changes the
  // samples written.
  PlayNoise(b, 0.02, 0.3f, 0.4f, 9000, 1500, 0.0005f, n);
  return Finish(b);
}

Buffer Flamer() {
  Buffer b(0.6);
  Noise n(7);
  // a roar that swells and fades: a slow attack, a rumble below
  PlayNoise(b, 0, 0.58f, 1.0f, 1800, 600, 0.08f, n);
  PlayNoise(b, 0.05, 0.5f, 0.5f, 5000, 2500, 0.1f, n);
  PlaySweep(b, 0, 0.5f, 70, 55, 0.4f, 0.05f);
  return Finish(b);
}

Buffer Launcher() {
  Buffer b(0.7);
  Noise n(9);
  PlaySweep(b, 0, 0.35f, 90, 40, 1.0f, 0.001f);
  PlayNoise(b, 0, 0.2f, 0.5f, 2500, 400, 0.001f, n);
  PlayNoise(b, 0.05, 0.6f, 0.45f, 1200, 3000, 0.1f, n);  // the rocket's hiss going away
  return Finish(b);
}

Buffer Blaster() {
  Buffer b(0.3);
  PlaySweep(b, 0, 0.22f, 2400, 300, 0.9f, 0.001f);
  // Runs about a fourth below the first sweep all the way down (2400:1800, then 300:220).
  PlaySweep(b, 0, 0.22f, 1800, 220, 0.5f, 0.001f);
  return Finish(b);
}

Buffer Hit() {
  Buffer b(0.12);
  Noise n(13);
  PlayNoise(b, 0, 0.08f, 0.8f, 3000, 800, 0.0005f, n);
  PlaySweep(b, 0, 0.07f, 260, 120, 0.7f, 0.0005f);
  return Finish(b, -4.0f);
}

// A groan: a saw glided down, filtered, with a wobble.
void Groan(Buffer& b, double start, float fromNote, float length, float gain, float wobble) {
  Tone t;
  t.wave = Wave::Saw;
  // Release is 0.4 of length and the hold below is 0.6, so the voice ends exactly at start +
  // length: for 0.6 s, 0.36 held and 0.24 fading.
  t.env = {0.04f, length * 0.5f, 0.6f, length * 0.4f};
  t.cutoff = 1400;
  t.cutoffFloor = 200;
  t.vibratoHz = wobble;
  t.vibratoCents = 60;
  // The pitch starts five semitones above fromNote and takes the whole length to come down to it.
  t.glideFrom = 5;
  t.glideTime = length;
  PlayTone(b, t, start, fromNote, length * 0.6f, gain);
}

Buffer ZombieDeath() {
  Buffer b(0.8);
  Noise n(17);
  Groan(b, 0, 40, 0.6f, 0.8f, 7);
  PlayNoise(b, 0, 0.35f, 0.4f, 1500, 300, 0.01f, n);
  return Finish(b);
}

Buffer BossRoar() {
  Buffer b(1.8);
  Noise n(19);
  Groan(b, 0, 31, 1.5f, 0.8f, 9);
  // A fifth above the first groan, with a different wobble rate so the two drift against each
  // other.
  Groan(b, 0.02, 38, 1.4f, 0.5f, 11);
  PlayNoise(b, 0, 1.6f, 0.6f, 900, 350, 0.15f, n);
  return Finish(b, -2.0f);
}

Buffer BossDeath() {
  Buffer b(2.4);
  Noise n(23);
  Groan(b, 0, 34, 1.4f, 0.8f, 5);
  PlaySweep(b, 0.6, 1.4f, 110, 30, 0.9f, 0.01f);  // the fall
  PlayNoise(b, 0.6, 1.6f, 0.7f, 2000, 120, 0.005f, n);
  return Finish(b, -2.0f);
}

Buffer HordeWarning() {
  Buffer b(1.6);
  Tone siren;
  siren.wave = Wave::Square;
  siren.env = {0.02f, 0.1f, 0.8f, 0.08f};
  siren.cutoff = 2500;
  siren.cutoffFloor = 800;
  for (int i = 0; i < 3; ++i) {
    // Each tone lasts 0.26 s with its release, so the pair overlaps slightly and ends at 0.46,
    // just before the next round.
    PlayTone(b, siren, 0.5 * i, 74, 0.18f, 0.5f);
    PlayTone(b, siren, 0.5 * i + 0.2, 69, 0.18f, 0.5f);
  }
  return Finish(b);
}

Buffer CoinCollect() {
  Buffer b(0.3);
  Arpeggio(b, Blip(Wave::Square, 0.002f, 0.08f, 0.05f), 0, {88, 95}, 0.06, 0.05f, 0.5f);
  return Finish(b, -5.0f);
}

Buffer CoinCredit() {
  Buffer b(0.35);
  Arpeggio(b, Blip(Wave::Triangle, 0.002f, 0.1f, 0.1f), 0, {84, 88, 91, 96}, 0.045, 0.04f, 0.6f);
  return Finish(b, -5.0f);
}

Buffer AbilityCharged() {
  Buffer b(0.8);
  PlaySweep(b, 0, 0.4f, 300, 1200, 0.5f, 0.02f);
  Tone bell = Blip(Wave::Sine, 0.003f, 0.4f, 0.2f);
  // The second bell starts at 0.38 and rings until 0.78; the buffer ends at 0.8, and anything past
  // that is dropped.
  Arpeggio(b, bell, 0.3, {81, 88}, 0.08, 0.2f, 0.6f);
  return Finish(b, -4.0f);
}

Buffer AbilityBlast() {
  Buffer b(1.5);
  Noise n(29);
  PlaySweep(b, 0, 0.8f, 120, 28, 1.0f, 0.002f);
  PlayNoise(b, 0, 1.4f, 1.0f, 5000, 150, 0.002f, n);
  PlayNoise(b, 0.03, 0.4f, 0.4f, 10000, 2000, 0.002f, n);
  return Finish(b, -1.5f);
}

// Each pet's bite: a snap of noise and a short growl pitched to its size.
Buffer PetBite(int pet) {
  Buffer b(0.35);
  Noise n(31u + static_cast<uint32_t>(pet));
  // Dividing by size raises the cut-offs for smaller pets: pet 5 opens at 6000 / 0.4 = 15000 Hz.
  // pet must not exceed 7, since 8 would give -0.05.
  const float size = 1.0f - 0.15f * static_cast<float>(pet - 1);  // 1 big .. 0.4 small
  PlayNoise(b, 0, 0.05f, 0.8f, 6000 / size, 2000 / size, 0.0005f, n);
  Tone growl;
  growl.wave = pet % 2 ? Wave::Saw : Wave::Square;
  growl.env = {0.01f, 0.1f, 0.3f, 0.08f};
  growl.cutoff = 1500 / size;
  growl.cutoffFloor = 300;
  growl.glideFrom = 3;
  growl.glideTime = 0.15f;
  growl.vibratoHz = 25;
  growl.vibratoCents = 80;
  PlayTone(b, growl, 0.03, 45 + 24 * (1 - size), 0.12f, 0.5f);
  PlayNoise(b, 0.15, 0.05f, 0.5f, 5000 / size, 2000, 0.0005f, n);  // the jaws closing
  return Finish(b, -4.0f);
}

Buffer Button() {
  Buffer b(0.08);
  Tone t = Blip(Wave::Sine, 0.001f, 0.04f, 0.02f);
  PlayTone(b, t, 0, 84, 0.01f, 0.8f);
  PlaySweep(b, 0, 0.02f, 3000, 1500, 0.2f, 0.0005f);
  return Finish(b, -8.0f);
}

Buffer Purchase() {
  Buffer b(0.9);
  Tone t = Blip(Wave::Triangle, 0.003f, 0.3f, 0.2f);
  Arpeggio(b, t, 0, {79, 84, 88}, 0.07, 0.08f, 0.5f);
  // 0.21 is the run's next slot (3 * 0.07), so the closing pair lands in rhythm.
  PlayTone(b, t, 0.21, 91, 0.3f, 0.5f);
  PlayTone(b, t, 0.21, 96, 0.3f, 0.3f);
  return Finish(b, -4.0f);
}

// A purchase the coins do not cover: two low, dull buzzes, a "no".
Buffer Refused() {
  Buffer b(0.35);
  Tone t = Blip(Wave::Square, 0.005f, 0.08f, 0.04f);
  t.cutoff = 900;
  t.cutoffFloor = 300;
  PlayTone(b, t, 0, 50, 0.09f, 0.5f);
  PlayTone(b, t, 0.15, 46, 0.12f, 0.5f);
  return Finish(b, -6.0f);
}

Buffer Victory() {
  Buffer b(2.2);
  Tone brass;
  brass.wave = Wave::Saw;
  brass.env = {0.02f, 0.2f, 0.7f, 0.3f};
  brass.cutoff = 3000;
  brass.cutoffFloor = 500;
  brass.vibratoHz = 5;
  brass.vibratoCents = 10;
  // C E G, then a held C major chord
  Arpeggio(b, brass, 0, {72, 76, 79}, 0.15, 0.12f, 0.4f);
  // Enters at 3 * 0.15, where a fourth note of the run would fall.
  for (float note : {72.0f, 76.0f, 79.0f, 84.0f}) PlayTone(b, brass, 0.45, note, 1.2f, 0.3f);
  PlayTone(b, brass, 0.45, 48, 1.2f, 0.4f);
  return Finish(b, -2.0f);
}

Buffer Death() {
  Buffer b(2.0);
  Tone t;
  t.wave = Wave::Square;
  t.env = {0.01f, 0.2f, 0.6f, 0.3f};
  t.cutoff = 1800;
  t.cutoffFloor = 300;
  // a falling minor line ending low
  Arpeggio(b, t, 0, {67, 66, 65}, 0.3, 0.25f, 0.45f);
  // Set after the run has been played, so only the two closing notes waver.
  t.vibratoHz = 6;
  t.vibratoCents = 30;
  PlayTone(b, t, 0.9, 64, 0.7f, 0.45f);
  PlayTone(b, t, 0.9, 40, 0.7f, 0.4f);
  return Finish(b, -2.0f);
}

Buffer CountdownTick() {
  Buffer b(0.12);
  Tone t = Blip(Wave::Sine, 0.001f, 0.06f, 0.03f);
  PlayTone(b, t, 0, 93, 0.01f, 0.8f);
  Noise n(37);
  PlayNoise(b, 0, 0.01f, 0.3f, 8000, 4000, 0.0002f, n);
  return Finish(b, -6.0f);
}

}  // namespace

std::vector<Effect> Effects() {
  std::vector<Effect> list = {
      {"Sounds/Weapons/Pistol", Pistol},
      {"Sounds/Weapons/Shotgun", Shotgun},
      {"Sounds/Weapons/Flamer", Flamer},
      {"Sounds/Weapons/Launcher", Launcher},
      {"Sounds/Weapons/Blaster", Blaster},
      {"Sounds/Fx/Hit", Hit},
      {"Sounds/Fx/ZombieDeath", ZombieDeath},
      {"Sounds/Fx/BossRoar", BossRoar},
      {"Sounds/Fx/BossDeath", BossDeath},
      {"Sounds/Fx/HordeWarning", HordeWarning},
      {"Sounds/Fx/CoinCollect", CoinCollect},
      {"Sounds/Fx/CoinCredit", CoinCredit},
      {"Sounds/Fx/AbilityCharged", AbilityCharged},
      {"Sounds/Fx/AbilityBlast", AbilityBlast},
      {"Sounds/Fx/Button", Button},
      {"Sounds/Fx/Purchase", Purchase},
      {"Sounds/Fx/Refused", Refused},
      {"Sounds/Fx/Victory", Victory},
      {"Sounds/Fx/Death", Death},
      {"Sounds/Fx/CountdownTick", CountdownTick},
  };
  // pet is captured by value because the lambda is called long after this loop has ended.
  for (int pet = 1; pet <= 5; ++pet)
    list.push_back({"Sounds/Fx/PetBite" + std::to_string(pet), [pet] { return PetBite(pet); }});
  return list;
}

}  // namespace audiogen
