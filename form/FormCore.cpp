#include "FormCore.h"

#include <utility>

#include "StatusReport.h"
#include "Utf8.h"

namespace form {

namespace {

bool Held(TShiftState shift, TShiftState flag) {
    return (shift & flag) != 0;
}

}  // namespace

std::u32string FromUtf8(std::string_view utf8) {
    std::u32string text;
    text.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        const status::TUtf8Char next = status::NextUtf8(utf8, pos);
        text += next.c == status::kBrokenUtf8 ? U'\uFFFD' : next.c;
        pos += next.length;
    }
    return text;
}

TFormCore::TFormCore(IFormView& view, std::u32string_view editMask, std::u32string_view initialText)
    : view_(view),
      field_(*this, TMaskText(TEditMask(editMask), initialText)),
      logic_(field_, [this](const std::string& message) { view_.ShowMessage(message); }) {
    std::array<IFlagList*, status::kByteCount> lists{};
    for (std::size_t i = 0; i < lists_.size(); ++i) {
        lists_[i].core = this;
        lists_[i].byteNumber = static_cast<int>(i) + 1;
        lists[i] = &lists_[i];
    }
    logic_.FormCreate(lists);
}

void TFormCore::TField::SetEditText(std::u32string_view text) {
    model.WriteEditText(text, [this] { core.Changed(); });
}

bool TFormCore::TList::Checked(int line) const {
    return checks.at(static_cast<std::size_t>(line));
}

void TFormCore::TList::SetChecked(int line, bool checked) {
    bool& check = checks.at(static_cast<std::size_t>(line));
    if (check == checked) return;
    check = checked;
    core->view_.ShowCheck(byteNumber, line, checked);
}

void TFormCore::TList::ClearSelection() {
    core->view_.ClearListSelection(byteNumber);
}

bool TFormCore::Checked(int byteNumber, int line) const {
    return lists_.at(static_cast<std::size_t>(byteNumber - 1)).Checked(line);
}

void TFormCore::ShowField() {
    view_.ShowField(field_.model);
}

void TFormCore::Changed() {
    // The field shows the new text behind the message boxes that the change may bring.
    ShowField();
    logic_.MaskEdit1Change();
    view_.FieldChanged();
}

bool TFormCore::FormTakesKey(TFocus focus, int key, TShiftState) const {
    switch (key) {
        case kVkEscape:
            // Escape belongs to the window (its cancel button) until the user has edited the
            // field; then the field keeps it, and it enters "0" as any other character does.
            return focus != TFocus::Field || !field_.model.Modified();
        case kVkReturn:
            return focus == TFocus::Button;
        default:
            return false;
    }
}

bool TFormCore::FormKey(TFocus focus, int key, TShiftState shift) {
    if (!FormTakesKey(focus, key, shift)) return false;
    Button1Click();
    return true;
}

void TFormCore::Button1Click() {
    view_.Close();
}

bool TFormCore::IsFieldCommandKey(int key, TShiftState shift) {
    switch (key) {
        case kVkLeft:
        case kVkRight:
        case kVkHome:
        case kVkEnd:
        case kVkUp:
        case kVkDown:
        case kVkPrior:
        case kVkNext:
        case kVkInsert:
            return true;
        case 'C':
        case 'V':
        case 'X':
        case 'Z':
            // Ctrl+Alt is AltGr on many keyboards, where it types a character.
            return Held(shift, ssCtrl) && !Held(shift, ssAlt);
        default:
            return false;
    }
}

void TFormCore::FieldKey(int key, TShiftState shift, char32_t character) {
    if (FormKey(TFocus::Field, key, shift)) return;
    if (key != 0) TFormLogic::MaskEdit1KeyDown(key, shift);
    // Like a desktop edit control, a key refused on its way down still produces its character
    // (Backspace gives code 8); only a key of the table produces none.
    if (key != 0 && IsFieldCommandKey(key, shift)) {
        const bool withShift = Held(shift, ssShift);
        TMaskText& model = field_.model;
        switch (key) {
            case kVkLeft:
                model.Left(withShift);
                break;
            case kVkRight:
                model.Right(withShift);
                break;
            case kVkHome:
                model.Home(withShift);
                break;
            case kVkEnd:
                model.End(withShift);
                break;
            case kVkInsert:
                // Insert types no character, so Alt held with Ctrl changes nothing here: Ctrl
                // (+Alt)+Insert copies. There is no insert mode to switch.
                if (withShift)
                    FieldPaste();
                else if (Held(shift, ssCtrl))
                    FieldCopy();
                break;
            case 'C':
                FieldCopy();
                break;
            case 'V':
                FieldPaste();
                break;
            case 'X':
                FieldCut();
                break;
            default:  // Up, Down, Page Up, Page Down; Ctrl+Z: the field keeps no undo history
                break;
        }
        ShowField();
        return;
    }
    if (character) FieldCharacter(character);
}

