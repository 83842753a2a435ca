/*
 * Parses the text of a behaviour table into rows and plays a row against a window driver.
 * ParseTable cuts the text into lines, SplitColumns cuts a line at its bars, and ReadRow passes
 * the columns to their readers. A reader that meets a fault throws ETableError, which ParseTable
 * catches and throws again with the line number in front. RunRow takes one parsed row, opens the
 * driver, plays the actions in order, collects the differences and closes the driver. No state is
 * kept between calls apart from what the driver itself holds.
 */
#include "BehaviourTable.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <fstream>
#include <set>
#include <sstream>

#include "StatusValue.h"
#include "Utf8.h"

namespace behaviour {
namespace {

// The 19 has to match the number of names: with fewer names the array would end in empty entries,
// and IsKeyName would then accept an empty key. A name added here also needs a key in each driver;
// the Qt driver stops the program on a name it cannot map.
constexpr std::array<std::string_view, 19> kSpecialKeys{
    "Left",     "Right",     "Up",          "Down",    "Home",    "End",         "PageUp",
    "PageDown", "Backspace", "Delete",      "Insert",  "Enter",   "KeypadEnter", "Escape",
    "Space",    "Tab",       "LeftBracket", "CopyKey", "PasteKey"};

// The carriage return is in the set because LoadTable reads in binary mode, so a line ending in CR
// LF still carries its CR here. The result is a copy and does not depend on the life of the text
// passed in.
std::string Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return std::string(text.substr(first, last - first + 1));
}

// Reads a quoted text starting at text[pos] == '"'; pos ends behind the closing quote.
std::string ReadQuoted(std::string_view text, std::size_t& pos) {
    // The caller has checked that a quote stands at pos; it is skipped without another look. On a
    // fault the exception leaves pos somewhere inside the text.
    std::string out;
    ++pos;
    while (pos < text.size() && text[pos] != '"') {
        char c = text[pos++];
        // Plain characters are copied byte by byte. That keeps UTF-8 whole, because the bytes of a
        // longer character are 0x80 or above and so can be neither a quote nor a backslash.
        if (c != '\\') {
            out += c;
            continue;
        }
        if (pos >= text.size()) throw ETableError("a \\ ends the text");
        c = text[pos++];
        switch (c) {
            case '"':
            case '\\':
                out += c;
                break;
            case 't':
                out += '\t';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 'u': {
                // The first brace from here on is taken, even one behind the closing quote. If the
                // text's own brace is missing, the digits then contain the quote, from_chars stops
                // there and the escape is rejected.
                const auto close = text.find('}', pos);
                if (pos >= text.size() || text[pos] != '{' || close == std::string_view::npos)
                    throw ETableError("\\u needs {HEX}");
                unsigned code = 0;
                const auto digits = text.substr(pos + 1, close - pos - 1);
                const auto [end, error] =
                    std::from_chars(digits.data(), digits.data() + digits.size(), code, 16);
                if (error != std::errc() || end != digits.data() + digits.size() || digits.empty())
                    throw ETableError("\\u{" + std::string(digits) + "} is not a hex number");
                out += status::ToUtf8(std::u32string(1, static_cast<char32_t>(code)));
                pos = close + 1;
                break;
            }
            default:
                throw ETableError(std::string("unknown escape \\") + c);
        }
    }
    // The loop stops at a closing quote or at the end of the text, and just the first of these is
    // a complete text.
    if (pos >= text.size()) throw ETableError("a quoted text is not closed");
    ++pos;
    return out;
}

// For '$XY' at text[pos], the position behind its closing quote; npos if none stands there.
// A byte text is two characters, whatever they are, a quote or "|" included.
std::size_t ConversionEnd(std::string_view text, std::size_t pos) {
    // pos may equal text.size(), where compare sees an empty piece and finds no match; beyond that
    // it would throw std::out_of_range.
    if (text.compare(pos, 2, "'$") != 0) return std::string_view::npos;
    // Characters are counted, not bytes: after the first byte of a character the inner loop passes
    // its continuation bytes (10xxxxxx). For '$Ж|' end goes from pos + 2 to pos + 4 behind the two
    // bytes of Ж, then to pos + 5 behind the bar, where the quote stands, and pos + 6 is returned.
    std::size_t end = pos + 2;
    for (int characters = 0; characters < 2 && end < text.size(); ++characters) {
        ++end;
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    }
    // A text that starts like a conversion error but has no quote behind its two characters counts
    // as ordinary text here; ReadMessages reports it if it stands in the messages column.
    return end < text.size() && text[end] == '\'' ? end + 1 : std::string_view::npos;
}

// The columns of a row: split at "|" outside quoted texts.
std::vector<std::string> SplitColumns(std::string_view line) {
    std::vector<std::string> columns;
    std::string current;
    for (std::size_t pos = 0; pos < line.size();) {
        // This test has to come before those for a quote and a bar, because either may be one of
        // the two characters. In '$"|' the quote would otherwise open a text and the bar would
        // start a new column.
        if (const std::size_t end = ConversionEnd(line, pos); end != std::string_view::npos) {
            current.append(line.substr(pos, end - pos));
            pos = end;
        } else if (line[pos] == '"') {
            const std::size_t start = pos;
            // The decoded text is dropped and the raw one copied, quotes and escapes included,
            // because the column's reader decodes it again. Decoding here would lose the quotes
            // that tell a text from "-". A text that is not closed already throws at this point.
            ReadQuoted(line, pos);  // only to find its end
            current.append(line.substr(start, pos - start));
        } else if (line[pos] == '|') {
            // Blanks used to align the table go away here; blanks inside quotes stay, since the
            // quotes are then the outermost characters.
            columns.push_back(Trim(current));
            current.clear();
            ++pos;
        } else {
            current += line[pos++];
        }
    }
    // The last column has no bar behind it. So "a | b" gives two columns and "a | b |" three, the
    // third one empty.
    columns.push_back(Trim(current));
    return columns;
}

// The column's one quoted text, or none for "-".
std::optional<std::string> QuotedOrNone(const std::string& column, const char* what) {
    // A dash and "" differ: the dash gives no value, which RunRow does not compare, while "" gives
    // an empty text that the window must really show.
    if (column == "-") return std::nullopt;
    if (column.empty() || column.front() != '"')
        throw ETableError(std::string(what) + " must be \"TEXT\" or -");
    std::size_t pos = 0;
    std::string text = ReadQuoted(column, pos);
    // ReadQuoted stops behind the first text, so "a" "b" or "a" b in one column ends here with pos
    // before the end.
    if (pos != column.size()) throw ETableError(std::string(what) + ": text after the quotes");
    return text;
}

// Both limits are allowed values. The whole text must be the number: "3x" stops at the x and
// throws, as do an empty text, a leading blank or plus sign, and a number too large for int.
int ReadNumber(std::string_view text, int low, int high, const std::string& what) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high)
        throw ETableError(what + " must be a number from " + std::to_string(low) + " to " +
                          std::to_string(high) + ", not \"" + std::string(text) + "\"");
    return value;
}

