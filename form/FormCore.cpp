#include "FormCore.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "FormFacts.h"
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
      logic_(field_, [this](const std::string& message) { ShowMessage(message); }) {
    std::array<IFlagList*, status::kByteCount> lists{};
    for (std::size_t i = 0; i < lists_.size(); ++i) {
        lists_[i].core = this;
        lists_[i].byteNumber = static_cast<int>(i) + 1;
        lists[i] = &lists_[i];
    }
    logic_.FormCreate(lists);
}

template <class TCall>
void TFormCore::Show(TCall call) {
    if (WaitingForMessage())
        held_.emplace_back(std::move(call));
    else
        call();
}

void TFormCore::ShowMessage(const std::string& text) {
    Show([this, text] {
        boxOpen_ = true;
        view_.ShowMessage(text);
        if (view_.MessageBlocks()) boxOpen_ = false;
    });
}

void TFormCore::MessageClosed() {
    if (!boxOpen_) return;
    boxOpen_ = false;
    while (!boxOpen_ && !held_.empty()) {
        const std::function<void()> call = std::move(held_.front());
        held_.pop_front();
        call();
    }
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
    core->Show([view = &core->view_, n = byteNumber, line, checked] {
        view->ShowCheck(n, line, checked);
    });
}

void TFormCore::TList::ClearSelection() {
    // The list's current line goes with its selection; the shell is told even when the core
    // knew of none, as its toolkit may keep a current line of its own.
    current = -1;
    selected = false;
    core->Show([view = &core->view_, n = byteNumber] { view->ShowListSelection(n, -1, false); });
}

void TFormCore::TList::MakeCurrent(int line, bool select) {
    select = select && line >= 0;
    if (line == current && select == selected) return;
    current = line;
    selected = select;
    core->Show([view = &core->view_, n = byteNumber, line, select] {
        view->ShowListSelection(n, line, select);
    });
}

bool TFormCore::Checked(int byteNumber, int line) const {
    return lists_.at(static_cast<std::size_t>(byteNumber - 1)).Checked(line);
}

void TFormCore::ShowField() {
    // What the field holds now, even when it is shown only after a box.
    // Only a field shown after a box needs a copy of what it holds now: a keystroke's own
    // show draws the model itself.
    if (!WaitingForMessage()) {
        view_.ShowField(field_.model);
        return;
    }
    held_.emplace_back([this, shown = field_.model] { view_.ShowField(shown); });
}

void TFormCore::Changed() {
    // The field shows the new text behind the message boxes that the change may bring.
    ShowField();
    logic_.MaskEdit1Change();
    Show([this] { view_.FieldChanged(); });
}

