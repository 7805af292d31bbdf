/*
 * Where SSE2 code is built in, asks the processor once and keeps the answer.
 */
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

}  // namespace qordale