// "B.L": a line of a byte's list.
void ReadLine(std::string_view arg, TAction& action) {
    const auto dot = arg.find('.');
    if (dot == std::string_view::npos) throw ETableError("a line is written BYTE.LINE");
    action.byteNumber = ReadNumber(arg.substr(0, dot), 1, 6, "a byte");
    action.line = ReadNumber(arg.substr(dot + 1), 0, 7, "a line");
}

// Names are compared exactly, letter case included.
TMenuCommand ReadCommand(std::string_view name) {
    static constexpr std::pair<std::string_view, TMenuCommand> kCommands[]{
        {"Undo", TMenuCommand::Undo},
        {"Cut", TMenuCommand::Cut},
        {"Copy", TMenuCommand::Copy},
        {"Paste", TMenuCommand::Paste},
        {"Delete", TMenuCommand::Delete},
        {"SelectAll", TMenuCommand::SelectAll},
        {"PasteValue", TMenuCommand::PasteValue}};
    for (const auto& [commandName, command] : kCommands)
        if (name == commandName) return command;
    throw ETableError("unknown menu command " + std::string(name));
}

// A key with its modifiers and an optional repeat count: Shift+Ctrl+Left*3.
void ReadKeys(std::string_view token, std::vector<TAction>& actions) {
    int repeat = 1;
    // The count is cut off first, so that what remains ends with the key. Shift+Ctrl+Left*3 sets
    // repeat to 3, the loop below collects kShift | kCtrl = 3 and leaves "Left", and three equal
    // actions are appended.
    if (const auto star = token.find('*'); star != std::string_view::npos) {
        repeat = ReadNumber(token.substr(star + 1), 1, 100, "a repeat count");
        token = token.substr(0, star);
    }
    TAction action;
    action.kind = TAction::TKind::Key;
    // Each turn takes one modifier off the front, in whatever order they are written. "Ctrl+"
    // leaves an empty key behind, which IsKeyName refuses.
    for (auto plus = token.find('+'); plus != std::string_view::npos; plus = token.find('+')) {
        const std::string_view modifier = token.substr(0, plus);
        if (modifier == "Shift")
            action.modifiers |= kShift;
        else if (modifier == "Ctrl")
            action.modifiers |= kCtrl;
        else if (modifier == "Alt")
            action.modifiers |= kAlt;
        else
            throw ETableError("unknown modifier " + std::string(modifier));
        token = token.substr(plus + 1);
    }
    if (!IsKeyName(token)) throw ETableError("unknown key " + std::string(token));
    action.key = std::string(token);
    // A repeat becomes separate actions, so RunRow checks before each press that the window is
    // still open.
    for (int i = 0; i < repeat; ++i) actions.push_back(action);
}

