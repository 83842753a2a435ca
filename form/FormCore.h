#pragma once

#include <array>
#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <span>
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
inline constexpr int kVkTab = 0x09;
inline constexpr int kVkSpace = 0x20;
// A keyboard's own Cut, Copy and Paste keys. They have no virtual-key code (Windows sends them
// as application commands), so they are numbered past the codes' range.
inline constexpr int kKeyCut = 0x10001;
inline constexpr int kKeyCopy = 0x10002;
inline constexpr int kKeyPaste = 0x10003;

// The control a key was pressed in.
enum class TFocus { Field, Button, List };

// The lists' commands: those of their context menu, and their keys' (Space toggles the
// selected line; the caret keys select another, from the top line when none is selected).
enum class TListCommand { CopyState, PasteValue, ToggleSelected, Up, Down, Top, Bottom };
// The context menu, in its order, with its texts (UTF-8).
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

// The field's key table: the command a key pressed in the field gives, if any. A key of the
// table types no character. `None` is a key the field takes and does nothing with.
enum class TFieldCommand { Left, Right, Home, End, Cut, Copy, Paste, None };
std::optional<TFieldCommand> FieldKeyCommand(int key, TShiftState shift);

// The character a key types, one rule for every shell, as a desktop edit control receives it:
// `produced` is what the platform's keyboard layout gives for the key (a control character or
// 0 included). Backspace is 8 (Ctrl+Backspace 7F), Enter 13, Escape 27, Ctrl+A..Z 1..26 and
// Ctrl+[ \ ] 1B..1D; Delete and Insert type nothing, nor does Alt without Ctrl (Ctrl+Alt is
// AltGr on many keyboards, which types its character), nor any other control character.
char32_t KeyCharacter(int key, TShiftState shift, char32_t produced);

// The field's context menu, in its order (an empty text is a separator): the entries of a
// desktop edit control's menu, acting as the field's own commands do, then the lists' paste
// of one value, for a line pasted from a chat.
enum class TFieldMenuCommand { Undo, Cut, Copy, Paste, Delete, SelectAll, PasteValue, Separator };
struct TFieldMenuEntry {
    std::string_view text;
    TFieldMenuCommand command;
};
inline constexpr std::array kFieldMenu{
    TFieldMenuEntry{"Отменить", TFieldMenuCommand::Undo},
    TFieldMenuEntry{"", TFieldMenuCommand::Separator},
    TFieldMenuEntry{"Вырезать", TFieldMenuCommand::Cut},
    TFieldMenuEntry{"Копировать", TFieldMenuCommand::Copy},
    TFieldMenuEntry{"Вставить", TFieldMenuCommand::Paste},
    TFieldMenuEntry{"Удалить", TFieldMenuCommand::Delete},
    TFieldMenuEntry{"", TFieldMenuCommand::Separator},
    TFieldMenuEntry{"Выделить всё", TFieldMenuCommand::SelectAll},
    TFieldMenuEntry{"", TFieldMenuCommand::Separator},
    TFieldMenuEntry{"Вставить значение", TFieldMenuCommand::PasteValue},
};
// Whether an entry reads the clipboard: the shell brings its text to FieldMenu.
constexpr bool FieldMenuReadsClipboard(TFieldMenuCommand command) {
    return command == TFieldMenuCommand::Paste || command == TFieldMenuCommand::PasteValue;
}

// Where Tab (or Shift+Tab, `back`) takes the focus in a tab order of `count` controls from the
// control at `at` (`count` or more for none of them): round the order, never out of the window.
constexpr std::size_t TabNeighbour(std::size_t at, std::size_t count, bool back) {
    if (count == 0) return 0;
    if (at >= count) return back ? count - 1 : 0;
    return (at + (back ? count - 1 : 1)) % count;
}

