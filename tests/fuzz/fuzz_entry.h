#pragma once
// The entry point every fuzz target defines: libFuzzer calls it with each
// input, and the corpus replay test calls it with each committed input.
// A broken invariant aborts through fuzz_check, so both see it as a crash.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size);

inline void fuzz_check(bool holds, const char *what)
{
    if (!holds) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}
