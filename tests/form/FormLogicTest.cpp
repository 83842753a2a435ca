/*
 * Drives TFormLogic's handlers directly and compares what reaches the controls and the message
 * callback with literal expectations. TForm joins one field, six lists and a message log to the
 * logic, and its constructor already calls FormCreate, which has to come before the handlers that
 * touch the lists. Data then goes two ways: MaskEdit1Change carries the field's text into the
 * lists, and CheckListBox1ClickCheck carries the lists back into the field. The last FormLogic
 * test builds the logic by hand to leave FormCreate out.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "AccessibleNames.h"
#include "FormLogic.h"

// The handlers as any shell calls them, over plain controls that log what is done to them.

using form::TFormLogic;

namespace {

struct TField : form::IStatusField {
    std::u32string PlainText() const override { return text; }
    void SetEditText(std::u32string_view newText) override {
        // Each write is logged even when the text stays the same, so a test can tell a repeated
        // value from no write. Nothing here calls the change handler back.
        writes.emplace_back(newText);
        text = newText;
    }
    std::u32string text = U"00 00 00 00 00 00";
    std::vector<std::u32string> writes;
};

struct TList : form::IFlagList {
    int Count() const override { return 8; }
    // at() throws on a line outside 0 to 7, so a wrong index fails the test instead of reading a
    // neighbour's memory.
    bool Checked(int line) const override { return checks.at(static_cast<std::size_t>(line)); }
    void SetChecked(int line, bool checked) override {
        checks.at(static_cast<std::size_t>(line)) = checked;
        ++sets;
    }
    void ClearSelection() override { ++clears; }
    unsigned Value() const {
        unsigned value = 0;
        for (int line = 0; line < 8; ++line) value |= checks[line] ? 0x80u >> line : 0;
        return value;
    }
    std::array<bool, 8> checks{};
    int sets = 0;
    int clears = 0;
};

struct TForm {
    // The callback keeps this and FormCreate gets the lists' addresses, so a copied or moved TForm
    // would still refer to the old object.
    TForm() : logic(field, [this](const std::string& text) { messages.push_back(text); }) {
        logic.FormCreate({&lists[0], &lists[1], &lists[2], &lists[3], &lists[4], &lists[5]});
    }
    std::vector<unsigned> Values() const {
        std::vector<unsigned> values;
        for (const TList& list : lists) values.push_back(list.Value());
        return values;
    }
    // Members are built in this order, so logic stays last: its constructor takes the field, and
    // FormCreate the lists.
    TField field;
    std::array<TList, 6> lists;
    std::vector<std::string> messages;
    TFormLogic logic;
};

}  // namespace

TEST(FormLogic, FormCreateFillsByteBoxesAndTouchesNoControl) {
    TForm f;
    for (std::size_t n = 0; n < 6; ++n) {
        EXPECT_EQ(f.logic.ByteBoxes()[n], &f.lists[n]);
        EXPECT_EQ(f.lists[n].sets, 0);
    }
    EXPECT_TRUE(f.field.writes.empty());
    EXPECT_TRUE(f.messages.empty());
}

TEST(FormLogic, ChangeTicksEveryByteAndReportsTheFailingOnesInOrder) {
    TForm f;
    // Lists 2 and 4 start fully ticked because their bytes will not parse: 0xFF afterwards shows
    // that a failed byte leaves its list as it was.
    f.lists[1].checks.fill(true);
    f.lists[3].checks.fill(true);
    f.field.text = U"A5 G1 80 x3 ff 01";
    f.logic.MaskEdit1Change();
    EXPECT_EQ(f.Values(), (std::vector<unsigned>{0xA5, 0xFF, 0x80, 0xFF, 0xFF, 0x01}));
    EXPECT_EQ(f.messages, (std::vector<std::string>{"'$G1' is not a valid integer value",
                                                    "'$x3' is not a valid integer value"}));
    EXPECT_TRUE(f.field.writes.empty());  // the change handler never writes the field
}

TEST(FormLogic, ClickCheckWritesAllSixListsIntoTheField) {
    TForm f;
    // Bytes that are not hex in the old text must not matter, as the new text comes from the ticks
    // alone.
    f.field.text = U"G1 __ 00 00 00 00";
    f.lists[0].checks[0] = true;  // byte 1, bit 7
    f.lists[5].checks[7] = true;  // byte 6, bit 0
    f.logic.CheckListBox1ClickCheck();
    EXPECT_EQ(f.field.writes, std::vector<std::u32string>{U"80 00 00 00 00 01"});
    EXPECT_TRUE(f.messages.empty());
}

TEST(FormLogic, MouseUpClearsTheSendersSelectionOnly) {
    TForm f;
    TFormLogic::CheckListBox1MouseUp(f.lists[0], form::TMouseButton::mbRight, form::ssShift, 3, 4);
    EXPECT_EQ(f.lists[0].clears, 1);
    EXPECT_EQ(f.lists[1].clears, 0);
    EXPECT_EQ(f.lists[0].sets, 0);
}

TEST(FormLogic, KeyDownRefusesTheDeletingKeysWhateverTheModifiers) {
    const form::TShiftState all = form::ssShift | form::ssAlt | form::ssCtrl;
    for (const form::TShiftState shift : {form::TShiftState{0}, form::ssShift, form::ssCtrl, all}) {
        for (int key : {form::kVkBack, form::kVkDelete}) {
            // The handler takes the key by reference and sets it to 0 to swallow it, hence the
            // loop's modifiable copy.
            TFormLogic::MaskEdit1KeyDown(key, shift);
            EXPECT_EQ(key, 0);
        }
        // Other keys pass: the caret keys, Insert, Enter, letters and digits.
        for (const int passing :
             {0x25, 0x27, 0x24, 0x23, 0x2D, 0x0D, 0x20, 0x1B, int('A'), int('V'), int('0')}) {
            int key = passing;
            TFormLogic::MaskEdit1KeyDown(key, shift);
            EXPECT_EQ(key, passing);
        }
    }
}

TEST(FormLogic, KeyPressEntersUpperCaseHexDigitsAndZeroForAnythingElse) {
    const std::vector<std::pair<char32_t, char32_t>> cases{
        {U'0', U'0'}, {U'9', U'9'}, {U'A', U'A'}, {U'F', U'F'},  {U'a', U'A'}, {U'f', U'F'},
        {U'g', U'0'}, {U'G', U'0'}, {U'z', U'0'}, {U'x', U'0'},  {U' ', U'0'}, {U'-', U'0'},
        {0x08, U'0'},                // Backspace's character
        {0x1B, U'0'},                // Escape's, when the field keeps it
        {0x0D, U'0'}, {0x16, U'0'},  // Enter, Ctrl+V
        {U'Ж', U'0'}, {U'а', U'0'}, {U'С', U'0'}, {U'５', U'0'}, {U'é', U'0'}, {0x1F600, U'0'}};
    for (const auto& [typed, entered] : cases) {
        char32_t key = typed;
        TFormLogic::MaskEdit1KeyPress(key);
        EXPECT_EQ(key, entered) << "typed U+" << std::hex << static_cast<unsigned>(typed);
    }
}

// A shell that calls the lists' side before FormCreate gets the conversion error's message,
// not a crash.
TEST(FormLogic, ListsBeforeFormCreateAreReportedNotReadPastTheTable) {
    TField field;
    std::vector<std::string> messages;
    TFormLogic logic(field, [&messages](const std::string& text) { messages.push_back(text); });
    logic.MaskEdit1Change();
    logic.CheckListBox1ClickCheck();
    // One message per byte from each call makes 6 + 6 = 12. The assertion stops the test here on a
    // mismatch, since front() and back() need a non-empty vector.
    ASSERT_EQ(messages.size(), 12u);
    EXPECT_EQ(messages.front(), "List index out of bounds (7)");  // bit 0 is written first
    EXPECT_EQ(messages.back(), "List index out of bounds (0)");
    // Bytes whose lists cannot be read still come out as 00, in a single write.
    EXPECT_EQ(field.writes, std::vector<std::u32string>{U"00 00 00 00 00 00"});
}

TEST(FormAccessibleNames, ListsByByteAndHeadingLinesByBit) {
    // Bytes count from 1 but lines from 0, so line n is bit 7 - n.
    EXPECT_EQ(form::ListAccessibleName(1), "Байт 1, Общего назначения");
    EXPECT_EQ(form::ListAccessibleName(4), "Байт 4, Состояние переключателей");
    EXPECT_EQ(form::ListAccessibleName(6), "Байт 6, Фискальная память");
    EXPECT_EQ(form::LineAccessibleDescription(0), "бит 7");
    EXPECT_EQ(form::LineAccessibleDescription(7), "бит 0");
}