// What became of a key given to the core.
enum class TKeyOutcome {
    Ignored,      // not the core's: the control's platform default may have it (Tab, say)
    Done,         // the core took it; the control must not handle it as well
    PasteWanted,  // a paste: the shell brings the clipboard's text to Paste, now or later
};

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
    // The list's current line (-1 for none), selected or only current (the line a screen
    // reader reads as focused, from which the caret keys go on); the check states stay.
    virtual void ShowListSelection(int byteNumber, int current, bool selected) = 0;
    // Scrolls the window's scroll box so that the whole list shows.
    virtual void ScrollListIntoView(int byteNumber) = 0;
    // A message box captioned with the application title, one OK. A shell whose boxes block
    // returns once the box is closed; one that cannot block (a web page) returns at once and
    // calls TFormCore::MessageClosed when the user closes it: until then the core holds back
    // all it would show next, each call with what it showed at its moment.
    virtual void ShowMessage(const std::string& utf8) = 0;
    virtual bool MessageBlocks() const { return true; }
    // Lines end in "\n"; a shell whose clipboard wants other line ends converts them.
    virtual void SetClipboard(std::u32string_view text) = 0;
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
    // A message box is open in a shell that cannot block: every command waits for it.
    bool WaitingForMessage() const { return boxOpen_ || !held_.empty(); }
    // The user closed the open box: the core goes on to the next box or to the end.
    void MessageClosed();

    // A key pressed in a control (byteNumber names the list, 0 for the field and the button)
    // with the character the platform produced for it (0 for none), the two as one command so
    // that a key a table handles never also types its character. The form takes its keys
    // first (Escape, Enter on the button), then the control's own table.
    TKeyOutcome Key(TFocus focus, int byteNumber, int key, TShiftState shift, char32_t produced);
    // The clipboard's text for a key whose outcome was PasteWanted.
    void Paste(TFocus focus, int byteNumber, std::u32string_view clipboardText);

    // Keys the form takes before the focused control: Escape closes the window unless the
    // field holds the user's own edits; Enter presses the close button.
    bool FormTakesKey(TFocus focus, int key, TShiftState shift) const;
    void Button1Click();

    // A character that comes without a key (an input method, a phone's soft keyboard,
    // another program).
    void FieldCharacter(char32_t character);
    void FieldClick(std::size_t pos);
    void FieldDrag(std::size_t boundary);
    // The pointer in the field, on the x of each boundary between the shown text's units as
    // the shell lays them out, left to right (in the shell's own units, UTF-16 for the
    // platforms here: one more boundary than units). A press puts the caret on the unit under
    // the pointer, behind the text at its end; a drag goes to the nearest boundary.
    void FieldPress(std::span<const int> boundaries, int x);
    void FieldDragTo(std::span<const int> boundaries, int x);
    // Selects [start, end) as a press on start dragged to end does; the caret on start for
    // an empty range.
    void FieldSelect(std::size_t start, std::size_t end);
    void FieldSelectAll();
    void FieldCut();
    void FieldCopy();
    // An entry of the field's context menu; the clipboard's text for those that read it.
    void FieldMenu(TFieldMenuCommand command, std::u32string_view clipboardText = {});
    bool FieldMenuEnabled(TFieldMenuCommand command, bool clipboardHasText) const;
    // Writes text over the selection as pasting it does.
    void FieldPasteText(std::u32string_view text);
    // Blanks the selection as a cut does, the clipboard left alone.
    void FieldClear();
    // Writes the whole text, as a tick does.
    void WriteField(std::u32string_view text);

    // The user's toggle of a line (a click in its box, Space, a screen reader's action).
    void LineToggled(int byteNumber, int line);
    // An entry of a list's menu, or a key's command; the clipboard's text for the paste.
    void ListCommand(int byteNumber, TListCommand command, std::u32string_view clipboardText = {});
    // A mouse button pressed on `line` of a list (-1 below its lines), `x` pixels from the
    // line's left edge, the list's check box `checkBoxWidth` wide. The left button selects the
    // line and, inside the check column, toggles its box; the second press of a double click
    // is one more press. Other buttons select nothing.
    void ListPress(int byteNumber, int line, int x, int checkBoxWidth, TMouseButton button);
    // The list received the focus, however it came: it is scrolled into view, and without a
    // current line its top line becomes current (not selected).
    void ListFocused(int byteNumber);
    // The selected line, -1 for none.
    int ListSelection(int byteNumber) const;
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
        void MakeCurrent(int line, bool select);
        TFormCore* core = nullptr;
        int byteNumber = 0;
        std::array<bool, 8> checks{};
        int current = -1;
        bool selected = false;
    };

    // After each change of the field's text: shown, handled, reported.
    void Changed();
    void ShowField();
    void CopyState();
    void FieldCommand(TFieldCommand command, bool withShift);
    // Every call to the view goes through here: it is held back while a box is open.
    template <class TCall>
    void Show(TCall call);
    void ShowMessage(const std::string& text);

    IFormView& view_;
    TField field_;
    std::array<TList, status::kByteCount> lists_;
    TFormLogic logic_;
    bool boxOpen_ = false;
    std::deque<std::function<void()>> held_;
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
