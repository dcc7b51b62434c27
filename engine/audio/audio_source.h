#pragma once
// AudioSource: plays a clip on an entity, through a mixer group. Playback
// state (isPlaying, time) follows the World's unscaled clock at
// FrameStage::Audio, so it is the same with or without a sound card and does
// not stop while the game's time scale is 0. A non-looping clip stops at its
// end (isPlaying false, time back to 0); a looping one wraps.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace eng {

class AudioClip;
template <class T>
class Fields;

class AudioSource final : public Component {
  ENG_COMPONENT(AudioSource)

 public:
  static void Reflect(Fields<AudioSource>& f);

  std::shared_ptr<AudioClip> clip;
  std::string outputAudioMixerGroup;  // group name; empty: the mixer's root
  float volume = 1;                   // 0..1
  float pitch = 1;                    // playback speed; 0..3
  bool loop = false;
  bool playOnAwake = true;  // plays each time the source becomes enabled
  bool mute = false;

  // From the start of `clip`; again from the start if already playing.
  void Play();
  void Stop();
  void Pause();
  void UnPause();
  // Plays `oneShot` once over whatever this source plays, at volume x
  // volumeScale; it ignores Stop and loop, and isPlaying does not count it.
  void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1);

  bool isPlaying() const { return playing_ && !paused_; }
  bool isPaused() const { return playing_ && paused_; }
  float time() const { return static_cast<float>(time_); }  // seconds into the clip
  void SetTime(float seconds);
  size_t oneShotCount() const { return oneShots_.size(); }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AudioSystem;
  struct OneShot {
    std::shared_ptr<AudioClip> clip;
    double time;
    float volumeScale;
    uint64_t voiceId;
  };
  // Moves playback on by `dt` seconds of the clock.
  void Advance(float dt);
  float effectivePitch() const;

  bool playing_ = false;
  bool paused_ = false;
  double time_ = 0;
  uint64_t voiceId_ = 0;  // a new id for every Play
  uint32_t seek_ = 0;     // bumped when time jumps
  std::vector<OneShot> oneShots_;
};

}  // namespace eng
