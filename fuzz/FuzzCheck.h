#pragma once

#include <cstdio>
#include <cstdlib>

// A promise that does not hold ends the run like a crash, so that libFuzzer keeps the input
// that showed it (and scripts/fuzz fails).
#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "%s:%d: this does not hold: %s\n", __FILE__, __LINE__,            \
                         #condition);                                                              \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)
