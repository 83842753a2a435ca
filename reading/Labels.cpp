/*
 * Looks back from a number for a known word that names it, so that the scanner can tell status
 * bytes from another quantity's digits. LabelBefore skips the gap, turns the text away if no entry
 * ends with its last byte, folds a short window to lower case and takes the longest entry that
 * ends it. Folding keeps the length, so an entry's length also cuts the label from the line
 * itself.
 */
#include "Labels.h"

#include <algorithm>
#include <array>

namespace reading {
namespace {

struct TEntry {
    std::string_view text;  // lower case, UTF-8
    // In ValueScanner.cpp, Status lets one word of twelve decimal digits among other text count as
    // a value, while Other sets aside a run long enough to be one.
    TLabel::EKind kind;
};

using enum TLabel::EKind;

// Compared with folded text after the gap is skipped: an entry with a capital, or one ending in a
// blank or a mark such as ':', would go unfound behind an ordinary gap.
constexpr std::array kEntries = std::to_array<TEntry>({
    {"status", Status},
    {"state", Status},
    {"stat", Status},
    {"st", Status},
    {"статус", Status},
    {"статус ккт", Status},
    {"состояние", Status},
    {"состояние ккт", Status},
    {"mac", Other},
    {"mac address", Other},
    {"mac-адрес", Other},
    {"hwaddr", Other},
    {"ether", Other},
    {"brd", Other},  // ip link's broadcast address
    {"физический адрес", Other},
    {"physical address", Other},
    {"ip", Other},
    {"ip-адрес", Other},
    {"инн", Other},
    {"кпп", Other},
    {"огрн", Other},
    {"фн", Other},
    {"рнм", Other},
    {"рн ккт", Other},
    {"зн", Other},
    {"зн ккт", Other},
    {"зав. №", Other},
    {"зав.№", Other},
    {"заводской №", Other},
    {"заводской номер", Other},
    {"серийный", Other},
    {"серийный №", Other},
    {"серийный номер", Other},
    {"s/n", Other},
    {"sn", Other},
    {"serial", Other},
    {"фд", Other},
    {"фпд", Other},
});

// Also sizes the folding buffer and bounds the gap skipped, so the work does not grow with the
// line.
constexpr std::size_t kLongest = 40;  // bytes, more than any entry

// The last bytes the entries end with: most words before a number end otherwise, and are
// turned away at once.
constexpr std::array<bool, 256> kLastBytes = [] {
    std::array<bool, 256> last{};
    for (const TEntry& entry : kEntries) last[static_cast<unsigned char>(entry.text.back())] = true;
    return last;
}();

// The last byte of the text before `end` as Fold would make it.
unsigned char FoldedLast(std::string_view line, std::size_t end) {
    // Needs end > 0. The result has to agree with Fold, or LabelBefore would turn away a label the
    // table holds: for Р (D0 A0) both end in 80.
    const auto c = static_cast<unsigned char>(line[end - 1]);
    if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
    if (end < 2 || static_cast<unsigned char>(line[end - 2]) != 0xD0) return c;
    if (c >= 0x90 && c <= 0x9F) return static_cast<unsigned char>(c + 0x20);
    if (c >= 0xA0 && c <= 0xAF) return static_cast<unsigned char>(c - 0x20);
    return c == 0x81 ? 0x91 : c;
}

// Lower case of ASCII and of the Cyrillic capitals, byte for byte the same length.
void Fold(std::string_view text, char* out) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 'A' && c <= 'Z') {
            out[i] = static_cast<char>(c + 32);
        } else if (c == 0xD0 && i + 1 < text.size()) {
            // А to П stay under the lead byte D0, but the small forms of Р to Я and of Ё lie under
            // D1, so both bytes change: С (D0 A1) becomes D1 81.
            const auto next = static_cast<unsigned char>(text[i + 1]);
            if (next >= 0x90 && next <= 0x9F) {
                out[i] = text[i];
                out[i + 1] = static_cast<char>(next + 0x20);
            } else if (next >= 0xA0 && next <= 0xAF) {
                out[i] = '\xD1';
                out[i + 1] = static_cast<char>(next - 0x20);
            } else if (next == 0x81) {
                out[i] = '\xD1';
                out[i + 1] = '\x91';
            } else {
                out[i] = text[i];
                out[i + 1] = text[i + 1];
            }
            ++i;
        } else {
            out[i] = text[i];
        }
    }
}

// Needs end > 0; length is the size in bytes of the blank or mark before it. No-break spaces are
// compared whole, since their last byte may also end a letter: A0 ends Р.
bool IsLabelGap(std::string_view line, std::size_t end, std::size_t& length) {
    const auto c = static_cast<unsigned char>(line[end - 1]);
    length = 1;
    if (c == ' ' || c == '\t' || c == ':' || c == '=' || c == '#' || c == '.') return true;
    if (end >= 2 && line.substr(end - 2, 2) == "\xC2\xA0") {
        length = 2;
        return true;
    }
    if (end >= 3 && line.substr(end - 3, 3) == "\xE2\x80\xAF") {
        length = 3;
        return true;
    }
    return false;
}

// A letter or digit, ASCII or not, which would make the entry part of a longer word.
bool InWord(unsigned char c) {
    return (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') || c == '_' ||
           c >= 0x80;
}

}  // namespace

TLabel LabelBefore(std::string_view line, std::size_t at) {
    std::size_t end = std::min(at, line.size());
    for (std::size_t skipped = 0, length = 0;
         end > 0 && skipped < kLongest && IsLabelGap(line, end, length); skipped += length)
        end -= length;
    if (end == at || end == 0) return {};  // a label stands apart from its number
    if (!kLastBytes[FoldedLast(line, end)]) return {};
    // Cutting 40 bytes back may land inside a letter, so the start moves on past continuation
    // bytes.
    std::size_t begin = end > kLongest ? end - kLongest : 0;
    while (begin < end && (static_cast<unsigned char>(line[begin]) & 0xC0) == 0x80) ++begin;
    const std::string_view window = line.substr(begin, end - begin);
    char folded[kLongest];
    Fold(window, folded);
    const std::string_view lower(folded, window.size());
    const TEntry* best = nullptr;
    for (const TEntry& entry : kEntries) {
        if (!lower.ends_with(entry.text)) continue;
        const std::size_t start = end - entry.text.size();
        // The "ip" that ends "ship" is no label.
        if (start > 0 && InWord(static_cast<unsigned char>(line[start - 1]))) continue;
        if (!best || entry.text.size() > best->text.size()) best = &entry;
    }
    if (!best) return {};
    // A view into the line, in the line's own case, valid only as long as the line's buffer.
    return {best->kind, line.substr(end - best->text.size(), best->text.size())};
}

}  // namespace reading