// An empty column gives no actions, and the row then describes the window just as it opens. A dash
// is not a way to write that: it would be read as a key name and refused.
std::vector<TAction> ReadActions(std::string_view column) {
    std::vector<TAction> actions;
    std::size_t pos = 0;
    while (true) {
        while (pos < column.size() && column[pos] == ' ') ++pos;
        if (pos >= column.size()) break;
        const std::size_t start = pos;
        const auto colon = column.find(':', pos);
        const auto space = column.find(' ', pos);
        // A colon belongs to this action when no space comes before it. In "Left*3 cell:5" the
        // space at 6 lies before the colon at 11, so "Left*3" is a key; in type:"a b" the colon
        // comes first, so "type" is the kind.
        if (colon == std::string_view::npos || (space != std::string_view::npos && space < colon)) {
            const auto end = space == std::string_view::npos ? column.size() : space;
            ReadKeys(column.substr(start, end - start), actions);
            pos = end;
            continue;
        }
        const std::string_view kind = column.substr(start, colon - start);
        pos = colon + 1;
        TAction action;
        if (kind == "type" || kind == "clip") {
            // These two kinds take a quoted text, which may itself hold spaces, so its end is
            // found by ReadQuoted and not by the next space as for the other kinds.
            if (pos >= column.size() || column[pos] != '"')
                throw ETableError(std::string(kind) + ": needs a \"TEXT\"");
            action.kind = kind == "type" ? TAction::TKind::Type : TAction::TKind::Clip;
            action.text = ReadQuoted(column, pos);
        } else {
            // find returns npos, the largest value of its type, when no space follows; min turns
            // that into the end of the column.
            const auto end = std::min(column.find(' ', pos), column.size());
            const std::string_view arg = column.substr(pos, end - pos);
            pos = end;
            if (kind == "cell") {
                action.kind = TAction::TKind::Cell;
                action.cell = ReadNumber(arg, 0, 17, "a cell");
            } else if (kind == "drag") {
                // "3-5" presses on cell 3 and releases at boundary 5. The 17 cells 0 to 16 have 18
                // boundaries, 0 to 17, which is why the second limit is one higher.
                const auto dash = arg.find('-');
                if (dash == std::string_view::npos)
                    throw ETableError("drag is written CELL-BOUNDARY");
                action.kind = TAction::TKind::Drag;
                action.cell = ReadNumber(arg.substr(0, dash), 0, 16, "a cell");
                action.toBoundary = ReadNumber(arg.substr(dash + 1), 0, 17, "a boundary");
            } else if (kind == "box" || kind == "rbox") {
                action.kind = TAction::TKind::Box;
                action.button = kind == "box" ? TButton::Left : TButton::Right;
                ReadLine(arg, action);
            } else if (kind == "text" || kind == "rtext") {
                action.kind = TAction::TKind::Text;
                action.button = kind == "text" ? TButton::Left : TButton::Right;
                ReadLine(arg, action);
            } else if (kind == "dblbox") {
                action.kind = TAction::TKind::DoubleClickBox;
                ReadLine(arg, action);
            } else if (kind == "listmenu") {
                const auto dot = arg.find('.');
                // Without a dot the command stays empty and fails the test below. Taking dot + 1
                // from npos would wrap round to 0 and yield the whole argument.
                const std::string_view command =
                    dot == std::string_view::npos ? std::string_view() : arg.substr(dot + 1);
                if (command != "CopyState" && command != "PasteValue")
                    throw ETableError("listmenu is written BYTE.CopyState or BYTE.PasteValue");
                action.kind = TAction::TKind::ListMenu;
                action.byteNumber = ReadNumber(arg.substr(0, dot), 1, 6, "a byte");
                action.listCommand = command == "CopyState" ? TListMenuCommand::CopyState
                                                            : TListMenuCommand::PasteValue;
            } else if (kind == "menu") {
                action.kind = TAction::TKind::Menu;
                action.command = ReadCommand(arg);
            } else {
                throw ETableError("unknown action " + std::string(kind));
            }
        }
        actions.push_back(std::move(action));
    }
    return actions;
}

