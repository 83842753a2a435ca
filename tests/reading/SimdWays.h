#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "Simd.h"

// What the tests and the fuzz target of the vector ways share: the ways this processor runs,
// their names, a text shown byte by byte, and the plain reading of the status-word look that
// each way is held to.
namespace simdways {

inline std::vector<reading::ESimd> Ways() {
    std::vector<reading::ESimd> ways;
    for (const reading::ESimd level :
         {reading::ESimd::Plain, reading::ESimd::Sse2, reading::ESimd::Ssse3, reading::ESimd::Avx2})
        if (reading::HasSimd(level)) ways.push_back(level);
    return ways;
}

inline const char* Name(reading::ESimd level) {
    static constexpr const char* kNames[] = {"plain", "SSE2", "SSSE3", "AVX2"};
    return kNames[static_cast<int>(level)];
}

inline std::string Hex(std::string_view text) {
    std::string hex;
    for (const char c : text) {
        static constexpr char kDigits[] = "0123456789ABCDEF";
        const auto b = static_cast<unsigned char>(c);
        hex += kDigits[b >> 4];
        hex += kDigits[b & 15];
        hex += ' ';
    }
    return hex;
}

// Where the quick look for a word that names the status starts, by plain search: the first
// "st" in any case, or с, т and а or о in any case.
inline std::size_t PlainStatusWordStart(std::string_view line) {
    std::size_t first = std::string_view::npos;
    const auto find = [&](const std::string& word) { first = std::min(first, line.find(word)); };
    for (const std::string_view latin : {"st", "sT", "St", "ST"}) find(std::string(latin));
    for (const std::string_view s : {"с", "С"})
        for (const std::string_view t : {"т", "Т"})
            for (const std::string_view a : {"а", "А", "о", "О"})
                find(std::string(s).append(t).append(a));
    return first;
}

}  // namespace simdways
