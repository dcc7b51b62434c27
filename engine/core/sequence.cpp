#include "engine/core/sequence.h"

#include <array>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define ZS_POISON_FRAME(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define ZS_UNPOISON_FRAME(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define ZS_POISON_FRAME(p, n) ((void)(p), (void)(n))
#define ZS_UNPOISON_FRAME(p, n) ((void)(p), (void)(n))
#endif

#include "engine/core/log.h"
#include "engine/core/world_api.h"

namespace eng {
namespace {

// Frame sizes are rounded up to classes of 64 bytes; frames up to 4 KiB are
// kept, larger ones (no sequence of the game comes near) go back at once.
constexpr size_t kFrameClass = 64;
constexpr size_t kKeptClasses = 64;

struct FreeFrame {
  FreeFrame* next;
};

// Never destroyed: a sequence may end during static destruction, and the
// lists stay reachable, so leak checkers see nothing lost.
std::array<FreeFrame*, kKeptClasses>& FreeFrames() {
  static auto* lists = new std::array<FreeFrame*, kKeptClasses>{};
  return *lists;
}

size_t ClassOf(size_t size) { return (size + kFrameClass - 1) / kFrameClass - 1; }

int CurrentFrame() {
  World* w = World::Current();
  return w ? w->time().frameCount : 0;
}

}  // namespace

void* Sequence::promise_type::operator new(std::size_t size) {
  const size_t c = ClassOf(size);
  if (c >= kKeptClasses) return ::operator new(size);
  const size_t bytes = (c + 1) * kFrameClass;
  FreeFrame*& head = FreeFrames()[c];
  if (FreeFrame* f = head) {
    // A frame waiting here is poisoned past its link, so a sequence touching
    // its old frame is still caught by the address sanitizer, and the leak
    // checker still follows the links.
    ZS_UNPOISON_FRAME(f + 1, bytes - sizeof(FreeFrame));
    head = f->next;
    return f;
  }
  return ::operator new(bytes);
}

void Sequence::promise_type::operator delete(void* frame, std::size_t size) noexcept {
  const size_t c = ClassOf(size);
  if (c >= kKeptClasses) {
    ::operator delete(frame);
    return;
  }
  FreeFrame*& head = FreeFrames()[c];
  auto* f = static_cast<FreeFrame*>(frame);
  f->next = head;
  head = f;
  ZS_POISON_FRAME(f + 1, (c + 1) * kFrameClass - sizeof(FreeFrame));
}

void Sequence::promise_type::unhandled_exception() {
  // Game code does not throw; an exception here is a programming error.
  Log::Error("a timed sequence threw an exception");
  std::abort();
}

void NextFrame::await_suspend(Sequence::Handle h) const noexcept {
  auto& p = h.promise();
  p.wait = WaitKind::NextFrame;
  p.wakeFrame = CurrentFrame() + 1;
}

void Seconds::await_suspend(Sequence::Handle h) const noexcept {
  auto& p = h.promise();
  World* w = World::Current();
  p.wait = WaitKind::Seconds;
  p.wakeTime = (w ? w->preciseTime() : 0.0) + static_cast<double>(seconds);
  p.wakeFrame = CurrentFrame() + 1;
}

void Until::await_suspend(Sequence::Handle h) {
  auto& p = h.promise();
  p.wait = WaitKind::Until;
  p.predicate = std::move(predicate);
  p.wakeFrame = CurrentFrame() + 1;
}

void NextPhysicsStep::await_suspend(Sequence::Handle h) const noexcept {
  h.promise().wait = WaitKind::PhysicsStep;
}

}  // namespace eng