std::vector<std::string> ReadMessages(std::string_view column) {
    std::vector<std::string> messages;
    // A dash is the one way to write "no messages". An empty column falls through to the check at
    // the end and throws, so a forgotten entry is not taken for silence.
    if (column == "-") return messages;
    std::size_t pos = 0;
    while (true) {
        while (pos < column.size() && column[pos] == ' ') ++pos;
        if (pos >= column.size()) break;
        if (column[pos] == '"') {
            messages.push_back(ReadQuoted(column, pos));
        } else if (column.compare(pos, 2, "'$") == 0) {
            // '$XY': a byte text is two characters, whatever they are.
            std::size_t end = pos + 2;
            // Counts two characters as ConversionEnd does, so both agree on where the text ends; a
            // change to one needs the same change in the other, or columns and messages would be
            // cut differently.
            for (int characters = 0; characters < 2 && end < column.size(); ++characters) {
                ++end;
                while (end < column.size() &&
                       (static_cast<unsigned char>(column[end]) & 0xC0) == 0x80)
                    ++end;
            }
            if (end >= column.size() || column[end] != '\'')
                throw ETableError("a conversion error is written '$XY' with two characters");
            // Just the two characters are passed on, as ConversionError adds the opening quote and
            // dollar sign again: '$4G' becomes "'$4G' is not a valid integer value".
            messages.push_back(ConversionError(column.substr(pos + 2, end - pos - 2)));
            pos = end + 1;
        } else {
            throw ETableError("a message is written '$XY' or \"TEXT\"");
        }
    }
    if (messages.empty()) throw ETableError("messages: write - for none");
    return messages;
}

// The columns are, in order: name, start, actions, field, ticks, messages, focus, clipboard and,
// where needed, the shell with its reason.
TRow ReadRow(const std::vector<std::string>& columns) {
    if (columns.size() != 8 && columns.size() != 9)
        throw ETableError("a row has 8 columns (9 with \"only\"), not " +
                          std::to_string(columns.size()));
    TRow row;
    row.name = columns[0];
    if (row.name.empty()) throw ETableError("a row needs a name");
    row.start = QuotedOrNone(columns[1], "start");
    row.actions = ReadActions(columns[2]);
    const std::string& field = columns[3];
    // The word "text" in front asks for the field's text alone; otherwise the column is the text
    // with its selection or caret. The two forms cannot be confused, because the second starts
    // with a quote or is a dash. A row therefore sets at most one of the two expectations.
    if (field.rfind("text ", 0) == 0)
        row.expected.fieldText = QuotedOrNone(Trim(field.substr(5)), "field text");
    else
        row.expected.fieldShown = QuotedOrNone(field, "field");
    if (columns[4] != "-") {
        row.expected.ticks = columns[4];
        // Six pairs of digits and five blanks make 17 characters. The text is kept as written and
        // compared as text in RunRow, so the case of the letters counts.
        if (columns[4].size() != 17) throw ETableError("ticks are six hex bytes");
    }
    row.expected.messages = ReadMessages(columns[5]);
    row.expected.focus = columns[6];
    if (row.expected.focus.empty()) throw ETableError("a row names the focused control");
    row.expected.clipboard = QuotedOrNone(columns[7], "clipboard");
    if (columns.size() == 9) {
        const std::string& only = columns[8];
        const auto colon = only.find(':');
        // With no colon, npos makes substr return the whole column, and the next test then throws.
        // The reason starts behind the first colon and may contain more of them.
        const std::string shell = Trim(std::string_view(only).substr(0, colon));
        if (colon == std::string::npos || (shell != "only qt" && shell != "only win32"))
            throw ETableError("the last column is \"only qt: REASON\" or \"only win32: REASON\"");
        row.only = shell == "only qt" ? TPlatform::Qt : TPlatform::Win32;
        row.reason = Trim(std::string_view(only).substr(colon + 1));
        if (row.reason.empty()) throw ETableError("a row for one shell says why");
    }
    return row;
}

