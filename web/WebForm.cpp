/*
 * Turns what the core asks its window to show into JSON text for the page. Input goes into core_,
 * which calls back through the overrides; these build one object per call and append it to events_
 * through Push. TakeEvents hands the collected objects over and empties the queue, so an event is
 * delivered once.
 */
#include "WebForm.h"

#include "Utf8.h"

namespace web {

namespace {

void AppendJsonString(std::string& out, std::string_view utf8) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (const char c : utf8) {
        // Plain char may be signed: without the cast, UTF-8 bytes from 0x80 up could turn negative
        // and be escaped as control characters.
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

}  // namespace

// events_ is declared before core_ and so already exists if the core calls back during its
// construction.
TWebForm::TWebForm(std::u32string_view editMask, std::u32string_view initialText)
    : core_(*this, editMask, initialText) {
    ShowField(core_.Field());
}

void TWebForm::ListTap(int byteNumber, int line) {
    core_.ListPress(byteNumber, line, 0, 0, form::TMouseButton::mbLeft);
}

bool TWebForm::FieldMenuEnabled(form::TFieldMenuCommand command) const {
    return core_.FieldMenuEnabled(command, true);
}

std::string TWebForm::TakeEvents() {
    // pop_back on an empty string is undefined; an empty queue yields "[]".
    if (!events_.empty()) events_.pop_back();  // the last comma
    std::string out = "[" + events_ + "]";
    events_.clear();
    return out;
}

// TakeEvents strips exactly one trailing character, so every event must be added here.
void TWebForm::Push(std::string json) {
    events_ += json;
    events_ += ',';
}

void TWebForm::ShowField(const TMaskText& field) {
    // The page's field counts in UTF-16 units.
    const std::size_t start = field.ToUtf16(field.SelStart());
    // Converted as a position of its own, since a selected character can take two UTF-16 units.
    const std::size_t end = field.ToUtf16(field.SelStart() + field.SelLength());
    Push("{\"e\":\"field\",\"text\":" + JsonString(field.EditText()) +
         ",\"start\":" + std::to_string(start) + ",\"end\":" + std::to_string(end) + "}");
}

void TWebForm::ShowCheck(int byteNumber, int line, bool checked) {
    Push("{\"e\":\"check\",\"b\":" + std::to_string(byteNumber) + ",\"l\":" + std::to_string(line) +
         ",\"v\":" + (checked ? "true" : "false") + "}");
}

void TWebForm::ShowListSelection(int byteNumber, int current, bool selected) {
    Push("{\"e\":\"list\",\"b\":" + std::to_string(byteNumber) + ",\"current\":" +
         std::to_string(current) + ",\"selected\":" + (selected ? "true" : "false") + "}");
}

void TWebForm::ScrollListIntoView(int byteNumber) {
    Push("{\"e\":\"scroll\",\"b\":" + std::to_string(byteNumber) + "}");
}

void TWebForm::ShowMessage(const std::string& utf8) {
    // The text is already UTF-8, so it skips JsonString's conversion.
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

// Only queues the event, behind those pushed earlier.
void TWebForm::Close() {
    Push("{\"e\":\"close\"}");
}

}  // namespace web
