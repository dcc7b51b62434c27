#pragma once
// SoundController: the game's music and effects. The music is an endless
// shuffle of the library's background tracks on two sources that cross-fade,
// never drawing the same track twice in a row. Each effect id gets a source
// of its own while it sounds; the first effect lowers the music to
// `OnFxVolume` and the last one ending raises it again. "StopSound" and
// "PlaySound" set the master level "Volume" to silence or full.
//
// Effects are asked for many times a second in a fight, so nothing here
// allocates once warmed up: fades and the waits before a removal are timers
// advanced each frame rather than sequences, and an effect's entity goes
// back to an idle list for the next effect instead of being destroyed. The
// timers follow the unscaled clock, as the sources do, so a cross-fade still
// meets the end of its track while the game is paused.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/reflect.h"
#include "engine/core/component.h"
#include "engine/core/random.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "game/sound/sound_loader.h"

namespace eng {
class AudioClip;
class AudioSource;
struct AudioMixerConfig;
}  // namespace eng

namespace game {

class SoundLoader;

class SoundController : public eng::Component {
  ENG_COMPONENT(SoundController)

 public:
  static constexpr const char* kVolumeParameter = "Volume";
  static constexpr float kSilentDb = -80.0f;

  std::string currentBG;
  float timeFadeOutBG = 0;
  float timeFadeInBG = 0;
  float timeFadeOutFX = 0;
  float timeFadeInFX = 0;
  float timeFadeOutBGOnFX = 0;
  float timeFadeInBGOnFX = 0;
  float OnFxVolume = 0.75f;
  std::string BGMixer;                            // mixer group of the music sources
  std::string FXMixer;                            // mixer group of the effect sources
  std::shared_ptr<eng::AudioMixerConfig> Master;  // applied to the World's mixer at creation
  static SoundController* instance;
  eng::Ref<eng::Transform> fxContainer;
  std::vector<eng::Ref<eng::AudioSource>> BGs;
  std::vector<eng::Ref<eng::AudioSource>> FXs;  // effect sources alive, in creation order
  std::vector<std::string> BGsIds;
  // The effect source of each id alive, in creation order.
  std::vector<std::pair<std::string, eng::Ref<eng::AudioSource>>> currentFX;
  int lastId = 0;
  int currentBGSource = 0;

  // PlaySound on the controller of the run; nothing without one or for an
  // empty id (a component whose template gives it no sound).
  static void Request(const std::string& id);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void PlaySound(const std::string& id);
  void StopSound(const std::string& id);
  void PlayBG(const std::string& id);
  void StopAll();
  void PlayAll();

  // The source of a live effect, or null.
  eng::AudioSource* Effect(const std::string& id) const;

  // Fades of one source; a new fade of a source replaces the one it had.
  void FadeIn(eng::AudioSource* source, float time, const std::string& id);
  void FadeOut(eng::AudioSource* source, float time, const std::string& id);
  void FadeOutBG(eng::AudioSource* source, float time, const std::string& id);
  void WaitNextBG(const eng::AudioClip& clip);
  // The track that follows the one playing, drawn when that one started and
  // read from its file on a worker since; -1 while there is none.
  int nextId() const { return nextId_; }
  // Its worker has finished (a kept clip is ready at once).
  bool nextReady() const;

  static void Reflect(eng::Fields<SoundController>& f);

 private:
  struct Fade {
    eng::Ref<eng::AudioSource> source;
    float time = 0, target = 0, elapsed = 0, v = 0;
    bool up = false;
    bool active = false;
  };
  // An effect alive: the wait before its removal step, then the fade-out.
  struct Timer {
    std::string id;
    float removeIn = 0;  // seconds until the removal step starts
    bool removing = false;
    float removingLeft = 0;  // seconds of its fade-out still to go
  };

  void StartFade(eng::AudioSource* source, float time, float target);
  void StepFades(float dt);
  void StepEffects(float dt);
  void ToRemove(const std::string& id, const eng::AudioClip& clip);
  void RemoveEffect(size_t timer);
  eng::AudioSource* NewEffectSource(const std::string& id);  // an idle one, or a new one
  eng::AudioSource* MakeEffectSource(const std::string& name);
  eng::AudioSource* CurrentMusic() const;
  void SetMaster(float dB);
  void StartTrack(std::shared_ptr<eng::AudioClip> clip);
  void QueueNextBG();

  std::shared_ptr<SoundLoader> library_;  // looked up once, at creation
  std::vector<Fade> fades_;
  std::vector<Timer> timers_;
  std::vector<eng::Ref<eng::AudioSource>> idle_;  // effect entities waiting for reuse
  bool waitingNext_ = false;
  float nextIn_ = 0;  // seconds until the next track starts
  // The shuffle's own draws, apart from the World's: the game's draws must
  // not depend on the length of the music.
  eng::Random shuffle_;
  int nextId_ = -1;
  SoundLoader::Pending nextClip_;
};

}  // namespace game
