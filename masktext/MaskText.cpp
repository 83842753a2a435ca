/*
 * Turns keys, clicks, drags and clipboard texts into edits of a text whose length is fixed by its
 * mask. text_ is only overwritten in place or replaced by another result of Apply, so one index
 * serves both text_ and mask_. The selection lies between anchor_ and cursor_, in either order; a
 * length of at most one is treated as a caret. Edits place the caret before they call the change
 * callback, which therefore sees text and selection in agreement.
 */
#include "MaskText.h"

#include <algorithm>
#include <utility>

namespace {

// A control character has no glyph of its own, so it cannot occupy a cell of the field.
bool IsControl(char32_t ch) {
    return ch < 0x20 || (ch >= 0x7F && ch <= 0x9F);
}

}  // namespace

// mask_ is declared before text_ and so is built first; Apply must go through the member, because
// the parameter has been moved from.
TMaskText::TMaskText(TEditMask mask, std::u32string_view initialText)
    : mask_(std::move(mask)), text_(mask_.Apply(initialText)) {
    SetCaret(mask_.DigitAtOrAfter(0));
}

std::u32string TMaskText::PlainText() const {
    std::u32string plain = text_;
    std::replace(plain.begin(), plain.end(), mask_.BlankChar(), U' ');
    return plain;
}

std::size_t TMaskText::SelStart() const {
    return std::min(anchor_, cursor_);
}

std::size_t TMaskText::SelLength() const {
    return std::max(anchor_, cursor_) - SelStart();
}

std::u32string TMaskText::SelectedText() const {
    return text_.substr(SelStart(), SelLength());
}

std::size_t TMaskText::ToUtf16(std::size_t characters) const {
    std::size_t units = 0;
    for (std::size_t i = 0; i < characters && i < text_.size(); ++i)
        units += text_[i] > 0xFFFF ? 2 : 1;
    return units;
}

// Adds whole characters until the units are covered: for an emoji followed by a letter, 1 and 2
// both give 1, and 3 gives 2.
std::size_t TMaskText::ToCharacters(std::size_t utf16) const {
    std::size_t characters = 0;
    for (std::size_t units = 0; characters < text_.size() && units < utf16; ++characters)
        units += text_[characters] > 0xFFFF ? 2 : 1;
    return characters;
}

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
    // Done even if nothing was blanked: Type relies on it to find the selection collapsed to a
    // digit position or the end.
    SetCaret(mask_.DigitAtOrAfter(start));
    if (blanked && changed) changed();
}

// From a caret on 3, shift with Left fixes 4 and gives [2, 4), shift with Right fixes 3 and gives
// [3, 5), so character 3 stays selected. A longer selection keeps its fixed end, which lets the
// opposite key shrink it.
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
        // After a click on 3, boundary 1 selects [1, 4) and boundary 6 selects [3, 6); boundaries
        // 3 and 4 leave just the caret.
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
    // Compared after conversion: typing a over A in an upper-case part reports nothing, yet sets
    // the flag and moves the caret.
    const bool differs = text_[pos] != entered;
    text_[pos] = entered;
    modified_ = true;
    SetCaret(mask_.DigitAtOrAfter(pos + 1));
    if (differs && changed) changed();
}

std::u32string TMaskText::Cut(const TChangeFn& changed) {
    // Unlike in Type, a one-character selection counts here, so cutting at a caret takes that
    // character.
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
    // Taken before BlankSelection moves the caret to a digit position; otherwise a clip space
    // could no longer meet the separator on which the selection starts.
    std::size_t pos = SelStart();
    BlankSelection(changed);
    // Copied after blanking, so the second report covers the writing alone.
    const std::u32string before = text_;
    // pos advances each round, used only when a clip character is consumed. With the mask cc cc,
    // pasting 1234 or 12 34 at 0 gives the same text: at position 2 the 3 is held back, while a
    // space is used up.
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
    // Compared in its filled form, so a value that leads to the text already shown leaves the
    // caret and the flag alone.
    std::u32string normalised = mask_.Apply(text);
    if (normalised == text_) return false;
    text_ = std::move(normalised);
    modified_ = false;
    SetCaret(mask_.DigitAtOrAfter(0));
    if (changed) changed();
    return true;
}
