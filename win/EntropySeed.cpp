#include "EntropySeed.h"

#include <windows.h>

#include <bcrypt.h>

namespace qordale {

std::uint64_t EntropySeed() {
    std::uint64_t seed = 0;
    if (BCryptGenRandom(nullptr, reinterpret_cast<PUCHAR>(&seed), sizeof seed,
                        BCRYPT_USE_SYSTEM_PREFERRED_RNG) != 0) {
        // No system source (never seen in practice): fall back on values that differ per run.
        LARGE_INTEGER counter;
        QueryPerformanceCounter(&counter);
        seed = static_cast<std::uint64_t>(counter.QuadPart) ^ GetCurrentProcessId();
    }
    return seed;
}

}  // namespace qordale
