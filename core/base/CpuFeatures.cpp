#include "CpuFeatures.h"

namespace qordale {

bool CpuHasSse2() {
#ifdef QORDALE_HAS_SSE2_CODE
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("sse2") != 0;
    }();
    return has;
#else
    return false;
#endif
}

bool CpuHasAvx2() {
#ifdef QORDALE_HAS_SSE2_CODE
    // GCC's check covers the operating system's support for the registers, not the CPU alone.
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has;
#else
    return false;
#endif
}

}  // namespace qordale
