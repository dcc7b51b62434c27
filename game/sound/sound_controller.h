#pragma once
// SoundController: the game's music and effects. The music is an endless
// shuffle of the library's background tracks on two sources that cross-fade,
// never drawing the same track twice in a row. Each effect id gets a source
// of its own while it sounds; the first effect lowers the music to
// `OnFxVolume` and the last one ending raises it again. "StopSound" and
// "PlaySound" set the master level "Volume" to silence or full.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/reflect.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace eng {
class AudioClip;
class AudioSource;
struct AudioMixerConfig;
}  // namespace eng

namespace game {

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
  std::string BGMixer;                        // mixer group of the music sources
  std::string FXMixer;                        // mixer group of the effect sources
  std::shared_ptr<eng::AudioMixerConfig> Master;  // applied to the World's mixer at creation
  static SoundController* instance;
  eng::Ref<eng::Transform> fxContainer;
  std::vector<eng::Ref<eng::AudioSource>> BGs;
  std::vector<eng::Ref<eng::AudioSource>> FXs;
  std::vector<std::string> BGsIds;
  std::map<std::string, eng::Ref<eng::AudioSource>> currentFX;
  std::map<std::string, std::vector<eng::SequenceHandle>> currentFXSequences;
  int lastId = 0;
  int currentBGSource = 0;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // PlaySound on the controller of the run; nothing without one or for an
  // empty id (a component whose template gives it no sound).
  static void Request(const std::string& id);

  void PlaySound(const std::string& id);
  void StopSound(const std::string& id);
  void PlayBG(const std::string& id);
  void StopAll();
  void PlayAll();

  void FadeIn(eng::AudioSource* source, float time, const std::string& id);
  void FadeOut(eng::AudioSource* source, float time, const std::string& id);
  void FadeOutBG(eng::AudioSource* source, float time, const std::string& id);
  void ToRemove(eng::AudioSource* source, const eng::AudioClip& clip, const std::string& id);
  void WaitNextBG(const eng::AudioClip& clip);

  static void Reflect(eng::Fields<SoundController>& f);

 private:
  eng::Sequence Fade(eng::Ref<eng::AudioSource> source, float time, float target, std::string id);
  eng::Sequence Remove(eng::Ref<eng::AudioSource> source, float v, std::string id);
  eng::Sequence WaitNext(float v);
  // Starts a fade and files it at the front of the id's list, if it has one.
  eng::SequenceHandle StartFade(eng::AudioSource* source, float time, float target,
                                const std::string& id);
  void StopSequencesOf(const std::string& id);
  eng::AudioSource* CurrentMusic() const;
  void SetMaster(float dB);

  // The fade-out of an effect's removal step, which its id's list does not
  // hold; a restart stops it so the restarted sound is heard at full.
  std::map<std::string, eng::SequenceHandle> removalFades_;
};

}  // namespace game
