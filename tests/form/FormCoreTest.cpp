/*
 * Feeds keystrokes, ticks, list commands and mouse releases to a form core and compares what comes
 * out with exact expected text. The core talks to a recording view, which keeps the field as last
 * shown, a log of calls, messages, announcements, the clipboard and a count of closes. A fixture
 * joins the two, writes an optional starting text and then clears the log, so a test sees what its
 * own input caused. The field is rendered with its selection in brackets, which lets one string
 * check text and caret together. Log entries about messages and changes include that rendering, so
 * they also prove what was on screen at that moment.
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
    // Renders the selection into the text. With "12 34", start 0 and length 1, the closing bracket
    // goes in at 1, giving "1]2 34", then the opening one at 0, giving "[1]2 34". A selection of
    // length 0 becomes a bar at the caret.
    void ShowField(const TMaskText& field) override {
        std::u32string shown = field.EditText();
        if (field.SelLength() > 0) {
            // The closing bracket goes in first: inserting the opening one first would move the
            // end of the selection one place to the right.
            shown.insert(field.SelStart() + field.SelLength(), 1, U']');
            shown.insert(field.SelStart(), 1, U'[');
        } else {
            shown.insert(field.SelStart(), 1, U'|');
        }
        // The local string hides the member of the same name, so the member has to be reached
        // through this.
        this->shown = Utf8(shown);
    }
    // Logs the text of the last ShowField call, so a core that reported a change before showing it
    // would leave the old text in the log.
    void FieldChanged() override { log.push_back("changed " + shown); }
    void ShowCheck(int byteNumber, int line, bool checked) override {
        log.push_back("check " + std::to_string(byteNumber) + "." + std::to_string(line) +
                      (checked ? " on" : " off"));
    }
    void ClearListSelection(int byteNumber) override {
        log.push_back("clear selection " + std::to_string(byteNumber));
    }
    // Kept twice: the plain list serves tests that compare wording and number, while the log entry
    // adds the field's text at the time the message came up.
    void ShowMessage(const std::string& text) override {
        messages.push_back(text);
        log.push_back("message " + text + " over " + shown);
    }
    // The clipboard is held in UTF-8, so tests can set and compare it with ordinary string
    // literals; ClipboardText converts it back for the core.
    void SetClipboard(std::u32string_view text) override { clipboard = Utf8(text); }
    std::u32string ClipboardText() override { return form::FromUtf8(clipboard); }
    void Announce(std::u32string_view text) override { announced.push_back(Utf8(text)); }
    void Close() override { ++closes; }

    std::string shown;
    std::vector<std::string> log;
    std::vector<std::string> messages;
    std::vector<std::string> announced;
    std::string clipboard;
    int closes = 0;
};

// The view is declared before the core because members are built in that order and destroyed in
// reverse: the core's reference to it stays valid for the core's whole life.
struct TCore {
    explicit TCore(std::u32string_view start = U"") {
        // An empty start writes nothing and leaves the text given to the core's constructor, six
        // zero bytes.
        if (!start.empty()) core.WriteField(start);
        // Clears the log alone; what the view last showed stays, so tests can read it before
        // sending any input.
        view.log.clear();
    }
    void Type(std::u32string_view text) {
        // Key code 0 and no shift state: the character alone carries the input, as opposed to
        // tests that pass a virtual key.
        for (const char32_t ch : text) core.FieldKey(0, 0, ch);
    }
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
    TView view;
    TFormCore core{view, U"!>cc cc cc cc cc cc;1;_", U"00 00 00 00 00 00"};
};

// Expects the byte as two characters with blanks as spaces, not as the underscores the field
// shows: "_B" on screen is " B" here.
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

// The digits are typed without spaces, so the caret has to step over the separators by itself;
// after the twelfth it stands at the end with nothing selected, hence the bar.
TEST(FormCore, TypedBytesTickTheirLines) {
    TCore f;
    f.Type(U"0a0080000004");
    EXPECT_EQ(f.view.shown, "0A 00 80 00 00 04|");
    EXPECT_EQ(f.Ticks(), "0A 00 80 00 00 04");
    EXPECT_TRUE(f.view.messages.empty());
}

// Ctrl+X cuts and enters nothing: the character the keystroke produces never reaches the
// typing rules, so no second change follows the cut.
TEST(FormCore, CtrlXOnOneDigitCutsItAndEntersNothing) {
    TCore f(U"AB CD EF 98 76 54");
    // A newly written field has its first character selected, so the cut takes just the "A".
    f.core.FieldKey('X', form::ssCtrl, kCtrlX);
    EXPECT_EQ(f.view.clipboard, "A");
    EXPECT_EQ(f.view.shown, "[_]B CD EF 98 76 54");
    EXPECT_EQ(f.view.messages, std::vector<std::string>{Invalid(" B")});
    // A byte that cannot be read keeps its earlier ticks: the first one still says AB although the
    // field shows "_B".
    EXPECT_EQ(f.Ticks(), "AB CD EF 98 76 54");
}

TEST(FormCore, CtrlXOnTheWholeTextShowsSixBoxesInByteOrder) {
    TCore f(U"AB CD EF 98 76 54");
    // Extends the selection from the first character to the end, so the cut blanks all six bytes
    // and each of them brings its own message.
    f.core.FieldKey(form::kVkEnd, form::ssShift, 0);
    f.core.FieldKey('X', form::ssCtrl, kCtrlX);
    EXPECT_EQ(f.view.clipboard, "AB CD EF 98 76 54");
    EXPECT_EQ(f.view.shown, "[_]_ __ __ __ __ __");
    EXPECT_EQ(f.view.messages, std::vector<std::string>(6, Invalid("  ")));
}

// The field shows the new text behind the boxes; the shell hears of the change once they
// are closed.
TEST(FormCore, AChangeIsShownThenHandledThenReported) {
    TCore f(U"11 11 11 11 11 11");
    // Widens the selection to both digits of the first byte. Typing over it then makes two
    // changes, first the deletion, leaving "__", then the entry, leaving "5_". Both leave an
    // unreadable byte, so the log holds two pairs of message and change.
    f.core.FieldKey(form::kVkRight, form::ssShift, 0);
    f.Type(U"5");
    EXPECT_EQ(f.view.log,
              (std::vector<std::string>{"message " + Invalid("  ") + " over [_]_ 11 11 11 11 11",
                                        "changed [_]_ 11 11 11 11 11",
                                        "message " + Invalid("5 ") + " over 5[_] 11 11 11 11 11",
                                        "changed 5[_] 11 11 11 11 11"}));
}

// Each row starts from "[1]2 34 56 78 9A BC" with "old" on the clipboard, so "old" in the last
// column means that the key did not write there. Pasting "old" fills "OL", steps over the space,
// replaces the 3 with "D" and selects the 4.
TEST(FormCore, KeyTable) {
    struct TCase {
        const char* name;
        int key;
        form::TShiftState shift;
        char32_t character;
        const char* shown;
        const char* clipboard;
    };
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
        // A new fixture for each row keeps one key's edit or caret move from reaching the next.
        TCore f(U"12 34 56 78 9A BC");
        f.view.clipboard = "old";
        f.core.FieldKey(c.key, c.shift, c.character);
        EXPECT_EQ(f.view.shown, c.shown) << c.name;
        EXPECT_EQ(f.view.clipboard, c.clipboard) << c.name;
        EXPECT_EQ(f.view.closes, 0) << c.name;
    }
}

// FormTakesKey only answers whether the form would take the key; the close comes from FieldKey or
// FormKey. Moving the caret does not count as an edit.
TEST(FormCore, EscapeClosesUnlessTheFieldHoldsTheUsersEdits) {
    TCore f(U"11 11 11 11 11 11");
    EXPECT_TRUE(f.core.FormTakesKey(form::TFocus::Field, form::kVkEscape, 0));
    f.core.FieldKey(form::kVkRight, 0, 0);
    f.core.FieldKey(form::kVkEscape, 0, 0x1B);
    EXPECT_EQ(f.view.closes, 1);

    TCore typed(U"11 11 11 11 11 11");
    typed.Type(U"5");
    EXPECT_FALSE(typed.core.FormTakesKey(form::TFocus::Field, form::kVkEscape, 0));
    // With an edit in the field Escape is typed as "0": after the 5 the second digit is selected,
    // so "51" becomes "50" and the selection moves on to the next byte.
    typed.core.FieldKey(form::kVkEscape, 0, 0x1B);
    EXPECT_EQ(typed.view.closes, 0);
    EXPECT_EQ(typed.view.shown, "50 [1]1 11 11 11 11");
    // From any other control Escape closes, edits or not.
    EXPECT_TRUE(typed.core.FormKey(form::TFocus::List, form::kVkEscape, 0));
    EXPECT_EQ(typed.view.closes, 1);

    TCore pasted(U"11 11 11 11 11 11");
    pasted.Type(U"5");
    pasted.view.clipboard = "7";
    // The paste lifts the block set by the typed 5, so Escape closes again.
    pasted.core.FieldKey(form::kVkInsert, form::ssShift, 0);
    pasted.core.FieldKey(form::kVkEscape, 0, 0x1B);
    EXPECT_EQ(pasted.view.closes, 1);
}

TEST(FormCore, EnterPressesTheCloseButtonOnly) {
    TCore f;
    EXPECT_FALSE(f.core.FormKey(form::TFocus::List, form::kVkReturn, 0));
    EXPECT_FALSE(f.core.FormKey(form::TFocus::Field, form::kVkReturn, 0));
    EXPECT_TRUE(f.core.FormKey(form::TFocus::Button, form::kVkReturn, 0));
    EXPECT_EQ(f.view.closes, 1);
}

TEST(FormCore, ATickWritesTheFieldAndAnnouncesIt) {
    TCore f(U"12 34 56 78 9A BC");
    f.core.LineToggled(3, 0);
    EXPECT_EQ(f.Ticks(), "12 34 D6 78 9A BC");
    EXPECT_EQ(Utf8(f.core.Field().EditText()), "12 34 D6 78 9A BC");
    EXPECT_EQ(f.view.announced, std::vector<std::string>{"12 34 D6 78 9A BC"});
    EXPECT_EQ(f.view.log.front(), "check 3.0 on");
    EXPECT_EQ(f.view.log.back(), "changed [1]2 34 D6 78 9A BC");
    EXPECT_FALSE(f.core.Field().Modified());
}

// The expected report is built straight from the text, without the core. Lists 2 and 6 both yield
// it, so the copy covers all six bytes whichever list has the focus.
TEST(FormCore, ListCopyPutsTheReportOnTheClipboard) {
    const std::string report = status::TReportText().Report(U"0A 00 80 00 00 04");
    for (const auto& [key, shift] :
         {std::pair<int, form::TShiftState>{'C', form::ssCtrl}, {form::kVkInsert, form::ssCtrl}}) {
        TCore f;
        f.Type(U"0A0080000004");
        // Typing ticks lines and reports changes; without this the check for an empty log could
        // not single out the copy.
        f.view.log.clear();
        EXPECT_TRUE(f.core.ListKey(2, key, shift));
        EXPECT_EQ(f.view.clipboard, report);
        EXPECT_TRUE(f.view.log.empty());  // nothing ticked, nothing changed
    }
    TCore menu;
    menu.Type(U"0A0080000004");
    menu.core.ListCommand(6, form::kListMenu.front().command);
    EXPECT_EQ(menu.view.clipboard, report);
    EXPECT_EQ(form::kListMenu.front().text, "Копировать состояние");
}

TEST(FormCore, OnlyCtrlCAndCtrlInsertCopyInAList) {
    for (const auto& [key, shift] : {std::pair<int, form::TShiftState>{'C', 0},
                                     {'C', form::ssCtrl | form::ssAlt},
                                     {'C', form::ssCtrl | form::ssShift},
                                     {form::kVkInsert, form::ssCtrl | form::ssAlt}}) {
        TCore f;
        f.view.clipboard = "old";
        EXPECT_FALSE(f.core.ListKey(1, key, shift));
        EXPECT_EQ(f.view.clipboard, "old");
    }
    // The paste keys read the clipboard and never write it.
    for (const auto& [key, shift] :
         {std::pair<int, form::TShiftState>{form::kVkInsert, form::ssShift}, {'V', form::ssCtrl}}) {
        TCore f;
        f.view.clipboard = "old";
        // The key counts as taken even though "old" holds no value to paste.
        EXPECT_TRUE(f.core.ListKey(1, key, shift));
        EXPECT_EQ(f.view.clipboard, "old");
    }
}

// "Вставить значение": Ctrl+V, Shift+Insert and the lists' menu read the clipboard as
// fpstatus-decode reads its input.
using TPasteWay = std::function<bool(TFormCore&, int byteNumber)>;
// Each way returns whether the input was accepted, so one loop can test all three alike.
const std::vector<std::pair<std::string, TPasteWay>> kPasteWays{
    {"Ctrl+V", [](TFormCore& core, int n) { return core.ListKey(n, 'V', form::ssCtrl); }},
    {"Shift+Insert",
     [](TFormCore& core, int n) { return core.ListKey(n, form::kVkInsert, form::ssShift); }},
    {"menu",
     [](TFormCore& core, int n) {
         // Looks the entry up by its caption, not its position; if the caption is gone, the result
         // is false and the calling test fails.
         for (const form::TListMenuEntry& entry : form::kListMenu)
             if (entry.text == "Вставить значение") {
                 core.ListCommand(n, entry.command);
                 return true;
             }
         return false;
     }},
};

// Runs every way in every list, 18 combinations, because the target is the whole field and not the
// byte of the list that received the paste.
TEST(FormCore, PastingOneValueInAListWritesTheFieldAsATickDoes) {
    for (int n = 1; n <= 6; ++n) {
        for (const auto& [way, paste] : kPasteWays) {
            SCOPED_TRACE(way + " in list " + std::to_string(n));
            TCore f(U"12 34 56 78 9A BC");
            f.Type(U"5");  // the user's own edit: Escape would enter "0" in the field
            ASSERT_TRUE(f.core.Field().Modified());
            // Drops the entries made by typing the 5, so the count of changes below covers the
            // paste alone.
            f.view.log.clear();
            f.view.clipboard = "статус: 0A 00 80 00 00 04";
            EXPECT_TRUE(paste(f.core, n));
            EXPECT_EQ(Utf8(f.core.Field().EditText()), "0A 00 80 00 00 04");
            EXPECT_EQ(f.Ticks(), "0A 00 80 00 00 04");
            EXPECT_TRUE(f.view.messages.empty());
            // One change, after the lists were ticked from it.
            EXPECT_EQ(
                std::count_if(f.view.log.begin(), f.view.log.end(),
                              [](const std::string& line) { return line.starts_with("changed"); }),
                1);
            EXPECT_EQ(f.view.log.back(), "changed [0]A 00 80 00 00 04");
            EXPECT_FALSE(f.core.Field().Modified());
            EXPECT_TRUE(f.core.FormKey(form::TFocus::Field, form::kVkEscape, 0));
            EXPECT_EQ(f.view.closes, 1);
            EXPECT_EQ(f.view.clipboard, "статус: 0A 00 80 00 00 04");
        }
    }
}

// The dates and times around the value are digits too, and the lines end in CR LF; neither may be
// taken for bytes or spoil the one line that holds six.
TEST(FormCore, PastingAValueFromALogTakesItsOneValue) {
    TCore f;
    f.view.clipboard =
        "2026-12-15 10:42:07 касса 3: ответ получен\r\n"
        "2026-12-15 10:42:07 статус: 80 00 00 00 00 01\r\n"
        "2026-12-15 10:42:08 смена открыта\r\n";
    EXPECT_TRUE(f.core.ListKey(2, 'V', form::ssCtrl));
    EXPECT_EQ(Utf8(f.core.Field().EditText()), "80 00 00 00 00 01");
    EXPECT_EQ(f.Ticks(), "80 00 00 00 00 01");
    EXPECT_TRUE(f.view.messages.empty());
}

TEST(FormCore, PastingAnythingButOneValueShowsWhyAndChangesNothing) {
    // An empty explanation means that only the common prefix is checked. The twelve digits of the
    // first case would split into six pairs, so it is the label in front of them that gets them
    // refused.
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
            // Cut to 60 bytes, or the megabyte case would flood the output of a failed check.
            SCOPED_TRACE(way + " of \"" + clip.substr(0, 60) + "\"");
            TCore f(U"12 34 56 78 9A BC");
            // Turns 12 into 52, still a readable byte, so the ticks follow and no message precedes
            // the one under test.
            f.Type(U"5");
            f.view.log.clear();
            f.view.clipboard = clip;
            EXPECT_TRUE(paste(f.core, 3));
            // Stops the test here if there is no message, since front() on an empty vector is
            // undefined.
            ASSERT_EQ(f.view.messages.size(), 1u);
            const std::string& message = f.view.messages.front();
            if (!why.empty()) {
                EXPECT_EQ(message, "Значение не вставлено: " + why);
            }
            EXPECT_TRUE(message.starts_with("Значение не вставлено: ")) << message;
            // The refusal must not be the message that a mistyped byte gets in the field.
            EXPECT_EQ(message.find("valid integer"), std::string::npos) << message;
            // Nothing changed: no tick, no write, the user's edit still the user's.
            EXPECT_EQ(f.view.log,
                      std::vector<std::string>{"message " + message + " over " + f.view.shown});
            EXPECT_EQ(Utf8(f.core.Field().EditText()), "52 34 56 78 9A BC");
            EXPECT_EQ(f.Ticks(), "52 34 56 78 9A BC");
            EXPECT_TRUE(f.core.Field().Modified());
            EXPECT_FALSE(f.core.FormKey(form::TFocus::Field, form::kVkEscape, 0));
        }
    }
}

TEST(FormCore, TheListMenuOffersPasteBesideCopy) {
    // Has to stop the test on a mismatch, because the entries are indexed next.
    ASSERT_EQ(form::kListMenu.size(), 2u);
    EXPECT_EQ(form::kListMenu[0].text, "Копировать состояние");
    EXPECT_EQ(form::kListMenu[1].text, "Вставить значение");
    EXPECT_EQ(form::kListMenu[1].command, form::TListCommand::PasteValue);
}

TEST(FormCore, MouseUpClearsTheSelectionOfTheListOfByte1Only) {
    TCore f;
    f.core.ListMouseUp(2, form::TMouseButton::mbLeft, 0, 3, 4);
    EXPECT_TRUE(f.view.log.empty());
    // The log is not cleared in between, so the single entry belongs to this call; a right-button
    // release is enough to cause it.
    f.core.ListMouseUp(1, form::TMouseButton::mbRight, 0, 3, 4);
    EXPECT_EQ(f.view.log, std::vector<std::string>{"clear selection 1"});
}

// The title is the file name after the last slash or backslash, without anything from the first
// dot on. The first letter keeps its case and the rest is lowered: "FpStatus.v2.exe" gives
// "Fpstatus", while "fpstatus" stays as it is.
TEST(FormCore, ApplicationTitle) {
    // Stands in for the caller's lowering function. In both ranges the small letter lies 0x20
    // above the capital, as U+0421 and U+0441 do; Ё lies outside them and would pass unchanged.
    const auto lower = [](std::u32string text) {
        for (char32_t& ch : text)
            if ((ch >= U'A' && ch <= U'Z') || (ch >= U'А' && ch <= U'Я')) ch += 0x20;
        return text;
    };
    EXPECT_EQ(form::ApplicationTitle(U"/usr/bin/fpstatus", lower), U"fpstatus");
    EXPECT_EQ(form::ApplicationTitle(U"C:\\Program Files\\FPSTATUS.EXE", lower), U"Fpstatus");
    EXPECT_EQ(form::ApplicationTitle(U"/opt/FpStatus.v2.exe", lower), U"Fpstatus");
    EXPECT_EQ(form::ApplicationTitle(U"/opt/СТАТУС.exe", lower), U"Статус");
}
