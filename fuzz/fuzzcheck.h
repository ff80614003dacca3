#pragma once

#include <cstdio>
#include <cstdlib>

// A property every input must keep; a broken one is reported as a crash, so
// libFuzzer saves the input that broke it.
#define FUZZ_CHECK(condition)                                                      \
    do {                                                                           \
        if (!(condition)) {                                                        \
            std::fprintf(stderr, "%s:%d: broken: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                          \
        }                                                                          \
    } while (false)