bool TFormCore::FormTakesKey(TFocus focus, int key, TShiftState shift) const {
    // Alt+Esc is the system's.
    if (Held(shift, ssAlt)) return false;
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

void TFormCore::Button1Click() {
    if (WaitingForMessage()) return;
    view_.Close();
}

std::optional<TFieldCommand> FieldKeyCommand(int key, TShiftState shift) {
    const bool ctrl = Held(shift, ssCtrl);
    switch (key) {
        case kVkLeft:
            return TFieldCommand::Left;
        case kVkRight:
            return TFieldCommand::Right;
        case kVkHome:
            return TFieldCommand::Home;
        case kVkEnd:
            return TFieldCommand::End;
        case kVkUp:
        case kVkDown:
        case kVkPrior:
        case kVkNext:
            return TFieldCommand::None;
        case kVkInsert:
            // Insert types no character, so Alt held with Ctrl changes nothing here: Ctrl
            // (+Alt)+Insert copies. There is no insert mode to switch.
            if (Held(shift, ssShift)) return TFieldCommand::Paste;
            return ctrl ? TFieldCommand::Copy : TFieldCommand::None;
        case kKeyCut:
            return TFieldCommand::Cut;
        case kKeyCopy:
            return TFieldCommand::Copy;
        case kKeyPaste:
            return TFieldCommand::Paste;
        default:
            break;
    }
    // Ctrl+Alt is AltGr on many keyboards, where it types a character.
    if (!ctrl || Held(shift, ssAlt)) return std::nullopt;
    switch (key) {
        case 'C':
            return TFieldCommand::Copy;
        case 'V':
            return TFieldCommand::Paste;
        case 'X':
            return TFieldCommand::Cut;
        case 'Z':  // the field keeps no undo history
            return TFieldCommand::None;
        default:
            return std::nullopt;
    }
}

char32_t KeyCharacter(int key, TShiftState shift, char32_t produced) {
    const bool ctrl = Held(shift, ssCtrl);
    if (Held(shift, ssAlt) && !ctrl) return 0;
    switch (key) {
        case kVkBack:
            return ctrl ? 0x7F : 0x08;
        case kVkReturn:
            return 0x0D;
        case kVkEscape:
            return 0x1B;
        case kVkDelete:
        case kVkInsert:
        case kVkTab:
            return 0;
        default:
            break;
    }
    if (ctrl && !Held(shift, ssAlt)) {
        if (key >= 'A' && key <= 'Z') return static_cast<char32_t>(key - 'A' + 1);
        // Ctrl with [ \ and ] gives ESC, FS and GS, whether the platform passed the key's
        // character or already its control code.
        switch (produced) {
            case U'[':
            case 0x1B:
                return 0x1B;
            case U'\\':
            case 0x1C:
                return 0x1C;
            case U']':
            case 0x1D:
                return 0x1D;
            default:
                return 0;
        }
    }
    if (produced < 0x20 || produced == 0x7F) return 0;
    // Ctrl+Alt types what AltGr puts on the key; a toolkit that reports the key's own letter
    // or digit for it has no such character there.
    if (ctrl) {
        const char32_t upper = produced >= U'a' && produced <= U'z' ? produced - 0x20 : produced;
        if (((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) &&
            upper == static_cast<char32_t>(key))
            return 0;
    }
    return produced;
}

TKeyOutcome TFormCore::Key(TFocus focus, int byteNumber, int key, TShiftState shift,
                           char32_t produced) {
    if (WaitingForMessage()) return TKeyOutcome::Done;  // the window takes no input under a box
    if (key == kVkTab) return TKeyOutcome::Ignored;     // the focus moves as the platform moves it
    if (FormTakesKey(focus, key, shift)) {
        Button1Click();
        return TKeyOutcome::Done;
    }
    switch (focus) {
        case TFocus::Button:
            return TKeyOutcome::Ignored;
        case TFocus::List: {
            const std::optional<TListCommand> command = ListKeyCommand(key, shift);
            if (!command) return TKeyOutcome::Ignored;
            if (*command == TListCommand::PasteValue) return TKeyOutcome::PasteWanted;
            ListCommand(byteNumber, *command);
            return TKeyOutcome::Done;
        }
        case TFocus::Field:
            break;
    }
    // Like a desktop edit control, a key refused on its way down still produces its character
    // (Backspace gives code 8); only a key of the table produces none.
    const char32_t character = KeyCharacter(key, shift, produced);
    int down = key;
    TFormLogic::MaskEdit1KeyDown(down, shift);
    if (const std::optional<TFieldCommand> command = FieldKeyCommand(down, shift);
        down && command) {
        if (*command == TFieldCommand::Paste) return TKeyOutcome::PasteWanted;
        FieldCommand(*command, Held(shift, ssShift));
        return TKeyOutcome::Done;
    }
    if (character) FieldCharacter(character);
    // Alt keys that type nothing are the system's (Alt+F4, Alt+Space); the field takes every
    // other key, refusing those it has no use for.
    return character == 0 && Held(shift, ssAlt) ? TKeyOutcome::Ignored : TKeyOutcome::Done;
}

void TFormCore::Paste(TFocus focus, int byteNumber, std::u32string_view clipboardText) {
    if (focus == TFocus::List)
        ListCommand(byteNumber, TListCommand::PasteValue, clipboardText);
    else if (focus == TFocus::Field)
        FieldPasteText(clipboardText);
}

void TFormCore::FieldCommand(TFieldCommand command, bool withShift) {
    TMaskText& model = field_.model;
    switch (command) {
        case TFieldCommand::Left:
            model.Left(withShift);
            break;
        case TFieldCommand::Right:
            model.Right(withShift);
            break;
        case TFieldCommand::Home:
            model.Home(withShift);
            break;
        case TFieldCommand::End:
            model.End(withShift);
            break;
        case TFieldCommand::Cut:
            FieldCut();
            break;
        case TFieldCommand::Copy:
            FieldCopy();
            break;
        case TFieldCommand::Paste:
        case TFieldCommand::None:
            break;
    }
    ShowField();
}

void TFormCore::FieldCharacter(char32_t character) {
    if (WaitingForMessage()) return;
    TFormLogic::MaskEdit1KeyPress(character);
    if (character == 0) return;
    field_.model.Type(character, [this] { Changed(); });
    ShowField();
}

void TFormCore::FieldClick(std::size_t pos) {
    if (WaitingForMessage()) return;
    field_.model.ClickAt(pos);
    ShowField();
}

void TFormCore::FieldDrag(std::size_t boundary) {
    if (WaitingForMessage()) return;
    field_.model.DragTo(boundary);
    ShowField();
}

void TFormCore::FieldPress(std::span<const int> boundaries, int x) {
    std::size_t cell = 0;
    while (cell + 1 < boundaries.size() && x >= boundaries[cell + 1]) ++cell;
    // The character that holds the unit: either half of a pair of UTF-16 units is its one.
    const TMaskText& model = field_.model;
    const std::size_t units = model.ToUtf16(model.EditText().size());
    FieldClick(cell < units ? model.ToCharacters(cell + 1) - 1 : model.ToCharacters(cell));
}

void TFormCore::FieldDragTo(std::span<const int> boundaries, int x) {
    std::size_t nearest = 0;
    for (std::size_t i = 1; i < boundaries.size(); ++i)
        if (std::abs(boundaries[i] - x) < std::abs(boundaries[nearest] - x)) nearest = i;
    FieldDrag(field_.model.ToCharacters(nearest));
}

void TFormCore::FieldSelect(std::size_t start, std::size_t end) {
    if (WaitingForMessage()) return;
    field_.model.ClickAt(start);
    if (end > start) field_.model.DragTo(end);
    ShowField();
}

void TFormCore::FieldSelectAll() {
    if (WaitingForMessage()) return;
    field_.model.SelectAll();
    ShowField();
}

void TFormCore::FieldCut() {
    if (WaitingForMessage() || field_.model.SelLength() == 0) return;
    FieldCopy();
    FieldClear();
}

void TFormCore::FieldCopy() {
    if (WaitingForMessage()) return;
    const std::u32string selected = field_.model.SelectedText();
    if (!selected.empty()) view_.SetClipboard(selected);
}

bool TFormCore::FieldMenuEnabled(TFieldMenuCommand command, bool clipboardHasText) const {
    switch (command) {
        case TFieldMenuCommand::Cut:
        case TFieldMenuCommand::Copy:
        case TFieldMenuCommand::Delete:
            return field_.model.SelLength() > 0;
        case TFieldMenuCommand::Paste:
        case TFieldMenuCommand::PasteValue:
            return clipboardHasText;
        case TFieldMenuCommand::SelectAll:
            return true;
        case TFieldMenuCommand::Undo:  // the field keeps no undo history
        case TFieldMenuCommand::Separator:
            return false;
    }
    return false;
}

void TFormCore::FieldMenu(TFieldMenuCommand command, std::u32string_view clipboardText) {
    if (WaitingForMessage()) return;
    switch (command) {
        case TFieldMenuCommand::Cut:
            FieldCut();
            break;
        case TFieldMenuCommand::Copy:
            FieldCopy();
            break;
        case TFieldMenuCommand::Paste:
            FieldPasteText(clipboardText);
            break;
        case TFieldMenuCommand::Delete:
            FieldClear();
            break;
        case TFieldMenuCommand::SelectAll:
            FieldSelectAll();
            break;
        case TFieldMenuCommand::PasteValue:
            logic_.PasteValue(clipboardText);
            break;
        case TFieldMenuCommand::Undo:
        case TFieldMenuCommand::Separator:
            break;
    }
}

void TFormCore::FieldPasteText(std::u32string_view text) {
    if (WaitingForMessage()) return;
    field_.model.Paste(text, [this] { Changed(); });
    ShowField();
}

void TFormCore::FieldClear() {
    if (WaitingForMessage()) return;
    field_.model.Cut([this] { Changed(); });
    ShowField();
}

void TFormCore::WriteField(std::u32string_view text) {
    if (WaitingForMessage()) return;
    field_.SetEditText(text);
}

void TFormCore::LineToggled(int byteNumber, int line) {
    if (WaitingForMessage()) return;
    TList& list = lists_.at(static_cast<std::size_t>(byteNumber - 1));
    if (line < 0 || line >= list.Count()) return;
    list.SetChecked(line, !list.Checked(line));
    logic_.CheckListBox1ClickCheck();
    // A screen reader says "checked" for the tick; the bytes it changed are said after it.
    Show([this, text = field_.model.EditText()] { view_.Announce(text); });
}

std::optional<TListCommand> ListKeyCommand(int key, TShiftState shift) {
    // Exactly these modifiers: the list has no other use for the keys, and Ctrl+Alt is AltGr
    // on many keyboards.
    if (key == kKeyCopy || (shift == ssCtrl && (key == 'C' || key == kVkInsert)))
        return TListCommand::CopyState;
    if (key == kKeyPaste) return TListCommand::PasteValue;
    // Alt with these keys is the system's; Ctrl and Shift move as without them, since only one
    // line is ever selected.
    if (shift & ssAlt) return std::nullopt;
    switch (key) {
        case kVkSpace:
            if (shift & ssCtrl) return std::nullopt;
            return TListCommand::ToggleSelected;
        case kVkUp:
            return TListCommand::Up;
        case kVkDown:
            return TListCommand::Down;
        case kVkHome:
        case kVkPrior:  // every line is in view: a page is the whole list
            return TListCommand::Top;
        case kVkEnd:
        case kVkNext:
            return TListCommand::Bottom;
        default:
            break;
    }
    if ((shift == ssCtrl && key == 'V') || (shift == ssShift && key == kVkInsert))
        return TListCommand::PasteValue;
    return std::nullopt;
}

void TFormCore::ListCommand(int byteNumber, TListCommand command,
                            std::u32string_view clipboardText) {
    if (WaitingForMessage()) return;
    TList& list = lists_.at(static_cast<std::size_t>(byteNumber - 1));
    const int last = list.Count() - 1;
    switch (command) {
        case TListCommand::ToggleSelected:
            // Only a selected line toggles: Space never selects the current line itself.
            if (list.selected) LineToggled(byteNumber, list.current);
            break;
        // The caret keys go on from the current line; with none they start from the top line.
        case TListCommand::Up:
            list.MakeCurrent(list.current < 0 ? 0 : std::max(0, list.current - 1), true);
            break;
        case TListCommand::Down:
            list.MakeCurrent(list.current < 0 ? 0 : std::min(last, list.current + 1), true);
            break;
        case TListCommand::Top:
            list.MakeCurrent(0, true);
            break;
        case TListCommand::Bottom:
            list.MakeCurrent(list.current < 0 ? 0 : last, true);
            break;
        case TListCommand::CopyState:
            CopyState();
            break;
        case TListCommand::PasteValue:
            logic_.PasteValue(clipboardText);
            break;
    }
}

void TFormCore::CopyState() {
    // The report fpstatus-decode prints for the value, of the text the lists were ticked from
    // (blanks as spaces, as the conversion messages quote them).
    view_.SetClipboard(FromUtf8(status::TReportText().Report(field_.model.PlainText())));
}

void TFormCore::ListPress(int byteNumber, int line, int x, int checkBoxWidth, TMouseButton button) {
    if (WaitingForMessage() || button != TMouseButton::mbLeft) return;
    TList& list = lists_.at(static_cast<std::size_t>(byteNumber - 1));
    if (line < 0 || line >= list.Count()) return;
    list.MakeCurrent(line, true);
    // A press in the check column toggles on the press, not on the release.
    if (x >= 0 && x < formfacts::CheckColumnWidth(checkBoxWidth)) LineToggled(byteNumber, line);
}

void TFormCore::ListFocused(int byteNumber) {
    if (WaitingForMessage()) return;
    Show([this, byteNumber] { view_.ScrollListIntoView(byteNumber); });
    TList& list = lists_.at(static_cast<std::size_t>(byteNumber - 1));
    if (list.current < 0) list.MakeCurrent(0, false);
}

int TFormCore::ListSelection(int byteNumber) const {
    const TList& list = lists_.at(static_cast<std::size_t>(byteNumber - 1));
    return list.selected ? list.current : -1;
}

void TFormCore::ListMouseUp(int byteNumber, TMouseButton button, TShiftState shift, int x, int y) {
    if (WaitingForMessage()) return;
    // Mouse-up belongs to the list of byte 1 only: see CheckListBox1MouseUp.
    if (byteNumber == 1) TFormLogic::CheckListBox1MouseUp(lists_[0], button, shift, x, y);
}

}  // namespace form
