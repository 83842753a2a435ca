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

// Text for each of the values seen last, made when first needed: a log repeats a handful of
// values, each reported many times. It holds 256 of them, in 64 sets of four by a hash of the
// value; in a full set the one used longest ago gives way, so memory stays bounded whatever
// the log holds.
class TValueTexts {
public:
    // The text of `bytes`, made by make(text, bytes) into an empty string the first time; the
    // reference holds until the next call.
    template <class TMake>
    const std::string& Get(const TStatusBytes& bytes, TMake&& make) {
        // Byte by byte, as the bytes were just written.
        std::uint64_t key = 0;
        for (std::size_t b = 0; b < bytes.size(); ++b) key |= std::uint64_t{bytes[b]} << 8 * b;
        TSet& set = sets_[(key * 0x9E3779B97F4A7C15u) >> (64 - kSetBits)];
        // Which way holds it, without a branch for each: values come in no order to foresee.
        std::size_t hit = kWays;
        for (std::size_t way = 0; way < kWays; ++way) hit = set.keys[way] == key ? way : hit;
        if (hit < kWays) {
            set.used[hit] = ++clock_;
            return set.texts[hit];
        }
        std::size_t oldest = 0;
        for (std::size_t way = 1; way < kWays; ++way)
            if (set.used[way] < set.used[oldest]) oldest = way;
        set.keys[oldest] = key;
        set.used[oldest] = ++clock_;
        std::string& text = set.texts[oldest];
        text.clear();
        make(text, bytes);
        return text;
    }

private:
    static constexpr std::size_t kWays = 4;
    static constexpr int kSetBits = 6;
    // Byte 1 in the low bits; the top two bytes are always 0, so all ones is no value.
    static constexpr std::uint64_t kEmpty = ~std::uint64_t{0};
    struct TSet {
        std::array<std::uint64_t, kWays> keys{kEmpty, kEmpty, kEmpty, kEmpty};
        std::array<std::uint64_t, kWays> used{};  // when last asked for; 0 for never
        std::array<std::string, kWays> texts;
    };
    std::array<TSet, std::size_t{1} << kSetBits> sets_;
    std::uint64_t clock_ = 0;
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
    // The same, kept for the values reported last; the reference holds until the next call.
    // Its first kValueLength characters are the value, followed by '\n' and its bytes' lines.
    const std::string& KeptReport(const TStatusBytes& bytes) {
        return reports_.Get(bytes, [this](std::string& text, const TStatusBytes& value) {
            MakeReport(text, value);
        });
    }
    // The same for the text of a field, which may hold bytes that do not convert; the first
    // line is the field's text as it stands.
    std::string Report(std::u32string_view fieldText);

private:
    // The lines of byte byteIndex (0-based) for `value`; empty for 0 with only the set lines.
    const std::string& Block(std::size_t byteIndex, std::uint8_t value);
    std::string MakeBlock(std::size_t byteIndex, std::uint8_t value) const;
    void AppendBlocks(std::string& out, const TStatusBytes& bytes);
    void MakeReport(std::string& out, const TStatusBytes& bytes);

    bool allLines_;
    TByteBlocks blocks_;
    TValueTexts reports_;
};

}  // namespace status
