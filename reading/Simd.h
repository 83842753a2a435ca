#pragma once

// The vector instructions that the quick looks at every line of a log may use. The program is
// built for any x86-64 (SSE2) and asks the processor once for more, so that one binary runs
// everywhere and uses what it finds; elsewhere the plain loops run.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define FPSTATUS_X86_SIMD 1
// GCC for 64-bit Windows keeps the stack aligned to 16 bytes only, yet may spill a 32-byte
// register there with an aligned move: no AVX2 in that build.
#if !defined(_WIN32)
#define FPSTATUS_AVX2 1
#endif
#endif

namespace reading {

enum class ESimd { Plain, Sse2, Ssse3, Avx2 };

// Whether this build has code for `level` and this processor and system run it.
inline bool HasSimd(ESimd level) {
    switch (level) {
        case ESimd::Plain:
            return true;
#ifdef FPSTATUS_X86_SIMD
        case ESimd::Sse2:
            return true;
        case ESimd::Ssse3:
            __builtin_cpu_init();
            return __builtin_cpu_supports("ssse3");
#ifdef FPSTATUS_AVX2
        case ESimd::Avx2:
            __builtin_cpu_init();
            return __builtin_cpu_supports("avx2");
#endif
#endif
        default:
            return false;
    }
}

// The widest level this processor runs.
inline ESimd BestSimd() {
    for (const ESimd level : {ESimd::Avx2, ESimd::Ssse3, ESimd::Sse2})
        if (HasSimd(level)) return level;
    return ESimd::Plain;
}

}  // namespace reading
