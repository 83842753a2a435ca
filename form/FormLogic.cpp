#include "FormLogic.h"

#include <stdexcept>
#include <utility>
#include <variant>

#include "ReadOneValue.h"
#include "StatusValue.h"
#include "Utf8.h"

namespace form {

TFormLogic::TFormLogic(IStatusField& field, status::TMessageReceiver showMessage)
    : field_(field), showMessage_(std::move(showMessage)) {}

void TFormLogic::FormCreate(const std::array<IFlagList*, status::kByteCount>& lists) {
    byteBoxes_ = lists;
}

IFlagList& TFormLogic::ByteBox(int byteNumber, int line) const {
    // The codec asks only for bytes 1..6 and lines 0..7, which every list has; the check stays
    // so that a wrong index is reported like any other conversion error, never read past.
    if (byteNumber < 1 || byteNumber > status::kByteCount)
        throw std::out_of_range("Byte index out of bounds (" + std::to_string(byteNumber) + ")");
    IFlagList* list = byteBoxes_[static_cast<std::size_t>(byteNumber - 1)];
    if (!list || line < 0 || line >= list->Count())
        throw std::out_of_range("List index out of bounds (" + std::to_string(line) + ")");
    return *list;
}

bool TFormLogic::Checked(int byteNumber, int line) const {
    return ByteBox(byteNumber, line).Checked(line);
}

void TFormLogic::SetChecked(int byteNumber, int line, bool checked) {
    ByteBox(byteNumber, line).SetChecked(line, checked);
}

void TFormLogic::MaskEdit1Change() {
    status::ReadStatusText(field_.PlainText(), *this, showMessage_);
}

void TFormLogic::MaskEdit1KeyDown(int& key, TShiftState) {
    // The template has no position to delete: refuse the deleting keys whatever the modifiers.
    if (key == kVkBack || key == kVkDelete) key = 0;
}

void TFormLogic::MaskEdit1KeyPress(char32_t& key) {
    // A hex digit is typed in upper case; any other character as 0. (Letters beyond F would
    // become upper case first and then 0 all the same.)
    const int digit = status::HexDigitValue(key);
    key = static_cast<char32_t>(status::HexDigit(digit < 0 ? 0u : static_cast<unsigned>(digit)));
}

void TFormLogic::CheckListBox1ClickCheck() {
    field_.SetEditText(status::WriteStatusText(*this, showMessage_));
}

void TFormLogic::PasteValue(std::u32string_view clipboardText) {
    // Never a guess: a text that does not hold exactly one value leaves the field as it was,
    // so the lists never show conditions the printer did not report.
    const reading::TOneValue read = reading::ReadOneValue(status::ToUtf8(clipboardText));
    if (const auto* value = std::get_if<status::TStatusBytes>(&read)) {
        const std::string text = status::FormatValue(*value);  // ASCII
        field_.SetEditText(std::u32string(text.begin(), text.end()));
    } else {
        showMessage_("Значение не вставлено: " + std::get<std::string>(read));
    }
}

void TFormLogic::CheckListBox1MouseUp(IFlagList& sender, TMouseButton, TShiftState, int, int) {
    // Only the list of byte 1 is wired to this handler: the window has always behaved so, and
    // users of lists 2 to 6 rely on Space toggling the line last clicked. No line of this list
    // stays highlighted after a click, so the next arrow key starts from the top.
    sender.ClearSelection();
}

}  // namespace form
