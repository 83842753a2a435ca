/*
 * Drives the form core through a recording view: keys, characters, pointer presses, menu commands
 * and pasted text go in, and the tests compare the field text, the ticks of six lists of eight
 * lines, and the order of the view's calls. The field and the lists show the same six bytes, so a
 * change on either side has to appear on the other. TCore joins a view to a core and plays the
 * shell, which includes fetching the clipboard when the core asks for it. Most tests build a new
 * TCore for each case, because selection, edit mark and log carry over from one command to the
 * next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "FormCore.h"
#include "StatusReport.h"
#include "Utf8.h"

// The window without a toolkit: commands in, and what a shell is told to show, in order.

using form::TFormCore;

namespace {

constexpr char32_t kCtrlX = 0x18;  // the character Ctrl+X produces

std::string Utf8(std::u32string_view text) {
    return status::ToUtf8(text);
}

// Records what the core tells it, one line per call, in order.
struct TView final : form::IFormView {
    // Draws the field as one string, with the selection in brackets or, when it is empty, a bar at
    // the caret. Positions count code points of the edit text, so an emoji is one position here.
    void ShowField(const TMaskText& field) override {
        std::u32string shown = field.EditText();
        if (field.SelLength() > 0) {
            // The closing bracket goes in first: inserting the opening one earlier would move the
            // end by one. For "12" with start 0 and length 1 the steps are "1]2", then "[1]2".
            shown.insert(field.SelStart() + field.SelLength(), 1, U']');
            shown.insert(field.SelStart(), 1, U'[');
        } else {
            shown.insert(field.SelStart(), 1, U'|');
        }
        this->shown = Utf8(shown);
    }
    // Logs the text from the last ShowField, so the entry also proves that the field was drawn
    // before the change was reported.
    void FieldChanged() override { log.push_back("changed " + shown); }
    void ShowCheck(int byteNumber, int line, bool checked) override {
        log.push_back("check " + std::to_string(byteNumber) + "." + std::to_string(line) +
                      (checked ? " on" : " off"));
    }
    // Three cases share this call: a negative line clears the selection, a line with selected set
    // is selected, and a line without it merely becomes the current one, where the caret keys go
    // on from.
    void ShowListSelection(int byteNumber, int current, bool selected) override {
        log.push_back(current < 0 ? "clear selection " + std::to_string(byteNumber)
                                  : (selected ? "select " : "current ") +
                                        std::to_string(byteNumber) + "." + std::to_string(current));
    }
    void ScrollListIntoView(int byteNumber) override {
        log.push_back("scroll to " + std::to_string(byteNumber));
    }
    // Kept twice: the bare text for tests that compare messages alone, and a log line with the
    // field as it stood behind the box, for tests of the order.
    void ShowMessage(const std::string& text) override {
        messages.push_back(text);
        log.push_back("message " + text + " over " + shown);
    }
    // Clipboard writes, announcements and closing stay out of the log, which is why a test can ask
    // for an empty log after a copy.
    void SetClipboard(std::u32string_view text) override { clipboard = Utf8(text); }
    void Announce(std::u32string_view text) override { announced.push_back(Utf8(text)); }
    void Close() override { ++closes; }

    std::string shown;
    std::vector<std::string> log;
    std::vector<std::string> messages;
    std::vector<std::string> announced;
    std::string clipboard;
    int closes = 0;
};

// A core with its view, set up for one test. The log starts empty even when a start text was
// written, so it holds just what the test itself causes.
struct TCore {
    explicit TCore(std::u32string_view start = U"") {
        if (!start.empty()) core.WriteField(start);
        view.log.clear();
    }
    // Sends characters with key code 0 and no shift state, so they go through the typing rules
    // without matching a special key.
    void Type(std::u32string_view text) {
        for (const char32_t ch : text) core.Key(form::TFocus::Field, 0, 0, 0, ch);
    }
    // A key as a shell gives it, the clipboard brought for a paste.
    form::TKeyOutcome Key(int key, form::TShiftState shift, char32_t produced,
                          form::TFocus focus = form::TFocus::Field, int byteNumber = 0) {
        // The core does not read the clipboard itself. It answers PasteWanted, and the shell then
        // has to call Paste with the same focus and byte number, or the text would land in the
        // wrong control.
        const form::TKeyOutcome outcome = core.Key(focus, byteNumber, key, shift, produced);
        if (outcome == form::TKeyOutcome::PasteWanted)
            core.Paste(focus, byteNumber, form::FromUtf8(view.clipboard));
        return outcome;
    }
    // True when the list took the key. A paste key counts as taken too, since its outcome is
    // PasteWanted and not Ignored.
    bool ListKey(int byteNumber, int key, form::TShiftState shift) {
        return Key(key, shift, 0, form::TFocus::List, byteNumber) != form::TKeyOutcome::Ignored;
    }
    // Turns the ticks back into text in the field's own format, so that both can be compared with
    // one literal.
    std::string Ticks() const {
        std::string ticks;
        for (int n = 1; n <= 6; ++n) {
            unsigned value = 0;
            for (int line = 0; line < 8; ++line)
                if (core.Checked(n, line)) value |= 0x80u >> line;
            static constexpr char kHex[] = "0123456789ABCDEF";
            if (n > 1) ticks += ' ';
            ticks += kHex[value >> 4];
            ticks += kHex[value & 15];
        }
        return ticks;
    }
    // Must stay above core: members are built in declaration order and core is handed this view.
    // Destruction runs the other way, so the view also outlives the core.
    TView view;
    TFormCore core{view, U"!>cc cc cc cc cc cc;1;_", U"00 00 00 00 00 00"};
};

// The text of the box for a byte that is not two hex digits. The blanks that the field shows as
// "_" arrive here as spaces, so "_B" is reported as " B".
std::string Invalid(const std::string& byteText) {
    return "'$" + byteText + "' is not a valid integer value";
}

}  // namespace

TEST(FormCore, StartsAsTheFormDescriptionSays) {
    TCore f;
    EXPECT_EQ(Utf8(f.core.Field().EditText()), "00 00 00 00 00 00");
    EXPECT_EQ(f.Ticks(), "00 00 00 00 00 00");
    EXPECT_FALSE(f.core.Field().Modified());
}

TEST(FormCore, TypedBytesTickTheirLines) {
    TCore f;
    f.Type(U"0a0080000004");
    // Twelve characters fill twelve cells: the spaces between the bytes are stepped over, "a"
    // becomes "A", and the caret ends behind the last digit with nothing selected.
    EXPECT_EQ(f.view.shown, "0A 00 80 00 00 04|");
    EXPECT_EQ(f.Ticks(), "0A 00 80 00 00 04");
    EXPECT_TRUE(f.view.messages.empty());
}

// Ctrl+X cuts and enters nothing: the character the keystroke produces never reaches the
// typing rules, so no second change follows the cut.
TEST(FormCore, CtrlXOnOneDigitCutsItAndEntersNothing) {
    TCore f(U"AB CD EF 98 76 54");
    // Outside a wider selection the field keeps one cell selected, here the first, so the cut
    // takes "A" and leaves a blank.
    f.Key('X', form::ssCtrl, kCtrlX);
    EXPECT_EQ(f.view.clipboard, "A");
    EXPECT_EQ(f.view.shown, "[_]B CD EF 98 76 54");
    EXPECT_EQ(f.view.messages, std::vector<std::string>{Invalid(" B")});
    // A byte that cannot be read leaves its list as it was, so list 1 still shows AB while the
    // field shows "_B".
    EXPECT_EQ(f.Ticks(), "AB CD EF 98 76 54");
}

TEST(FormCore, CtrlXOnTheWholeTextShowsSixBoxesInByteOrder) {
    TCore f(U"AB CD EF 98 76 54");
    f.Key(form::kVkEnd, form::ssShift, 0);
    f.Key('X', form::ssCtrl, kCtrlX);
    EXPECT_EQ(f.view.clipboard, "AB CD EF 98 76 54");
    EXPECT_EQ(f.view.shown, "[_]_ __ __ __ __ __");
    // Each of the six bytes is now blank and gets its own box, although a single command emptied
    // them.
    EXPECT_EQ(f.view.messages, std::vector<std::string>(6, Invalid("  ")));
}

// The field shows the new text behind the boxes; the shell hears of the change once they
// are closed.
TEST(FormCore, AChangeIsShownThenHandledThenReported) {
    TCore f(U"11 11 11 11 11 11");
    // Widens the selection from one cell to two. The 5 then takes two steps, first blanking both
    // cells and then writing into the first, and each step is a change with its own box and its
    // own report.
    f.Key(form::kVkRight, form::ssShift, 0);
    f.Type(U"5");
    EXPECT_EQ(f.view.log,
              (std::vector<std::string>{"message " + Invalid("  ") + " over [_]_ 11 11 11 11 11",
                                        "changed [_]_ 11 11 11 11 11",
                                        "message " + Invalid("5 ") + " over 5[_] 11 11 11 11 11",
                                        "changed 5[_] 11 11 11 11 11"}));
}

TEST(FormCore, KeyTable) {
    struct TCase {
        const char* name;
        int key;
        form::TShiftState shift;
        char32_t character;
        const char* shown;
        const char* clipboard;
    };
    // Each row starts with "1" selected and "old" on the clipboard. A typed character that is not
    // a hex digit enters "0", but pasted text goes in as it is, in upper case: "old" fills the
    // cells of 1, 2 and 3 across the space and gives "OL D".
    const TCase cases[]{
        {"Backspace enters 0", form::kVkBack, 0, 0x08, "0[2] 34 56 78 9A BC", "old"},
        {"Delete deletes nothing", form::kVkDelete, 0, 0, "[1]2 34 56 78 9A BC", "old"},
        {"Enter enters 0", form::kVkReturn, 0, 0x0D, "0[2] 34 56 78 9A BC", "old"},
        {"Ctrl+A enters 0", 'A', form::ssCtrl, 0x01, "0[2] 34 56 78 9A BC", "old"},
        {"Ctrl+C copies", 'C', form::ssCtrl, 0x03, "[1]2 34 56 78 9A BC", "1"},
        {"Ctrl+Insert copies", form::kVkInsert, form::ssCtrl, 0, "[1]2 34 56 78 9A BC", "1"},
        {"Ctrl+Alt+Insert copies", form::kVkInsert, form::ssCtrl | form::ssAlt, 0,
         "[1]2 34 56 78 9A BC", "1"},
        {"Ctrl+Alt+C is AltGr+C", 'C', form::ssCtrl | form::ssAlt, 0, "[1]2 34 56 78 9A BC", "old"},
        {"Shift+Insert pastes", form::kVkInsert, form::ssShift, 0, "OL D[4] 56 78 9A BC", "old"},
        {"Ctrl+V pastes", 'V', form::ssCtrl, 0x16, "OL D[4] 56 78 9A BC", "old"},
        {"Ctrl+Z undoes nothing", 'Z', form::ssCtrl, 0x1A, "[1]2 34 56 78 9A BC", "old"},
        {"Insert alone does nothing", form::kVkInsert, 0, 0, "[1]2 34 56 78 9A BC", "old"},
        {"Right", form::kVkRight, 0, 0, "1[2] 34 56 78 9A BC", "old"},
        {"Shift+End", form::kVkEnd, form::ssShift, 0, "[12 34 56 78 9A BC]", "old"},
        {"Up does nothing", form::kVkUp, 0, 0, "[1]2 34 56 78 9A BC", "old"},
    };
    for (const TCase& c : cases) {
        TCore f(U"12 34 56 78 9A BC");
        f.view.clipboard = "old";
        f.Key(c.key, c.shift, c.character);
        EXPECT_EQ(f.view.shown, c.shown) << c.name;
        EXPECT_EQ(f.view.clipboard, c.clipboard) << c.name;
        // Holds for the Enter row too: in the field Enter is a character like others and does not
        // press the close button.
        EXPECT_EQ(f.view.closes, 0) << c.name;
    }
}

// One rule for the character of a key, whatever the shell: what a desktop edit control gets.
TEST(FormCore, TheCharacterOfAKey) {
    // "produced" is what the shell reports with the key and "typed" is what the field should get,
    // 0 meaning no character.
    struct TCase {
        const char* name;
        int key;
        form::TShiftState shift;
        char32_t produced;
        char32_t typed;
    };
    // Shells report the same key differently, so the result must not depend on it: Ctrl+A arrives
    // with "a" and Ctrl+Shift+Z with 0, yet both give the control code, the letter's code less
    // 0x40 (0x41 to 0x01, 0x5A to 0x1A). Ctrl with Alt counts as AltGr, but only if the character
    // differs from the key's own letter.
    const TCase cases[]{
        {"a letter", 'A', 0, U'a', U'a'},
        {"Shift+letter", 'A', form::ssShift, U'A', U'A'},
        {"Cyrillic", 0xC6, 0, U'ж', U'ж'},
        {"Backspace", form::kVkBack, 0, 0, 0x08},
        {"Ctrl+Backspace", form::kVkBack, form::ssCtrl, 0x08, 0x7F},
        {"Enter", form::kVkReturn, 0, U'\r', 0x0D},
        {"Escape", form::kVkEscape, 0, 0, 0x1B},
        {"Ctrl+A", 'A', form::ssCtrl, U'a', 0x01},
        {"Ctrl+Shift+Z", 'Z', form::ssCtrl | form::ssShift, 0, 0x1A},
        {"Ctrl+[ given as the bracket", 0, form::ssCtrl, U'[', 0x1B},
        {"Ctrl+[ given as its control code", 0xDB, form::ssCtrl, 0x1B, 0x1B},
        {"Ctrl+]", 0xDD, form::ssCtrl, U']', 0x1D},
        {"Ctrl+digit types nothing", '5', form::ssCtrl, U'5', 0},
        {"Alt+letter types nothing", 'A', form::ssAlt, U'a', 0},
        {"AltGr types its character", 'E', form::ssCtrl | form::ssAlt, U'€', U'€'},
        {"Ctrl+Alt with the key's own letter types nothing", 'C', form::ssCtrl | form::ssAlt, U'c',
         0},
        {"Delete types nothing", form::kVkDelete, 0, 0x7F, 0},
        {"Insert types nothing", form::kVkInsert, 0, 0, 0},
        {"Tab types nothing", form::kVkTab, 0, U'\t', 0},
        {"a lone control character", 0, 0, 0x07, 0},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(form::KeyCharacter(c.key, c.shift, c.produced), c.typed) << c.name;
    // Ctrl+[ enters "0" in the field, as any other character that is not a hex digit does.
    TCore f(U"11 11 11 11 11 11");
    // The character is 0x1B, the same as Escape gives, but the key code is 0, so it is entered
    // into the field and not handled as the Escape key.
    f.Key(0, form::ssCtrl, U'[');
    EXPECT_EQ(f.view.shown, "0[1] 11 11 11 11 11");
}

// A shell that cannot block (a web page) sees each box with what stood behind it at its moment,
// and nothing more until the box is closed.
TEST(FormCore, BoxesOfAShellThatCannotBlockComeOneAtATime) {
    // Logs the field text with every tick and box, because here the question is what the user sees
    // at the moment of each call.
    struct TPage final : form::IFormView {
        void ShowField(const TMaskText& field) override { shown = Utf8(field.EditText()); }
        void ShowCheck(int byteNumber, int line, bool checked) override {
            log.push_back("check " + std::to_string(byteNumber) + "." + std::to_string(line) +
                          (checked ? " on" : " off") + " under " + shown);
        }
        void ShowListSelection(int, int, bool) override {}
        void ScrollListIntoView(int) override {}
        void ShowMessage(const std::string& text) override {
            log.push_back("message " + text + " over " + shown);
        }
        // ShowMessage returns while the box is still open, so the core has to keep the rest of its
        // work until MessageClosed.
        bool MessageBlocks() const override { return false; }
        void SetClipboard(std::u32string_view) override {}
        void Announce(std::u32string_view) override {}
        void Close() override { log.push_back("close"); }
        std::string shown;
        std::vector<std::string> log;
    } page;
    TFormCore core(page, U"!>cc cc cc cc cc cc;1;_", U"00 00 00 00 00 00");
    // The caret on the first digit: the paste blanks it (one box), then writes 12 34.
    core.FieldPasteText(U"1234");
    // Blanking the first digit makes byte 1 " 0". The work stops at that box: the pasted digits
    // are not yet in the field and no line is ticked.
    EXPECT_EQ(page.log,
              std::vector<std::string>{"message " + Invalid(" 0") + " over _0 00 00 00 00 00"});
    EXPECT_TRUE(core.WaitingForMessage());
    // Input waits as the desktop windows' does under a modal box.
    EXPECT_EQ(core.Key(form::TFocus::Button, 0, form::kVkEscape, 0, 0x1B), form::TKeyOutcome::Done);
    // This character is dropped and not queued: after the box is closed the field reads 12 34 with
    // no 7 in it. Escape above answered Done but did not close the window either.
    core.FieldCharacter(U'7');
    EXPECT_EQ(page.log.size(), 1u);
    // Closing the box lets the held steps run on, so the digits and the ticks arrive during this
    // call.
    core.MessageClosed();
    EXPECT_FALSE(core.WaitingForMessage());
    EXPECT_EQ(page.log, (std::vector<std::string>{
                            "message " + Invalid(" 0") + " over _0 00 00 00 00 00",
                            // bit 0 first, the last line up
                            "check 1.6 on under 12 34 00 00 00 00",
                            "check 1.3 on under 12 34 00 00 00 00",
                            "check 2.5 on under 12 34 00 00 00 00",
                            "check 2.3 on under 12 34 00 00 00 00",
                            "check 2.2 on under 12 34 00 00 00 00",
                        }));
    EXPECT_EQ(page.shown, "12 34 00 00 00 00");

    // Select all, then 5: six boxes over the blank field, then six over 5_.
    page.log.clear();
    core.FieldSelectAll();
    core.FieldCharacter(U'5');
    int boxes = 0;
    // MessageClosed may open the next box before it returns, so the loop asks again after each
    // one. Every change checks all six bytes: six blank ones after the blanking, then "5_" and
    // five blank ones after the digit, twelve in all.
    while (core.WaitingForMessage()) {
        ++boxes;
        core.MessageClosed();
    }
    EXPECT_EQ(boxes, 12);
    ASSERT_EQ(page.log.size(), 12u);
    EXPECT_EQ(page.log[0], "message " + Invalid("  ") + " over __ __ __ __ __ __");
    // Index 6 is the first box of the second change, the one that wrote the 5.
    EXPECT_EQ(page.log[6], "message " + Invalid("5 ") + " over 5_ __ __ __ __ __");
    // The same key that was swallowed under a box closes the window now that none is open.
    EXPECT_EQ(core.Key(form::TFocus::Button, 0, form::kVkEscape, 0, 0x1B), form::TKeyOutcome::Done);
    EXPECT_EQ(page.log.back(), "close");
}

TEST(FormCore, TheFieldsMenu) {
    std::vector<std::string> texts;
    for (const form::TFieldMenuEntry& entry : form::kFieldMenu) texts.emplace_back(entry.text);
    EXPECT_EQ(texts,
              (std::vector<std::string>{"Отменить", "", "Вырезать", "Копировать", "Вставить",
                                        "Удалить", "", "Выделить всё", "", "Вставить значение"}));
    using C = form::TFieldMenuCommand;
    TCore f(U"12 34 56 78 9A BC");
    f.Key(form::kVkRight, form::ssShift, 0);  // "12" selected
    // Undo is not offered even with the second argument true. That argument being false holds
    // Paste back, while Cut, with "12" selected, is offered regardless.
    EXPECT_FALSE(f.core.FieldMenuEnabled(C::Undo, true));
    EXPECT_TRUE(f.core.FieldMenuEnabled(C::Cut, false));
    EXPECT_FALSE(f.core.FieldMenuEnabled(C::Paste, false));
    EXPECT_TRUE(f.core.FieldMenuEnabled(C::PasteValue, true));
    // The menu's Delete blanks the selection, unlike the Delete key, which leaves the field alone.
    f.core.FieldMenu(C::Delete);
    EXPECT_EQ(f.view.shown, "[_]_ 34 56 78 9A BC");
    EXPECT_EQ(f.view.messages, std::vector<std::string>{Invalid("  ")});
    // Undo changes neither text nor selection, so the blanked byte stays blank.
    f.core.FieldMenu(C::Undo);
    EXPECT_EQ(f.view.shown, "[_]_ 34 56 78 9A BC");
    f.core.FieldMenu(C::SelectAll);
    f.core.FieldMenu(C::Copy);
    // The copied text is the edit text with its blanks as underscores, not the spaces that the
    // messages use.
    EXPECT_EQ(f.view.clipboard, "__ 34 56 78 9A BC");
}

// The pointer in the field, on the boundaries a shell lays the text out with (here in a face
// without a fixed pitch, and with a pasted emoji of two UTF-16 units in the first cell).
TEST(FormCore, ThePointerInTheField) {
    TCore f;
    // Blanking the first digit opens a box, which is not what this test is about, so the messages
    // are cleared afterwards.
    f.core.FieldPasteText(U"😀");
    f.view.messages.clear();
    // "😀0 00 00 00 00 00": 18 UTF-16 units, 19 boundaries; the emoji is 16 pixels wide.
    std::vector<int> x{2, 10, 18};
    // Boundary 1, at 10, falls inside the emoji, between its two units. The others follow 7 pixels
    // apart from 18: 25 for unit 3, up to 130 for unit 18.
    for (int unit = 3; unit <= 18; ++unit) x.push_back(18 + 7 * (unit - 2));
    struct TCase {
        int x;
        const char* press;
        const char* drag;
    };
    // A press selects the cell that contains the point, while a drag ends at the nearest boundary.
    // At 22 the press takes the "0" that spans 18 to 25; the drag is past its middle, 21.5, and so
    // includes it, whereas at 19 it falls back to 18. Right of the text a press leaves a bare
    // caret at the end.
    const TCase cases[]{
        {0, "[😀]0 00 00 00 00 00", "[😀]0 00 00 00 00 00"},
        {17, "[😀]0 00 00 00 00 00", "[😀]0 00 00 00 00 00"},
        {19, "😀[0] 00 00 00 00 00", "[😀]0 00 00 00 00 00"},
        {22, "😀[0] 00 00 00 00 00", "[😀0] 00 00 00 00 00"},
        {26, "😀0[ ]00 00 00 00 00", "[😀0] 00 00 00 00 00"},
        {500, "😀0 00 00 00 00 00|", "[😀0 00 00 00 00 00]"},
    };
    for (const TCase& c : cases) {
        f.core.FieldPress(x, c.x);
        EXPECT_EQ(f.view.shown, c.press) << c.x;
        // Sets the anchor at the left end again, since the press just checked has moved it.
        f.core.FieldPress(x, 0);
        f.core.FieldDragTo(x, c.x);
        EXPECT_EQ(f.view.shown, c.drag) << c.x;
    }
}

// Tab rounds the tab order in both directions, never out of the window.
TEST(FormCore, TabRoundsTheTabOrder) {
    // The arguments are the position, the number of controls and whether to go backwards. The ends
    // meet: 7 leads on to 0, and 0 leads back to 7.
    EXPECT_EQ(form::TabNeighbour(0, 8, false), 1u);
    EXPECT_EQ(form::TabNeighbour(7, 8, false), 0u);
    EXPECT_EQ(form::TabNeighbour(0, 8, true), 7u);
    EXPECT_EQ(form::TabNeighbour(3, 8, true), 2u);
    // From no control of the order: its first, or with Shift its last.
    EXPECT_EQ(form::TabNeighbour(8, 8, false), 0u);
    EXPECT_EQ(form::TabNeighbour(8, 8, true), 7u);
}

TEST(FormCore, EscapeClosesUnlessTheFieldHoldsTheUsersEdits) {
    TCore f(U"11 11 11 11 11 11");
    // Asks whether the window would take the key before the focused control gets it. Escape
    // belongs to the window as long as the field has no edits by the user.
    EXPECT_TRUE(f.core.FormTakesKey(form::TFocus::Field, form::kVkEscape, 0));
    // Moving the selection is not an edit, so Escape still closes the window.
    f.Key(form::kVkRight, 0, 0);
    f.Key(form::kVkEscape, 0, 0x1B);
    EXPECT_EQ(f.view.closes, 1);

    TCore typed(U"11 11 11 11 11 11");
    typed.Type(U"5");
    // After typing, Escape goes to the field, where it is a character that is not a hex digit: it
    // enters "0" into the second cell and gives "50".
    EXPECT_FALSE(typed.core.FormTakesKey(form::TFocus::Field, form::kVkEscape, 0));
    typed.Key(form::kVkEscape, 0, 0x1B);
    EXPECT_EQ(typed.view.closes, 0);
    EXPECT_EQ(typed.view.shown, "50 [1]1 11 11 11 11");
    // From any other control Escape closes, edits or not.
    EXPECT_EQ(typed.Key(form::kVkEscape, 0, 0x1B, form::TFocus::List, 2), form::TKeyOutcome::Done);
    EXPECT_EQ(typed.view.closes, 1);

    // Typing first and pasting afterwards: the paste takes away the mark of the user's edit, so
    // Escape closes again.
    TCore pasted(U"11 11 11 11 11 11");
    pasted.Type(U"5");
    pasted.view.clipboard = "7";
    pasted.Key(form::kVkInsert, form::ssShift, 0);
    pasted.Key(form::kVkEscape, 0, 0x1B);
    EXPECT_EQ(pasted.view.closes, 1);
}

TEST(FormCore, EnterPressesTheCloseButtonOnly) {
    TCore f;
    // A list leaves Enter to the shell, reported as Ignored, and nothing closes.
    EXPECT_EQ(f.Key(form::kVkReturn, 0, 0x0D, form::TFocus::List, 1), form::TKeyOutcome::Ignored);
    EXPECT_EQ(f.view.closes, 0);
    f.Key(form::kVkReturn, 0, 0x0D);
    EXPECT_EQ(f.view.closes, 0);
    EXPECT_EQ(f.view.shown, "0[0] 00 00 00 00 00");
    EXPECT_EQ(f.Key(form::kVkReturn, 0, 0x0D, form::TFocus::Button), form::TKeyOutcome::Done);
    EXPECT_EQ(f.view.closes, 1);
}

TEST(FormCore, ATickWritesTheFieldAndAnnouncesIt) {
    TCore f(U"12 34 56 78 9A BC");
    f.core.LineToggled(3, 0);
    EXPECT_EQ(f.Ticks(), "12 34 D6 78 9A BC");
    EXPECT_EQ(Utf8(f.core.Field().EditText()), "12 34 D6 78 9A BC");
    EXPECT_EQ(f.view.announced, std::vector<std::string>{"12 34 D6 78 9A BC"});
    // The tick comes first and the report of the change last, so a shell that hears of the change
    // finds the list already up to date.
    EXPECT_EQ(f.view.log.front(), "check 3.0 on");
    EXPECT_EQ(f.view.log.back(), "changed [1]2 34 D6 78 9A BC");
    // A write that comes from a list is not the user's edit of the field, so Escape would still
    // close the window.
    EXPECT_FALSE(f.core.Field().Modified());
}

TEST(FormCore, ListCopyPutsTheReportOnTheClipboard) {
    // The expected text comes from the report class directly, for the same bytes that are typed
    // below.
    const std::string report = status::TReportText().Report(U"0A 00 80 00 00 04");
    for (const auto& [key, shift] : {std::pair<int, form::TShiftState>{'C', form::ssCtrl},
                                     {form::kVkInsert, form::ssCtrl},
                                     {form::kKeyCopy, 0}}) {
        TCore f;
        f.Type(U"0A0080000004");
        // Typing has filled the log with ticks and changes; without this the check for an empty
        // log would fail for reasons unrelated to the copy.
        f.view.log.clear();
        EXPECT_TRUE(f.ListKey(2, key, shift));
        EXPECT_EQ(f.view.clipboard, report);
        EXPECT_TRUE(f.view.log.empty());  // nothing ticked, nothing changed
    }
    TCore menu;
    menu.Type(U"0A0080000004");
    // Asked from list 6 where the keys used list 2, with the same report expected: it covers the
    // whole status and not the list it was asked from.
    menu.core.ListCommand(6, form::kListMenu.front().command);
    EXPECT_EQ(menu.view.clipboard, report);
    EXPECT_EQ(form::kListMenu.front().text, "Копировать состояние");
}

// The rule is narrower than the field's, where Ctrl+Alt+Insert copies as well. In a list an
// additional Alt or Shift makes the key Ignored.
TEST(FormCore, OnlyCtrlCAndCtrlInsertCopyInAList) {
    for (const auto& [key, shift] : {std::pair<int, form::TShiftState>{'C', 0},
                                     {'C', form::ssCtrl | form::ssAlt},
                                     {'C', form::ssCtrl | form::ssShift},
                                     {form::kVkInsert, form::ssCtrl | form::ssAlt}}) {
        TCore f;
        f.view.clipboard = "old";
        EXPECT_FALSE(f.ListKey(1, key, shift));
        EXPECT_EQ(f.view.clipboard, "old");
    }
    // The paste keys read the clipboard and never write it.
    for (const auto& [key, shift] :
         {std::pair<int, form::TShiftState>{form::kVkInsert, form::ssShift}, {'V', form::ssCtrl}}) {
        TCore f;
        f.view.clipboard = "old";
        EXPECT_TRUE(f.ListKey(1, key, shift));
        EXPECT_EQ(f.view.clipboard, "old");
    }
}

// "Вставить значение": Ctrl+V, Shift+Insert and the lists' menu read the clipboard as
// fpstatus-decode reads its input.
using TPasteWay = std::function<bool(TCore&, int byteNumber)>;
// Each way has a name for the failure trace and a function that pastes the view's clipboard and
// returns whether the command was taken. The field's menu has no list, so it ignores the byte
// number.
const std::vector<std::pair<std::string, TPasteWay>> kPasteWays{
    {"Ctrl+V", [](TCore& f, int n) { return f.ListKey(n, 'V', form::ssCtrl); }},
    {"Shift+Insert", [](TCore& f, int n) { return f.ListKey(n, form::kVkInsert, form::ssShift); }},
    {"the keyboard's Paste key", [](TCore& f, int n) { return f.ListKey(n, form::kKeyPaste, 0); }},
    {"menu",
     [](TCore& f, int n) {
         // Finds the entry by its text, so a missing or renamed entry returns false and fails the
         // test instead of running another command.
         for (const form::TListMenuEntry& entry : form::kListMenu)
             if (entry.text == "Вставить значение") {
                 // A menu command gets the clipboard text along with it, so there is no
                 // PasteWanted answer to act on as there is with the keys.
                 f.core.ListCommand(n, entry.command, form::FromUtf8(f.view.clipboard));
                 return true;
             }
         return false;
     }},
    {"the field's menu",
     [](TCore& f, int) {
         for (const form::TFieldMenuEntry& entry : form::kFieldMenu)
             if (entry.text == "Вставить значение") {
                 f.core.FieldMenu(entry.command, form::FromUtf8(f.view.clipboard));
                 return true;
             }
         return false;
     }},
};

TEST(FormCore, PastingOneValueInAListWritesTheFieldAsATickDoes) {
    for (int n = 1; n <= 6; ++n) {
        for (const auto& [way, paste] : kPasteWays) {
            SCOPED_TRACE(way + " in list " + std::to_string(n));
            TCore f(U"12 34 56 78 9A BC");
            f.Type(U"5");  // the user's own edit: Escape would enter "0" in the field
            ASSERT_TRUE(f.core.Field().Modified());
            f.view.log.clear();
            f.view.clipboard = "статус: 0A 00 80 00 00 04";
            EXPECT_TRUE(paste(f, n));
            // The whole field is replaced, whichever list the paste was made in, and the words
            // before the value are passed over.
            EXPECT_EQ(Utf8(f.core.Field().EditText()), "0A 00 80 00 00 04");
            EXPECT_EQ(f.Ticks(), "0A 00 80 00 00 04");
            EXPECT_TRUE(f.view.messages.empty());
            // One change, after the lists were ticked from it.
            EXPECT_EQ(
                std::count_if(f.view.log.begin(), f.view.log.end(),
                              [](const std::string& line) { return line.starts_with("changed"); }),
                1);
            EXPECT_EQ(f.view.log.back(), "changed [0]A 00 80 00 00 04");
            // The paste also clears the mark left by the typed 5, which is what lets the Escape
            // below close the window.
            EXPECT_FALSE(f.core.Field().Modified());
            f.Key(form::kVkEscape, 0, 0x1B);
            EXPECT_EQ(f.view.closes, 1);
            EXPECT_EQ(f.view.clipboard, "статус: 0A 00 80 00 00 04");
        }
    }
}

TEST(FormCore, PastingAValueFromALogTakesItsOneValue) {
    TCore f;
    f.view.clipboard =
        "2026-12-15 10:42:07 касса 3: ответ получен\r\n"
        "2026-12-15 10:42:07 статус: 80 00 00 00 00 01\r\n"
        "2026-12-15 10:42:08 смена открыта\r\n";
    // Dates, times and the number of the till hold digits too, but the six bytes after "статус:"
    // are the one value in the text.
    EXPECT_TRUE(f.ListKey(2, 'V', form::ssCtrl));
    EXPECT_EQ(Utf8(f.core.Field().EditText()), "80 00 00 00 00 01");
    EXPECT_EQ(f.Ticks(), "80 00 00 00 00 01");
    EXPECT_TRUE(f.view.messages.empty());
}

TEST(FormCore, PastingAnythingButOneValueShowsWhyAndChangesNothing) {
    // Clipboard text and the expected reason. An empty reason means that just the start of the
    // message is checked, as for the long junk.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"ИНН 500100732259",
         "«500100732259» стоит после «ИНН»: это другая величина, а не байты состояния; "
         "ожидалось шесть байт по две шестнадцатеричные цифры"},
        {"",
         "не найдено шестнадцатеричных цифр; ожидалось шесть байт по две шестнадцатеричные "
         "цифры"},
        {"   \n\t",
         "не найдено шестнадцатеричных цифр; ожидалось шесть байт по две "
         "шестнадцатеричные цифры"},
        {"статус: 0A 00 80 00 00 04\nстатус: 01 02 03 04 05 06",
         "несколько значений: найдено 2 в строках 1 и 2; ожидалось одно"},
        {"статус: 0A 00 80",
         "найдено «0A 00 80» (3 байта); ожидалось шесть байт по две "
         "шестнадцатеричные цифры"},
        {std::string(1 << 20, 'x'), ""},  // a megabyte of junk: any explanation, no hang
    };
    for (const auto& [clip, why] : cases) {
        for (const auto& [way, paste] : kPasteWays) {
            // The text is cut to 60 bytes, or the trace for the megabyte case would fill the
            // output.
            SCOPED_TRACE(way + " of \"" + clip.substr(0, 60) + "\"");
            TCore f(U"12 34 56 78 9A BC");
            f.Type(U"5");
            f.view.log.clear();
            f.view.clipboard = clip;
            // The command counts as taken even though the value is refused: the user gets an
            // explanation and the key is not passed on.
            EXPECT_TRUE(paste(f, 3));
            // Has to stop the test here, because front() on an empty vector is undefined.
            ASSERT_EQ(f.view.messages.size(), 1u);
            const std::string& message = f.view.messages.front();
            if (!why.empty()) {
                EXPECT_EQ(message, "Значение не вставлено: " + why);
            }
            EXPECT_TRUE(message.starts_with("Значение не вставлено: ")) << message;
            // The refused text must not reach the field at all: if it did, the box for an
            // unreadable byte would appear instead of the explanation.
            EXPECT_EQ(message.find("valid integer"), std::string::npos) << message;
            // Nothing changed: no tick, no write, the user's edit still the user's.
            EXPECT_EQ(f.view.log,
                      std::vector<std::string>{"message " + message + " over " + f.view.shown});
            EXPECT_EQ(Utf8(f.core.Field().EditText()), "52 34 56 78 9A BC");
            EXPECT_EQ(f.Ticks(), "52 34 56 78 9A BC");
            EXPECT_TRUE(f.core.Field().Modified());
            // The typed 5 still counts as the user's edit, so Escape stays with the field, unlike
            // after a paste that succeeds.
            EXPECT_FALSE(f.core.FormTakesKey(form::TFocus::Field, form::kVkEscape, 0));
        }
    }
}

TEST(FormCore, TheListMenuOffersPasteBesideCopy) {
    ASSERT_EQ(form::kListMenu.size(), 2u);
    EXPECT_EQ(form::kListMenu[0].text, "Копировать состояние");
    EXPECT_EQ(form::kListMenu[1].text, "Вставить значение");
    EXPECT_EQ(form::kListMenu[1].command, form::TListCommand::PasteValue);
}

// The lists' own rules, the same in every window: a press selects, inside the box's column
// (the box and 2 pixels) it also toggles; Space toggles the selected line only; the caret keys
// select, from the top line when none is selected.
TEST(FormCore, TheListsPressesAndKeys) {
    using form::TMouseButton;
    // With a box of 13 pixels the column covers x up to 14, so kBox + 1 still toggles and kBox + 2
    // does not.
    constexpr int kBox = 13;
    TCore f;
    f.core.ListPress(2, 3, kBox + 5, kBox, TMouseButton::mbLeft);  // on the text
    EXPECT_EQ(f.view.log, std::vector<std::string>{"select 2.3"});
    EXPECT_EQ(f.Ticks(), "00 00 00 00 00 00");
    f.core.ListPress(2, 4, kBox + 1, kBox, TMouseButton::mbLeft);  // the column's spare pixels
    EXPECT_EQ(f.Ticks(), "00 08 00 00 00 00");
    f.core.ListPress(2, 4, kBox + 2, kBox, TMouseButton::mbLeft);  // just beside the column
    EXPECT_EQ(f.Ticks(), "00 08 00 00 00 00");
    // A double click's second press toggles again.
    f.core.ListPress(2, 4, 2, kBox, TMouseButton::mbLeft);
    // The two presses take byte 2 from 08 to 00 and back to 08, so an even number of them leaves
    // the ticks as they were.
    f.core.ListPress(2, 4, 2, kBox, TMouseButton::mbLeft);
    EXPECT_EQ(f.Ticks(), "00 08 00 00 00 00");
    // Other buttons neither select nor toggle; nor does a press below the lines.
    f.view.log.clear();
    f.core.ListPress(2, 1, 2, kBox, TMouseButton::mbRight);
    f.core.ListPress(2, -1, 2, kBox, TMouseButton::mbLeft);
    EXPECT_TRUE(f.view.log.empty());
    EXPECT_EQ(f.core.ListSelection(2), 4);
    // Space toggles the selected line.
    EXPECT_EQ(f.Key(form::kVkSpace, 0, U' ', form::TFocus::List, 2), form::TKeyOutcome::Done);
    EXPECT_EQ(f.Ticks(), "00 00 00 00 00 00");

    struct TCase {
        const char* name;
        int selectedBefore;
        int key;
        int selectedAfter;
    };
    const TCase moves[]{
        {"Down from none", -1, form::kVkDown, 0},
        {"Up from none", -1, form::kVkUp, 0},
        {"End from none", -1, form::kVkEnd, 0},
        {"Down", 3, form::kVkDown, 4},
        {"Down at the bottom", 7, form::kVkDown, 7},
        {"Up at the top", 0, form::kVkUp, 0},
        {"End", 2, form::kVkEnd, 7},
        {"Page Down", 2, form::kVkNext, 7},
        {"Home", 5, form::kVkHome, 0},
        {"Page Up", 5, form::kVkPrior, 0},
    };
    for (const TCase& c : moves) {
        TCore g;
        // Presses at x = 100, far right of the box, so the line is selected without being ticked.
        if (c.selectedBefore >= 0)
            g.core.ListPress(5, c.selectedBefore, 100, kBox, TMouseButton::mbLeft);
        g.Key(c.key, 0, 0, form::TFocus::List, 5);
        EXPECT_EQ(g.core.ListSelection(5), c.selectedAfter) << c.name;
        EXPECT_EQ(g.Ticks(), "00 00 00 00 00 00") << c.name;
    }
    // With nothing selected Space ticks nothing; Alt+Down is the system's.
    TCore none;
    none.Key(form::kVkSpace, 0, U' ', form::TFocus::List, 1);
    EXPECT_EQ(none.Ticks(), "00 00 00 00 00 00");
    EXPECT_EQ(none.Key(form::kVkDown, form::ssAlt, 0, form::TFocus::List, 1),
              form::TKeyOutcome::Ignored);
    // A list that receives the focus is scrolled into view, its top line current but not
    // selected: Space ticks nothing, and the first Down goes on to the second line.
    none.view.log.clear();
    none.core.ListFocused(6);
    EXPECT_EQ(none.view.log, (std::vector<std::string>{"scroll to 6", "current 6.0"}));
    none.Key(form::kVkSpace, 0, U' ', form::TFocus::List, 6);
    EXPECT_EQ(none.Ticks(), "00 00 00 00 00 00");
    EXPECT_EQ(none.core.ListSelection(6), -1);
    none.Key(form::kVkDown, 0, 0, form::TFocus::List, 6);
    EXPECT_EQ(none.core.ListSelection(6), 1);
    // List 1's mouse-up leaves no current line: the next caret key starts from the top.
    none.core.ListFocused(1);
    none.core.ListPress(1, 4, 100, kBox, TMouseButton::mbLeft);
    none.core.ListMouseUp(1, TMouseButton::mbLeft, 0, 100, 60);
    EXPECT_EQ(none.core.ListSelection(1), -1);
    none.Key(form::kVkDown, 0, 0, form::TFocus::List, 1);
    EXPECT_EQ(none.core.ListSelection(1), 0);
}

TEST(FormCore, MouseUpClearsTheSelectionOfTheListOfByte1Only) {
    TCore f;
    f.core.ListMouseUp(2, form::TMouseButton::mbLeft, 0, 3, 4);
    EXPECT_TRUE(f.view.log.empty());
    // List 1 clears on the release of any button tried here, the right one included, although a
    // press with that button selects nothing.
    f.core.ListMouseUp(1, form::TMouseButton::mbRight, 0, 3, 4);
    EXPECT_EQ(f.view.log, std::vector<std::string>{"clear selection 1"});
}

TEST(FormCore, ApplicationTitle) {
    // Stands in for the shell's own lower-casing. In both ranges the small letter lies 0x20 above
    // the capital, in Latin as in Cyrillic.
    const auto lower = [](std::u32string text) {
        for (char32_t& ch : text)
            if ((ch >= U'A' && ch <= U'Z') || (ch >= U'А' && ch <= U'Я')) ch += 0x20;
        return text;
    };
    // The title is the file name without its folder, for either kind of slash, and without what
    // follows the first dot, so ".v2.exe" goes as a whole. The first letter is kept as it is and
    // the rest goes through lower: "FPSTATUS" gives "Fpstatus", while "fpstatus" keeps its small
    // f.
    EXPECT_EQ(form::ApplicationTitle(U"/usr/bin/fpstatus", lower), U"fpstatus");
    EXPECT_EQ(form::ApplicationTitle(U"C:\\Program Files\\FPSTATUS.EXE", lower), U"Fpstatus");
    EXPECT_EQ(form::ApplicationTitle(U"/opt/FpStatus.v2.exe", lower), U"Fpstatus");
    EXPECT_EQ(form::ApplicationTitle(U"/opt/СТАТУС.exe", lower), U"Статус");
}
