#include "WebForm.h"

#include <algorithm>
#include <cmath>

#include "FormFacts.h"
#include "Utf8.h"

namespace web {

namespace {

constexpr int kVkSpace = 0x20;
constexpr int kVkTab = 0x09;
constexpr int kVkOemOpenBracket = 0xDB;  // [ \ ] on a US layout: Ctrl gives 0x1B..0x1D
constexpr int kVkOemCloseBracket = 0xDD;

bool Held(form::TShiftState shift, form::TShiftState flag) {
    return (shift & flag) != 0;
}

void AppendJsonString(std::string& out, std::string_view utf8) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            out += "\\u00";
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        } else {
            out += c;
        }
    }
    out += '"';
}

std::string JsonString(std::u32string_view text) {
    std::string out;
    AppendJsonString(out, status::ToUtf8(text));
    return out;
}

// The character cell under x: the last boundary at or left of x starts it; behind the last
// boundary is the free space behind the text (the count of characters).
std::size_t CellAt(double x, const std::vector<double>& boundaries) {
    if (boundaries.size() < 2) return 0;
    const auto after = std::upper_bound(boundaries.begin(), boundaries.end(), x);
    if (after == boundaries.begin()) return 0;
    return std::min<std::size_t>(static_cast<std::size_t>(after - boundaries.begin()) - 1,
                                 boundaries.size() - 1);
}

// The character boundary nearest to x.
std::size_t BoundaryAt(double x, const std::vector<double>& boundaries) {
    std::size_t best = 0;
    for (std::size_t i = 1; i < boundaries.size(); ++i)
        if (std::abs(boundaries[i] - x) < std::abs(boundaries[best] - x)) best = i;
    return best;
}

}  // namespace

char32_t KeyCharacter(int vk, form::TShiftState shift, char32_t produced) {
    const bool ctrl = Held(shift, form::ssCtrl), alt = Held(shift, form::ssAlt);
    if (alt && !ctrl) return 0;
    switch (vk) {
        case form::kVkBack:
            return ctrl ? 0x7F : 0x08;
        case form::kVkReturn:
            return 0x0D;
        case form::kVkEscape:
            return 0x1B;
        case form::kVkDelete:
        case form::kVkInsert:
            return 0;
        default:
            break;
    }
    // Ctrl with Alt is AltGr on many layouts: the layout's character stands.
    if (ctrl && !alt) {
        if (vk >= 'A' && vk <= 'Z') return static_cast<char32_t>(vk - 'A' + 1);
        if (vk >= kVkOemOpenBracket && vk <= kVkOemCloseBracket)
            return static_cast<char32_t>(0x1B + vk - kVkOemOpenBracket);
        return 0;
    }
    if (produced < 0x20 || produced == 0x7F) return 0;
    return produced;
}

TWebForm::TWebForm(std::u32string_view editMask, std::u32string_view initialText)
    : core_(*this, editMask, initialText) {
    ShowField(core_.Field());
}

TListState& TWebForm::List(int byteNumber) {
    return lists_.at(static_cast<std::size_t>(byteNumber - 1));
}

TKeyOutcome TWebForm::Key(form::TFocus focus, int byteNumber, int vk, form::TShiftState shift,
                          char32_t produced) {
    if (messageOpen_) return TKeyOutcome::Done;
    if (vk == kVkTab) return TKeyOutcome::Ignored;
    if (core_.FormKey(focus, vk, shift)) return TKeyOutcome::Done;
    switch (focus) {
        case form::TFocus::Button:
            // Space presses the button as the browser's own button does on release.
            return TKeyOutcome::Ignored;
        case form::TFocus::List:
            return ListKey(byteNumber, vk, shift);
        case form::TFocus::Field:
            break;
    }
    const bool ctrl = Held(shift, form::ssCtrl), alt = Held(shift, form::ssAlt);
    const bool paste =
        (vk == 'V' && ctrl && !alt) || (vk == form::kVkInsert && Held(shift, form::ssShift));
    if (paste) return TKeyOutcome::PasteWanted;
    const char32_t character = KeyCharacter(vk, shift, produced);
    if (!form::TFormCore::IsFieldCommandKey(vk, shift) && character == 0 && vk != form::kVkBack &&
        vk != form::kVkDelete)
        return TKeyOutcome::Ignored;
    core_.FieldKey(vk, shift, character);
    return TKeyOutcome::Done;
}

