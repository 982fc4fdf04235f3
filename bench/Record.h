#pragma once

#include <cstdio>
#include <cstdlib>

namespace kanalino::bench {

// Appends "name value" to the file named by KANALINO_BENCH_RESULTS (stdout when unset).
// Header-only so that the whole-process benchmark stays free of the program's libraries.
inline void record(const char* name, double value) {
    const char* path = std::getenv("KANALINO_BENCH_RESULTS");
    std::FILE* out = path ? std::fopen(path, "a") : stdout;
    if (!out)
        return;
    std::fprintf(out, "%s %.6g\n", name, value);
    if (out != stdout)
        std::fclose(out);
}

} // namespace kanalino::bench
