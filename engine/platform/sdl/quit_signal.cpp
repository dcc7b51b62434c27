/*
 * Turns SIGINT and SIGTERM into a single sig_atomic_t flag that ordinary code polls and clears,
 * because a signal handler may touch little else without risking undefined behaviour.
 */
#include "engine/platform/sdl/quit_signal.h"

#include <signal.h>

namespace eng {
namespace {

volatile sig_atomic_t gQuitSignal = 0;

void OnQuitSignal(int) { gQuitSignal = 1; }

}  // namespace

void InstallQuitSignalHandlers() {
  struct sigaction action {};
  action.sa_handler = OnQuitSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

bool QuitSignalReceived() { return gQuitSignal != 0; }

void ClearQuitSignal() { gQuitSignal = 0; }

}  // namespace eng