TKeyOutcome TWebForm::ListKey(int byteNumber, int vk, form::TShiftState shift) {
    if (const auto command = form::ListKeyCommand(vk, shift)) {
        if (*command == form::TListCommand::PasteValue) return TKeyOutcome::PasteWanted;
        core_.ListCommand(byteNumber, *command);
        return TKeyOutcome::Done;
    }
    TListState state = List(byteNumber);
    const int last = status::kLineCount - 1;
    int line = -1;
    switch (vk) {
        case kVkSpace:
            // Only a selected line toggles; Space never selects the current line by itself.
            if (shift == 0 && state.selected >= 0) core_.LineToggled(byteNumber, state.selected);
            return TKeyOutcome::Done;
        case form::kVkUp:
            line = state.current < 0 ? 0 : std::max(state.current - 1, 0);
            break;
        case form::kVkDown:
            line = state.current < 0 ? 0 : std::min(state.current + 1, last);
            break;
        case form::kVkHome:
        case form::kVkPrior:
            line = 0;
            break;
        case form::kVkEnd:
        case form::kVkNext:
            line = last;
            break;
        default:
            return TKeyOutcome::Ignored;
    }
    SetList(byteNumber, {line, line});
    return TKeyOutcome::Done;
}

void TWebForm::Paste(form::TFocus focus, int byteNumber, std::u32string_view clipboardText) {
    if (messageOpen_) return;
    clipboard_ = clipboardText;
    if (focus == form::TFocus::Field)
        core_.FieldPaste();
    else if (focus == form::TFocus::List)
        core_.ListCommand(byteNumber, form::TListCommand::PasteValue);
    clipboard_.clear();
}

void TWebForm::TypeText(std::u32string_view text) {
    if (messageOpen_) return;
    for (const char32_t c : text) core_.FieldKey(0, 0, c);
}

bool TWebForm::FieldMenuEnabled(TFieldMenuCommand command) const {
    switch (command) {
        case TFieldMenuCommand::Undo:
            return false;  // the field keeps no undo history
        case TFieldMenuCommand::Cut:
        case TFieldMenuCommand::Copy:
        case TFieldMenuCommand::Delete:
            return core_.Field().SelLength() > 0;
        case TFieldMenuCommand::Paste:
        case TFieldMenuCommand::SelectAll:
        case TFieldMenuCommand::PasteValue:
            return true;
    }
    return false;
}

void TWebForm::FieldMenu(TFieldMenuCommand command, std::u32string_view clipboardText) {
    if (messageOpen_ || !FieldMenuEnabled(command)) return;
    switch (command) {
        case TFieldMenuCommand::Undo:
            break;
        case TFieldMenuCommand::Cut:
            core_.FieldCut();
            break;
        case TFieldMenuCommand::Copy:
            core_.FieldCopy();
            break;
        case TFieldMenuCommand::Paste:
            Paste(form::TFocus::Field, 0, clipboardText);
            break;
        case TFieldMenuCommand::Delete:
            core_.FieldClear();
            break;
        case TFieldMenuCommand::SelectAll:
            core_.FieldSelectAll();
            break;
        case TFieldMenuCommand::PasteValue:
            clipboard_ = clipboardText;
            core_.ListCommand(1, form::TListCommand::PasteValue);
            clipboard_.clear();
            break;
    }
}

void TWebForm::FieldPress(double x, const std::vector<double>& boundaries) {
    if (messageOpen_) return;
    core_.FieldClick(CellAt(x, boundaries));
}

