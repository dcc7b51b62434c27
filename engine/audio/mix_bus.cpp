#include "engine/audio/mix_bus.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip.h"

namespace eng {
namespace {

// About +24 dB: above any level a mixer group can set, below anything absurd.
constexpr float kMaxVoiceGain = 16.0f;

float SaneGain(float gain) { return gain > 0 ? std::min(gain, kMaxVoiceGain) : 0.0f; }  // NaN: 0

}  // namespace

AudioMixBus::AudioMixBus() {
  for (auto& slot : slots_) slot.reserve(kMaxVoices);
  cursors_.reserve(kMaxVoices);
  nextCursors_.reserve(kMaxVoices);
}

void AudioMixBus::Publish(const std::vector<VoiceState>& voices) {
  const size_t n = std::min(voices.size(), kMaxVoices);
  dropped_ += voices.size() - n;
  // Within the reserved capacity; the clips the list held before are let go
  // here, on the game thread.
  slots_[back_].assign(voices.begin(), voices.begin() + static_cast<std::ptrdiff_t>(n));
  publishedCount_ = n;
  back_ = middle_.exchange(back_ | kFresh, std::memory_order_acq_rel) & ~kFresh;
}

void AudioMixBus::MixInto(float* out, int frames, int channels, int rate) {
  if (!out || frames <= 0 || channels <= 0 || rate <= 0) return;
  if (middle_.load(std::memory_order_acquire) & kFresh)
    front_ = middle_.exchange(front_, std::memory_order_acq_rel) & ~kFresh;
  nextCursors_.clear();
  for (const VoiceState& v : slots_[front_]) {
    if (!v.clip || v.clip->samples() == 0) continue;
    auto it = std::find_if(cursors_.begin(), cursors_.end(),
                           [&](const Cursor& c) { return c.id == v.id; });
    // The same playback continues from where this thread left it; a new one
    // or a jump starts where the game says, at its gain.
    Cursor c{v.id, v.seek, v.startTime * v.clip->frequency(), SaneGain(v.gain), false};
    if (it != cursors_.end() && it->seek == v.seek) c = *it;
    if (!c.finished) MixVoice(v, c, out, frames, channels, rate);
    nextCursors_.push_back(c);  // never more than kMaxVoices: no allocation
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
  const float pitch = v.pitch > 0 ? v.pitch : 0.0f;  // NaN: frozen
  const double step = static_cast<double>(clip.frequency()) / rate * pitch;
  const float from = c.gain;
  const float to = SaneGain(v.gain);
  c.gain = to;
  if ((from <= 0 && to <= 0) || !(step > 0) || !std::isfinite(c.position)) {
    // Silent or frozen voices still move on, so they stay in step with the game.
    if (std::isfinite(c.position)) c.position += step * frames;
    else c.position = 0;
    if (c.position >= n) {
      if (v.loop) c.position = std::fmod(c.position, static_cast<double>(n));
      else c.finished = true;
    }
    return;
  }
  const float dg = (to - from) / static_cast<float>(frames);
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
    const float gain = from + dg * static_cast<float>(f + 1);
    float* frame = out + static_cast<size_t>(f) * channels;
    for (int ch = 0; ch < channels; ++ch) {
      float s;
      if (srcChannels == 2 && channels == 1) {
        // Stereo to mono: both sides, half each.
        const float a = 0.5f * (src[i0 * 2] + src[i0 * 2 + 1]);
        const float b = 0.5f * (src[i1 * 2] + src[i1 * 2 + 1]);
        s = a + (b - a) * t;
      } else {
        // Mono on every side; more channels than the output has are left out.
        const int sc = ch % srcChannels;
        const float a = src[static_cast<size_t>(i0) * srcChannels + sc];
        const float b = src[static_cast<size_t>(i1) * srcChannels + sc];
        s = a + (b - a) * t;
      }
      frame[ch] += s * gain;
    }
    c.position += step;
  }
  if (c.position >= n) {
    if (v.loop) c.position = std::fmod(c.position, static_cast<double>(n));
    else c.finished = true;
  }
}

}  // namespace eng
