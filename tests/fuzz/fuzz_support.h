#pragma once
// Shared by the fuzz targets: a check that aborts (so the fuzzer keeps the
// input), a silent log, and a scratch folder on the fastest disk there is.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include <unistd.h>

#include "engine/core/log.h"

#define FUZZ_CHECK(condition)                                                     \
  do {                                                                            \
    if (!(condition)) {                                                           \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                               \
    }                                                                             \
  } while (false)

namespace fuzz {

// Bad input is what a fuzzer feeds: its error lines would only slow it down.
// ZS_FUZZ_LOG=1 shows them, to see what a target makes of an input.
inline void SilenceLog() {
  static const bool done = [] {
    if (const char* show = std::getenv("ZS_FUZZ_LOG"); show && *show == '1') return false;
    eng::Log::SetSink([](eng::LogLevel, std::string_view) {});
    return true;
  }();
  (void)done;
}

// A folder of this process, made once, in memory when /dev/shm exists
// (fsync costs nothing there). Left behind on exit only by a crash.
inline const std::filesystem::path& ScratchDir() {
  static const std::filesystem::path dir = [] {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                     ? std::filesystem::path("/dev/shm")
                                     : std::filesystem::temp_directory_path();
    std::filesystem::path d = base / ("zs-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(d);
    std::atexit([] {
      std::error_code e;
      std::filesystem::remove_all(ScratchDir(), e);
    });
    return d;
  }();
  return dir;
}

}  // namespace fuzz