void TFormCore::FieldCharacter(char32_t character) {
    TFormLogic::MaskEdit1KeyPress(character);
    if (character == 0) return;
    field_.model.Type(character, [this] { Changed(); });
    ShowField();
}

void TFormCore::FieldClick(std::size_t pos) {
    field_.model.ClickAt(pos);
    ShowField();
}

void TFormCore::FieldDrag(std::size_t boundary) {
    field_.model.DragTo(boundary);
    ShowField();
}

void TFormCore::FieldSelect(std::size_t start, std::size_t end) {
    field_.model.ClickAt(start);
    if (end > start) field_.model.DragTo(end);
    ShowField();
}

void TFormCore::FieldSelectAll() {
    field_.model.SelectAll();
    ShowField();
}

void TFormCore::FieldCut() {
    if (field_.model.SelLength() == 0) return;
    FieldCopy();
    FieldClear();
}

void TFormCore::FieldCopy() {
    const std::u32string selected = field_.model.SelectedText();
    if (!selected.empty()) view_.SetClipboard(selected);
}

void TFormCore::FieldPaste() {
    FieldPasteText(view_.ClipboardText());
}

void TFormCore::FieldPasteText(std::u32string_view text) {
    field_.model.Paste(text, [this] { Changed(); });
    ShowField();
}

void TFormCore::FieldClear() {
    field_.model.Cut([this] { Changed(); });
    ShowField();
}

void TFormCore::WriteField(std::u32string_view text) {
    field_.SetEditText(text);
}

void TFormCore::LineToggled(int byteNumber, int line) {
    TList& list = lists_.at(static_cast<std::size_t>(byteNumber - 1));
    if (line < 0 || line >= list.Count()) return;
    list.SetChecked(line, !list.Checked(line));
    logic_.CheckListBox1ClickCheck();
    // A screen reader says "checked" for the tick; the bytes it changed are said after it.
    view_.Announce(field_.model.EditText());
}

std::optional<TListCommand> ListKeyCommand(int key, TShiftState shift) {
    // Exactly these modifiers: the list has no other use for the keys, and Ctrl+Alt is AltGr
    // on many keyboards.
    if (shift == ssCtrl && (key == 'C' || key == kVkInsert)) return TListCommand::CopyState;
    if ((shift == ssCtrl && key == 'V') || (shift == ssShift && key == kVkInsert))
        return TListCommand::PasteValue;
    return std::nullopt;
}

bool TFormCore::ListKey(int byteNumber, int key, TShiftState shift) {
    const std::optional<TListCommand> command = ListKeyCommand(key, shift);
    if (command) ListCommand(byteNumber, *command);
    return command.has_value();
}

void TFormCore::ListCommand(int, TListCommand command) {
    switch (command) {
        case TListCommand::CopyState:
            CopyState();
            break;
        case TListCommand::PasteValue:
            logic_.PasteValue(view_.ClipboardText());
            break;
    }
}

void TFormCore::CopyState() {
    // The report fpstatus-decode prints for the value, of the text the lists were ticked from
    // (blanks as spaces, as the conversion messages quote them).
    view_.SetClipboard(FromUtf8(status::TReportText().Report(field_.model.PlainText())));
}

void TFormCore::ListMouseUp(int byteNumber, TMouseButton button, TShiftState shift, int x, int y) {
    // Mouse-up belongs to the list of byte 1 only: see CheckListBox1MouseUp.
    if (byteNumber == 1) TFormLogic::CheckListBox1MouseUp(lists_[0], button, shift, x, y);
}

}  // namespace form
