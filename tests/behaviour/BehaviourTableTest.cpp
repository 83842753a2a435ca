/*
 * Tests the table format and the row runner without a real window, and checks that the shared
 * table file reads in full. Most tests turn one written row into a TRow through OneRow and look at
 * its parts, or play it with RunRow on TStillWindow, whose fixed answers make the differences
 * predictable and whose log shows the calls in order. The faulty rows go straight to ParseTable,
 * since there the exception's text is what counts.
 */
#include <gtest/gtest.h>

#include <set>

#include "BehaviourTable.h"

using namespace behaviour;

namespace {

// ParseTable refuses a table without a caption, so each row under test needs this line in front.
const std::string kHeader = "caption: fpstatus\n";

// Parses a table of this one row and returns a copy of it. at(0) throws if no row came out, where
// an index would read past the end after the failed EXPECT.
TRow OneRow(const std::string& line) {
    const TTable table = ParseTable(kHeader + line + "\n");
    EXPECT_EQ(table.rows.size(), 1u);
    return table.rows.at(0);
}

// A driver that plays a window which never changes: the field "00 00 00 00 00 00" with its
// first digit selected, nothing ticked, one message box per Escape, and that logs the calls.
struct TStillWindow : IWindowDriver {
    // Logs and nothing more: messages and log from an earlier run stay, so a second run needs a
    // fresh object.
    void Open(const std::optional<std::string>& start) override {
        log.push_back("open " + start.value_or("-"));
    }
    void Close() override { log.push_back("close"); }
    void TypeText(const std::string& text) override { log.push_back("type " + text); }
    void Key(const std::string& name, unsigned modifiers) override {
        log.push_back("key " + name + " " + std::to_string(modifiers));
        // The box carries this window's own caption, so a test can change it to provoke a caption
        // difference.
        if (name == "Escape") messages.push_back({"box", caption});
    }
    void ClickFieldCell(int cell) override { log.push_back("cell " + std::to_string(cell)); }
    void DragInField(int from, int to) override {
        log.push_back("drag " + std::to_string(from) + "-" + std::to_string(to));
    }
    void ClickLineBox(int byte, int line, TButton button) override {
        log.push_back("box " + std::to_string(byte) + "." + std::to_string(line) +
                      (button == TButton::Right ? " right" : ""));
    }
    void ClickLineText(int byte, int line, TButton button) override {
        log.push_back("text " + std::to_string(byte) + "." + std::to_string(line) +
                      (button == TButton::Right ? " right" : ""));
    }
    void DoubleClickLineBox(int byte, int line) override {
        log.push_back("dblbox " + std::to_string(byte) + "." + std::to_string(line));
    }
    void SetClipboard(const std::string& text) override { log.push_back("clip " + text); }
    void ContextMenu(TMenuCommand command) override {
        log.push_back("menu " + std::to_string(static_cast<int>(command)));
    }
    void ListContextMenu(int byte, TListMenuCommand command) override {
        log.push_back("listmenu " + std::to_string(byte) + " " +
                      std::to_string(static_cast<int>(command)));
    }
    // Always open, even after Close, so RunRow plays all the actions and then compares field,
    // ticks and focus unless the row expects "closed".
    bool IsOpen() override { return true; }
    std::string FieldShown() override { return "[0]0 00 00 00 00 00"; }
    std::string FieldText() override { return "00 00 00 00 00 00"; }
    unsigned Ticks(int) override { return 0; }
    std::string FocusName() override { return "MaskEdit1"; }
    std::vector<TMessage> Messages() override { return messages; }
    std::string Clipboard() override { return ""; }

    std::string caption = "fpstatus";
    std::vector<std::string> log;
    std::vector<TMessage> messages;
};

}  // namespace

