#pragma once

#include <string>
#include <string_view>

#include "Report.h"
#include "ValueScanner.h"

// Short forms for the tests: one whole line through the scanner, and the explanation of a
// line without a value as one string.
inline decode::TScanResult ScanLine(std::string_view line) {
    return decode::TValueScanner().Finish(line);
}

inline std::string Explain(const decode::TScanResult& result) {
    std::string text;
    decode::AppendExplanation(text, result);
    return text;
}
