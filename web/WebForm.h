#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "FormCore.h"

// The web window's side of the form's core: the core's display calls kept as a queue of
// display events, in order, for the page to draw. A page cannot block, so a message box is
// shown and the core holds back what follows until the page reports it closed.
//
// The lists' model (the current and selected line, Space, the caret keys, the check column)
// is here until the core owns it; the page does not change then.
namespace web {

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
    form::TKeyOutcome Key(form::TFocus focus, int byteNumber, int vk, form::TShiftState shift,
                          char32_t produced);
    // The clipboard's text for the paste a key asked for, in the control it was pressed in.
    void Paste(form::TFocus focus, int byteNumber, std::u32string_view clipboardText);
    // Text that comes without a key (a phone's keyboard, an input method), typed at the caret.
    void TypeText(std::u32string_view text);

    // The field's context menu: whether an entry can be chosen now (the page cannot know
    // whether the clipboard holds text before it reads it), and choosing it.
    bool FieldMenuEnabled(form::TFieldMenuCommand command) const;
    void FieldMenu(form::TFieldMenuCommand command, std::u32string_view clipboardText);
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

    // The display events so far, as JSON: up to the message box that is open, if one is.
    std::string TakeEvents();
    void MessageClosed();

    const form::TFormCore& Core() const { return core_; }

private:
    void ShowField(const TMaskText& field) override;
    void ShowCheck(int byteNumber, int line, bool checked) override;
    void ClearListSelection(int byteNumber) override;
    void ShowMessage(const std::string& utf8) override;
    bool MessageBlocks() const override { return false; }
    void SetClipboard(std::u32string_view text) override;
    void Announce(std::u32string_view text) override;
    void Close() override;

    form::TKeyOutcome ListKey(int byteNumber, int vk, form::TShiftState shift);
    void Push(std::string json);
    void SetList(int byteNumber, TListState state);
    TListState& List(int byteNumber);

    std::string events_;  // JSON objects, each followed by a comma
    std::array<TListState, status::kByteCount> lists_{};
    form::TFormCore core_;
};

}  // namespace web