// AppendByte adds to the string it is given, so an empty one is handed in to get this byte alone;
// the cast keeps the low eight bits.
std::string Hex(unsigned value) {
    std::string text;
    status::AppendByte(text, static_cast<std::uint8_t>(value));
    return text;
}

// Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on "literal" + string at -O3.
template <class... TPart>
std::string Concat(const TPart&... parts) {
    // The fold over the comma appends the parts from left to right. A part has to be something
    // append accepts by itself, such as a string, a view or a literal; a single char or a number
    // does not compile.
    std::string out;
    (out.append(parts), ...);
    return out;
}

// The quotes make blanks at either end of a text visible in a reported difference.
std::string Quoted(const std::string& text) {
    return Concat("\"", text, "\"");
}

}  // namespace

bool IsKeyName(std::string_view name) {
    // A single character must be a capital letter. The Qt driver relies on this when it computes a
    // letter's key from its distance to 'A'.
    if (name.size() == 1) return name[0] >= 'A' && name[0] <= 'Z';
    return std::find(kSpecialKeys.begin(), kSpecialKeys.end(), name) != kSpecialKeys.end();
}

// RunRow compares complete message texts, so this wording has to equal the window's own to the
// last character.
std::string ConversionError(std::string_view byteText) {
    return Concat("'$", byteText, "' is not a valid integer value");
}

TTable ParseTable(std::string_view text) {
    TTable table;
    std::set<std::string> names;
    int lineNumber = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        auto end = text.find('\n', pos);
        // A last line without a line feed ends at the end of the text; pos then becomes size + 1
        // and the loop stops.
        if (end == std::string_view::npos) end = text.size();
        const std::string line = Trim(text.substr(pos, end - pos));
        pos = end + 1;
        // Counted before blank lines and comments are skipped, so that the number is the line's
        // place in the file, starting at 1.
        ++lineNumber;
        if (line.empty() || line.front() == '#') continue;
        try {
            // Tested before the line is split into columns, so a row's name cannot begin with
            // "caption:". A later caption line replaces an earlier one.
            if (line.rfind("caption:", 0) == 0) {
                table.caption = Trim(std::string_view(line).substr(8));
                continue;
            }
            TRow row = ReadRow(SplitColumns(line));
            row.lineNumber = lineNumber;
            // insert reports false for a name it already holds. The names identify rows, so a
            // second use is a fault of the table, and that row is not added.
            if (!names.insert(row.name).second)
                throw ETableError("the name \"" + row.name + "\" is taken");
            table.rows.push_back(std::move(row));
        } catch (const ETableError& error) {
            throw ETableError("behaviour table, line " + std::to_string(lineNumber) + ": " +
                              error.what());
        }
    }
    // No single line is at fault here, so this is thrown outside the try and carries no number. A
    // caption line with nothing behind the colon counts as missing too.
    if (table.caption.empty()) throw ETableError("behaviour table: no \"caption:\" line");
    return table;
}

TTable LoadTable(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ETableError("cannot read " + path);
    std::ostringstream text;
    // An empty file leaves text empty, and ParseTable then reports the missing caption.
    text << in.rdbuf();
    return ParseTable(text.str());
}