// The table that both windows run: it reads, every row once, and each row is complete.
TEST(BehaviourTableFile, ReadsInFull) {
    // A fault anywhere in the file throws here and fails the test with the line number in the
    // message. The path comes from a macro that the build must define.
    const TTable table = LoadTable(FPSTATUS_BEHAVIOUR_TABLE);
    EXPECT_EQ(table.caption, "fpstatus");
    // A lower bound, so that a table that has lost most of its rows does not pass unnoticed;
    // adding rows needs no change here.
    EXPECT_GE(table.rows.size(), 100u);
    for (const TRow& row : table.rows) {
        SCOPED_TRACE(row.name);
        EXPECT_FALSE(row.actions.empty());
        if (row.start) {
            // Six bytes of two characters and five blanks: 6 * 2 + 5 = 17. size() counts bytes, so
            // a start text must be plain ASCII to pass.
            EXPECT_EQ(row.start->size(), 17u);
        }
        const bool fieldLookedAt = row.expected.fieldShown || row.expected.fieldText;
        if (row.expected.focus == "closed") {
            // RunRow compares only the focus, messages and clipboard of a row that expects
            // "closed"; a field or ticks given there would never be looked at.
            EXPECT_FALSE(fieldLookedAt || row.expected.ticks);
        } else {
            EXPECT_TRUE(fieldLookedAt);
        }
    }
}

// Uses each kind of action once or more and compares the driver's calls, from open to close. The
// differences that RunRow returns are ignored.
TEST(BehaviourTableFormat, ActionsInOrder) {
    const TRow row = OneRow(
        "all actions | \"12 34 56 78 9A BC\" | type:\"a\\\"b\\u{416} |\" Shift+Ctrl+Left*2 Tab "
        "clip:\"\" cell:17 drag:3-8 box:6.7 rbox:1.0 text:2.3 rtext:4.5 dblbox:5.6 "
        "menu:SelectAll listmenu:3.CopyState listmenu:2.PasteValue Ctrl+V | - | - | - | MaskEdit1 "
        "| -");
    TStillWindow window;
    RunRow(row, "fpstatus", window);
    // Left*2 gives two entries with Shift | Ctrl = 1 + 2 = 3, and Ctrl+V has 2. The last numbers
    // of the menu entries are enum positions counted from 0: SelectAll is 5, CopyState 0 and
    // PasteValue 1. The "|" in the typed text shows that a quoted separator does not split the
    // column.
    const std::vector<std::string> expected{"open 12 34 56 78 9A BC",
                                            "type a\"bЖ |",
                                            "key Left 3",
                                            "key Left 3",
                                            "key Tab 0",
                                            "clip ",
                                            "cell 17",
                                            "drag 3-8",
                                            "box 6.7",
                                            "box 1.0 right",
                                            "text 2.3",
                                            "text 4.5 right",
                                            "dblbox 5.6",
                                            "menu 5",
                                            "listmenu 3 0",
                                            "listmenu 2 1",
                                            "key V 2",
                                            "close"};
    EXPECT_EQ(window.log, expected);
}

// Covers the optional parts of a row: the "text " form of the field, a restriction to one shell
// and both forms of a message. '$ 0' begins with a blank and '$Ж|' holds a two-byte letter and a
// separator, so both depend on counting two characters whatever they are.
TEST(BehaviourTableFormat, Expectations) {
    const TRow row = OneRow(
        "expectations | - | Escape | text \"__ 00 00 00 00 00\" | 80 00 00 00 00 01 | '$ 0' '$Ж|' "
        "\"other\" | CheckListBox4 | \"a|b\" | only win32: the platform's own menu");
    EXPECT_EQ(row.start, std::nullopt);
    EXPECT_EQ(row.expected.fieldShown, std::nullopt);
    EXPECT_EQ(row.expected.fieldText, "__ 00 00 00 00 00");
    EXPECT_EQ(row.expected.ticks, "80 00 00 00 00 01");
    EXPECT_EQ(row.expected.messages,
              (std::vector<std::string>{"'$ 0' is not a valid integer value",
                                        "'$Ж|' is not a valid integer value", "other"}));
    EXPECT_EQ(row.expected.focus, "CheckListBox4");
    EXPECT_EQ(row.expected.clipboard, "a|b");
    EXPECT_TRUE(AppliesTo(row, TPlatform::Win32));
    EXPECT_FALSE(AppliesTo(row, TPlatform::Qt));
    EXPECT_EQ(row.reason, "the platform's own menu");
}

