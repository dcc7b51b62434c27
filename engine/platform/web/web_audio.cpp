/*
 * Plays the mix bus through a Web Audio script node. Start stores the backend's pointer in
 * Module.zsAudio, a gesture then builds the context, and each audio callback enters C++ through
 * zs_web_audio_mix, which fills buffer_ and returns its address for the page to copy out. Stop
 * clears the pointer but leaves the context, node and listeners in place, so a later Start reuses
 * them.
 */
#include "engine/platform/web/web_audio.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstring>

#include "engine/audio/mix_bus.h"
#include "engine/core/log.h"

namespace {

// The audio context and its node live in the page; the node asks the
// backend for each buffer through zs_web_audio_mix. The context is made on
// the first gesture, as browsers require, and kept for the page's life.
EM_JS(void, ZsWebAudioOpen, (eng::WebAudioBackend* backend, int bufferFrames), {
  const state = Module.zsAudio = Module.zsAudio || {};
  state.backend = backend;
  state.paused = false;
  if (state.listening) return;
  state.listening = true;
  const start = () => {
    if (!state.context) {
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      const context = new Context();
      const node = context.createScriptProcessor(bufferFrames, 0, 2);
      node.onaudioprocess = (e) => {
        const left = e.outputBuffer.getChannelData(0);
        const right = e.outputBuffer.getChannelData(1);
        if (!state.backend || state.paused) { left.fill(0); right.fill(0); return; }
        const frames = left.length;
        const ptr = Module._zs_web_audio_mix(state.backend, frames, context.sampleRate);
        const mix = HEAPF32.subarray(ptr >> 2, (ptr >> 2) + frames * 2);
        for (let i = 0; i < frames; ++i) { left[i] = mix[2 * i]; right[i] = mix[2 * i + 1]; }
      };
      node.connect(context.destination);
      state.context = context;
      state.node = node;
      console.log('sound: Web Audio at ' + context.sampleRate + ' Hz, stereo');
    }
    if (state.context.state !== 'running' && !state.paused) state.context.resume();
  };
  for (const type of ['touchstart', 'touchend', 'mousedown', 'keydown'])
    window.addEventListener(type, start, {capture: true, passive: true});
});

// With backend at 0 the audio callback writes silence and no longer calls into the object, which
// may be about to be destroyed.
EM_JS(void, ZsWebAudioClose, (), {
  if (Module.zsAudio) Module.zsAudio.backend = 0;
});

// A pause before the first gesture finds no context, so only the flag is kept; the gesture handler
// then skips its resume.
EM_JS(void, ZsWebAudioPause, (int paused), {
  const state = Module.zsAudio;
  if (!state) return;
  state.paused = !!paused;
  if (!state.context) return;
  if (paused) state.context.suspend(); else state.context.resume();
});

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE float* zs_web_audio_mix(eng::WebAudioBackend* backend, int frames,
                                                        int rate) {
  return backend->Mix(frames, rate);
}

namespace eng {

WebAudioBackend::~WebAudioBackend() { Stop(); }

void WebAudioBackend::Start(std::shared_ptr<AudioMixBus> bus) {
  bus_ = std::move(bus);
  ZsWebAudioOpen(this, kBufferFrames);
}

void WebAudioBackend::Stop() {
  ZsWebAudioClose();
  bus_.reset();
}

void WebAudioBackend::SetPaused(bool paused) { ZsWebAudioPause(paused ? 1 : 0); }

float* WebAudioBackend::Mix(int frames, int rate) {
  // The upper limit of 4096 frames times 2 channels is 8192 floats, exactly the size of buffer_.
  frames = std::clamp(frames, 0, kBufferFrames * 4);
  // Cleared on each call, so without a bus the page gets silence and not the previous buffer.
  std::memset(buffer_, 0, sizeof(float) * static_cast<size_t>(frames * kChannels));
  if (bus_) bus_->MixInto(buffer_, frames, kChannels, rate);
  return buffer_;
}

}  // namespace eng
