#include "EditMask.h"

#include <algorithm>
#include <utility>

namespace {

// Case mapping without Qt or the C locale, which would depend on the machine's settings.
// Covers the letters a field can plausibly receive: ASCII, Latin-1, basic Greek
// and basic Cyrillic; everything else passes through.
char32_t ToUpper(char32_t ch) {
    if (ch >= U'a' && ch <= U'z') return ch - 0x20;
    // ß has no one-character capital; ÷ sits among the small letters but is no letter.
    if (ch >= 0xE0 && ch <= 0xFE && ch != 0xF7) return ch - 0x20;
    if (ch == 0xFF) return 0x178;   // ÿ -> Ÿ
    if (ch == 0xB5) return 0x39C;   // micro sign -> capital mu
    if (ch == 0x3C2) return 0x3A3;  // final sigma
    if (ch >= 0x3B1 && ch <= 0x3CB) return ch - 0x20;
    if (ch == 0x3AC) return 0x386;
    if (ch >= 0x3AD && ch <= 0x3AF) return ch - 0x25;
    if (ch == 0x3CC) return 0x38C;
    if (ch == 0x3CD || ch == 0x3CE) return ch - 0x3F;
    if (ch >= 0x430 && ch <= 0x44F) return ch - 0x20;
    if (ch >= 0x450 && ch <= 0x45F) return ch - 0x50;
    return ch;
}

char32_t ToLower(char32_t ch) {
    if (ch >= U'A' && ch <= U'Z') return ch + 0x20;
    if (ch >= 0xC0 && ch <= 0xDE && ch != 0xD7) return ch + 0x20;
    if (ch == 0x178) return 0xFF;
    if (ch == 0x1E9E) return 0xDF;  // capital sharp s
    // 0x3A2 is unassigned; final sigma is never produced from a capital.
    if (ch >= 0x391 && ch <= 0x3AB && ch != 0x3A2) return ch + 0x20;
    if (ch == 0x386) return 0x3AC;
    if (ch >= 0x388 && ch <= 0x38A) return ch + 0x25;
    if (ch == 0x38C) return 0x3CC;
    if (ch == 0x38E || ch == 0x38F) return ch + 0x3F;
    if (ch >= 0x410 && ch <= 0x42F) return ch + 0x20;
    if (ch >= 0x400 && ch <= 0x40F) return ch + 0x50;
    return ch;
}

}  // namespace

TEditMask::TEditMask(std::u32string_view mask) {
    const auto end = Parse(mask);
    if (end >= mask.size()) return;
    // What follows the template: ";1" or ";0" (both keep the literals), then ";" and the
    // blank character.
    const std::u32string_view fields = mask.substr(end + 1);
    const auto second = fields.find(U';');
    if (second != std::u32string_view::npos && second + 1 < fields.size())
        blank_ = fields[second + 1];
}

std::u32string_view::size_type TEditMask::Parse(std::u32string_view mask) {
    int caseMode = 0;
    std::u32string_view::size_type i = 0;
    for (; i < mask.size() && mask[i] != U';'; ++i) {
        const char32_t ch = mask[i];
        if (ch == U'!') {
            rightAligned_ = true;
        } else if (ch == U'>') {
            caseMode = 1;
        } else if (ch == U'<') {
            caseMode = -1;
        } else if (ch == U'c' || ch == U'C') {
            positions_.push_back({true, 0, caseMode});
        } else {
            // A trailing backslash has nothing to escape and stands for itself.
            if (ch == U'\\' && i + 1 < mask.size()) ++i;
            positions_.push_back({false, mask[i], caseMode});
        }
    }
    return i;
}

bool TEditMask::IsDigit(std::size_t pos) const {
    return pos < positions_.size() && positions_[pos].digit;
}

char32_t TEditMask::Literal(std::size_t pos) const {
    return pos < positions_.size() ? positions_[pos].literal : 0;
}

char32_t TEditMask::Convert(std::size_t pos, char32_t ch) const {
    if (pos >= positions_.size()) return ch;
    switch (positions_[pos].caseMode) {
        case 1:
            return ToUpper(ch);
        case -1:
            return ToLower(ch);
        default:
            return ch;
    }
}

std::size_t TEditMask::DigitAtOrAfter(std::size_t pos) const {
    for (; pos < Length(); ++pos)
        if (IsDigit(pos)) return pos;
    return Length();
}

std::size_t TEditMask::DigitBefore(std::size_t pos) const {
    for (pos = std::min(pos, Length()); pos > 0; --pos)
        if (IsDigit(pos - 1)) return pos - 1;
    return Length();
}

namespace {

struct TFill {
    std::u32string text;
    bool fits = true;
};

// Walks the template from one end, placing the value's characters as Apply describes.
TFill Fill(const TEditMask& mask, std::u32string_view value, bool fromRight) {
    const std::size_t length = mask.Length();
    TFill fill{std::u32string(length, mask.BlankChar())};
    std::size_t used = 0;
    for (std::size_t step = 0; step < length; ++step) {
        const std::size_t pos = fromRight ? length - 1 - step : step;
        const bool haveChar = used < value.size();
        const char32_t ch = haveChar ? value[fromRight ? value.size() - 1 - used : used] : 0;
        if (mask.IsDigit(pos)) {
            if (haveChar) {
                fill.text[pos] = ch;
                ++used;
            }
        } else {
            fill.text[pos] = mask.Literal(pos);
            if (haveChar && (ch == U' ' || ch == mask.Literal(pos))) ++used;
        }
    }
    fill.fits = used == value.size();
    return fill;
}

}  // namespace

std::u32string TEditMask::Apply(std::u32string_view value) const {
    if (value.size() == Length()) {
        std::u32string text(value);
        for (std::size_t pos = 0; pos < Length(); ++pos)
            if (!IsDigit(pos)) text[pos] = Literal(pos);
        return text;
    }
    if (rightAligned_) {
        TFill right = Fill(*this, value, true);
        if (right.fits) return std::move(right.text);
    }
    // Also the value that does not fit: its start is kept.
    return Fill(*this, value, false).text;
}
