// The page's entry points into the form's core: plain C functions over one WebAssembly memory.
// Texts go in as UTF-8 through the input buffer (fp_input) and come out as UTF-8 in the
// result buffer (fp_result, fp_result_size); display events come out as a JSON array.
#include <memory>
#include <string>
#include <vector>

#include "AccessibleNames.h"
#include "FormFacts.h"
#include "StatusLayout.h"
#include "Utf8.h"
#include "WebForm.h"

namespace {

std::unique_ptr<web::TWebForm> page;
std::string input;
std::string result;
std::vector<int> boundaries;

std::u32string Input(unsigned length) {
    return form::FromUtf8(std::string_view(input).substr(0, length));
}

unsigned Result(std::string text) {
    result = std::move(text);
    return static_cast<unsigned>(result.size());
}

form::TFocus FocusOf(int focus) {
    switch (focus) {
        case 1:
            return form::TFocus::Button;
        case 2:
            return form::TFocus::List;
        default:
            return form::TFocus::Field;
    }
}

form::TMouseButton ButtonOf(int button) {
    switch (button) {
        case 1:
            return form::TMouseButton::mbMiddle;
        case 2:
            return form::TMouseButton::mbRight;
        default:
            return form::TMouseButton::mbLeft;
    }
}

bool ValidByte(int byteNumber) {
    return byteNumber >= 1 && byteNumber <= status::kByteCount;
}

}  // namespace

#define FP_EXPORT extern "C" __attribute__((used, visibility("default")))

// Room for `size` bytes of UTF-8 for the next call; its address.
FP_EXPORT char* fp_input(unsigned size) {
    input.resize(size);
    return input.data();
}

FP_EXPORT const char* fp_result() {
    return result.data();
}

FP_EXPORT unsigned fp_result_size() {
    return static_cast<unsigned>(result.size());
}

// Room for the x of the field's `count` boundaries between its text's UTF-16 units as drawn,
// in CSS pixels.
FP_EXPORT int* fp_boundaries(unsigned count) {
    boundaries.assign(count, 0);
    return boundaries.data();
}

// The form with its edit mask and initial text, given in the input as "MASK\0TEXT".
FP_EXPORT void fp_start(unsigned length) {
    const std::string_view given = std::string_view(input).substr(0, length);
    const std::size_t split = given.find('\0');
    const std::string_view mask = given.substr(0, split);
    const std::string_view text = split == std::string_view::npos ? "" : given.substr(split + 1);
    page = std::make_unique<web::TWebForm>(form::FromUtf8(mask), form::FromUtf8(text));
}

FP_EXPORT unsigned fp_events() {
    return Result(page->TakeEvents());
}

FP_EXPORT void fp_message_closed() {
    page->Core().MessageClosed();
}

// 0: the browser keeps the key, 1: done, 2: bring the clipboard's text to fp_paste. Keys are
// Windows virtual-key codes, or the core's codes of a keyboard's own Cut, Copy and Paste keys.
FP_EXPORT int fp_key(int focus, int byteNumber, int vk, unsigned shift, unsigned produced) {
    if (FocusOf(focus) == form::TFocus::List && !ValidByte(byteNumber)) return 0;
    return static_cast<int>(
        page->Core().Key(FocusOf(focus), byteNumber, vk, shift, static_cast<char32_t>(produced)));
}

// The core's codes of a keyboard's own Cut, Copy and Paste keys, which have no virtual-key code.
FP_EXPORT int fp_key_cut() {
    return form::kKeyCut;
}

FP_EXPORT int fp_key_copy() {
    return form::kKeyCopy;
}

FP_EXPORT int fp_key_paste() {
    return form::kKeyPaste;
}

FP_EXPORT void fp_paste(int focus, int byteNumber, unsigned length) {
    if (FocusOf(focus) == form::TFocus::List && !ValidByte(byteNumber)) return;
    page->Core().Paste(FocusOf(focus), byteNumber, Input(length));
}

FP_EXPORT void fp_type(unsigned length) {
    for (const char32_t c : Input(length)) page->Core().FieldCharacter(c);
}

FP_EXPORT int fp_field_menu_enabled(int entry) {
    if (entry < 0 || entry >= static_cast<int>(form::kFieldMenu.size())) return 0;
    return page->FieldMenuEnabled(form::kFieldMenu[static_cast<std::size_t>(entry)].command);
}

// Whether an entry of the field's menu acts on the clipboard's text, which the page then reads.
FP_EXPORT int fp_field_menu_wants_clipboard(int entry) {
    if (entry < 0 || entry >= static_cast<int>(form::kFieldMenu.size())) return 0;
    const form::TFieldMenuCommand command =
        form::kFieldMenu[static_cast<std::size_t>(entry)].command;
    return command == form::TFieldMenuCommand::Paste ||
           command == form::TFieldMenuCommand::PasteValue;
}

FP_EXPORT int fp_list_menu_wants_clipboard(int entry) {
    if (entry < 0 || entry >= static_cast<int>(form::kListMenu.size())) return 0;
    return form::kListMenu[static_cast<std::size_t>(entry)].command ==
           form::TListCommand::PasteValue;
}

