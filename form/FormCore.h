#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "FormControls.h"
#include "FormLogic.h"
#include "MaskText.h"
#include "StatusCodec.h"

// The window without its toolkit: a calculator engine under a thin view. TFormCore owns the
// field's text, caret, selection and modified flag (a TMaskText), the six lists' check states
// and the order of the message boxes; it takes the user's commands from a shell and tells the
// shell what to show through IFormView. A shell creates the native controls, turns their
// events into these commands, draws what the view is told and shows the native message box.
namespace form {

// The Windows virtual-key codes the key table reads, beside kVkBack and kVkDelete.
inline constexpr int kVkReturn = 0x0D;
inline constexpr int kVkEscape = 0x1B;
inline constexpr int kVkPrior = 0x21;
inline constexpr int kVkNext = 0x22;
inline constexpr int kVkEnd = 0x23;
inline constexpr int kVkHome = 0x24;
inline constexpr int kVkLeft = 0x25;
inline constexpr int kVkUp = 0x26;
inline constexpr int kVkRight = 0x27;
inline constexpr int kVkDown = 0x28;
inline constexpr int kVkInsert = 0x2D;

// The control a key was pressed in.
enum class TFocus { Field, Button, List };

// The commands of the lists' context menu, in its order, with their texts (UTF-8).
enum class TListCommand { CopyState, PasteValue };
struct TListMenuEntry {
    std::string_view text;
    TListCommand command;
};
inline constexpr std::array kListMenu{
    TListMenuEntry{"Копировать состояние", TListCommand::CopyState},
    TListMenuEntry{"Вставить значение", TListCommand::PasteValue},
};

// The lists' key table: the command a key pressed in a list gives, if any.
std::optional<TListCommand> ListKeyCommand(int key, TShiftState shift);

// What the core tells a shell to show.
class IFormView {
public:
    virtual ~IFormView() = default;
    // The field's text and selection as the model now has them.
    virtual void ShowField(const TMaskText& field) = 0;
    // Once per change of the field's text, after the form has handled the change (its message
    // boxes closed).
    virtual void FieldChanged() {}
    virtual void ShowCheck(int byteNumber, int line, bool checked) = 0;
    // No line of the list selected and none current; the check states stay.
    virtual void ClearListSelection(int byteNumber) = 0;
    // A message box captioned with the application title, one OK; returns once it is closed.
    virtual void ShowMessage(const std::string& utf8) = 0;
    // Lines end in "\n"; a shell whose clipboard wants other line ends converts them.
    virtual void SetClipboard(std::u32string_view text) = 0;
    virtual std::u32string ClipboardText() = 0;
    // Tells a screen reader a short text that it would not otherwise read.
    virtual void Announce(std::u32string_view text) = 0;
    virtual void Close() = 0;
};

class TFormCore {
public:
    TFormCore(IFormView& view, std::u32string_view editMask, std::u32string_view initialText);
    TFormCore(const TFormCore&) = delete;
    TFormCore& operator=(const TFormCore&) = delete;

    // What the shells draw.
    const TMaskText& Field() const { return field_.model; }
    bool Checked(int byteNumber, int line) const;
    const TFormLogic& Logic() const { return logic_; }

    // Keys the form takes before the focused control: Escape closes the window unless the
    // field holds the user's own edits; Enter presses the close button.
    bool FormTakesKey(TFocus focus, int key, TShiftState shift) const;
    // Does what FormTakesKey promises; false (and nothing done) for any other key.
    bool FormKey(TFocus focus, int key, TShiftState shift);
    void Button1Click();

    // A key pressed in the field with the character it produces (0 for none), the two as one
    // command so that a key the table handles never also types its character.
    void FieldKey(int key, TShiftState shift, char32_t character);
    // A character that comes without a key (an input method, another program).
    void FieldCharacter(char32_t character);
    // Whether the key table of the field handles the key (then it produces no character).
    static bool IsFieldCommandKey(int key, TShiftState shift);
    void FieldClick(std::size_t pos);
    void FieldDrag(std::size_t boundary);
    // Selects [start, end) as a press on start dragged to end does; the caret on start for
    // an empty range.
    void FieldSelect(std::size_t start, std::size_t end);
    void FieldSelectAll();
    void FieldCut();
    void FieldCopy();
    void FieldPaste();
    // Writes text over the selection as pasting it does.
    void FieldPasteText(std::u32string_view text);
    // Blanks the selection as a cut does, the clipboard left alone.
    void FieldClear();
    // Writes the whole text, as a tick does.
    void WriteField(std::u32string_view text);

    // The user's toggle of a line (a click in its box, Space, a screen reader's action).
    void LineToggled(int byteNumber, int line);
    // A key in a list; true when the list's key table took it.
    bool ListKey(int byteNumber, int key, TShiftState shift);
    void ListCommand(int byteNumber, TListCommand command);
    void ListMouseUp(int byteNumber, TMouseButton button, TShiftState shift, int x, int y);

private:
    struct TField final : IStatusField {
        TField(TFormCore& core, TMaskText initial) : core(core), model(std::move(initial)) {}
        std::u32string PlainText() const override { return model.PlainText(); }
        void SetEditText(std::u32string_view text) override;
        TFormCore& core;
        TMaskText model;
    };
    struct TList final : IFlagList {
        int Count() const override { return static_cast<int>(checks.size()); }
        bool Checked(int line) const override;
        void SetChecked(int line, bool checked) override;
        void ClearSelection() override;
        TFormCore* core = nullptr;
        int byteNumber = 0;
        std::array<bool, 8> checks{};
    };

    // After each change of the field's text: shown, handled, reported.
    void Changed();
    void ShowField();
    void CopyState();

    IFormView& view_;
    TField field_;
    std::array<TList, status::kByteCount> lists_;
    TFormLogic logic_;
};

// The application's title as a desktop platform forms it by default: the program file's name
// without its folder and without everything from its first "." on, every character after the
// first in lower case (by the toolkit's own case table, `lower`).
template <class TLower>
std::u32string ApplicationTitle(std::u32string_view programPath, TLower lower) {
    const std::size_t slash = programPath.find_last_of(U"\\/");
    std::u32string name(slash == std::u32string_view::npos ? programPath
                                                           : programPath.substr(slash + 1));
    if (const std::size_t dot = name.find(U'.'); dot != std::u32string::npos) name.resize(dot);
    if (name.size() > 1) {
        // Appended rather than joined with +, past GCC 12's false -Wrestrict at -O3.
        const std::u32string rest = lower(name.substr(1));
        name.resize(1);
        name.append(rest);
    }
    return name;
}

// The text of a report for the clipboard, as UTF-32.
std::u32string FromUtf8(std::string_view utf8);

}  // namespace form
