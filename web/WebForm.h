#pragma once

#include <array>
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FormCore.h"

// The web window's side of the form's core: the calls a shell makes, shaped for a page that
// can neither block nor read the clipboard outside a paste event. What the core tells the view
// is kept as a queue of display events, in order; the page draws them up to the next message
// box, shows it, and asks for the rest once it is closed. While a box is open no command is
// taken, as on the desktop, where the box is modal.
//
// Several of these calls stand in for those the core is gaining (one entry for a key in any
// control, the paste that carries its clipboard text, the field's menu as data, the lists'
// model): each names the core's call it will become, and the page does not change then.
namespace web {

// What the page does with a key after the form has seen it.
enum class TKeyOutcome {
    Ignored,      // the browser keeps it (Tab, the browser's own keys)
    Done,         // the form took it: the page cancels the browser's default
    PasteWanted,  // a paste: the page brings the clipboard's text through Paste()
};

// The field's context menu, in its order.
enum class TFieldMenuCommand { Undo, Cut, Copy, Paste, Delete, SelectAll, PasteValue };
struct TFieldMenuEntry {
    std::string_view text;
    TFieldMenuCommand command;
};
inline constexpr std::array kFieldMenu{
    TFieldMenuEntry{"Отменить", TFieldMenuCommand::Undo},
    TFieldMenuEntry{"Вырезать", TFieldMenuCommand::Cut},
    TFieldMenuEntry{"Копировать", TFieldMenuCommand::Copy},
    TFieldMenuEntry{"Вставить", TFieldMenuCommand::Paste},
    TFieldMenuEntry{"Удалить", TFieldMenuCommand::Delete},
    TFieldMenuEntry{"Выделить все", TFieldMenuCommand::SelectAll},
    TFieldMenuEntry{"Вставить значение", TFieldMenuCommand::PasteValue},
};

// A line of a list: none is -1.
struct TListState {
    int current = -1;
    int selected = -1;
};

class TWebForm final : private form::IFormView {
public:
    TWebForm(std::u32string_view editMask, std::u32string_view initialText);

    // A key in the focused control (byteNumber 1..6 for a list), with the character the
    // browser's layout gives for it (0 for none).
    TKeyOutcome Key(form::TFocus focus, int byteNumber, int vk, form::TShiftState shift,
                    char32_t produced);
    // The clipboard's text for the paste a key asked for, in the control it was pressed in.
    void Paste(form::TFocus focus, int byteNumber, std::u32string_view clipboardText);
    // Text that comes without a key (a phone's keyboard, an input method), typed at the caret.
    void TypeText(std::u32string_view text);

    // The field's context menu: whether an entry can be chosen now, and choosing it with the
    // clipboard's text (for the two pastes; ignored by the others).
    bool FieldMenuEnabled(TFieldMenuCommand command) const;
    void FieldMenu(TFieldMenuCommand command, std::u32string_view clipboardText);
    // A press in the field at x, with the x of every character boundary as drawn (one more
    // than the characters); a drag to x after it.
    void FieldPress(double x, const std::vector<double>& boundaries);
    void FieldDrag(double x, const std::vector<double>& boundaries);

    // A press on a line of a list at x from the line's left edge, the check box boxWidth
    // wide; a release over the list; a tap (touch), which toggles the line wherever it lands.
    void ListPress(int byteNumber, int line, double x, double boxWidth, form::TMouseButton button);
    void ListRelease(int byteNumber, form::TMouseButton button, form::TShiftState shift, int x,
                     int y);
    void ListTap(int byteNumber, int line);
    void ListMenu(int byteNumber, form::TListCommand command, std::u32string_view clipboardText);
    void ButtonClick();
    // Writes the whole text, as a tick does.
    void WriteField(std::u32string_view text);

    bool Busy() const { return messageOpen_; }
    // The display events up to and including the next message box, as JSON; the box is then
    // open until MessageClosed.
    std::string TakeEvents();
    void MessageClosed();

    const form::TFormCore& Core() const { return core_; }

private:
    void ShowField(const TMaskText& field) override;
    void ShowCheck(int byteNumber, int line, bool checked) override;
    void ClearListSelection(int byteNumber) override;
    void ShowMessage(const std::string& utf8) override;
    void SetClipboard(std::u32string_view text) override;
    std::u32string ClipboardText() override;
    void Announce(std::u32string_view text) override;
    void Close() override;

    TKeyOutcome ListKey(int byteNumber, int vk, form::TShiftState shift);
    void SetList(int byteNumber, TListState state);
    TListState& List(int byteNumber);

    struct TEvent {
        std::string json;
        bool message = false;
    };
    std::deque<TEvent> events_;
    bool messageOpen_ = false;
    std::u32string clipboard_;  // the text the command at work was given
    std::array<TListState, status::kByteCount> lists_{};
    form::TFormCore core_;
};

// The character a key types in the field: Backspace 8 (with Ctrl 0x7F), Enter 13, Escape 27,
// Ctrl+A..Z 1..26, Ctrl+[ \ ] 0x1B..0x1D; Delete, Insert and Alt without Ctrl none; otherwise
// the layout's character unless it is a control character.
char32_t KeyCharacter(int vk, form::TShiftState shift, char32_t produced);

}  // namespace web