FP_EXPORT void fp_field_menu(int entry, unsigned length) {
    if (entry < 0 || entry >= static_cast<int>(form::kFieldMenu.size())) return;
    const form::TFieldMenuCommand command =
        form::kFieldMenu[static_cast<std::size_t>(entry)].command;
    if (page->FieldMenuEnabled(command)) page->Core().FieldMenu(command, Input(length));
}

FP_EXPORT void fp_field_press(int x) {
    page->Core().FieldPress(boundaries, x);
}

FP_EXPORT void fp_field_drag(int x) {
    page->Core().FieldDragTo(boundaries, x);
}

// A press on `line` of a list (-1 below its lines), x from the line's left edge.
FP_EXPORT void fp_list_press(int byteNumber, int line, int x, int boxWidth, int button) {
    if (ValidByte(byteNumber))
        page->Core().ListPress(byteNumber, line, x, boxWidth, ButtonOf(button));
}

FP_EXPORT void fp_list_release(int byteNumber, int button, unsigned shift, int x, int y) {
    if (ValidByte(byteNumber)) page->Core().ListMouseUp(byteNumber, ButtonOf(button), shift, x, y);
}

FP_EXPORT void fp_list_focused(int byteNumber) {
    if (ValidByte(byteNumber)) page->Core().ListFocused(byteNumber);
}

FP_EXPORT void fp_list_tap(int byteNumber, int line) {
    if (ValidByte(byteNumber)) page->ListTap(byteNumber, line);
}

FP_EXPORT void fp_list_menu(int byteNumber, int entry, unsigned length) {
    if (!ValidByte(byteNumber) || entry < 0 || entry >= static_cast<int>(form::kListMenu.size()))
        return;
    page->Core().ListCommand(byteNumber, form::kListMenu[static_cast<std::size_t>(entry)].command,
                             Input(length));
}

// Writes the whole text as a tick does: what a test starts a row from.
FP_EXPORT void fp_write_field(unsigned length) {
    page->Core().WriteField(Input(length));
}

FP_EXPORT unsigned fp_tab_neighbour(unsigned at, unsigned count, int back) {
    return static_cast<unsigned>(form::TabNeighbour(at, count, back != 0));
}

FP_EXPORT void fp_button_click() {
    page->Core().Button1Click();
}

// Texts the page shows, as the core words them.

FP_EXPORT unsigned fp_line_text(int byteNumber, int line) {
    if (!ValidByte(byteNumber) || line < 0 || line >= status::kLineCount) return Result("");
    return Result(
        std::string(status::StatusLayout(byteNumber).lines[static_cast<std::size_t>(line)]));
}

FP_EXPORT unsigned fp_list_name(int byteNumber) {
    return Result(ValidByte(byteNumber) ? form::ListAccessibleName(byteNumber) : "");
}

FP_EXPORT unsigned fp_line_description(int line) {
    return Result(line >= 0 && line < status::kLineCount ? form::LineAccessibleDescription(line)
                                                         : "");
}

// The menus' lengths; an entry of the field's menu without a text is a separator.
FP_EXPORT int fp_field_menu_count() {
    return static_cast<int>(form::kFieldMenu.size());
}

FP_EXPORT int fp_list_menu_count() {
    return static_cast<int>(form::kListMenu.size());
}

FP_EXPORT unsigned fp_field_menu_text(int entry) {
    if (entry < 0 || entry >= static_cast<int>(form::kFieldMenu.size())) return Result("");
    return Result(std::string(form::kFieldMenu[static_cast<std::size_t>(entry)].text));
}

FP_EXPORT unsigned fp_list_menu_text(int entry) {
    if (entry < 0 || entry >= static_cast<int>(form::kListMenu.size())) return Result("");
    return Result(std::string(form::kListMenu[static_cast<std::size_t>(entry)].text));
}

namespace {

// A CSS font: the designed face first, then the faces that stand in for it where it is missing.
template <std::size_t N>
std::string CssFont(const formfacts::TFontFact& font,
                    const std::array<std::string_view, N>& fallbacks, std::string_view generic) {
    std::string css = std::to_string(font.PixelSize()) + "px \"" + std::string(font.name) + "\"";
    for (const std::string_view face : fallbacks) css += ", \"" + std::string(face) + "\"";
    return css + ", " + std::string(generic);
}

}  // namespace

// The fonts of the window and of the field, as the desktop windows request them.
FP_EXPORT unsigned fp_window_font() {
    return Result(CssFont(formfacts::kWindowFont, formfacts::kWindowFontFallbacks, "sans-serif"));
}

FP_EXPORT unsigned fp_field_font() {
    return Result(CssFont(formfacts::kFieldFont, formfacts::kFieldFontFallbacks, "monospace"));
}

// The application's title, which captions every message box, from the program file's path
// given in the input.
FP_EXPORT unsigned fp_title(unsigned length) {
    const std::u32string title = form::ApplicationTitle(Input(length), [](std::u32string text) {
        for (char32_t& c : text)
            if (c >= U'A' && c <= U'Z') c += U'a' - U'A';
        return text;
    });
    return Result(status::ToUtf8(title));
}
