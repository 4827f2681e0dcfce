/*
 * Prints which target broke which promise, flushes stderr, then aborts.
 */
#include "entries.h"

#include <cstdio>
#include <cstdlib>

namespace fuzz {

void fail(const char* target, const char* what) {
    std::fprintf(stderr, "fuzz %s : %s\n", target, what);
    std::fflush(stderr);
    std::abort();
}

} // namespace fuzz
