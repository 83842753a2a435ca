/*
 * Drives the text model of a masked edit field directly, with keys, mouse positions, clipboard
 * texts and whole values, and compares the result with tables of expected states. An editing row
 * starts a fresh model, selects through the mouse calls, runs an action put together from small
 * functions, and checks text, selection, modified flag, clipboard and change reports. A recorder
 * passed in as the change callback takes those reports while the call is still running. Further
 * tables test the mask by itself: reading its format, finding digit positions, converting case and
 * fitting a value into the template.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "MaskText.h"

using namespace std::string_literals;

namespace {

// Seventeen positions: 2, 5, 8, 11 and 14 are separators and the other twelve take characters. The
// tables expect "!" to align short values to the right, ">" to convert entered characters to upper
// case, and the last field to name the blank character.
constexpr std::u32string_view kFieldMask = U"!>cc cc cc cc cc cc;1;_";
// The boundary behind the last position, 12 digits plus 5 separators. The caret can stand here,
// with a selection length of 0.
constexpr std::size_t kEnd = 17;
const std::u32string kZeros = U"00 00 00 00 00 00";
// Its twelve digits all differ, so a character that lands in the wrong place cannot pass for the
// right one.
const std::u32string kFull = U"12 34 56 78 9A BC";
const std::u32string kBlank = U"__ __ __ __ __ __";

// A caret standing on a character counts as a selection of that one character, so length 1 is the
// normal resting state and length 0 belongs to the caret behind the end.
struct TSel {
    std::size_t start = 0;
    std::size_t length = 0;
    bool operator==(const TSel&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of TSel;
// without it a failure would print raw bytes.
void PrintTo(const TSel& sel, std::ostream* os) {
    *os << "[" << sel.start << ", +" << sel.length << ")";
}

TSel SelectionOf(const TMaskText& model) {
    return {model.SelStart(), model.SelLength()};
}

// What the change callback saw at the moment it was called.
struct TSnapshot {
    std::u32string text;
    TSel sel;
    bool modified = false;
};

// Holds the model by reference and hands out a callback that holds the recorder by pointer. Both
// therefore have to stay alive and in place for as long as the callback may be called.
struct TRecorder {
    explicit TRecorder(const TMaskText& model) : model(model) {}
    TMaskText::TChangeFn Fn() {
        // Reads the model inside the callback, so an entry shows a half-done edit as a listener
        // would see it, not the state after the call has returned.
        return [this] { seen.push_back({model.EditText(), SelectionOf(model), model.Modified()}); };
    }
    std::vector<std::u32string> Texts() const {
        std::vector<std::u32string> texts;
        for (const auto& s : seen) texts.push_back(s.text);
        return texts;
    }
    const TMaskText& model;
    std::vector<TSnapshot> seen;
};

// Puts the selection in place the way the mouse would.
void Select(TMaskText& model, TSel sel) {
    model.ClickAt(sel.start);
    // A click alone gives length 1, or 0 behind the end. DragTo takes a boundary, not a character:
    // for {3, 5} the click selects position 3 and the drag goes to boundary 8, which covers
    // positions 3 to 7.
    if (sel.length > 1) model.DragTo(sel.start + sel.length);
}

// An action returns what it hands to the clipboard, if anything.
using TAction = std::function<std::u32string(TMaskText&, const TMaskText::TChangeFn&)>;

enum class TKey { Left, Right, Home, End, ShiftLeft, ShiftRight, ShiftHome, ShiftEnd, SelectAll };

TAction Keys(std::initializer_list<TKey> keys) {
    // The list is copied into a vector because the array behind an initializer_list is gone once
    // the expression that called Keys ends, while the action runs much later. The callback goes
    // unused, as the key methods take none.
    return [keys = std::vector<TKey>(keys)](TMaskText& m, const TMaskText::TChangeFn&) {
        for (TKey key : keys) {
            switch (key) {
                case TKey::Left:
                    m.Left(false);
                    break;
                case TKey::Right:
                    // Collapses a longer selection to the first digit at or after its end: {2, 6}
                    // ends at 8, a separator, so the caret goes to 9. From the last digit it goes
                    // behind the end.
                    m.Right(false);
                    break;
                case TKey::Home:
                    m.Home(false);
                    break;
                case TKey::End:
                    m.End(false);
                    break;
                case TKey::ShiftLeft:
                    // Shift moves by single positions and counts separators, unlike the plain
                    // keys: {3, 1} becomes {2, 2}.
                    m.Left(true);
                    break;
                case TKey::ShiftRight:
                    m.Right(true);
                    break;
                case TKey::ShiftHome:
                    // The anchor decides what stays selected. From a caret {7, 1} the character
                    // itself is kept, giving {0, 8}; after a Shift+Right the anchor is boundary 7,
                    // so the result is {0, 7}.
                    m.Home(true);
                    break;
                case TKey::ShiftEnd:
                    m.End(true);
                    break;
                case TKey::SelectAll:
                    m.SelectAll();
                    break;
            }
        }
        return std::u32string();
    };
}

// The click names a character, the drags name boundaries reached one after another with the button
// held. The clicked character stays selected whichever way the drag goes: Mouse(4, {1}) gives {1,
// 4}, and Mouse(4, {9, 4}) comes back to {4, 1}.
TAction Mouse(std::size_t click, std::vector<std::size_t> drags = {}) {
    return [click, drags](TMaskText& m, const TMaskText::TChangeFn&) {
        m.ClickAt(click);
        for (std::size_t boundary : drags) m.DragTo(boundary);
        return std::u32string();
    };
}

// Each character is a call of its own and may report on its own. One typed on a separator is lost
// but moves the caret on: from position 5, "78" loses the 7 and puts the 8 on position 6.
TAction Typing(std::u32string chars) {
    return [chars](TMaskText& m, const TMaskText::TChangeFn& changed) {
        for (char32_t ch : chars) m.Type(ch, changed);
        return std::u32string();
    };
}

// The rows expect Cut to set the modified flag even where the text stays the same, as on blanks or
// a separator, but not behind the end, where there is nothing to cut.
TAction Cutting() {
    return [](TMaskText& m, const TMaskText::TChangeFn& changed) { return m.Cut(changed); };
}

// The clip goes in as one call, which the rows expect to report at most twice: once when the old
// selection is blanked, once when the new text is in. If the selection was blank already, the
// first report falls away. Unlike typing, a letter or digit pasted on a separator steps over it to
// the next digit position, and the modified flag ends up cleared unless the clip is empty.
TAction Pasting(std::u32string clip) {
    return [clip](TMaskText& m, const TMaskText::TChangeFn& changed) {
        m.Paste(clip, changed);
        return std::u32string();
    };
}

// Runs `prep` without a callback, so its changes are not counted.
TAction After(TAction prep, TAction action) {
    return [prep, action](TMaskText& m, const TMaskText::TChangeFn& changed) {
        // The empty braces make a std::function without a target, which the model has to accept.
        // So CutThenPasteRestores counts one change, the paste's; the cut's is left out.
        prep(m, {});
        return action(m, changed);
    };
}

TAction Then(TAction first, TAction second) {
    return [first, second](TMaskText& m, const TMaskText::TChangeFn& changed) {
        first(m, changed);
        return second(m, changed);
    };
}

// Rows name just the fields they need. One that leaves out changeCount, modified or clipboard
// thereby demands no report, a cleared flag and no clipboard text, since those fields are compared
// in any case.
struct TEditCase {
    std::string name{};
    std::u32string text{};
    // Has to be a selection the mouse can make, so length 0 works at the end only; the test stops
    // if the model shows another one.
    TSel sel{};
    TAction action{};
    std::u32string endText{};
    TSel endSel{};
    std::size_t changeCount = 0;
    std::vector<std::u32string> changes{};  // the texts the callback saw, when listed
    bool modified = false;
    std::u32string clipboard{};
    // A view, so it has to point at text that lives as long as the table, such as a literal.
    std::u32string_view mask = kFieldMask;
};

void PrintTo(const TEditCase& c, std::ostream* os) {
    *os << c.name;
}

// Uses the constants above, which are initialised first because they are defined first. Names
// become test names and have to be unique, without spaces or punctuation. To follow a row, take
// TypeOverSelectionStartingOnSeparator: {2, 5} covers positions 2 to 6, so digits 3, 4 and 6 are
// blanked and reported, the caret goes to 3, X is entered there and reported, and the caret ends
// on 4.
const std::vector<TEditCase> kEditCases = {
    // Typing
    {.name = "TypeFillsDigitsAndIgnoresThirteenth",
     .text = kZeros,
     .sel = {0, 1},
     .action = Typing(U"123456789ABCD"),
     .endText = kFull,
     .endSel = {kEnd, 0},
     .changeCount = 12,
     .changes = {U"10 00 00 00 00 00", U"12 00 00 00 00 00", U"12 30 00 00 00 00",
                 U"12 34 00 00 00 00", U"12 34 50 00 00 00", U"12 34 56 00 00 00",
                 U"12 34 56 70 00 00", U"12 34 56 78 00 00", U"12 34 56 78 90 00",
                 U"12 34 56 78 9A 00", U"12 34 56 78 9A B0", kFull},
     .modified = true},
    {.name = "TypeBehindEndEntersNothing",
     .text = kFull,
     .sel = {kEnd, 0},
     .action = Typing(U"D"),
     .endText = kFull,
     .endSel = {kEnd, 0}},
    {.name = "TypeConvertsToUpperCase",
     .text = kZeros,
     .sel = {3, 1},
     .action = Typing(U"aж"),
     .endText = U"00 AЖ 00 00 00 00",
     .endSel = {6, 1},
     .changeCount = 2,
     .changes = {U"00 A0 00 00 00 00", U"00 AЖ 00 00 00 00"},
     .modified = true},
    {.name = "TypeSameCharacterModifiesWithoutChange",
     .text = kFull,
     .sel = {0, 1},
     .action = Typing(U"1"),
     .endText = kFull,
     .endSel = {1, 1},
     .modified = true},
    {.name = "TypeOnLastDigitGoesBehindEnd",
     .text = kZeros,
     .sel = {16, 1},
     .action = Typing(U"f"),
     .endText = U"00 00 00 00 00 0F",
     .endSel = {kEnd, 0},
     .changeCount = 1,
     .modified = true},
    {.name = "TypeOnSeparatorIsLost",
     .text = kZeros,
     .sel = {5, 1},
     .action = Typing(U"7"),
     .endText = kZeros,
     .endSel = {6, 1}},
    {.name = "TypeOnSeparatorThenDigit",
     .text = kZeros,
     .sel = {5, 1},
     .action = Typing(U"78"),
     .endText = U"00 00 80 00 00 00",
     .endSel = {7, 1},
     .changeCount = 1,
     .modified = true},
    {.name = "SelectAllThenType",
     .text = kZeros,
     .sel = {0, 1},
     .action = After(Keys({TKey::SelectAll}), Typing(U"5")),
     .endText = U"5_ __ __ __ __ __",
     .endSel = {1, 1},
     .changeCount = 2,
     .changes = {kBlank, U"5_ __ __ __ __ __"},
     .modified = true},
    {.name = "TypeOverSelectionStartingOnSeparator",
     .text = kFull,
     .sel = {2, 5},
     .action = Typing(U"x"),
     .endText = U"12 X_ _6 78 9A BC",
     .endSel = {4, 1},
     .changeCount = 2,
     .changes = {U"12 __ _6 78 9A BC", U"12 X_ _6 78 9A BC"},
     .modified = true},
    {.name = "TypeOverSelectionReachingEnd",
     .text = kFull,
     .sel = {15, 2},
     .action = Typing(U"1"),
     .endText = U"12 34 56 78 9A 1_",
     .endSel = {16, 1},
     .changeCount = 2,
     .changes = {U"12 34 56 78 9A __", U"12 34 56 78 9A 1_"},
     .modified = true},
    {.name = "TypeOverBlankSelectionIsOneChange",
     .text = kBlank,
     .sel = {0, 5},
     .action = Typing(U"1"),
     .endText = U"1_ __ __ __ __ __",
     .endSel = {1, 1},
     .changeCount = 1,
     .modified = true},
    {.name = "TypeOverSeparatorsOnlyStillModifies",
     .text = U"1--",
     .sel = {1, 2},
     .action = Typing(U"x"),
     .endText = U"1--",
     .endSel = {3, 0},
     .modified = true,
     .mask = U"c--;1;_"},

    // Caret keys
    {.name = "RightMovesOneDigit",
     .text = kFull,
     .sel = {0, 1},
     .action = Keys({TKey::Right}),
     .endText = kFull,
     .endSel = {1, 1}},
    {.name = "RightSkipsSeparators",
     .text = kFull,
     .sel = {0, 1},
     .action = Keys({TKey::Right, TKey::Right, TKey::Right, TKey::Right, TKey::Right, TKey::Right}),
     .endText = kFull,
     .endSel = {9, 1}},
    {.name = "RightFromLastDigitGoesBehindEnd",
     .text = kFull,
     .sel = {16, 1},
     .action = Keys({TKey::Right}),
     .endText = kFull,
     .endSel = {kEnd, 0}},
    {.name = "RightBehindEndStays",
     .text = kFull,
     .sel = {kEnd, 0},
     .action = Keys({TKey::Right}),
     .endText = kFull,
     .endSel = {kEnd, 0}},
    {.name = "RightFromSeparator",
     .text = kFull,
     .sel = {5, 1},
     .action = Keys({TKey::Right}),
     .endText = kFull,
     .endSel = {6, 1}},
    {.name = "LeftSkipsSeparator",
     .text = kFull,
     .sel = {3, 1},
     .action = Keys({TKey::Left}),
     .endText = kFull,
     .endSel = {1, 1}},
    {.name = "LeftOnFirstDigitStays",
     .text = kFull,
     .sel = {0, 1},
     .action = Keys({TKey::Left}),
     .endText = kFull,
     .endSel = {0, 1}},
    {.name = "LeftFromBehindEndSelectsLastDigit",
     .text = kFull,
     .sel = {kEnd, 0},
     .action = Keys({TKey::Left}),
     .endText = kFull,
     .endSel = {16, 1}},
    {.name = "LeftFromSeparator",
     .text = kFull,
     .sel = {5, 1},
     .action = Keys({TKey::Left}),
     .endText = kFull,
     .endSel = {4, 1}},
    {.name = "HomeGoesToFirstDigit",
     .text = kFull,
     .sel = {kEnd, 0},
     .action = Keys({TKey::Home}),
     .endText = kFull,
     .endSel = {0, 1}},
    {.name = "EndGoesBehindLastDigit",
     .text = kFull,
     .sel = {4, 1},
     .action = Keys({TKey::End}),
     .endText = kFull,
     .endSel = {kEnd, 0}},
    {.name = "LeftCollapsesSelectionToItsStart",
     .text = kFull,
     .sel = {2, 6},
     .action = Keys({TKey::Left}),
     .endText = kFull,
     .endSel = {3, 1}},
    {.name = "RightCollapsesSelectionToItsEnd",
     .text = kFull,
     .sel = {2, 6},
     .action = Keys({TKey::Right}),
     .endText = kFull,
     .endSel = {9, 1}},
    {.name = "RightCollapsesSelectionAtEndBehindIt",
     .text = kFull,
     .sel = {12, 5},
     .action = Keys({TKey::Right}),
     .endText = kFull,
     .endSel = {kEnd, 0}},

    // Shift selections
    {.name = "ShiftRightFromCaret",
     .text = kFull,
     .sel = {3, 1},
     .action = Keys({TKey::ShiftRight}),
     .endText = kFull,
     .endSel = {3, 2}},
    {.name = "ShiftRightCountsSeparators",
     .text = kFull,
     .sel = {3, 1},
     .action = Keys({TKey::ShiftRight, TKey::ShiftRight}),
     .endText = kFull,
     .endSel = {3, 3}},
    {.name = "ShiftLeftFromCaret",
     .text = kFull,
     .sel = {3, 1},
     .action = Keys({TKey::ShiftLeft}),
     .endText = kFull,
     .endSel = {2, 2}},
    {.name = "ShiftLeftOnFirstCharacterStays",
     .text = kFull,
     .sel = {0, 1},
     .action = Keys({TKey::ShiftLeft}),
     .endText = kFull,
     .endSel = {0, 1}},
    {.name = "ShiftRightOnLastCharacterStays",
     .text = kFull,
     .sel = {16, 1},
     .action = Keys({TKey::ShiftRight}),
     .endText = kFull,
     .endSel = {16, 1}},
    {.name = "ShiftBackToCaretThenPastIt",
     .text = kFull,
     .sel = {3, 1},
     .action = Keys({TKey::ShiftRight, TKey::ShiftLeft, TKey::ShiftLeft}),
     .endText = kFull,
     .endSel = {2, 2}},
    {.name = "ShiftRightShrinksLeftwardSelection",
     .text = kFull,
     .sel = {3, 1},
     .action = Keys({TKey::ShiftLeft, TKey::ShiftLeft, TKey::ShiftRight}),
     .endText = kFull,
     .endSel = {2, 2}},
    {.name = "ShiftLeftFromBehindEnd",
     .text = kFull,
     .sel = {kEnd, 0},
     .action = Keys({TKey::ShiftLeft, TKey::ShiftLeft}),
     .endText = kFull,
     .endSel = {15, 2}},
    {.name = "ShiftHomeFromCaret",
     .text = kFull,
     .sel = {7, 1},
     .action = Keys({TKey::ShiftHome}),
     .endText = kFull,
     .endSel = {0, 8}},
    {.name = "ShiftEndFromCaret",
     .text = kFull,
     .sel = {7, 1},
     .action = Keys({TKey::ShiftEnd}),
     .endText = kFull,
     .endSel = {7, 10}},
    {.name = "ShiftEndKeepsRightAnchor",
     .text = kFull,
     .sel = {7, 1},
     .action = Keys({TKey::ShiftLeft, TKey::ShiftEnd}),
     .endText = kFull,
     .endSel = {8, 9}},
    {.name = "ShiftHomeKeepsLeftAnchor",
     .text = kFull,
     .sel = {7, 1},
     .action = Keys({TKey::ShiftRight, TKey::ShiftHome}),
     .endText = kFull,
     .endSel = {0, 7}},
    {.name = "ShiftHomeFromBehindEnd",
     .text = kFull,
     .sel = {kEnd, 0},
     .action = Keys({TKey::ShiftHome}),
     .endText = kFull,
     .endSel = {0, kEnd}},
    {.name = "SelectAll",
     .text = kFull,
     .sel = {5, 1},
     .action = Keys({TKey::SelectAll}),
     .endText = kFull,
     .endSel = {0, kEnd}},

    // Mouse
    {.name = "ClickOnSeparator",
     .text = kFull,
     .sel = {0, 1},
     .action = Mouse(5),
     .endText = kFull,
     .endSel = {5, 1}},
    {.name = "ClickBehindEnd",
     .text = kFull,
     .sel = {0, 1},
     .action = Mouse(kEnd),
     .endText = kFull,
     .endSel = {kEnd, 0}},
    {.name = "ClickFarBehindEnd",
     .text = kFull,
     .sel = {0, 1},
     .action = Mouse(40),
     .endText = kFull,
     .endSel = {kEnd, 0}},
    {.name = "DragRight",
     .text = kFull,
     .sel = {0, 1},
     .action = Mouse(4, {9}),
     .endText = kFull,
     .endSel = {4, 5}},
    {.name = "DragLeftKeepsClickedCharacter",
     .text = kFull,
     .sel = {0, 1},
     .action = Mouse(4, {1}),
     .endText = kFull,
     .endSel = {1, 4}},
    {.name = "DragBackToClickStart",
     .text = kFull,
     .sel = {0, 1},
     .action = Mouse(4, {9, 4}),
     .endText = kFull,
     .endSel = {4, 1}},
    {.name = "DragBackToClickEnd",
     .text = kFull,
     .sel = {0, 1},
     .action = Mouse(4, {1, 5}),
     .endText = kFull,
     .endSel = {4, 1}},
    {.name = "DragPastEndIsClamped",
     .text = kFull,
     .sel = {0, 1},
     .action = Mouse(4, {99}),
     .endText = kFull,
     .endSel = {4, 13}},
    {.name = "DragFromBehindEnd",
     .text = kFull,
     .sel = {0, 1},
     .action = Mouse(kEnd, {12}),
     .endText = kFull,
     .endSel = {12, 5}},
    {.name = "ShiftAfterLeftDragMovesFreeEnd",
     .text = kFull,
     .sel = {0, 1},
     .action = Then(Mouse(4, {1}), Keys({TKey::ShiftLeft})),
     .endText = kFull,
     .endSel = {0, 5}},

    // Cut
    {.name = "CutSelection",
     .text = kFull,
     .sel = {3, 5},
     .action = Cutting(),
     .endText = U"12 __ __ 78 9A BC",
     .endSel = {3, 1},
     .changeCount = 1,
     .modified = true,
     .clipboard = U"34 56"},
    {.name = "CutSelectionStartingOnSeparator",
     .text = kFull,
     .sel = {2, 4},
     .action = Cutting(),
     .endText = U"12 __ 56 78 9A BC",
     .endSel = {3, 1},
     .changeCount = 1,
     .modified = true,
     .clipboard = U" 34 "},
    {.name = "CutCaretDigit",
     .text = kFull,
     .sel = {4, 1},
     .action = Cutting(),
     .endText = U"12 3_ 56 78 9A BC",
     .endSel = {4, 1},
     .changeCount = 1,
     .modified = true,
     .clipboard = U"4"},
    {.name = "CutCaretSeparator",
     .text = kFull,
     .sel = {5, 1},
     .action = Cutting(),
     .endText = kFull,
     .endSel = {6, 1},
     .modified = true,
     .clipboard = U" "},
    {.name = "CutBlankDigits",
     .text = kBlank,
     .sel = {0, 2},
     .action = Cutting(),
     .endText = kBlank,
     .endSel = {0, 1},
     .modified = true,
     .clipboard = U"__"},
    {.name = "CutBehindEnd",
     .text = kFull,
     .sel = {kEnd, 0},
     .action = Cutting(),
     .endText = kFull,
     .endSel = {kEnd, 0}},
    {.name = "CutAll",
     .text = kFull,
     .sel = {0, kEnd},
     .action = Cutting(),
     .endText = kBlank,
     .endSel = {0, 1},
     .changeCount = 1,
     .modified = true,
     .clipboard = kFull},

    // Paste
    {.name = "PasteDigits",
     .text = kZeros,
     .sel = {0, 1},
     .action = Pasting(U"1234"),
     .endText = U"12 34 00 00 00 00",
     .endSel = {6, 1},
     .changeCount = 2,
     .changes = {U"_0 00 00 00 00 00", U"12 34 00 00 00 00"}},
    {.name = "PasteSpaceTakenAsSeparator",
     .text = kZeros,
     .sel = {0, 1},
     .action = Pasting(U"12 34"),
     .endText = U"12 34 00 00 00 00",
     .endSel = {6, 1},
     .changeCount = 2,
     .changes = {U"_0 00 00 00 00 00", U"12 34 00 00 00 00"}},
    {.name = "PasteOverflowIsDropped",
     .text = kZeros,
     .sel = {0, 1},
     .action = Pasting(U"12345678901234567890"),
     .endText = U"12 34 56 78 90 12",
     .endSel = {kEnd, 0},
     .changeCount = 2,
     .changes = {U"_0 00 00 00 00 00", U"12 34 56 78 90 12"}},
    {.name = "PasteCyrillicUpperCased",
     .text = kZeros,
     .sel = {3, 1},
     .action = Pasting(U"ж"),
     .endText = U"00 Ж0 00 00 00 00",
     .endSel = {4, 1},
     .changeCount = 2,
     .changes = {U"00 _0 00 00 00 00", U"00 Ж0 00 00 00 00"}},
    {.name = "PasteEmojiTakesOnePosition",
     .text = kZeros,
     .sel = {0, 1},
     .action = Pasting(U"😀1"),
     .endText = U"😀1 00 00 00 00 00",
     .endSel = {3, 1},
     .changeCount = 2},
    {.name = "PasteControlCharactersAsSpaces",
     .text = kZeros,
     .sel = {0, 1},
     .action = Pasting(U"\0\x1F~\x7F\x9F\u00A0"s),
     .endText = U"   ~  \u00A00 00 00 00",
     .endSel = {7, 1},
     .changeCount = 2},
    {.name = "PasteSpaceOnDigitStaysSpace",
     .text = kZeros,
     .sel = {0, 1},
     .action = Pasting(U"1 2"),
     .endText = U"1  20 00 00 00 00",
     .endSel = {4, 1},
     .changeCount = 2},
    {.name = "PasteLetterOnSeparatorStepsOver",
     .text = kFull,
     .sel = {2, 1},
     .action = Pasting(U"9"),
     .endText = U"12 94 56 78 9A BC",
     .endSel = {4, 1},
     .changeCount = 1},
    {.name = "PasteSpaceOnSeparatorIsConsumed",
     .text = kFull,
     .sel = {2, 1},
     .action = Pasting(U" 9"),
     .endText = U"12 94 56 78 9A BC",
     .endSel = {4, 1},
     .changeCount = 1},
    {.name = "PasteOverSelectionLeavesRestBlank",
     .text = kFull,
     .sel = {3, 8},
     .action = Pasting(U"f"),
     .endText = U"12 F_ __ __ 9A BC",
     .endSel = {4, 1},
     .changeCount = 2,
     .changes = {U"12 __ __ __ 9A BC", U"12 F_ __ __ 9A BC"}},
    {.name = "PasteUpToLastDigit",
     .text = kZeros,
     .sel = {15, 1},
     .action = Pasting(U"ab"),
     .endText = U"00 00 00 00 00 AB",
     .endSel = {kEnd, 0},
     .changeCount = 2,
     .changes = {U"00 00 00 00 00 _0", U"00 00 00 00 00 AB"}},
    {.name = "PasteOntoBlankIsOneChange",
     .text = kBlank,
     .sel = {0, 1},
     .action = Pasting(U"12"),
     .endText = U"12 __ __ __ __ __",
     .endSel = {3, 1},
     .changeCount = 1},
    {.name = "PasteSameCharacterIsTwoChanges",
     .text = kFull,
     .sel = {0, 1},
     .action = Pasting(U"1"),
     .endText = kFull,
     .endSel = {1, 1},
     .changeCount = 2,
     .changes = {U"_2 34 56 78 9A BC", kFull}},
    {.name = "PasteClearsModified",
     .text = kZeros,
     .sel = {0, 1},
     .action = After(Typing(U"1"), Pasting(U"2")),
     .endText = U"12 00 00 00 00 00",
     .endSel = {3, 1},
     .changeCount = 2},
    {.name = "PasteBehindEndOnlyClearsModified",
     .text = kZeros,
     .sel = {0, 1},
     .action = After(Then(Typing(U"1"), Keys({TKey::End})), Pasting(U"12")),
     .endText = U"10 00 00 00 00 00",
     .endSel = {kEnd, 0}},
    {.name = "PasteEmptyDoesNothing",
     .text = kZeros,
     .sel = {0, 1},
     .action = After(Typing(U"1"), Pasting(U"")),
     .endText = U"10 00 00 00 00 00",
     .endSel = {1, 1},
     .modified = true},
    {.name = "CutThenPasteRestores",
     .text = kFull,
     .sel = {3, 5},
     .action = After(Cutting(), Pasting(U"34 56")),
     .endText = kFull,
     .endSel = {9, 1},
     .changeCount = 1},
};

class MaskTextEdit : public ::testing::TestWithParam<TEditCase> {};

TEST_P(MaskTextEdit, EndsInExpectedState) {
    const TEditCase& c = GetParam();
    TMaskText model(TEditMask(c.mask), c.text);
    Select(model, c.sel);
    // Stops here because an action on another selection would prove nothing about the row.
    ASSERT_EQ(SelectionOf(model), c.sel);
    TRecorder recorder(model);

    const std::u32string clipboard = c.action(model, recorder.Fn());

    EXPECT_EQ(model.EditText(), c.endText);
    EXPECT_EQ(SelectionOf(model), c.endSel);
    EXPECT_EQ(model.Modified(), c.modified);
    EXPECT_EQ(clipboard, c.clipboard);
    ASSERT_EQ(recorder.seen.size(), c.changeCount);
    // An empty list means the row does not spell out the texts, not that none are expected; the
    // count above already covers that.
    if (!c.changes.empty()) {
        EXPECT_EQ(recorder.Texts(), c.changes);
    }
    if (!recorder.seen.empty()) {
        // The last report already sees the final state.
        EXPECT_EQ(recorder.seen.back().text, c.endText);
        // The caret therefore has to be moved, and the flag set or cleared, before the last report
        // goes out. A model that reported first and moved afterwards would fail here.
        EXPECT_EQ(recorder.seen.back().sel, c.endSel);
        EXPECT_EQ(recorder.seen.back().modified, c.modified);
    }
}

INSTANTIATE_TEST_SUITE_P(Edits, MaskTextEdit, ::testing::ValuesIn(kEditCases),
                         [](const auto& info) { return info.param.name; });

// Between the two changes of typing or pasting over a selection, the caret already
// stands on the first digit of the blanked selection.
TEST(MaskTextChanges, BlankingReportsCaretOnFirstDigitOfSelection) {
    for (const TAction& action : {Typing(U"7"), Pasting(U"7")}) {
        TMaskText model(TEditMask(kFieldMask), kFull);
        Select(model, {2, 5});
        TRecorder recorder(model);
        action(model, recorder.Fn());
        ASSERT_EQ(recorder.seen.size(), 2u);
        EXPECT_EQ(recorder.seen[0].text, U"12 __ _6 78 9A BC");
        // The selection began on separator 2, but the caret is reported on 3, where the next
        // character will go.
        EXPECT_EQ(recorder.seen[0].sel, (TSel{3, 1}));
        EXPECT_EQ(model.EditText(), U"12 7_ _6 78 9A BC");
    }
}

// Calling an empty std::function throws bad_function_call, so the model has to test for a target
// before it reports. Each editing call below changes the text and so reaches a point where it
// would report.
TEST(MaskTextChanges, CallbackWithoutTargetIsAllowed) {
    TMaskText model(TEditMask(kFieldMask), kZeros);
    const TMaskText::TChangeFn none;
    EXPECT_NO_THROW(model.Type(U'1', none));
    model.SelectAll();
    EXPECT_NO_THROW(model.Type(U'2', none));
    model.SelectAll();
    EXPECT_NO_THROW(model.Cut(none));
    EXPECT_NO_THROW(model.Paste(U"34", none));
    EXPECT_NO_THROW(model.WriteEditText(kFull, none));
    EXPECT_EQ(model.EditText(), kFull);
}

struct TWriteCase {
    const char* name;
    std::u32string value;
    bool written;
    std::u32string endText;
};

class MaskTextWrite : public ::testing::TestWithParam<TWriteCase> {};

// Starts from a typed text, so that the modified flag and the caret have something to lose.
TEST_P(MaskTextWrite, ReplacesOnlyADifferentText) {
    const TWriteCase& c = GetParam();
    TMaskText model(TEditMask(kFieldMask), kZeros);
    model.Type(U'1', {});
    ASSERT_EQ(model.EditText(), U"10 00 00 00 00 00");
    TRecorder recorder(model);

    // The value is fitted into the mask before it is compared: "100000000000" becomes "10 00 00 00
    // 00 00", equal to the present text, so nothing is written.
    EXPECT_EQ(model.WriteEditText(c.value, recorder.Fn()), c.written);

    EXPECT_EQ(model.EditText(), c.endText);
    if (c.written) {
        EXPECT_FALSE(model.Modified());
        EXPECT_EQ(SelectionOf(model), (TSel{0, 1}));
        ASSERT_EQ(recorder.seen.size(), 1u);
        EXPECT_EQ(recorder.seen[0].text, c.endText);
        EXPECT_EQ(recorder.seen[0].sel, (TSel{0, 1}));
        EXPECT_FALSE(recorder.seen[0].modified);
    } else {
        EXPECT_TRUE(model.Modified());
        EXPECT_EQ(SelectionOf(model), (TSel{1, 1}));
        EXPECT_TRUE(recorder.seen.empty());
    }
}

// ShortValueRightAligned expects "ab" to stay in lower case: writing a whole text does not convert
// case, although typing and pasting under the same mask do.
INSTANTIATE_TEST_SUITE_P(
    WholeTexts, MaskTextWrite,
    ::testing::Values(
        TWriteCase{"SameText", U"10 00 00 00 00 00", false, U"10 00 00 00 00 00"},
        TWriteCase{"SameDigitsNoSeparators", U"100000000000", false, U"10 00 00 00 00 00"},
        TWriteCase{"SameDigitsOtherSeparators", U"10-00-00-00-00-00", false, U"10 00 00 00 00 00"},
        TWriteCase{"SameTextWithExtra", U"10 00 00 00 00 00 FF", false, U"10 00 00 00 00 00"},
        TWriteCase{"OtherText", kFull, true, kFull},
        TWriteCase{"ShortValueRightAligned", U"ab", true, U"__ __ __ __ __ ab"},
        TWriteCase{"EmptyValueBlanksAll", U"", true, kBlank}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MaskTextState, StartsWithCaretOnFirstDigit) {
    TMaskText field(TEditMask(kFieldMask), U"AB");
    EXPECT_EQ(field.EditText(), U"__ __ __ __ __ AB");
    EXPECT_EQ(SelectionOf(field), (TSel{0, 1}));
    // The caret counts as a selection of one, so there is selected text before anything has been
    // selected; here it is a blank.
    EXPECT_EQ(field.SelectedText(), U"_");
    EXPECT_FALSE(field.Modified());

    // Position 0 is a bracket here, so the caret starts on 1. A start fixed at 0 would pass with
    // the mask above and fail with this one.
    TMaskText bracketed(TEditMask(U"(cc);1;_"), U"(12)");
    EXPECT_EQ(SelectionOf(bracketed), (TSel{1, 1}));
}

// Blanks turn into spaces and the separators stay, so the length does not change: between 2 and 6,
// two separators and three blanks read as five spaces.
TEST(MaskTextState, PlainTextShowsBlanksAsSpaces) {
    TMaskText field(TEditMask(kFieldMask), U"12 __ _6 78 9A B_");
    EXPECT_EQ(field.PlainText(), U"12     6 78 9A B ");

    // Only the mask's own blank character is a blank.
    TMaskText starred(TEditMask(U"cc-cc;1;*"), U"*_-1*");
    // With "*" as the blank, positions 0 and 4 become spaces, while the "_" on position 1 is an
    // ordinary character and stays.
    EXPECT_EQ(starred.PlainText(), U" _-1 ");
}

struct TMaskCase {
    std::string name;
    std::u32string mask;
    std::u32string layout;  // "·" marks a digit position, anything else is the literal
    std::u32string cases;   // per position: ">" upper, "<" lower, "=" as typed
    char32_t blank;
    bool rightAligned;
};

void PrintTo(const TMaskCase& c, std::ostream* os) {
    *os << c.name;
}

class EditMaskParse : public ::testing::TestWithParam<TMaskCase> {};

TEST_P(EditMaskParse, ReadsPositionsAndFields) {
    const TMaskCase& c = GetParam();
    const TEditMask mask(c.mask);
    // Stops on a mismatch, because the loop indexes the row's strings by position.
    ASSERT_EQ(mask.Length(), c.layout.size());
    for (std::size_t pos = 0; pos < mask.Length(); ++pos) {
        SCOPED_TRACE(pos);
        const bool digit = c.layout[pos] == U'·';
        EXPECT_EQ(mask.IsDigit(pos), digit);
        if (!digit) {
            EXPECT_EQ(mask.Literal(pos), c.layout[pos]);
        }
        // Works out the case rule by probing: if a becomes A the position converts to upper case,
        // if A becomes a it converts to lower case, and otherwise it leaves both alone.
        const char32_t kind = mask.Convert(pos, U'a') == U'A'   ? U'>'
                              : mask.Convert(pos, U'A') == U'a' ? U'<'
                                                                : U'=';
        EXPECT_EQ(kind, c.cases[pos]);
    }
    EXPECT_FALSE(mask.IsDigit(mask.Length()));
    EXPECT_EQ(mask.BlankChar(), c.blank);
    // "!" shows in where a short value lands: the last digit position, or else the first.
    EXPECT_EQ(mask.Apply(U"1").find(U'1'),
              c.rightAligned ? mask.DigitBefore(mask.Length()) : mask.DigitAtOrAfter(0));
}

INSTANTIATE_TEST_SUITE_P(
    Masks, EditMaskParse,
    ::testing::Values(TMaskCase{"SixPairs", std::u32string(kFieldMask), U"·· ·· ·· ·· ·· ··",
                                U">>>>>>>>>>>>>>>>>", U'_', true},
                      TMaskCase{"NoFields", U"cc-c", U"··-·", U"====", U'_', false},
                      TMaskCase{"BlankField", U"cc;0;*", U"··", U"==", U'*', false},
                      TMaskCase{"EmptyBlankField", U"cc;1;", U"··", U"==", U'_', false},
                      TMaskCase{"OnlyLiteralField", U"cc;1", U"··", U"==", U'_', false},
                      TMaskCase{"Escapes", U"\\cC\\;\\\\c;1;#", U"c·;\\·", U"=====", U'#', false},
                      TMaskCase{"TrailingBackslash", U"c\\", U"·\\", U"==", U'_', false},
                      TMaskCase{"CaseSwitches", U"c>c<c>c", U"····", U"=><>", U'_', false},
                      TMaskCase{"AlignmentAfterDigits", U"cc!", U"··", U"==", U'_', true}),
    [](const auto& info) { return info.param.name; });

TEST(EditMaskParse, FindsNeighbouringDigits) {
    const TEditMask mask(kFieldMask);
    struct TRow {
        std::size_t pos, atOrAfter, before;
    };
    // The forward search includes the position asked about, the backward search leaves it out.
    // Where there is no such digit both give the mask's length, 17; a 0 could not signal this, as
    // it is a real digit position. Positions beyond the end count as the end, so 99 gives the same
    // as 17.
    for (const TRow& r : std::vector<TRow>{{0, 0, kEnd},
                                           {1, 1, 0},
                                           {2, 3, 1},
                                           {3, 3, 1},
                                           {14, 15, 13},
                                           {16, 16, 15},
                                           {kEnd, kEnd, 16},
                                           {99, kEnd, 16}}) {
        SCOPED_TRACE(r.pos);
        EXPECT_EQ(mask.DigitAtOrAfter(r.pos), r.atOrAfter);
        EXPECT_EQ(mask.DigitBefore(r.pos), r.before);
    }
}

struct TCaseRow {
    char32_t ch, upper, lower;
};

class EditMaskConvert : public ::testing::TestWithParam<TCaseRow> {};

// Rows are named by the code point they convert, e.g. U0430.
std::string CodePointName(const ::testing::TestParamInfo<TCaseRow>& info) {
    // Room for the U, up to eight hex digits of a 32-bit value and the closing zero, ten bytes at
    // most.
    char name[16];
    // Pads to four digits and grows beyond them: the letter a gives U0061, U+1F600 gives U1F600. A
    // character listed twice in one suite would give the same name twice, which GoogleTest
    // rejects.
    std::snprintf(name, sizeof name, "U%04X", static_cast<unsigned>(info.param.ch));
    return name;
}

TEST_P(EditMaskConvert, MapsCaseWithoutLocale) {
    const TCaseRow& r = GetParam();
    const TEditMask mixed(U">c<c");
    EXPECT_EQ(mixed.Convert(0, r.ch), r.upper);
    EXPECT_EQ(mixed.Convert(1, r.ch), r.lower);
    // Position 2 lies behind the end of this two-position mask, where a character comes back
    // unchanged.
    EXPECT_EQ(mixed.Convert(2, r.ch), r.ch);
    EXPECT_EQ(TEditMask(U"c").Convert(0, r.ch), r.ch);
}

// The characters @, [, ` and { sit directly before and after the two letter ranges, so a bound
// that is off by one would change them.
INSTANTIATE_TEST_SUITE_P(Ascii, EditMaskConvert,
                         ::testing::Values(TCaseRow{U'a', U'A', U'a'}, TCaseRow{U'z', U'Z', U'z'},
                                           TCaseRow{U'A', U'A', U'a'}, TCaseRow{U'Z', U'Z', U'z'},
                                           TCaseRow{U'@', U'@', U'@'}, TCaseRow{U'[', U'[', U'['},
                                           TCaseRow{U'`', U'`', U'`'}, TCaseRow{U'{', U'{', U'{'},
                                           TCaseRow{U'5', U'5', U'5'}),
                         CodePointName);

// The two directions are not always inverse. ß is expected to stay as it is, while ẞ goes down to
// ß. ÿ goes to Ÿ, which lies outside Latin-1, and µ goes to the Greek capital Mu. The signs × and
// ÷ lie among the letters exactly 0x20 apart, so a plain shift would turn one into the other.
INSTANTIATE_TEST_SUITE_P(Latin1, EditMaskConvert,
                         ::testing::Values(TCaseRow{U'à', U'À', U'à'}, TCaseRow{U'é', U'É', U'é'},
                                           TCaseRow{U'É', U'É', U'é'}, TCaseRow{U'þ', U'Þ', U'þ'},
                                           TCaseRow{U'Þ', U'Þ', U'þ'}, TCaseRow{U'ß', U'ß', U'ß'},
                                           TCaseRow{U'ẞ', U'ẞ', U'ß'}, TCaseRow{U'ÿ', U'Ÿ', U'ÿ'},
                                           TCaseRow{U'Ÿ', U'Ÿ', U'ÿ'}, TCaseRow{U'×', U'×', U'×'},
                                           TCaseRow{U'÷', U'÷', U'÷'}, TCaseRow{U'µ', U'Μ', U'µ'},
                                           TCaseRow{U'¿', U'¿', U'¿'}),
                         CodePointName);

// Both σ and ς go to Σ, but Σ goes back to σ alone. ς is U+03C2, and a plain shift by 0x20 would
// give U+03A2, which is unassigned; the last row checks that this gap stays put too. Accented
// vowels have distances of their own, such as U+03AC to U+0386. ΐ and ΰ have no capital of a
// single code point and stay unchanged.
INSTANTIATE_TEST_SUITE_P(Greek, EditMaskConvert,
                         ::testing::Values(TCaseRow{U'α', U'Α', U'α'}, TCaseRow{U'ω', U'Ω', U'ω'},
                                           TCaseRow{U'Ω', U'Ω', U'ω'}, TCaseRow{U'σ', U'Σ', U'σ'},
                                           TCaseRow{U'ς', U'Σ', U'ς'}, TCaseRow{U'Σ', U'Σ', U'σ'},
                                           TCaseRow{U'ά', U'Ά', U'ά'}, TCaseRow{U'Ά', U'Ά', U'ά'},
                                           TCaseRow{U'έ', U'Έ', U'έ'}, TCaseRow{U'Ή', U'Ή', U'ή'},
                                           TCaseRow{U'ί', U'Ί', U'ί'}, TCaseRow{U'ό', U'Ό', U'ό'},
                                           TCaseRow{U'Ό', U'Ό', U'ό'}, TCaseRow{U'ύ', U'Ύ', U'ύ'},
                                           TCaseRow{U'ώ', U'Ώ', U'ώ'}, TCaseRow{U'Ώ', U'Ώ', U'ώ'},
                                           TCaseRow{U'ϊ', U'Ϊ', U'ϊ'}, TCaseRow{U'Ϋ', U'Ϋ', U'ϋ'},
                                           TCaseRow{U'ΐ', U'ΐ', U'ΐ'}, TCaseRow{U'ΰ', U'ΰ', U'ΰ'},
                                           TCaseRow{U'\u03A2', U'\u03A2', U'\u03A2'}),
                         CodePointName);

// Two distances apply: а at U+0430 is 0x20 above its capital, ё at U+0451 is 0x50 above its own. Ѡ
// and ѡ, at U+0460 and U+0461, come right after џ and are expected to stay as they are.
INSTANTIATE_TEST_SUITE_P(Cyrillic, EditMaskConvert,
                         ::testing::Values(TCaseRow{U'а', U'А', U'а'}, TCaseRow{U'я', U'Я', U'я'},
                                           TCaseRow{U'ж', U'Ж', U'ж'}, TCaseRow{U'Ж', U'Ж', U'ж'},
                                           TCaseRow{U'ё', U'Ё', U'ё'}, TCaseRow{U'Ё', U'Ё', U'ё'},
                                           TCaseRow{U'ѐ', U'Ѐ', U'ѐ'}, TCaseRow{U'џ', U'Џ', U'џ'},
                                           TCaseRow{U'Џ', U'Џ', U'џ'}, TCaseRow{U'Ѡ', U'Ѡ', U'Ѡ'},
                                           TCaseRow{U'ѡ', U'ѡ', U'ѡ'}),
                         CodePointName);

// Left alone in both directions: a code point beyond 16 bits, a sign without case, and the
// titlecase letter ǅ.
INSTANTIATE_TEST_SUITE_P(Other, EditMaskConvert,
                         ::testing::Values(TCaseRow{U'😀', U'😀', U'😀'}, TCaseRow{U'№', U'№', U'№'},
                                           TCaseRow{U'ǅ', U'ǅ', U'ǅ'}),
                         CodePointName);

struct TApplyRow {
    const char* name;
    std::u32string mask, value, expected;
};

class EditMaskApply : public ::testing::TestWithParam<TApplyRow> {};

TEST_P(EditMaskApply, FillsTemplate) {
    const TApplyRow& r = GetParam();
    EXPECT_EQ(TEditMask(r.mask).Apply(r.value), r.expected);
}

// A value exactly 17 characters long is laid over the mask position by position, and what falls on
// a separator is dropped: SeventeenNoSpaces loses 3, 6, 9, B and E. Other lengths fill the digits
// in order, aligned to the right when short, so "1234" lands on the last four. Where there are too
// many, the surplus at the end is cut: FifteenDigits keeps the first twelve.
INSTANTIATE_TEST_SUITE_P(
    RightAligned, EditMaskApply,
    ::testing::Values(
        TApplyRow{"Empty", std::u32string(kFieldMask), U"", kBlank},
        TApplyRow{"OneChar", std::u32string(kFieldMask), U"1", U"__ __ __ __ __ _1"},
        TApplyRow{"TwoPairs", std::u32string(kFieldMask), U"1234", U"__ __ __ __ 12 34"},
        TApplyRow{"TwoPairsSpaced", std::u32string(kFieldMask), U"12 34", U"__ __ __ __ 12 34"},
        TApplyRow{"SixteenCharsWithSeparators", std::u32string(kFieldMask), U"2 34 56 78 9A BC",
                  U"_2 34 56 78 9A BC"},
        TApplyRow{"ElevenDigits", std::u32string(kFieldMask), U"12345678901", U"_1 23 45 67 89 01"},
        TApplyRow{"TwelveDigits", std::u32string(kFieldMask), U"123456789ABC", kFull},
        TApplyRow{"FifteenDigits", std::u32string(kFieldMask), U"123456789ABCDEF", kFull},
        TApplyRow{"SevenPairs", std::u32string(kFieldMask), U"12 34 56 78 9A BC DE", kFull},
        TApplyRow{"HyphenSeparated", std::u32string(kFieldMask), U"12-34-56-78-9A-BC", kFull},
        TApplyRow{"SeventeenNoSpaces", std::u32string(kFieldMask), U"1234567890ABCDEFG",
                  U"12 45 78 0A CD FG"},
        TApplyRow{"KeepsBlanksAndCase", std::u32string(kFieldMask), U"12 __ 56 78 9a bc",
                  U"12 __ 56 78 9a bc"},
        TApplyRow{"TwoSpaces", std::u32string(kFieldMask), U"  ", U"__ __ __ __ __   "},
        TApplyRow{"Emoji", std::u32string(kFieldMask), U"😀", U"__ __ __ __ __ _😀"}),
    [](const auto& info) { return std::string(info.param.name); });

// The same rules from the left. FiveChars matches the mask's length, so its 3 falls on the hyphen
// and is lost, giving 12-45; SixChars does not, so it fills in 1, 2, 3 and 4 and drops the rest.
// In HyphenTyped and SpaceForHyphen, the hyphen or space that meets the separator is used up by it
// and takes no digit position.
INSTANTIATE_TEST_SUITE_P(LeftAligned, EditMaskApply,
                         ::testing::Values(TApplyRow{"OneChar", U"cc-cc", U"1", U"1_-__"},
                                           TApplyRow{"ThreeChars", U"cc-cc", U"123", U"12-3_"},
                                           TApplyRow{"HyphenTyped", U"cc-cc", U"12-3", U"12-3_"},
                                           TApplyRow{"SpaceForHyphen", U"cc-cc", U"12 3", U"12-3_"},
                                           TApplyRow{"SixChars", U"cc-cc", U"123456", U"12-34"},
                                           TApplyRow{"FiveChars", U"cc-cc", U"12345", U"12-45"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
