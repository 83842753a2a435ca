#include "MaskText.h"

#include <algorithm>
#include <utility>

namespace {

// Case mapping without Qt or the C locale, which would depend on the machine's settings.
// Covers the letters a status field can plausibly receive: ASCII, Latin-1, basic Greek
// and basic Cyrillic; everything else passes through.
char32_t ToUpper(char32_t ch) {
    if (ch >= U'a' && ch <= U'z') return ch - 0x20;
    // ß has no one-character capital; ÷ sits among the small letters but is no letter.
    if (ch >= 0xE0 && ch <= 0xFE && ch != 0xF7) return ch - 0x20;
    if (ch == 0xFF) return 0x178;  // ÿ -> Ÿ
    if (ch == 0xB5) return 0x39C;  // micro sign -> capital mu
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

// A control character has no glyph of its own, so it cannot occupy a cell of the field.
bool IsControl(char32_t ch) { return ch < 0x20 || (ch >= 0x7F && ch <= 0x9F); }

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
        case 1: return ToUpper(ch);
        case -1: return ToLower(ch);
        default: return ch;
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

TMaskText::TMaskText(TEditMask mask, std::u32string_view initialText)
    : mask_(std::move(mask)), text_(mask_.Apply(initialText)) {
    SetCaret(mask_.DigitAtOrAfter(0));
}

std::u32string TMaskText::PlainText() const {
    std::u32string plain = text_;
    std::replace(plain.begin(), plain.end(), mask_.BlankChar(), U' ');
    return plain;
}

std::size_t TMaskText::SelStart() const { return std::min(anchor_, cursor_); }

std::size_t TMaskText::SelLength() const { return std::max(anchor_, cursor_) - SelStart(); }

std::u32string TMaskText::SelectedText() const { return text_.substr(SelStart(), SelLength()); }

void TMaskText::SetCaret(std::size_t pos) {
    anchor_ = std::min(pos, mask_.Length());
    cursor_ = std::min(anchor_ + 1, mask_.Length());
}

void TMaskText::BlankSelection(const TChangeFn& changed) {
    const std::size_t start = SelStart();
    const std::size_t end = start + SelLength();
    bool blanked = false;
    for (std::size_t pos = start; pos < end; ++pos) {
        if (mask_.IsDigit(pos) && text_[pos] != mask_.BlankChar()) {
            text_[pos] = mask_.BlankChar();
            blanked = true;
        }
    }
    SetCaret(mask_.DigitAtOrAfter(start));
    if (blanked && changed) changed();
}

void TMaskText::OrientFor(bool leftward) {
    if (SelLength() > 1) return;
    const std::size_t start = SelStart();
    const std::size_t end = start + SelLength();
    anchor_ = leftward ? end : start;
    cursor_ = leftward ? start : end;
}

void TMaskText::Left(bool shift) {
    if (shift) {
        OrientFor(true);
        if (cursor_ > 0) --cursor_;
    } else if (SelLength() > 1) {
        SetCaret(mask_.DigitAtOrAfter(SelStart()));
    } else {
        const std::size_t before = mask_.DigitBefore(SelStart());
        SetCaret(before < mask_.Length() ? before : SelStart());
    }
}

void TMaskText::Right(bool shift) {
    if (shift) {
        OrientFor(false);
        cursor_ = std::min(cursor_ + 1, mask_.Length());
    } else if (SelLength() > 1) {
        SetCaret(mask_.DigitAtOrAfter(SelStart() + SelLength()));
    } else {
        SetCaret(mask_.DigitAtOrAfter(SelStart() + 1));
    }
}

void TMaskText::Home(bool shift) {
    if (shift) {
        OrientFor(true);
        cursor_ = 0;
    } else {
        SetCaret(mask_.DigitAtOrAfter(0));
    }
}

void TMaskText::End(bool shift) {
    if (shift) {
        OrientFor(false);
        cursor_ = mask_.Length();
    } else {
        SetCaret(mask_.Length());
    }
}

void TMaskText::SelectAll() {
    anchor_ = 0;
    cursor_ = mask_.Length();
}

void TMaskText::ClickAt(std::size_t pos) {
    clickPos_ = std::min(pos, mask_.Length());
    SetCaret(clickPos_);
}

void TMaskText::DragTo(std::size_t boundary) {
    boundary = std::min(boundary, mask_.Length());
    // The clicked character stays selected whichever way the mouse goes.
    if (boundary > clickPos_ + 1) {
        anchor_ = clickPos_;
        cursor_ = boundary;
    } else if (boundary < clickPos_) {
        anchor_ = std::min(clickPos_ + 1, mask_.Length());
        cursor_ = boundary;
    } else {
        SetCaret(clickPos_);
    }
}

void TMaskText::Type(char32_t ch, const TChangeFn& changed) {
    if (SelLength() > 1) {
        modified_ = true;
        BlankSelection(changed);
    }
    const std::size_t pos = SelStart();
    if (pos >= mask_.Length()) return;
    if (!mask_.IsDigit(pos)) {
        SetCaret(mask_.DigitAtOrAfter(pos + 1));
        return;
    }
    const char32_t entered = mask_.Convert(pos, ch);
    const bool differs = text_[pos] != entered;
    text_[pos] = entered;
    modified_ = true;
    SetCaret(mask_.DigitAtOrAfter(pos + 1));
    if (differs && changed) changed();
}

std::u32string TMaskText::Cut(const TChangeFn& changed) {
    if (SelLength() == 0) return {};
    std::u32string cut = SelectedText();
    modified_ = true;
    BlankSelection(changed);
    return cut;
}

// Placement of a pasted text: one clip character per digit position from the start of
// the selection on, control characters taken as spaces, letters converted. A clip space
// (or the literal itself) meeting a literal position stands for that literal; any other
// character steps over the literal to the next digit position. What does not fit is
// dropped, and the digit positions behind the pasted run keep their characters.
void TMaskText::Paste(std::u32string_view clip, const TChangeFn& changed) {
    if (clip.empty()) return;
    modified_ = false;
    std::size_t pos = SelStart();
    BlankSelection(changed);
    const std::u32string before = text_;
    for (std::size_t used = 0; used < clip.size() && pos < mask_.Length(); ++pos) {
        const char32_t ch = IsControl(clip[used]) ? U' ' : clip[used];
        if (mask_.IsDigit(pos)) {
            text_[pos] = mask_.Convert(pos, ch);
            ++used;
        } else if (ch == U' ' || ch == mask_.Literal(pos)) {
            ++used;
        }
    }
    SetCaret(mask_.DigitAtOrAfter(pos));
    if (text_ != before && changed) changed();
}

bool TMaskText::WriteEditText(std::u32string_view text, const TChangeFn& changed) {
    std::u32string normalised = mask_.Apply(text);
    if (normalised == text_) return false;
    text_ = std::move(normalised);
    modified_ = false;
    SetCaret(mask_.DigitAtOrAfter(0));
    if (changed) changed();
    return true;
}
