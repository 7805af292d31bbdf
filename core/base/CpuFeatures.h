#pragma once

namespace qordale {

// Whether this CPU runs SSE2 code. The exe is built for any i686 (Windows 7 runs on CPUs
// without SSE2), so SSE2 code is compiled apart and taken only when this says so.
bool CpuHasSse2();
// Whether it runs AVX2 code, the system saving the wide registers included.
bool CpuHasAvx2();

}  // namespace qordale

#if defined(__i386__) || defined(__x86_64__)
#define QORDALE_HAS_SSE2_CODE 1
// For a function that uses SSE2 intrinsics. An entry point also realigns the stack, since a
// 32-bit Windows thread's stack may be aligned to 4 bytes only where SSE2 spills need 16.
#define QORDALE_SSE2 __attribute__((target("sse2")))
#define QORDALE_SSE2_ENTRY __attribute__((target("sse2"), force_align_arg_pointer))
#define QORDALE_AVX2 __attribute__((target("avx2")))
#define QORDALE_AVX2_ENTRY __attribute__((target("avx2"), force_align_arg_pointer))
#endif
