#pragma once
// The background tracks: a small step sequencer playing a chord progression
// on a pad and a bass, a drum pattern and a generated melody, built in
// sections so a track develops before it loops.
#include <string>
#include <vector>

#include "synth.h"

namespace audiogen {

struct Song {
  std::string file;            // "Track1"
  float bpm = 120;
  int root = 57;               // MIDI note of the key's tonic
  bool minor = true;
  // One chord per bar, as scale degrees (0 = tonic) of the chord root, cycled.
  std::vector<int> progression;
  int bars = 16;               // a multiple of the progression's length
  // 16 steps per bar: 'x' hit, '.' rest.
  std::string kick, snare, hat;
  Tone lead, bass, pad;
  unsigned seed = 1;
  float swing = 0;             // share of a sixteenth the off-beats are late
};

std::vector<Song> Songs();
Buffer RenderSong(const Song& song);

}  // namespace audiogen
