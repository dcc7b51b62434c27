// audiogen: writes every sound clip of the game into the generated resource
// folder at build time: the background tracks, rendered by a small sequencer,
// and the effects, each synthesised from oscillators and noise. 16-bit mono
// WAV at 48 kHz.
//
//   zs_audiogen OUT_DIR   → OUT_DIR/Sounds/Music/Track<N>.wav,
//                           OUT_DIR/Sounds/Weapons/<Weapon>.wav,
//                           OUT_DIR/Sounds/Fx/<Effect>.wav
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "effects.h"
#include "music.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: zs_audiogen OUT_DIR\n");
    return 2;
  }
  const std::filesystem::path out = argv[1];
  std::error_code ec;
  for (const char* dir : {"Sounds/Music", "Sounds/Weapons", "Sounds/Fx"}) {
    std::filesystem::create_directories(out / dir, ec);
    if (ec) {
      std::fprintf(stderr, "audiogen: cannot make %s: %s\n", (out / dir).string().c_str(),
                   ec.message().c_str());
      return 1;
    }
  }
  bool ok = true;
  for (const audiogen::Song& song : audiogen::Songs())
    ok &= audiogen::WriteWav((out / "Sounds/Music" / (song.file + ".wav")).string(),
                             audiogen::RenderSong(song));
  for (const audiogen::Effect& e : audiogen::Effects())
    ok &= audiogen::WriteWav((out / (e.path + ".wav")).string(), e.make());
  return ok ? 0 : 1;
}
