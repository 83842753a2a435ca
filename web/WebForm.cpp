#include "WebForm.h"

#include <algorithm>
#include <cmath>

#include "FormFacts.h"
#include "Utf8.h"

namespace web {

namespace {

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

TWebForm::TWebForm(std::u32string_view editMask, std::u32string_view initialText)
    : core_(*this, editMask, initialText) {
    ShowField(core_.Field());
}

TListState& TWebForm::List(int byteNumber) {
    return lists_.at(static_cast<std::size_t>(byteNumber - 1));
}

form::TKeyOutcome TWebForm::Key(form::TFocus focus, int byteNumber, int vk, form::TShiftState shift,
                                char32_t produced) {
    const form::TKeyOutcome outcome = core_.Key(focus, byteNumber, vk, shift, produced);
    if (outcome != form::TKeyOutcome::Ignored || focus != form::TFocus::List) return outcome;
    return ListKey(byteNumber, vk, shift);
}

form::TKeyOutcome TWebForm::ListKey(int byteNumber, int vk, form::TShiftState shift) {
    TListState state = List(byteNumber);
    const int last = status::kLineCount - 1;
    int line = -1;
    switch (vk) {
        case form::kVkSpace:
            // Only a selected line toggles; Space never selects the current line by itself.
            if (shift == 0 && state.selected >= 0) core_.LineToggled(byteNumber, state.selected);
            return form::TKeyOutcome::Done;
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
            return form::TKeyOutcome::Ignored;
    }
    SetList(byteNumber, {line, line});
    return form::TKeyOutcome::Done;
}

void TWebForm::Paste(form::TFocus focus, int byteNumber, std::u32string_view clipboardText) {
    if (!core_.WaitingForMessage()) core_.Paste(focus, byteNumber, clipboardText);
}

void TWebForm::TypeText(std::u32string_view text) {
    for (const char32_t c : text) core_.FieldCharacter(c);
}

bool TWebForm::FieldMenuEnabled(form::TFieldMenuCommand command) const {
    return core_.FieldMenuEnabled(command, true);
}

void TWebForm::FieldMenu(form::TFieldMenuCommand command, std::u32string_view clipboardText) {
    if (!core_.WaitingForMessage() && FieldMenuEnabled(command))
        core_.FieldMenu(command, clipboardText);
}

void TWebForm::FieldPress(double x, const std::vector<double>& boundaries) {
    if (core_.WaitingForMessage()) return;
    core_.FieldClick(CellAt(x, boundaries));
}

void TWebForm::FieldDrag(double x, const std::vector<double>& boundaries) {
    if (core_.WaitingForMessage()) return;
    core_.FieldDrag(BoundaryAt(x, boundaries));
}

void TWebForm::ListPress(int byteNumber, int line, double x, double boxWidth,
                         form::TMouseButton button) {
    if (core_.WaitingForMessage() || line < 0 || line >= status::kLineCount) return;
    SetList(byteNumber, {line, line});
    // The box and a little beside it count as the box: a press there toggles the line.
    if (button == form::TMouseButton::mbLeft && x >= 0 &&
        x < boxWidth + formfacts::kCheckColumnSpare)
        core_.LineToggled(byteNumber, line);
}

void TWebForm::ListRelease(int byteNumber, form::TMouseButton button, form::TShiftState shift,
                           int x, int y) {
    if (core_.WaitingForMessage()) return;
    core_.ListMouseUp(byteNumber, button, shift, x, y);
}

void TWebForm::ListTap(int byteNumber, int line) {
    if (core_.WaitingForMessage() || line < 0 || line >= status::kLineCount) return;
    SetList(byteNumber, {line, line});
    core_.LineToggled(byteNumber, line);
}

void TWebForm::ListMenu(int byteNumber, form::TListCommand command,
                        std::u32string_view clipboardText) {
    if (core_.WaitingForMessage()) return;
    core_.ListCommand(byteNumber, command, clipboardText);
}

void TWebForm::ButtonClick() {
    if (!core_.WaitingForMessage()) core_.Button1Click();
}

void TWebForm::WriteField(std::u32string_view text) {
    if (!core_.WaitingForMessage()) core_.WriteField(text);
}

std::string TWebForm::TakeEvents() {
    if (!events_.empty()) events_.pop_back();  // the last comma
    std::string out = "[" + events_ + "]";
    events_.clear();
    return out;
}

void TWebForm::MessageClosed() {
    core_.MessageClosed();
}

void TWebForm::Push(std::string json) {
    events_ += json;
    events_ += ',';
}

void TWebForm::SetList(int byteNumber, TListState state) {
    List(byteNumber) = state;
    Push("{\"e\":\"list\",\"b\":" + std::to_string(byteNumber) + ",\"current\":" +
         std::to_string(state.current) + ",\"selected\":" + std::to_string(state.selected) + "}");
}

void TWebForm::ShowField(const TMaskText& field) {
    // The page's field counts in UTF-16 units.
    const std::size_t start = field.ToUtf16(field.SelStart());
    const std::size_t end = field.ToUtf16(field.SelStart() + field.SelLength());
    Push("{\"e\":\"field\",\"text\":" + JsonString(field.EditText()) +
         ",\"start\":" + std::to_string(start) + ",\"end\":" + std::to_string(end) + "}");
}

void TWebForm::ShowCheck(int byteNumber, int line, bool checked) {
    Push("{\"e\":\"check\",\"b\":" + std::to_string(byteNumber) + ",\"l\":" + std::to_string(line) +
         ",\"v\":" + (checked ? "true" : "false") + "}");
}

void TWebForm::ClearListSelection(int byteNumber) {
    SetList(byteNumber, {});
}

void TWebForm::ShowMessage(const std::string& utf8) {
    std::string json = "{\"e\":\"message\",\"text\":";
    AppendJsonString(json, utf8);
    Push(json + "}");
}

void TWebForm::SetClipboard(std::u32string_view text) {
    Push("{\"e\":\"clipboard\",\"text\":" + JsonString(text) + "}");
}

void TWebForm::Announce(std::u32string_view text) {
    Push("{\"e\":\"announce\",\"text\":" + JsonString(text) + "}");
}

void TWebForm::Close() {
    Push("{\"e\":\"close\"}");
}

}  // namespace web
