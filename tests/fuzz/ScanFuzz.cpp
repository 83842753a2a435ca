#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "../reading/SimdWays.h"
#include "Encoding.h"
#include "FastScan.h"
#include "FuzzCheck.h"
#include "Labels.h"
#include "LineShapes.h"
#include "ReadOneValue.h"
#include "Report.h"
#include "Simd.h"
#include "Utf8.h"
#include "ValueScanner.h"

// Any bytes as one line for the scanner. What is checked is worked out here from the text
// itself: a value is written in the line, unrelated text beside the line changes nothing, and
// every message is clean UTF-8 that quotes the line as it is. The fast reading tells nothing
// that the full one would not, and the windows' entry point reads a line as the full one does.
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

// A no-break space that stands between bytes: U+00A0, U+2007, U+2009, U+202F.
std::size_t NoBreakSpace(std::string_view line, std::size_t at) {
    const std::string_view rest = line.substr(at);
    if (rest.starts_with("\xC2\xA0")) return 2;
    for (const std::string_view space : {"\xE2\x80\x87", "\xE2\x80\x89", "\xE2\x80\xAF"})
        if (rest.starts_with(space)) return 3;
    return 0;
}

// 0x or \x in front of a byte's digits, or Pascal's $: the prefix's length, or 0.
std::size_t PrefixAt(std::string_view line, std::size_t at) {
    if (at < line.size() && line[at] == '$') return 1;
    return at + 1 < line.size() && (line[at] == '0' || line[at] == '\\') &&
                   (line[at + 1] | 0x20) == 'x'
               ? 2
               : 0;
}

// One byte written at `at` as 0A, 0x0A, 0xA, \x0A, $0A, 0Ah or 0FFh; where it ends, or npos.
std::size_t ByteAt(std::string_view line, std::size_t at, int want) {
    const auto hex = [&](std::size_t i) {
        return i < line.size() ? HexValue(static_cast<unsigned char>(line[i])) : -1;
    };
    if (const std::size_t prefix = PrefixAt(line, at)) {
        const int a = hex(at + prefix), b = hex(at + prefix + 1);
        if (a < 0) return std::string_view::npos;
        if (b < 0) return a == want ? at + prefix + 1 : std::string_view::npos;
        return a * 16 + b == want && hex(at + prefix + 2) < 0 ? at + prefix + 2
                                                              : std::string_view::npos;
    }
    std::size_t from = at;
    if (hex(at) == 0 && hex(at + 1) >= 0 && hex(at + 2) >= 0 && at + 3 < line.size() &&
        (line[at + 3] | 0x20) == 'h')
        from = at + 1;  // 0FFh
    const int a = hex(from), b = hex(from + 1);
    if (a < 0 || b < 0 || a * 16 + b != want) return std::string_view::npos;
    std::size_t end = from + 2;
    if (end < line.size() && (line[end] | 0x20) == 'h') ++end;
    return end;
}

