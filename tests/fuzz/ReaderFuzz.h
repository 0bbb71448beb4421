// What every reader fuzz target shares: a check that stops the run with the
// input that broke it.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace readerfuzz {

inline void Check(bool holds, const char* what)
{
    if (!holds) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

} // namespace readerfuzz
