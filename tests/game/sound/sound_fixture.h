/*
 * Writes clips, a library file, a mixer and a controller template into an asset directory, then
 * lets the engine load them through its Resources service. Files come first: Clip() and Library()
 * have to run before Controller() or the first SoundLoader::Instance(), which read what is on disk
 * by then. The test drives time itself through Frames() and Seconds(), in fixed steps of kFrame.
 */
#pragma once
// A World with a clip library of its own: short tracks and effects at 8 kHz,
// a mixer with "Volume" on the master, and a controller made from a template
// with the fade times a test asks for.
#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/assets/template_ref.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/entity.h"
#include "engine/core/world_api.h"
#include "game/sound/sound_controller.h"
#include "tests/engine/assets/asset_dir.h"
#include "tests/engine/audio/wav_bytes.h"

namespace game::sound_test {

struct Fades {
  float outBG = 0, inBG = 0, outFX = 0, inFX = 0, outBGOnFX = 0, inBGOnFX = 0;
};

class SoundWorld {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;

  SoundWorld() { world.Service<eng::Resources>().SetRoots({dir.resources()}); }

  // A clip of `seconds` at 8 kHz.
  void Clip(const std::string& name, float seconds) {
    // Constant samples of 1000 rather than zeros: 0.2 s gives 1600 of them.
    const auto bytes = eng::test::MakeWav(
        {}, eng::test::Pcm16(std::vector<int16_t>(static_cast<size_t>(seconds * 8000), 1000)));
    dir.Write(name + ".wav", std::string(bytes.begin(), bytes.end()));
  }
  // The library file, from records made with Record().
  void Library(const std::string& recordsJson) {
    dir.Write("SoundLoader.json", R"({"type": "SoundLoader", "Music": [)" + recordsJson + "]}");
  }
  // Null if the template cannot be instantiated, so tests assert on the result first. One frame
  // has already passed on return.
  SoundController* Controller(const Fades& f = {}, float onFx = 0.75f) {
    dir.Write("Mixer.json", R"({"groups": [{"name": "Master"}, {"name": "Music"},
        {"name": "Effects"}], "exposed": {"Volume": "Master"}})");
    dir.Write("Sound.json",
              R"({"name": "Sound", "components": [{"type": "SoundController",
        "timeFadeOutBG": )" +
                  Num(f.outBG) + R"(, "timeFadeInBG": )" + Num(f.inBG) + R"(, "timeFadeOutFX": )" +
                  Num(f.outFX) + R"(, "timeFadeInFX": )" + Num(f.inFX) +
                  R"(, "timeFadeOutBGOnFX": )" + Num(f.outBGOnFX) + R"(, "timeFadeInBGOnFX": )" +
                  Num(f.inBGOnFX) + R"(, "OnFxVolume": )" + Num(onFx) +
                  R"(, "BGMixer": "Music", "FXMixer": "Effects", "Master": "@Mixer"}]})");
    eng::Entity* e = eng::Instantiate(eng::TemplateRef("Sound"));
    if (!e) return nullptr;
    Frames(1);  // its Start
    return e->GetComponent<SoundController>();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Tick(kFrame);
  }
  // Rounds to whole frames: 1.1 s is 66 frames, and anything under half a frame is none.
  void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f)); }

  static std::string Num(float v) { return std::to_string(v); }
  // The id and route are pasted in unescaped, so neither may hold a quote or a backslash.
  static std::string Record(const std::string& id, const char* kind, bool keep,
                            const std::string& route) {
    return R"({"id": ")" + id + R"(", "kind": ")" + kind + R"(", "keep": )" +
           (keep ? "true" : "false") + R"(, "route": ")" + route + R"("})";
  }

  float Master() {
    float dB = 0;
    world.Service<eng::AudioMixer>().GetFloat("Volume", dB);
    return dB;
  }

  // Declared before world and so destroyed after it: the directory outlasts the services that read
  // from it.
  eng::testing::AssetDir dir;
  eng::World world;
};

inline eng::AudioSource* Music(SoundController& c, int i) {
  return c.BGs[static_cast<size_t>(i)].get();
}
// Reads currentBGSource at the call; once the controller moves to another source, a pointer kept
// from before still names the old one.
inline eng::AudioSource* Playing(SoundController& c) { return Music(c, c.currentBGSource); }

}  // namespace game::sound_test
