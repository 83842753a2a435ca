#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "EditMask.h"

// The text rules of a masked edit field, without any toolkit: the caret and selection, typing
// with overwrite, cut and paste, over the template of a TEditMask.
class TMaskText {
public:
    // Called after each change of the text, with the new text and selection in place.
    using TChangeFn = std::function<void()>;

    TMaskText(TEditMask mask, std::u32string_view initialText);

    // The text as shown: blank digit positions hold the blank character.
    const std::u32string& EditText() const { return text_; }
    // The edit text with every blank character replaced by a space.
    std::u32string PlainText() const;

    // Selection [SelStart, SelStart + SelLength). The caret is shown as a one-character
    // selection on the character at the caret; behind the last digit nothing is selected.
    std::size_t SelStart() const;
    std::size_t SelLength() const;
    std::u32string SelectedText() const;

    // Positions in the edit text as a toolkit counts them in UTF-16 units, and back (a
    // position inside a surrogate pair counts as the character's end).
    std::size_t ToUtf16(std::size_t characters) const;
    std::size_t ToCharacters(std::size_t utf16) const;

    // Set by typing and cutting, cleared by writing the text as a whole and by pasting.
    bool Modified() const { return modified_; }

    // Caret keys. Without shift they put the caret on a digit position (or behind the
    // last digit); with shift they move the free end of the selection one character.
    void Left(bool shift);
    void Right(bool shift);
    void Home(bool shift);
    void End(bool shift);
    void SelectAll();
    // A click on the character at pos (which may be a separator); pos >= Length() puts the
    // caret behind the last digit.
    void ClickAt(std::size_t pos);
    // A drag from the last click to the character boundary `boundary` (0..Length()).
    void DragTo(std::size_t boundary);

    // A typed character, already through the key filters. A selection of more than one
    // character is blanked first (one change); then the character overwrites the one at
    // the caret and the caret moves to the next digit position (another change). On a
    // separator the character is lost and the caret moves on; behind the last digit
    // nothing is entered. A change is reported only when the text really changes.
    void Type(char32_t ch, const TChangeFn& changed);

    // Blanks the digit positions of the selection (one change) and returns the selected
    // text, separators included, for the clipboard.
    std::u32string Cut(const TChangeFn& changed);

    // Blanks the selection (one change), then writes clip from the selection's start, one
    // character per digit position (another change); see MaskText.cpp for the placement.
    void Paste(std::u32string_view clip, const TChangeFn& changed);

    // Replaces the whole text. Nothing happens if it equals the edit text; otherwise one
    // change, the modified flag cleared, the first digit selected. Returns whether it changed.
    bool WriteEditText(std::u32string_view text, const TChangeFn& changed);

private:
    void SetCaret(std::size_t pos);  // one-character selection, or none behind the end
    // Blanks the digit positions of the selection, puts the caret on its first digit
    // position, and reports the change if the text changed.
    void BlankSelection(const TChangeFn& changed);
    // A one-character selection has no free end yet: the end away from the move is fixed.
    void OrientFor(bool leftward);

    TEditMask mask_;
    std::u32string text_;
    std::size_t anchor_ = 0;  // fixed end of the selection
    std::size_t cursor_ = 1;  // free end of the selection
    std::size_t clickPos_ = 0;
    bool modified_ = false;
};
