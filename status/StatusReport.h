#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "StatusValue.h"

// The report of a value as text: what fpstatus-decode prints for it and what the window
// copies for its field. For example, with only the set lines:
//
//   0A 00 80 00 00 04
//   Байт 1. <heading>: 0A = 00001010
//     бит 3: <text of bit 3>
//     бит 1: <text of bit 1>
//   Байт 3. ...
//
// With all lines, each byte is shown and each line is ticked ("  [x] бит 7: ...") or not
// ("  [ ] бит 6: ..."). A value with no bit set, shown with only the set lines, reads
// "Ни один бит не установлен" under its line. A byte of a field whose text does not convert
// is shown as it stands in the field, with the conversion's message in place of its lines:
//
//   Байт 2. <heading>: G0
//     '$G0' is not a valid integer value
namespace status {

// One byte of the report: its value, or the text that failed to convert and why.
struct TReportByte {
    std::optional<std::uint8_t> value;
    std::string text;     // UTF-8, the byte's two characters as they stand; when no value
    std::string message;  // UTF-8, the conversion's message; when no value
};
using TReportBytes = std::array<TReportByte, kByteCount>;

// The bytes of a field's text (as SplitStatusText cuts it), each read as the codec converts
// it ("$" + its two characters), with the codec's message where that fails. Never throws.
TReportBytes ReadReportBytes(std::u32string_view fieldText);

// Text for each byte of a value and each of its 256 values, made when first needed and kept:
// a value may be reported a million times, and a byte takes few values in one log.
class TByteBlocks {
public:
    // The block of byte byteIndex (0-based) for `value`, made by make(byteIndex, value) the
    // first time.
    template <class TMake>
    const std::string& Get(std::size_t byteIndex, std::uint8_t value, TMake&& make) {
        std::string& block = blocks_[byteIndex][value];
        if (!made_[byteIndex][value]) {
            block = make(byteIndex, value);
            made_[byteIndex].set(value);
        }
        return block;
    }

private:
    std::array<std::array<std::string, 256>, kByteCount> blocks_;
    std::array<std::bitset<256>, kByteCount> made_;
};

class TReportText {
public:
    // allLines: every line of every byte, ticked or not; otherwise only the set lines.
    explicit TReportText(bool allLines = false);

    // The lines under a value's own line, each ending in '\n'. Fast for many values: each
    // byte's lines are made once per byte value and reused.
    void AppendBytes(std::string& out, const TStatusBytes& bytes);
    void AppendBytes(std::string& out, const TReportBytes& bytes);

    // A whole report: the value's line as the field shows it, then its bytes.
    std::string Report(const TStatusBytes& bytes);
    // The same for the text of a field, which may hold bytes that do not convert; the first
    // line is the field's text as it stands.
    std::string Report(std::u32string_view fieldText);

private:
    // The lines of byte byteIndex (0-based) for `value`; empty for 0 with only the set lines.
    const std::string& Block(std::size_t byteIndex, std::uint8_t value);
    std::string MakeBlock(std::size_t byteIndex, std::uint8_t value) const;
    void AppendBlocks(std::string& out, const TStatusBytes& bytes);

    bool allLines_;
    TByteBlocks blocks_;
    // A log repeats a few values: the whole text of the values seen last, by a hash of the
    // value (a slot holds one value; the six bytes in the low bits, all ones when empty).
    struct TValueText {
        std::uint64_t key = ~std::uint64_t{0};
        std::string text;
    };
    std::array<TValueText, 256> values_;
};

}  // namespace status