// Somewhere in the line the value stands as six bytes with only separators between them (or
// "|" or "][" alone), or as its twelve digits in one word (0x or $ in front allowed).
bool WrittenIn(std::string_view line, const decode::TStatusBytes& value) {
    for (std::size_t start = 0; start < line.size(); ++start) {
        std::size_t at = start;
        std::size_t i = 0;
        for (; i < value.size(); ++i) {
            if (i > 0 && line.substr(at).starts_with("|"))
                ++at;
            else if (i > 0 && line.substr(at).starts_with("]["))
                at += 2;
            else if (i > 0)
                while (at < line.size()) {
                    if (IsSeparator(static_cast<unsigned char>(line[at])))
                        ++at;
                    else if (const std::size_t blank = NoBreakSpace(line, at))
                        at += blank;
                    else
                        break;
                }
            const std::size_t end = ByteAt(line, at, value[i]);
            if (end == std::string_view::npos) break;
            at = end;
        }
        if (i == value.size()) return true;
        at = start + PrefixAt(line, start);
        std::size_t digits = 0;
        for (; digits < 12 && at + digits < line.size(); ++digits) {
            const int want = digits % 2 == 0 ? value[digits / 2] >> 4 : value[digits / 2] & 0xF;
            if (HexValue(static_cast<unsigned char>(line[at + digits])) != want) break;
        }
        if (digits == 12) return true;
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

// The same line with other decimal digits (a 0 before x kept, and no other digit made one) has
// the same shape: what the shapes answer for it is what the fast reading tells of it.
void CheckShapes(const std::string& line, const reading::TFastScan& fast) {
    if (line.size() > reading::TShapeCache::kLongest) return;
    std::string other = line;
    for (std::size_t i = 0; i < other.size(); ++i) {
        const auto c = static_cast<unsigned char>(other[i]);
        if (c < '0' || c > '9') continue;
        const bool beforeX = i + 1 < other.size() && (other[i + 1] | 0x20) == 'x';
        if (c == '0' && beforeX) continue;
        other[i] = static_cast<char>(beforeX ? '1' + (c + i) % 9 : '0' + (c * 7 + i) % 10);
    }
    reading::TShapeCache shapes;
    reading::TFastScan answer;
    shapes.Find(line, answer);
    shapes.Remember(fast);
    FUZZ_CHECK(shapes.Find(other, answer), "«%s» is not found by the shape of «%s»", other.c_str(),
               line.c_str());
    const reading::TFastScan want = reading::FastScan(other);
    FUZZ_CHECK(answer.kind == want.kind &&
                   (want.kind != reading::TFastScan::EKind::Value ||
                    (answer.value == want.value && answer.valueAt == want.valueAt)),
               "the shape of «%s» answers «%s» otherwise than the fast reading", line.c_str(),
               other.c_str());
}

void CheckFast(const std::string& line, const decode::TScanResult& full) {
    const reading::TFastScan fast = reading::FastScan(line);
    CheckShapes(line, fast);
    if (fast.kind == reading::TFastScan::EKind::Value) {
        FUZZ_CHECK(full.value == fast.value, "the fast reading finds %s in «%s», the full one %s",
                   status::FormatValue(fast.value).c_str(), std::string(line).c_str(),
                   full.value ? status::FormatValue(*full.value).c_str() : "nothing");
    } else if (fast.kind == reading::TFastScan::EKind::Ordinary) {
        FUZZ_CHECK(!full.value && !full.close,
                   "the fast reading finds «%s» ordinary, the full one does not",
                   std::string(line).c_str());
    } else if (fast.kind == reading::TFastScan::EKind::Explained) {
        FUZZ_CHECK(full.Explained(), "the fast reading finds «%s» explained, the full one does not",
                   std::string(line).c_str());
    }
}

bool SameOutcome(const decode::TScanResult& a, const decode::TScanResult& b) {
    if (a.value || b.value) return a.value == b.value;
    return a.reason == b.reason && decode::Explain(a) == decode::Explain(b);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string line(reinterpret_cast<const char*>(data), size);
    // The decoder's quick check of a line's encoding reads UTF-8 as a decoder of its own does.
    bool utf8 = true;
    for (std::size_t pos = 0; pos < line.size() && utf8;)
        utf8 = fuzzutf8::DecodeOne(data, size, pos) != fuzzutf8::kReplacement;
    FUZZ_CHECK(decode::IsUtf8(line) == utf8, "IsUtf8 reads «%s» otherwise", line.c_str());
    // Each way of the quick looks that this processor runs, not only the widest.
    const std::size_t statusWord = simdways::PlainStatusWordStart(line);
    static const std::vector<reading::ESimd> ways = simdways::Ways();
    for (const reading::ESimd level : ways) {
        FUZZ_CHECK(decode::IsUtf8(line, level) == utf8, "IsUtf8's %s way reads «%s» otherwise",
                   simdways::Name(level), line.c_str());
        FUZZ_CHECK(reading::StatusWordStart(line, level) == statusWord,
                   "StatusWordStart's %s way reads «%s» otherwise", simdways::Name(level),
                   line.c_str());
    }
    const decode::TScanResult result = decode::ScanLine(line);
    CheckFast(line, result);
    if (line.find_first_of("\r\n") == std::string::npos && line.size() <= decode::kMaxLineLength) {
        const reading::TOneValue one = reading::ReadOneValue(line);
        if (result.value) {
            FUZZ_CHECK(std::get_if<status::TStatusBytes>(&one) &&
                           std::get<status::TStatusBytes>(one) == *result.value,
                       "ReadOneValue reads «%s» otherwise", line.c_str());
        } else if (result.reason != decode::EReason::Several) {
            FUZZ_CHECK(std::get_if<std::string>(&one) &&
                           std::get<std::string>(one) == decode::Explain(result),
                       "ReadOneValue explains «%s» otherwise", line.c_str());
        }
    }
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
        CheckFast(other, beside);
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
