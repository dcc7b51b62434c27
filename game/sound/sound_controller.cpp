#include "game/sound/sound_controller.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <utility>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/world_api.h"
#include "game/core/event_manager.h"
#include "game/core/event_names.h"
#include "game/core/game_global.h"
#include "game/progress/game_progress.h"
#include "game/sound/sound_loader.h"

namespace game {

SoundController* SoundController::instance = nullptr;

namespace {

// Keeps the shuffle's sequence apart from the World's at the same state.
constexpr uint64_t kShuffleSalt = 0x6d75736963ull;  // "music"

// NaN fails both comparisons, so it is refused as well.
bool UnitRange(float v) { return v >= 0 && v <= 1; }

// Room for a busy fight, so the lists do not grow while one runs.
constexpr size_t kReservedEffects = 32;
// Effect entities made at start, so a fight's first effects take one.
constexpr int kPrewarmedEffects = 12;

}  // namespace

// The reserved sizes are no limit: a 33rd effect just makes the lists grow. The mixer is
// configured before StopAll, so the silent level is written to the tree that has just been set up.
void SoundController::Awake() {
  fades_.reserve(kReservedEffects);
  timers_.reserve(kReservedEffects);
  FXs.reserve(kReservedEffects);
  currentFX.reserve(kReservedEffects);
  idle_.reserve(kReservedEffects);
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
  library_ = SoundLoader::Shared();
  if (library_) library_->PreloadKept();
}

void SoundController::Start() {
  EventManager& bus = EventManager::instance();
  bus.Register<&SoundController::StopAll>(ev::kStopSound, this);
  bus.Register<&SoundController::PlayAll>(ev::kPlaySound, this);
  instance = this;

  eng::Entity& bgs = world().CreateEntity("BGs", &transform());
  eng::Entity& fxs = world().CreateEntity("FXs", &transform());
  fxContainer = &fxs.transform();
  for (int i = 0; i < kPrewarmedEffects; ++i) idle_.emplace_back(MakeEffectSource("FX"));
  for (const eng::Ref<eng::AudioSource>& s : idle_) s->entity().SetActive(false);
  for (const char* name : {"BG1", "BG2"}) {
    eng::Entity& e = world().CreateEntity(name, &bgs.transform());
    auto& source = e.AddComponent<eng::AudioSource>();
    source.playOnAwake = false;
    source.outputAudioMixerGroup = BGMixer;
    BGs.emplace_back(&source);
  }

  currentBGSource = 0;
  SoundLoader* library = library_.get();
  if (!library) return;
  BGsIds = library->GetBGs();
  if (BGsIds.empty()) return;
  lastId = world().random().Range(0, static_cast<int>(BGsIds.size()));
  // Seeded from where the World's sequence stands, without drawing from it.
  const eng::Random::State& at = world().random().state();
  shuffle_.Seed((static_cast<uint64_t>(at[0]) << 32 | at[1]) ^ kShuffleSalt);
  currentBG = BGsIds[static_cast<size_t>(lastId)];
  std::shared_ptr<eng::AudioClip> clip = library->GetClip(currentBG);
  eng::AudioSource* first = BGs[0].get();
  if (!clip || !first) return;
  first->clip = clip;
  first->volume = 0;
  first->Play();
  FadeIn(first, timeFadeInBG, "");
  WaitNextBG(*clip);
  QueueNextBG();
}

// The instance is cleared only if it is this controller, so one that has taken its place since
// stays reachable.
void SoundController::OnDestroy() {
  EventManager& bus = EventManager::instance();
  bus.Remove<&SoundController::StopAll>(ev::kStopSound, this);
  bus.Remove<&SoundController::PlayAll>(ev::kPlaySound, this);
  if (instance == this) instance = nullptr;
}

void SoundController::Update() {
  const float dt = world().time().unscaledDeltaTime;
  StepFades(dt);
  StepEffects(dt);
  if (waitingNext_) {
    nextIn_ -= dt;
    if (nextIn_ <= 0) {
      waitingNext_ = false;
      if (nextId_ >= 0) {
        lastId = std::exchange(nextId_, -1);
        currentBG = BGsIds[static_cast<size_t>(lastId)];
      }
      // Its worker has had the whole track to read it. Should a disk be slower
      // still, this frame waits for it rather than start the track later: the
      // run must repeat frame for frame.
      StartTrack(library_ ? library_->TakeClip(nextClip_) : nullptr);
    }
  }
}

eng::AudioSource* SoundController::CurrentMusic() const {
  if (BGs.empty()) return nullptr;
  return BGs[static_cast<size_t>(currentBGSource) % BGs.size()].get();
}

// Null means either that no effect has this id or that its entity has been destroyed.
eng::AudioSource* SoundController::Effect(const std::string& id) const {
  for (const auto& [name, source] : currentFX)
    if (name == id) return source.get();
  return nullptr;
}

void SoundController::WaitNextBG(const eng::AudioClip& clip) {
  // The next track starts this long before the current clip ends.
  waitingNext_ = true;
  // A 60 s clip with a 2 s fade-out gives 58 s. A clip shorter than the fade gives a negative
  // wait, and the next track starts at the next Update.
  nextIn_ = clip.length() - timeFadeOutBG;
}

void SoundController::QueueNextBG() {
  const int count = static_cast<int>(BGsIds.size());
  if (!library_ || count == 0) return;
  nextId_ = lastId;
  if (count > 1)
    do nextId_ = shuffle_.Range(0, count);
    while (nextId_ == lastId);
  // Read and decoded on a worker now, a whole track ahead: a track is some
  // megabytes, and reading it in the frame of the change would stall that frame.
  nextClip_ = library_->RequestClip(BGsIds[static_cast<size_t>(nextId_)]);
}

bool SoundController::nextReady() const {
  if (nextClip_.ready || nextClip_.missing) return true;
  return nextClip_.loading.valid() &&
         nextClip_.loading.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

void SoundController::PlayBG(const std::string& id) {
  StartTrack(library_ ? library_->GetClip(id) : nullptr);
}

void SoundController::StartTrack(std::shared_ptr<eng::AudioClip> clip) {
  if (!clip || BGs.empty()) return;  // and no further track is scheduled
  FadeOut(CurrentMusic(), timeFadeOutBG, "");
  currentBGSource = (currentBGSource + 1) % static_cast<int>(BGs.size());
  eng::AudioSource* next = CurrentMusic();
  if (!next) return;
  next->clip = clip;
  next->volume = 0;
  next->Play();
  FadeIn(next, timeFadeInBG, "");
  WaitNextBG(*clip);
  QueueNextBG();
}

void SoundController::PlaySound(const std::string& id) {
  if (eng::AudioSource* source = Effect(id)) {
    // A restart: back to the start, its pending removal put off again.
    source->volume = 0;
    source->Stop();
    source->Play();
    FadeIn(source, timeFadeInFX, id);
    if (source->clip) ToRemove(id, *source->clip);
    return;
  }
  std::shared_ptr<eng::AudioClip> clip = library_ ? library_->GetClip(id) : nullptr;
  if (!clip) return;
  eng::AudioSource* source = NewEffectSource(id);
  if (!source) return;
  source->clip = clip;
  source->volume = 0;
  source->Play();
  FXs.emplace_back(source);
  currentFX.emplace_back(id, source);
  FadeIn(source, timeFadeInFX, id);
  ToRemove(id, *clip);
  if (FXs.size() == 1) FadeOutBG(CurrentMusic(), timeFadeOutBGOnFX, "");
}

eng::AudioSource* SoundController::NewEffectSource(const std::string& id) {
  // Idle sources whose entity has been destroyed are dropped on the way. When none is left a new
  // one is made, so the prewarmed number does not cap the effects.
  while (!idle_.empty()) {
    eng::Ref<eng::AudioSource> ref = idle_.back();
    idle_.pop_back();
    if (eng::AudioSource* source = ref.get()) {
      source->entity().SetName(id);
      source->entity().SetActive(true);
      return source;
    }
  }
  return MakeEffectSource(id);
}

eng::AudioSource* SoundController::MakeEffectSource(const std::string& name) {
  eng::Entity& e = world().CreateEntity(name, fxContainer.get());
  auto& source = e.AddComponent<eng::AudioSource>();
  source.playOnAwake = false;
  // From the start, idle ones too: a source outside the group would miss the
  // effects slider and the sound switch.
  source.outputAudioMixerGroup = FXMixer;
  return &source;
}

// Effects already in their fade-out are skipped, so a second stop does not lengthen it.
// StepEffects does the rest at its next pass.
void SoundController::StopSound(const std::string& id) {
  for (Timer& t : timers_)
    if (t.id == id && !t.removing) t.removeIn = 0;  // the fade-out starts at once
}

// Sets the wait so that the fade-out ends with the clip: 2 s of sound and a 0.5 s fade give 1.5 s.
// An id that already has a timer gets it rearmed, not a second one.
void SoundController::ToRemove(const std::string& id, const eng::AudioClip& clip) {
  for (Timer& t : timers_)
    if (t.id == id) {
      t.removeIn = clip.length() - timeFadeOutFX;
      t.removing = false;
      return;
    }
  timers_.push_back({id, clip.length() - timeFadeOutFX, false, 0});
}

// Each timer goes through two waits, removeIn and then removingLeft. RemoveEffect erases entry i,
// so the index stays put after it and t must not be used again.
void SoundController::StepEffects(float dt) {
  for (size_t i = 0; i < timers_.size();) {
    Timer& t = timers_[i];
    eng::AudioSource* source = Effect(t.id);
    if (!source) {  // its entity went with something else's
      RemoveEffect(i);
      continue;
    }
    if (!t.removing) {
      t.removeIn -= dt;
      if (t.removeIn > 0) {
        ++i;
        continue;
      }
      t.removing = true;
      t.removingLeft = timeFadeOutFX;
      FadeOut(source, timeFadeOutFX, "");
      // A fade-out of 0 s stops the source now and removes it next frame.
      ++i;
      continue;
    }
    t.removingLeft -= dt;
    if (t.removingLeft > 0) {
      ++i;
      continue;
    }
    RemoveEffect(i);
  }
}

// The id is a reference into timers_, so that entry may be erased only after the search of
// currentFX.
void SoundController::RemoveEffect(size_t timer) {
  const std::string& id = timers_[timer].id;
  eng::AudioSource* source = nullptr;
  for (size_t k = 0; k < currentFX.size(); ++k)
    if (currentFX[k].first == id) {
      source = currentFX[k].second.get();
      currentFX.erase(currentFX.begin() + static_cast<long>(k));
      break;
    }
  // References to destroyed sources go too; otherwise FXs would never become empty and the music
  // would stay low.
  FXs.erase(std::remove_if(FXs.begin(), FXs.end(),
                           [source](const eng::Ref<eng::AudioSource>& r) {
                             return !r || r.get() == source;
                           }),
            FXs.end());
  timers_.erase(timers_.begin() + static_cast<long>(timer));
  if (source) {
    source->Stop();
    // A fade left running would go on changing the volume after the source is reused for another
    // effect.
    for (Fade& f : fades_)
      if (f.active && f.source.get() == source) f.active = false;
    source->entity().SetActive(false);
    idle_.emplace_back(source);
  }
  // FXs is already empty here, so FadeIn aims at full volume.
  if (FXs.empty()) FadeIn(CurrentMusic(), timeFadeInBGOnFX, "");
}

void SoundController::FadeIn(eng::AudioSource* source, float time, const std::string& id) {
  if (!source) return;
  // An empty id stands for music, which rises only to OnFxVolume while an effect sounds; with the
  // default, a track starting in a fight stops at 0.75. Effects aim at 1.
  const float target = (id.empty() && !FXs.empty()) ? OnFxVolume : 1.0f;
  StartFade(source, time, target);
}

void SoundController::FadeOut(eng::AudioSource* source, float time, const std::string&) {
  if (!source) return;
  StartFade(source, time, 0.0f);
  // Only an immediate fade-out stops the source here. After a timed one an effect is stopped by
  // RemoveEffect, while a music source is left at volume 0.
  if (!(time > 0)) source->Stop();
}

void SoundController::FadeOutBG(eng::AudioSource* source, float time, const std::string&) {
  if (!source) return;
  StartFade(source, time, OnFxVolume);  // the track goes on playing
}

// Reuses the source's active fade, else a finished slot, else adds one, so two fades never pull at
// one source. The new fade starts from the present volume, which avoids a jump when it interrupts
// another. A time of 0 sets the target at once, which also keeps StepFades from dividing by zero.
void SoundController::StartFade(eng::AudioSource* source, float time, float target) {
  Fade* slot = nullptr;
  for (Fade& f : fades_)
    if (f.active && f.source.get() == source) slot = &f;
  if (!(time > 0)) {
    source->volume = target;
    if (slot) slot->active = false;
    return;
  }
  if (!slot)
    for (Fade& f : fades_)
      if (!f.active) {
        slot = &f;
        break;
      }
  if (!slot) slot = &fades_.emplace_back();
  slot->source = source;
  slot->time = time;
  slot->target = target;
  slot->elapsed = 0;
  slot->v = source->volume;
  slot->up = slot->v < target;
  slot->active = true;
}

// From 0 to 1 over 1 s in steps of 0.25 s, v goes 0.25, 0.625, 0.906, 1: the shares of the
// remainder are 1/4, 1/2, 3/4 and all of it.
void SoundController::StepFades(float dt) {
  // Each frame closes a growing share of what is left, so the target is
  // reached on the first frame at which `time` seconds have passed.
  for (Fade& f : fades_) {
    if (!f.active) continue;
    eng::AudioSource* s = f.source.get();
    if (!s) {
      f.active = false;
      continue;
    }
    f.elapsed += dt;
    if (f.up ? f.v < f.target : f.v > f.target)
      f.v = f.v + (f.target - f.v) * std::min(1.0f, f.elapsed / f.time);
    if (f.up ? f.v >= f.target : f.v <= f.target) {
      s->volume = f.target;
      f.active = false;
    } else {
      s->volume = f.v;
    }
  }
}

void SoundController::SetMaster(float dB) {
  if (!world().Service<eng::AudioMixer>().SetFloat(kVolumeParameter, dB))
    eng::Log::Error(std::string("SoundController: the mixer exposes no \"") + kVolumeParameter +
                    "\" level");
}

// Only the master level changes: sources, fades and timers run on, so PlayAll brings the sound
// back at the point it has reached by then.
void SoundController::StopAll() { SetMaster(kSilentDb); }

void SoundController::PlayAll() { SetMaster(0.0f); }

void SoundController::Request(const std::string& id) {
  if (!id.empty() && instance) instance->PlaySound(id);
}

// Zero is a valid time and makes that fade immediate.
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
