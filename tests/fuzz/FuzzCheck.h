#pragma once

#include <cstdio>
#include <cstdlib>

// A broken invariant ends the run at once: under libFuzzer the abort keeps the input as a
// crash file, in the replay it fails the test with the file's name already printed.
#define FUZZ_CHECK(condition, ...)                                                      \
    do {                                                                                \
        if (!(condition)) {                                                             \
            std::fprintf(stderr, "%s:%d: invariant broken: %s\n  ", __FILE__, __LINE__, \
                         #condition);                                                   \
            std::fprintf(stderr, __VA_ARGS__);                                          \
            std::fputc('\n', stderr);                                                   \
            std::abort();                                                               \
        }                                                                               \
    } while (false)
