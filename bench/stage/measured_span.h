#pragma once
// The measured frames of a run, marked for callgrind: on a machine too busy
// for wall-clock figures, instruction counts of exactly those frames are
//   valgrind --tool=callgrind --dump-before=none zs_stage_bench ...
// whose dump named "measured" holds the measured frames alone (the counts
// start from zero where they begin). Outside valgrind the marks cost nothing;
// without valgrind's header they are left out.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
// Instrumentation starts there too, so a run under --instr-atstart=no plays
// its warm-up at a fraction of callgrind's cost.
#define ZS_MEASURED_BEGIN() \
  do {                      \
    CALLGRIND_START_INSTRUMENTATION; \
    CALLGRIND_ZERO_STATS;   \
  } while (0)
#define ZS_MEASURED_END() CALLGRIND_DUMP_STATS_AT("measured")
#else
#define ZS_MEASURED_BEGIN() ((void)0)
#define ZS_MEASURED_END() ((void)0)
#endif
