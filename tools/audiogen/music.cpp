#include "music.h"

#include <algorithm>
#include <cmath>

namespace audiogen {
namespace {

constexpr int kMinor[7] = {0, 2, 3, 5, 7, 8, 10};
constexpr int kMajor[7] = {0, 2, 4, 5, 7, 9, 11};

// Semitones above the tonic of a scale degree (any integer, octaves folded).
int Degree(const Song& s, int d) {
  const int* scale = s.minor ? kMinor : kMajor;
  int octave = d >= 0 ? d / 7 : -((-d + 6) / 7);
  int i = d - octave * 7;
  return octave * 12 + scale[i];
}

bool Hit(const std::string& pattern, int step) {
  return !pattern.empty() && pattern[static_cast<size_t>(step) % pattern.size()] == 'x';
}

}  // namespace

std::vector<Song> Songs() {
  std::vector<Song> songs;
  Tone lead;
  lead.wave = Wave::Square;
  lead.env = {0.01f, 0.15f, 0.55f, 0.12f};
  lead.cutoff = 3500;
  lead.cutoffFloor = 700;
  lead.vibratoHz = 5.5f;
  lead.vibratoCents = 12;
  Tone bass;
  bass.wave = Wave::Saw;
  bass.env = {0.004f, 0.18f, 0.5f, 0.06f};
  bass.cutoff = 1100;
  bass.cutoffFloor = 150;
  Tone pad;
  pad.wave = Wave::Saw;
  pad.detune = 9;
  pad.env = {0.35f, 0.6f, 0.7f, 0.5f};
  pad.cutoff = 1600;
  pad.cutoffFloor = 300;

  {  // driving, A minor
    Song s;
    s.file = "Track1";
    s.bpm = 128;
    s.root = 57;
    s.progression = {0, 5, 2, 6};  // i VI III VII
    s.bars = 24;
    s.kick = "x...x...x...x...";
    s.snare = "....x.......x...";
    s.hat = "..x...x...x...xx";
    s.lead = lead;
    s.bass = bass;
    s.pad = pad;
    s.seed = 11;
    songs.push_back(s);
  }
  {  // dark and slow, D minor
    Song s;
    s.file = "Track2";
    s.bpm = 96;
    s.root = 50;
    s.progression = {0, 5, 3, 4};  // i VI iv v
    s.bars = 16;
    s.kick = "x.....x...x.....";
    s.snare = "....x.......x..x";
    s.hat = "x.x.x.x.x.x.x.x.";
    s.lead = lead;
    s.lead.wave = Wave::Triangle;
    s.lead.env = {0.03f, 0.3f, 0.6f, 0.3f};
    s.lead.vibratoCents = 20;
    s.bass = bass;
    s.bass.wave = Wave::Square;
    s.bass.cutoff = 700;
    s.pad = pad;
    s.pad.cutoff = 1000;
    s.seed = 23;
    s.swing = 0.2f;
    songs.push_back(s);
  }
  {  // bright, E major
    Song s;
    s.file = "Track3";
    s.bpm = 140;
    s.root = 52;
    s.minor = false;
    s.progression = {0, 5, 3, 4};  // I vi IV V
    s.bars = 24;
    s.kick = "x.......x.x.....";
    s.snare = "....x.......x...";
    s.hat = "xxxxxxxxxxxxxxxx";
    s.lead = lead;
    s.lead.wave = Wave::Pulse25;
    s.lead.env = {0.005f, 0.1f, 0.4f, 0.08f};
    s.bass = bass;
    s.pad = pad;
    s.pad.detune = 14;
    s.seed = 37;
    songs.push_back(s);
  }
  {  // half-time march, G minor
    Song s;
    s.file = "Track4";
    s.bpm = 84;
    s.root = 55;
    s.progression = {0, 5, 2, 4, 0, 3, 5, 4};  // i VI III v i iv VI v
    s.bars = 16;
    s.kick = "x..x..x.....x...";
    s.snare = "........x.......";
    s.hat = "..x...x...x...x.";
    s.lead = lead;
    s.lead.wave = Wave::Saw;
    s.lead.cutoff = 2200;
    s.lead.env = {0.02f, 0.2f, 0.7f, 0.25f};
    s.bass = bass;
    s.bass.cutoff = 800;
    s.pad = pad;
    s.seed = 53;
    s.swing = 0.1f;
    songs.push_back(s);
  }
  return songs;
}

Buffer RenderSong(const Song& s) {
  const double beat = 60.0 / s.bpm;
  const double bar = beat * 4;
  const double step = beat / 4;
  Buffer out(bar * s.bars, /*loops=*/true);
  Noise noise(s.seed * 7919u);
  Noise pick(s.seed);
  auto timeOf = [&](int b, int st) {
    double t = b * bar + st * step;
    if (st % 2 == 1) t += s.swing * step;
    return t;
  };

  // One melody rhythm and contour per four-bar phrase, kept for the phrase's
  // repeats so the tune is recognisable; the last phrase of each eight bars
  // varies it.
  struct Note {
    int step;    // sixteenth in the bar
    int length;  // sixteenths
    int degree;  // offset from the chord root, in scale degrees
  };
  std::vector<std::vector<Note>> motifs;
  for (int m = 0; m < 3; ++m) {
    std::vector<Note> motif;
    int st = 0;
    int degree = 2 * static_cast<int>((pick.Next() + 1) * 2);  // 0, 2, 4 or 6: chord tones
    while (st < 16) {
      const int length = pick.Next() > 0.2f ? 2 : (pick.Next() > 0 ? 4 : 1);
      if (pick.Next() > -0.55f) motif.push_back({st, length, degree});
      st += length;
      const int move = static_cast<int>(std::lround(pick.Next() * 2.2f));
      degree = std::clamp(degree + move, -2, 9);
      if (st % 8 == 0) degree = (degree / 2) * 2;  // strong beats land on chord tones
    }
    motifs.push_back(motif);
  }

  const int progression = static_cast<int>(s.progression.size());
  for (int b = 0; b < s.bars; ++b) {
    const int section = (b / 4) % 4;  // intro-ish, A, B, A
    const int chord = s.progression[static_cast<size_t>(b % progression)];
    const int chordRoot = s.root + Degree(s, chord);
    // Pad: the triad, held for the bar.
    for (int k = 0; k < 3; ++k) {
      const float note = static_cast<float>(s.root + 12 + Degree(s, chord + 2 * k));
      PlayTone(out, s.pad, timeOf(b, 0), note, static_cast<float>(bar * 0.95), 0.07f);
    }
    // Bass: eighths on the chord root, an octave jump on the off-beat of 3.
    for (int st = 0; st < 16; st += 2) {
      int note = chordRoot - 12;
      if (st == 10) note += 12;
      if (st == 14 && section >= 2) note = s.root - 12 + Degree(s, chord + 4);
      PlayTone(out, s.bass, timeOf(b, st), static_cast<float>(note), static_cast<float>(step * 1.6),
               0.28f);
    }
    // Drums; the first section of every sixteen bars keeps the kick only on
    // the beat, and a fill closes every fourth bar.
    for (int st = 0; st < 16; ++st) {
      const bool fill = (b % 4 == 3) && st >= 12;
      if (Hit(s.kick, st) && (section != 0 || st % 4 == 0)) PlayKick(out, timeOf(b, st), 0.7f);
      if (Hit(s.snare, st) || (fill && st % 2 == 0 && section != 0))
        PlaySnare(out, timeOf(b, st), fill ? 0.3f : 0.4f, noise);
      if (Hit(s.hat, st))
        PlayHat(out, timeOf(b, st), st % 4 == 0 ? 0.16f : 0.1f, st % 8 == 6 ? 0.12f : 0.05f, noise);
    }
    // Lead: silent in the first section, the motif in A, another in B.
    if (section == 0) continue;
    const std::vector<Note>& motif =
        motifs[static_cast<size_t>(section == 2 ? 1 : (b % 8 == 7 ? 2 : 0))];
    for (const Note& n : motif) {
      const float note = static_cast<float>(s.root + 12 + Degree(s, chord + n.degree));
      PlayTone(out, s.lead, timeOf(b, n.step), note, static_cast<float>(step * n.length * 0.85),
               0.16f);
    }
  }
  Master(out, -1.5f);
  return out;
}

}  // namespace audiogen
