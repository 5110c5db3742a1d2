// A broken promise inside a fuzz target: print what broke and stop, so that
// the fuzzer (or the replay test) reports the input.
#pragma once

#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(condition, message)                                     \
  do {                                                                     \
    if (!(condition)) {                                                    \
      std::fprintf(stderr, "broken promise: %s (%s)\n", #condition, message); \
      std::abort();                                                        \
    }                                                                      \
  } while (0)