void TWebForm::FieldDrag(double x, const std::vector<double>& boundaries) {
    if (messageOpen_) return;
    core_.FieldDrag(BoundaryAt(x, boundaries));
}

void TWebForm::ListPress(int byteNumber, int line, double x, double boxWidth,
                         form::TMouseButton button) {
    if (messageOpen_ || line < 0 || line >= status::kLineCount) return;
    SetList(byteNumber, {line, line});
    // The box and a little beside it count as the box: a press there toggles the line.
    if (button == form::TMouseButton::mbLeft && x >= 0 &&
        x < boxWidth + formfacts::kCheckColumnSpare)
        core_.LineToggled(byteNumber, line);
}

void TWebForm::ListRelease(int byteNumber, form::TMouseButton button, form::TShiftState shift,
                           int x, int y) {
    if (messageOpen_) return;
    core_.ListMouseUp(byteNumber, button, shift, x, y);
}

void TWebForm::ListTap(int byteNumber, int line) {
    if (messageOpen_ || line < 0 || line >= status::kLineCount) return;
    SetList(byteNumber, {line, line});
    core_.LineToggled(byteNumber, line);
}

void TWebForm::ListMenu(int byteNumber, form::TListCommand command,
                        std::u32string_view clipboardText) {
    if (messageOpen_) return;
    clipboard_ = clipboardText;
    core_.ListCommand(byteNumber, command);
    clipboard_.clear();
}

void TWebForm::ButtonClick() {
    if (!messageOpen_) core_.Button1Click();
}

void TWebForm::WriteField(std::u32string_view text) {
    if (!messageOpen_) core_.WriteField(text);
}

std::string TWebForm::TakeEvents() {
    std::string out = "[";
    while (!events_.empty() && !messageOpen_) {
        if (out.size() > 1) out += ',';
        out += events_.front().json;
        messageOpen_ = events_.front().message;
        events_.pop_front();
    }
    out += ']';
    return out;
}

void TWebForm::MessageClosed() {
    messageOpen_ = false;
}

void TWebForm::SetList(int byteNumber, TListState state) {
    List(byteNumber) = state;
    events_.push_back({"{\"e\":\"list\",\"b\":" + std::to_string(byteNumber) +
                       ",\"current\":" + std::to_string(state.current) +
                       ",\"selected\":" + std::to_string(state.selected) + "}"});
}

void TWebForm::ShowField(const TMaskText& field) {
    // The page's field counts in UTF-16 units.
    const std::size_t start = field.ToUtf16(field.SelStart());
    const std::size_t end = field.ToUtf16(field.SelStart() + field.SelLength());
    events_.push_back({"{\"e\":\"field\",\"text\":" + JsonString(field.EditText()) + ",\"start\":" +
                       std::to_string(start) + ",\"end\":" + std::to_string(end) + "}"});
}

void TWebForm::ShowCheck(int byteNumber, int line, bool checked) {
    events_.push_back({"{\"e\":\"check\",\"b\":" + std::to_string(byteNumber) + ",\"l\":" +
                       std::to_string(line) + ",\"v\":" + (checked ? "true" : "false") + "}"});
}

void TWebForm::ClearListSelection(int byteNumber) {
    SetList(byteNumber, {});
}

void TWebForm::ShowMessage(const std::string& utf8) {
    std::string json = "{\"e\":\"message\",\"text\":";
    AppendJsonString(json, utf8);
    events_.push_back({json + "}", true});
}

void TWebForm::SetClipboard(std::u32string_view text) {
    events_.push_back({"{\"e\":\"clipboard\",\"text\":" + JsonString(text) + "}"});
}

std::u32string TWebForm::ClipboardText() {
    return clipboard_;
}

void TWebForm::Announce(std::u32string_view text) {
    events_.push_back({"{\"e\":\"announce\",\"text\":" + JsonString(text) + "}"});
}

void TWebForm::Close() {
    events_.push_back({"{\"e\":\"close\"}"});
}

}  // namespace web