// Every difference is reported: field, ticks, focus, messages with their captions, clipboard.
TEST(BehaviourTableRun, ReportsEachDifference) {
    TStillWindow window;
    window.caption = "Fpstatus";
    const auto differences =
        RunRow(OneRow("differs | - | Escape | \"0[0] 00 00 00 00 00\" | 00 00 00 00 00 01 | "
                      "'$ 0' | Button1 | \"x\""),
               "fpstatus", window);
    // The order is that in which RunRow compares. The captions differ in their first letter alone,
    // which shows that case counts, and the caption line comes before the list of messages because
    // it is added while that list is built.
    const std::vector<std::string> expected{
        "field: expected \"0[0] 00 00 00 00 00\", got \"[0]0 00 00 00 00 00\"",
        "ticks: expected 00 00 00 00 00 01, got 00 00 00 00 00 00",
        "focus: expected Button1, got MaskEdit1",
        "caption of \"box\": expected \"fpstatus\", got \"Fpstatus\"",
        "messages: expected [ \"'$ 0' is not a valid integer value\" ], got [ \"box\" ]",
        "clipboard: expected \"x\", got \"\""};
    EXPECT_EQ(differences, expected);
    // The assignment resets the messages, log and caption left by the first run. It also yields
    // the named window, which can be bound to the driver reference where a temporary could not.
    EXPECT_TRUE(RunRow(OneRow("passes | - | Escape | \"[0]0 00 00 00 00 00\" | "
                              "00 00 00 00 00 00 | \"box\" | MaskEdit1 | \"\""),
                       "fpstatus", window = TStillWindow{})
                    .empty());
}

// Each pair is a faulty row and a fragment its error must contain; fragments leave the rest of the
// wording free to change.
TEST(BehaviourTableFormat, FaultsNameTheirLine) {
    // Everything behind the name of a correct row, seven columns, so that a name in front makes
    // eight and an "only" column behind makes nine.
    const std::string good = "| - | Tab | - | - | - | Button1 | -";
    const std::vector<std::pair<std::string, std::string>> faults{
        {"unknown key | - | Tabb | - | - | - | Button1 | -", "unknown key Tabb"},
        {"unknown modifier | - | Win+Tab | - | - | - | Button1 | -", "unknown modifier Win"},
        {"byte 7 | - | box:7.0 | - | - | - | Button1 | -", "a byte must be"},
        {"line 8 | - | text:1.8 | - | - | - | Button1 | -", "a line must be"},
        {"cell 18 | - | cell:18 | - | - | - | Button1 | -", "a cell must be"},
        {"unknown action | - | wheel:3 | - | - | - | Button1 | -", "unknown action wheel"},
        {"list command | - | listmenu:2.Cut | - | - | - | Button1 | -", "BYTE.PasteValue"},
        {"list byte | - | listmenu:PasteValue | - | - | - | Button1 | -", "BYTE.PasteValue"},
        {"open quote | - | type:\"12 | - | - | - | Button1 | -", "not closed"},
        {"bad escape | - | type:\"\\q\" | - | - | - | Button1 | -", "unknown escape"},
        {"seven columns | - | Tab | - | - | - | Button1", "8 columns"},
        {"short ticks | - | Tab | - | 00 | - | Button1 | -", "six hex bytes"},
        {"bad message | - | Tab | - | - | '$1' | Button1 | -", "two characters"},
        {"no reason " + good + " | only win32:", "says why"},
        {"wrong shell " + good + " | only mac: because", "only qt"},
        {"unquoted start | 00 00 00 00 00 00 | Tab | - | - | - | Button1 | -", "start"},
    };
    for (const auto& [line, fault] : faults) {
        SCOPED_TRACE(line);
        try {
            ParseTable(kHeader + "# comment\n\n" + line + "\n");
            // Reached when ParseTable did not throw, which means that a faulty row was taken.
            ADD_FAILURE() << "accepted";
        } catch (const ETableError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find("line 4: "), std::string::npos) << message;
            EXPECT_NE(message.find(fault), std::string::npos) << message;
        }
    }
    // The rows are correct on their own; the second fails because its name is already in use.
    EXPECT_THROW(ParseTable(kHeader + "twice " + good + "\ntwice " + good + "\n"), ETableError);
    EXPECT_THROW(ParseTable("row " + good + "\n"), ETableError);  // no caption
}
