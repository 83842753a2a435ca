#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The edit mask of a masked field: its template of digit and literal positions, without any
// toolkit. Texts are UTF-32, one element per character, so a pasted emoji or Cyrillic letter
// takes exactly one position.
//
// Mask syntax (the subset the program needs, in the style of "!>cc cc cc cc cc cc;1;_"):
//   !      a value shorter than the template is aligned to the right
//   >  <   letters entering from then on are turned to upper / lower case
//   c C    a digit position that accepts any character (and may stay blank)
//   \x     x is a literal
//   other  a literal (a separator), which the caret skips and typing does not change
//   ;1     literals are part of the text (;0 is accepted and treated the same)
//   ;_     the character shown for a blank digit position (default "_")
class TEditMask {
public:
    explicit TEditMask(std::u32string_view mask);

    std::size_t Length() const { return positions_.size(); }
    bool IsDigit(std::size_t pos) const;      // false for literals and for pos >= Length()
    char32_t Literal(std::size_t pos) const;  // the literal at a literal position
    char32_t BlankChar() const { return blank_; }

    // The character as it enters position pos (case conversion of ">" / "<").
    char32_t Convert(std::size_t pos, char32_t ch) const;

    // First digit position >= pos, or Length() if none.
    std::size_t DigitAtOrAfter(std::size_t pos) const;
    // Last digit position < pos, or Length() if none.
    std::size_t DigitBefore(std::size_t pos) const;

    // The template filled from a value. A value of exactly Length() characters is taken
    // position by position. Any other value fills the digit positions in order; a value
    // character that meets a literal position equal to it, or a space that does, stands
    // for that literal. A value that fits is right-aligned with "!" (left-aligned
    // otherwise), missing digit positions are blank; of a value that does not fit, the
    // characters beyond the end are dropped. Literal positions always hold their literal,
    // characters are taken as they are (no case conversion), a space at a digit position
    // stays a space.
    std::u32string Apply(std::u32string_view value) const;

private:
    struct TPosition {
        bool digit = false;
        char32_t literal = 0;
        int caseMode = 0;  // 0 none, 1 upper, -1 lower
    };
    // Reads the template part and returns where it ends (at the first unescaped ";").
    std::u32string_view::size_type Parse(std::u32string_view mask);
    std::vector<TPosition> positions_;
    char32_t blank_ = U'_';
    bool rightAligned_ = false;
};
