#pragma once

#include <cstdint>
#include <string_view>

#include "StatusValue.h"

// A quick first look at a line, for long logs: it tells the lines that the full reading
// (ScanLine) would find ordinary text, explained text or read as one plainly written value, and
// leaves every other line to the full reading. Whatever it tells, the full reading would tell too
// (the fuzzers check it on any input); it knows no explanation and no --at.
namespace reading {

struct TFastScan {
    enum class EKind {
        Unsure,     // ask the full reading
        Ordinary,   // no value, and nothing that comes close to one
        Value,      // exactly this value
        Explained,  // no value, and what comes close to one the words before it explain (a
                    // command sent, a number named as another quantity): Explained() holds
    };
    EKind kind = EKind::Unsure;
    status::TStatusBytes value{};
    std::uint32_t valueAt = 0;  // with a value: where its first byte is written in the line
};

TFastScan FastScan(std::string_view line);

}  // namespace reading
