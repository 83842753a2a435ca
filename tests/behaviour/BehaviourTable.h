#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The behaviour table (behaviour.table): rows of a starting text, the user's actions and what
// the window then shows, run against every window shell through IWindowDriver. Plain C++20,
// no toolkit and no test framework, so that the Qt test and the Win32 test program (MinGW,
// under Wine) both compile it. All texts are UTF-8.
namespace behaviour {

// Modifiers held with a key, as flags.
inline constexpr unsigned kShift = 1;
inline constexpr unsigned kCtrl = 2;
inline constexpr unsigned kAlt = 4;

enum class TButton { Left, Right };

// The field's context-menu commands, by what they do; each shell finds its own menu item.
enum class TMenuCommand { Undo, Cut, Copy, Paste, Delete, SelectAll, PasteValue };
// The lists' context-menu commands: "Копировать состояние", "Вставить значение".
enum class TListMenuCommand { CopyState, PasteValue };

// The key names a row may use (Key actions): Left Right Up Down Home End PageUp PageDown
// Backspace Delete Insert Enter KeypadEnter Escape Space Tab LeftBracket ("[" on a US layout),
// CopyKey and PasteKey (a keyboard's own Copy and Paste keys), and the letters A to Z (with
// Ctrl, say). Shift+Tab is Tab with kShift.
bool IsKeyName(std::string_view name);

struct TAction {
    enum class TKind {
        Type,  // text: each character as the keyboard produces it, to the focused control
        Key,   // key (a key name), modifiers: one press and release, to the focused control
        Clip,  // text: the clipboard now holds it
        Cell,  // cell: a left click on the field's character cell (0..16; 17: behind it)
        Drag,  // cell, toBoundary: press on a cell, drag to a character boundary, release
        Box,   // byteNumber, line, button: a click in the line's check-box column
        Text,  // byteNumber, line, button: a click on the line's text
        DoubleClickBox,  // byteNumber, line: a double click in the line's check-box column
        Menu,            // command: chosen from the field's context menu, opened with the mouse
        ListMenu,        // byteNumber, listCommand: chosen from the list's context menu
    };
    TKind kind = TKind::Key;
    std::string text;        // Type, Clip
    std::string key;         // Key
    unsigned modifiers = 0;  // Key
    int cell = 0;            // Cell, Drag
    int toBoundary = 0;      // Drag
    int byteNumber = 0;      // Box, Text, DoubleClickBox: 1..6
    int line = 0;            // Box, Text, DoubleClickBox: 0..7, 0 on top
    TButton button = TButton::Left;
    TMenuCommand command = TMenuCommand::Cut;
    TListMenuCommand listCommand = TListMenuCommand::CopyState;
};

struct TExpected {
    // The field as shown: its text with the selection in brackets, or "|" where the caret
    // stands when nothing is selected. Not looked at when empty.
    std::optional<std::string> fieldShown;
    // The field's text alone, selection not looked at (for a field without the focus).
    std::optional<std::string> fieldText;
    // The check states of the six lists as six hex bytes ("80 00 00 00 00 01"), line 0 = 0x80.
    std::optional<std::string> ticks;
    // Every message box shown since the start, in order (all captioned TTable::caption).
    std::vector<std::string> messages;
    // The control with the keyboard focus, by its name in the form ("MaskEdit1",
    // "CheckListBox4"), or "closed" when the window has closed.
    std::string focus;
    std::optional<std::string> clipboard;
};

enum class TPlatform { Qt, Win32 };

struct TRow {
    int lineNumber = 0;  // in the table file
    std::string name;    // unique in the table
    // Written into the field as a whole (as a tick would) before the actions; none: the
    // window as it opens.
    std::optional<std::string> start;
    std::vector<TAction> actions;
    TExpected expected;
    // Set when the row holds for one shell only, because the platform defines the behaviour;
    // `reason` says why.
    std::optional<TPlatform> only;
    std::string reason;
};

struct TTable {
    std::string caption;  // every message box's caption
    std::vector<TRow> rows;
};

class ETableError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws ETableError naming the line of the first fault.
TTable ParseTable(std::string_view text);
TTable LoadTable(const std::string& path);

bool AppliesTo(const TRow& row, TPlatform platform);

struct TMessage {
    std::string text;
    std::string caption;
};

// One window shell as a user drives it. Every action returns once the window is idle again:
// any message boxes it opened have been recorded and closed with OK, the window is active.
class IWindowDriver {
public:
    virtual ~IWindowDriver() = default;

    // A new window, shown and active, the field focused with its first digit selected;
    // the clipboard empty; `start`, when given, is written into the field as a whole.
    // Messages are recorded from then on.
    virtual void Open(const std::optional<std::string>& start) = 0;
    // Ends the window, open or closed (after every row).
    virtual void Close() = 0;

    virtual void TypeText(const std::string& text) = 0;
    virtual void Key(const std::string& name, unsigned modifiers) = 0;
    virtual void ClickFieldCell(int cell) = 0;
    virtual void DragInField(int fromCell, int toBoundary) = 0;
    virtual void ClickLineBox(int byteNumber, int line, TButton button) = 0;
    virtual void ClickLineText(int byteNumber, int line, TButton button) = 0;
    virtual void DoubleClickLineBox(int byteNumber, int line) = 0;
    virtual void SetClipboard(const std::string& text) = 0;
    virtual void ContextMenu(TMenuCommand command) = 0;
    // Opens the list's context menu with the mouse (a right click on its first line's text)
    // and chooses the command.
    virtual void ListContextMenu(int byteNumber, TListMenuCommand command) = 0;

    virtual bool IsOpen() = 0;
    virtual std::string FieldShown() = 0;          // as TExpected::fieldShown
    virtual std::string FieldText() = 0;           // the edit text, blanks as "_"
    virtual unsigned Ticks(int byteNumber) = 0;    // line 0 = 0x80 ... line 7 = 0x01
    virtual std::string FocusName() = 0;           // "" when no control has it
    virtual std::vector<TMessage> Messages() = 0;  // since Open, in order
    virtual std::string Clipboard() = 0;
};

// Runs one row on a fresh window and closes it; returns what differed from the row's
// expectations, one line each, empty when the row passes.
std::vector<std::string> RunRow(const TRow& row, const std::string& caption, IWindowDriver& driver);

// "'$XY' is not a valid integer value", the conversion error for the byte text XY.
std::string ConversionError(std::string_view byteText);

}  // namespace behaviour
