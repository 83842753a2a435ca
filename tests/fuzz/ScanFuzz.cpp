#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "Report.h"
#include "Utf8.h"
#include "ValueScanner.h"

// Any bytes as one line for the scanner. What is checked is worked out here from the text
// itself: a value is written in the line, unrelated text beside the line changes nothing, and
// every message is clean UTF-8 that quotes the line as it is.
namespace {

int HexValue(unsigned char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool IsSeparator(unsigned char c) {
    return c == ' ' || c == '\t' || c == ',' || c == '-' || c == ':' || c == ';';
}

// Somewhere in the line the value's twelve digits stand in order with only separators and
// 0x prefixes between them, with no hex digit right before or after.
bool WrittenIn(std::string_view line, const decode::TStatusBytes& value) {
    int want[12];
    for (int i = 0; i < 6; ++i) {
        want[2 * i] = value[static_cast<std::size_t>(i)] >> 4;
        want[2 * i + 1] = value[static_cast<std::size_t>(i)] & 0xF;
    }
    for (std::size_t start = 0; start < line.size(); ++start) {
        if (HexValue(static_cast<unsigned char>(line[start])) < 0) continue;
        if (start > 0 && HexValue(static_cast<unsigned char>(line[start - 1])) >= 0) continue;
        int found = 0;
        std::size_t at = start;
        for (; at < line.size() && found < 12; ++at) {
            const auto c = static_cast<unsigned char>(line[at]);
            const int digit = HexValue(c);
            const bool prefix = c == '0' && at + 1 < line.size() && (line[at + 1] | 0x20) == 'x';
            if (prefix) {
                ++at;
                continue;
            }
            if (digit == want[found]) {
                ++found;
            } else if (digit >= 0 || !IsSeparator(c)) {
                break;
            }
        }
        const bool endsThere =
            at == line.size() || HexValue(static_cast<unsigned char>(line[at])) < 0;
        if (found == 12 && endsThere) return true;
    }
    return false;
}

void CheckMessage(std::string_view line, const decode::TScanResult& result) {
    const std::string message = decode::Explain(result);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(message.data());
    for (std::size_t pos = 0; pos < message.size();) {
        const char32_t c = fuzzutf8::DecodeOne(bytes, message.size(), pos);
        FUZZ_CHECK(c != fuzzutf8::kReplacement, "broken UTF-8 in «%s»", message.c_str());
        FUZZ_CHECK(c >= 0x20 || c == '\t', "control character %u in «%s»", unsigned(c),
                   message.c_str());
    }
    for (const auto* runs : {&result.runs, &result.sixes})
        for (const decode::TRun& run : *runs)
            FUZZ_CHECK(line.find(run.text) != std::string_view::npos,
                       "the message quotes «%s», which is not in the line", run.text.c_str());
}

bool SameOutcome(const decode::TScanResult& a, const decode::TScanResult& b) {
    if (a.value || b.value) return a.value == b.value;
    return a.reason == b.reason && decode::Explain(a) == decode::Explain(b);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string line(reinterpret_cast<const char*>(data), size);
    const decode::TScanResult result = decode::ScanLine(line);
    if (result.value) {
        FUZZ_CHECK(WrittenIn(line, *result.value), "%s is not written in the line",
                   status::FormatValue(*result.value).c_str());
    } else {
        CheckMessage(line, result);
    }
    // Text that cannot tie to the line's words (a Cyrillic word and a blank) changes nothing,
    // except that a lone twelve-digit word is then among other text.
    for (const std::string& other : {"Ж " + line, line + " Ж"}) {
        const decode::TScanResult beside = decode::ScanLine(other);
        if (beside.reason == decode::EReason::Number && result.value) continue;
        FUZZ_CHECK(SameOutcome(result, beside), "«%s» and «%s» read differently", line.c_str(),
                   other.c_str());
    }
    // With --at 1 a run of exactly six bytes is still that value.
    const decode::TScanResult atFirst = decode::ScanLine(line, {1});
    if (result.value) {
        FUZZ_CHECK(!atFirst.value || atFirst.value == result.value || result.valueCount > 1,
                   "--at 1 reads another value in «%s»", line.c_str());
    }
    return 0;
}