// RunRow does not ask this itself: the caller has to leave out the rows meant for the other shell.
bool AppliesTo(const TRow& row, TPlatform platform) {
    return !row.only || *row.only == platform;
}

std::vector<std::string> RunRow(const TRow& row, const std::string& caption,
                                IWindowDriver& driver) {
    std::vector<std::string> differences;
    // Records a difference and goes on, so one run reports everything that is wrong with the row,
    // not just the first mismatch.
    const auto differ = [&differences](const std::string& what, const std::string& expected,
                                       const std::string& actual) {
        if (expected != actual)
            differences.push_back(Concat(what, ": expected ", expected, ", got ", actual));
    };
    driver.Open(row.start);
    for (const TAction& action : row.actions) {
        // Checked before an action and not after the last one, so a row may end with the action
        // that closes the window. After the break the comparisons below still run.
        if (!driver.IsOpen()) {
            differences.push_back("the window closed before the last action");
            break;
        }
        // A new kind of action needs a case here; without one it would be passed over silently.
        switch (action.kind) {
            case TAction::TKind::Type:
                driver.TypeText(action.text);
                break;
            case TAction::TKind::Key:
                driver.Key(action.key, action.modifiers);
                break;
            case TAction::TKind::Clip:
                driver.SetClipboard(action.text);
                break;
            case TAction::TKind::Cell:
                driver.ClickFieldCell(action.cell);
                break;
            case TAction::TKind::Drag:
                driver.DragInField(action.cell, action.toBoundary);
                break;
            case TAction::TKind::Box:
                driver.ClickLineBox(action.byteNumber, action.line, action.button);
                break;
            case TAction::TKind::Text:
                driver.ClickLineText(action.byteNumber, action.line, action.button);
                break;
            case TAction::TKind::DoubleClickBox:
                driver.DoubleClickLineBox(action.byteNumber, action.line);
                break;
            case TAction::TKind::Menu:
                driver.ContextMenu(action.command);
                break;
            case TAction::TKind::ListMenu:
                driver.ListContextMenu(action.byteNumber, action.listCommand);
                break;
        }
    }

    const bool open = driver.IsOpen();
    const TExpected& expected = row.expected;
    // Once the window is closed, or should be, the focus alone is compared and the field and ticks
    // are left unread. Expecting "MaskEdit1" on a closed window reports "closed"; expecting
    // "closed" on an open one reports the control that has the focus.
    if (expected.focus == "closed" || !open) {
        differ("focus", expected.focus, open ? driver.FocusName() : std::string("closed"));
    } else {
        if (expected.fieldShown)
            differ("field", Quoted(*expected.fieldShown), Quoted(driver.FieldShown()));
        if (expected.fieldText)
            differ("field text", Quoted(*expected.fieldText), Quoted(driver.FieldText()));
        if (expected.ticks) {
            std::string ticks;
            // Builds the same form as the table's column, bytes 1 to 6 with one blank between
            // them, because the two are compared as text.
            for (int n = 1; n <= 6; ++n) {
                if (n > 1) ticks += ' ';
                ticks += Hex(driver.Ticks(n));
            }
            differ("ticks", *expected.ticks, ticks);
        }
        differ("focus", expected.focus, driver.FocusName());
    }
    const std::vector<TMessage> messages = driver.Messages();
    std::string expectedTexts, actualTexts;
    // Each message gets a blank in front, so two messages read [ "a" "b" ] and none reads [ ].
    // Comparing the joined lists finds a missing, additional or misplaced message in one step.
    for (const std::string& text : expected.messages) expectedTexts += Concat(" ", Quoted(text));
    for (const TMessage& message : messages) {
        actualTexts += Concat(" ", Quoted(message.text));
        differ(Concat("caption of ", Quoted(message.text)), Quoted(caption),
               Quoted(message.caption));
    }
    differ("messages", Concat("[", expectedTexts, " ]"), Concat("[", actualTexts, " ]"));
    if (expected.clipboard)
        differ("clipboard", Quoted(*expected.clipboard), Quoted(driver.Clipboard()));
    // Comes after the last reading, since a driver may drop its window and the recorded messages
    // here.
    driver.Close();
    return differences;
}

}  // namespace behaviour
