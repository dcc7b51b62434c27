#include "game/sound/sound_controller.h"

#include <algorithm>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/core/event_manager.h"
#include "game/core/event_names.h"
#include "game/core/game_global.h"
#include "game/progress/game_progress.h"
#include "game/sound/sound_loader.h"

namespace game {

SoundController* SoundController::instance = nullptr;

namespace {

bool UnitRange(float v) { return v >= 0 && v <= 1; }

}  // namespace

void SoundController::Awake() {
  if (Master) {
    std::string error;
    if (!world().Service<eng::AudioMixer>().Configure(*Master, &error))
      eng::Log::Error("SoundController.Master: " + error);
  }
  // A stored "sound off" holds from the first frame: the toggle's events only
  // come when the player touches it, and the music starts before that.
  if (GameProgress* p = GameGlobal::Instance().gameProgress.get(); p && p->useSound == 0) StopAll();
  // Kept clips are read now, before the lobby takes its first touch, so the
  // first sound of a run does not wait on the disk.
  if (SoundLoader* library = SoundLoader::Instance()) library->PreloadKept();
}

void SoundController::Start() {
  EventManager& bus = EventManager::instance();
  bus.Register<&SoundController::StopAll>(ev::kStopSound, this);
  bus.Register<&SoundController::PlayAll>(ev::kPlaySound, this);
  instance = this;

  eng::Entity& bgs = world().CreateEntity("BGs", &transform());
  eng::Entity& fxs = world().CreateEntity("FXs", &transform());
  fxContainer = &fxs.transform();
  for (const char* name : {"BG1", "BG2"}) {
    eng::Entity& e = world().CreateEntity(name, &bgs.transform());
    auto& source = e.AddComponent<eng::AudioSource>();
    source.playOnAwake = false;
    source.outputAudioMixerGroup = BGMixer;
    BGs.emplace_back(&source);
  }

  currentBGSource = 0;
  SoundLoader* library = SoundLoader::Instance();
  if (!library) return;
  BGsIds = library->GetBGs();
  if (BGsIds.empty()) return;
  lastId = world().random().Range(0, static_cast<int>(BGsIds.size()));
  currentBG = BGsIds[static_cast<size_t>(lastId)];
  std::shared_ptr<eng::AudioClip> clip = library->GetClip(currentBG);
  eng::AudioSource* first = BGs[0].get();
  if (!clip || !first) return;
  first->clip = clip;
  first->volume = 0;
  first->Play();
  FadeIn(first, timeFadeInBG, "");
  WaitNextBG(*clip);
}

void SoundController::OnDestroy() {
  EventManager& bus = EventManager::instance();
  bus.Remove<&SoundController::StopAll>(ev::kStopSound, this);
  bus.Remove<&SoundController::PlayAll>(ev::kPlaySound, this);
  if (instance == this) instance = nullptr;
}

eng::AudioSource* SoundController::CurrentMusic() const {
  if (BGs.empty()) return nullptr;
  return BGs[static_cast<size_t>(currentBGSource) % BGs.size()].get();
}

void SoundController::WaitNextBG(const eng::AudioClip& clip) {
  StartSequence(WaitNext(clip.length() - timeFadeOutBG));
}

eng::Sequence SoundController::WaitNext(float v) {
  co_await eng::Seconds(v);
  const int count = static_cast<int>(BGsIds.size());
  if (count > 1) {
    const int previous = lastId;
    do lastId = world().random().Range(0, count);
    while (lastId == previous);
    currentBG = BGsIds[static_cast<size_t>(lastId)];
  }
  PlayBG(currentBG);
}

void SoundController::PlayBG(const std::string& id) {
  SoundLoader* library = SoundLoader::Instance();
  std::shared_ptr<eng::AudioClip> clip = library ? library->GetClip(id) : nullptr;
  if (!clip || BGs.empty()) return;
  FadeOut(CurrentMusic(), timeFadeOutBG, "");
  currentBGSource = (currentBGSource + 1) % static_cast<int>(BGs.size());
  eng::AudioSource* next = CurrentMusic();
  if (!next) return;
  next->clip = clip;
  next->volume = 0;
  next->Play();
  FadeIn(next, timeFadeInBG, "");
  WaitNextBG(*clip);
}

void SoundController::Request(const std::string& id) {
  if (!id.empty() && instance) instance->PlaySound(id);
}

void SoundController::PlaySound(const std::string& id) {
  if (auto alive = currentFX.find(id); alive != currentFX.end()) {
    StopSequencesOf(id);
    if (auto fade = removalFades_.find(id); fade != removalFades_.end()) {
      StopSequence(fade->second);
      removalFades_.erase(fade);
    }
    eng::AudioSource* source = alive->second.get();
    if (!source) return;
    source->volume = 0;
    source->Stop();
    source->Play();
    FadeIn(source, timeFadeInFX, id);
    if (source->clip) ToRemove(source, *source->clip, id);
    return;
  }
  SoundLoader* library = SoundLoader::Instance();
  std::shared_ptr<eng::AudioClip> clip = library ? library->GetClip(id) : nullptr;
  if (!clip) return;
  eng::Entity& e = world().CreateEntity(id, fxContainer.get());
  auto& source = e.AddComponent<eng::AudioSource>();
  source.playOnAwake = false;
  source.outputAudioMixerGroup = FXMixer;
  source.clip = clip;
  source.volume = 0;
  source.Play();
  FXs.emplace_back(&source);
  currentFX[id] = &source;
  currentFXSequences[id].clear();
  FadeIn(&source, timeFadeInFX, id);
  ToRemove(&source, *clip, id);
  if (FXs.size() == 1) FadeOutBG(CurrentMusic(), timeFadeOutBGOnFX, "");
}

void SoundController::StopSound(const std::string& id) {
  auto alive = currentFX.find(id);
  if (alive == currentFX.end()) return;
  StopSequencesOf(id);
  const eng::SequenceHandle h = StartSequence(Remove(alive->second, 0, id));
  if (auto list = currentFXSequences.find(id); list != currentFXSequences.end() && h)
    list->second.push_back(h);
}

void SoundController::StopSequencesOf(const std::string& id) {
  auto list = currentFXSequences.find(id);
  if (list == currentFXSequences.end()) return;
  for (eng::SequenceHandle h : list->second) StopSequence(h);
  list->second.clear();
}

void SoundController::ToRemove(eng::AudioSource* source, const eng::AudioClip& clip,
                               const std::string& id) {
  const eng::SequenceHandle h =
      StartSequence(Remove(eng::Ref<eng::AudioSource>(source), clip.length() - timeFadeOutFX, id));
  if (auto list = currentFXSequences.find(id); list != currentFXSequences.end() && h)
    list->second.push_back(h);
}

eng::Sequence SoundController::Remove(eng::Ref<eng::AudioSource> source, float v, std::string id) {
  co_await eng::Seconds(v);
  if (!source) co_return;
  if (timeFadeOutFX > 0) {
    removalFades_[id] = StartFade(source.get(), timeFadeOutFX, 0.0f, "");
  } else {
    FadeOut(source.get(), timeFadeOutFX, "");
  }
  co_await eng::Seconds(timeFadeOutFX);
  removalFades_.erase(id);
  eng::AudioSource* s = source.get();
  FXs.erase(std::remove_if(FXs.begin(), FXs.end(),
                           [s](const eng::Ref<eng::AudioSource>& r) { return r.get() == s || !r; }),
            FXs.end());
  currentFX.erase(id);
  currentFXSequences.erase(id);
  if (s) world().Destroy(s->entity());
  if (FXs.empty()) FadeIn(CurrentMusic(), timeFadeInBGOnFX, "");
}

void SoundController::FadeIn(eng::AudioSource* source, float time, const std::string& id) {
  if (!source) return;
  const float target = (id.empty() && !FXs.empty()) ? OnFxVolume : 1.0f;
  if (time > 0)
    StartFade(source, time, target, id);
  else
    source->volume = target;
}

void SoundController::FadeOut(eng::AudioSource* source, float time, const std::string& id) {
  if (!source) return;
  if (time > 0) {
    StartFade(source, time, 0.0f, id);
  } else {
    source->volume = 0;
    source->Stop();
  }
}

void SoundController::FadeOutBG(eng::AudioSource* source, float time, const std::string& id) {
  if (!source) return;
  if (time > 0)
    StartFade(source, time, OnFxVolume, id);
  else
    source->volume = OnFxVolume;
}

eng::SequenceHandle SoundController::StartFade(eng::AudioSource* source, float time, float target,
                                               const std::string& id) {
  const eng::SequenceHandle h = StartSequence(Fade(eng::Ref<eng::AudioSource>(source), time, target, id));
  if (auto list = currentFXSequences.find(id); list != currentFXSequences.end() && h)
    list->second.insert(list->second.begin(), h);
  return h;
}

eng::Sequence SoundController::Fade(eng::Ref<eng::AudioSource> source, float time, float target,
                                    std::string id) {
  eng::AudioSource* s = source.get();
  if (!s) co_return;
  float v = s->volume;
  float elapsed = 0;
  const bool up = v < target;
  // Each frame closes a growing share of what is left, so the target is
  // reached on the first frame at which `time` seconds have passed.
  while (up ? v < target : v > target) {
    v = v + (target - v) * std::min(1.0f, elapsed / time);
    s->volume = v;
    co_await eng::NextFrame();
    elapsed += world().time().deltaTime;
    s = source.get();
    if (!s) co_return;
  }
  s->volume = target;
  if (auto list = currentFXSequences.find(id); list != currentFXSequences.end() && !list->second.empty())
    list->second.erase(list->second.begin());
}

void SoundController::SetMaster(float dB) {
  if (!world().Service<eng::AudioMixer>().SetFloat(kVolumeParameter, dB))
    eng::Log::Error(std::string("SoundController: the mixer exposes no \"") + kVolumeParameter +
                    "\" level");
}

void SoundController::StopAll() { SetMaster(kSilentDb); }

void SoundController::PlayAll() { SetMaster(0.0f); }

void SoundController::Reflect(eng::Fields<SoundController>& f) {
  f.Field("currentBG", &SoundController::currentBG)
      .Field("timeFadeOutBG", &SoundController::timeFadeOutBG)
      .Check(eng::NonNegative, "must be 0 or more")
      .Field("timeFadeInBG", &SoundController::timeFadeInBG)
      .Check(eng::NonNegative, "must be 0 or more")
      .Field("timeFadeOutFX", &SoundController::timeFadeOutFX)
      .Check(eng::NonNegative, "must be 0 or more")
      .Field("timeFadeInFX", &SoundController::timeFadeInFX)
      .Check(eng::NonNegative, "must be 0 or more")
      .Field("timeFadeOutBGOnFX", &SoundController::timeFadeOutBGOnFX)
      .Check(eng::NonNegative, "must be 0 or more")
      .Field("timeFadeInBGOnFX", &SoundController::timeFadeInBGOnFX)
      .Check(eng::NonNegative, "must be 0 or more")
      .Field("OnFxVolume", &SoundController::OnFxVolume)
      .Check(UnitRange, "must be within 0..1")
      .Field("BGMixer", &SoundController::BGMixer)
      .Field("FXMixer", &SoundController::FXMixer)
      .Field("Master", &SoundController::Master);
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::SoundController)
