#include "engine/audio/mix_bus.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip.h"

namespace eng {

void AudioMixBus::Publish(const std::vector<VoiceState>& voices) {
  std::lock_guard<std::mutex> lock(mutex_);
  published_ = voices;  // reuses capacity once warmed up
}

size_t AudioMixBus::publishedCount() {
  std::lock_guard<std::mutex> lock(mutex_);
  return published_.size();
}

void AudioMixBus::MixInto(float* out, int frames, int channels, int rate) {
  if (!out || frames <= 0 || channels <= 0 || rate <= 0) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    mixing_ = published_;
  }
  nextCursors_.clear();
  for (const VoiceState& v : mixing_) {
    if (!v.clip || v.clip->samples() == 0) continue;
    auto it = std::find_if(cursors_.begin(), cursors_.end(),
                           [&](const Cursor& c) { return c.id == v.id; });
    Cursor c{v.id, v.seek, v.startTime * v.clip->frequency(), false};
    // The same playback continues from where this thread left it; a new one
    // or a jump starts where the game says.
    if (it != cursors_.end() && it->seek == v.seek) c = *it;
    if (!c.finished) MixVoice(v, c, out, frames, channels, rate);
    nextCursors_.push_back(c);
  }
  // Voices no longer published are dropped with their cursors.
  std::swap(cursors_, nextCursors_);
}

void AudioMixBus::MixVoice(const VoiceState& v, Cursor& c, float* out, int frames, int channels,
                           int rate) {
  const AudioClip& clip = *v.clip;
  const int n = clip.samples();
  const int srcChannels = clip.channels();
  const float* src = clip.data().data();
  const double step = static_cast<double>(clip.frequency()) / rate * std::max(v.pitch, 0.0f);
  if (v.gain <= 0 || step <= 0) {
    // Silent or frozen voices still move on, so they stay in step with the game.
    c.position += step * frames;
  } else {
    for (int f = 0; f < frames; ++f) {
      if (c.position >= n) {
        if (!v.loop) {
          c.finished = true;
          return;
        }
        c.position = std::fmod(c.position, static_cast<double>(n));
      }
      const int i0 = static_cast<int>(c.position);
      const int i1 = i0 + 1 < n ? i0 + 1 : (v.loop ? 0 : i0);
      const float t = static_cast<float>(c.position - i0);
      float* frame = out + static_cast<size_t>(f) * channels;
      for (int ch = 0; ch < channels; ++ch) {
        float s;
        if (srcChannels == 2 && channels == 1) {
          // Stereo to mono: both sides, half each.
          const float a = 0.5f * (src[i0 * 2] + src[i0 * 2 + 1]);
          const float b = 0.5f * (src[i1 * 2] + src[i1 * 2 + 1]);
          s = a + (b - a) * t;
        } else {
          const int sc = ch % srcChannels;
          const float a = src[static_cast<size_t>(i0) * srcChannels + sc];
          const float b = src[static_cast<size_t>(i1) * srcChannels + sc];
          s = a + (b - a) * t;
        }
        frame[ch] += s * v.gain;
      }
      c.position += step;
    }
    return;
  }
  if (c.position >= n) {
    if (v.loop) c.position = std::fmod(c.position, static_cast<double>(n));
    else c.finished = true;
  }
}

}  // namespace eng
