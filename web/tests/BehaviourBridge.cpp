// The behaviour table's own parser and runner (tests/behaviour), compiled to WebAssembly, with
// a window driver whose every call is one request to the page's test (behaviour.test.mjs): the
// web window is judged by exactly the code that judges the desktop windows. A request is a line
// of text "OPERATION\x1fARGUMENT..."; the answer comes back through bb_input.
#include <memory>
#include <string>
#include <vector>

#include "BehaviourTable.h"
#include "FieldMenuText.h"

namespace {

std::string input;
std::string result;
std::unique_ptr<behaviour::TTable> table;

constexpr char kUnit = '\x1f';    // between the fields of a request or an answer
constexpr char kRecord = '\x1e';  // between the messages of an answer

}  // namespace

#define BB_EXPORT extern "C" __attribute__((used, visibility("default")))
// The page's test answers a request; the answer's length, its bytes put in through bb_input.
extern "C" __attribute__((import_module("driver"), import_name("call"))) unsigned DriverCall(
    const char* request, unsigned length);

namespace {

class TBridgeDriver final : public behaviour::IWindowDriver {
public:
    void Open(const std::optional<std::string>& start) override {
        Call({"Open", start ? "1" : "0", start.value_or("")});
    }
    void Close() override { Call({"Close"}); }
    void TypeText(const std::string& text) override { Call({"TypeText", text}); }
    void Key(const std::string& name, unsigned modifiers) override {
        Call({"Key", name, std::to_string(modifiers)});
    }
    void ClickFieldCell(int cell) override { Call({"ClickFieldCell", std::to_string(cell)}); }
    void DragInField(int fromCell, int toBoundary) override {
        Call({"DragInField", std::to_string(fromCell), std::to_string(toBoundary)});
    }
    void ClickLineBox(int byteNumber, int line, behaviour::TButton button) override {
        Call({"ClickLineBox", std::to_string(byteNumber), std::to_string(line), Button(button)});
    }
    void ClickLineText(int byteNumber, int line, behaviour::TButton button) override {
        Call({"ClickLineText", std::to_string(byteNumber), std::to_string(line), Button(button)});
    }
    void DoubleClickLineBox(int byteNumber, int line) override {
        Call({"DoubleClickLineBox", std::to_string(byteNumber), std::to_string(line)});
    }
    void SetClipboard(const std::string& text) override { Call({"SetClipboard", text}); }
    void ContextMenu(behaviour::TMenuCommand command) override {
        Call({"ContextMenu", std::string(behaviour::FieldMenuText(command))});
    }
    void ListContextMenu(int byteNumber, behaviour::TListMenuCommand command) override {
        Call({"ListContextMenu", std::to_string(byteNumber),
              std::to_string(static_cast<int>(command))});
    }
    bool IsOpen() override { return Call({"IsOpen"}) == "1"; }
    std::string FieldShown() override { return Call({"FieldShown"}); }
    std::string FieldText() override { return Call({"FieldText"}); }
    unsigned Ticks(int byteNumber) override {
        return static_cast<unsigned>(std::stoul(Call({"Ticks", std::to_string(byteNumber)})));
    }
    std::string FocusName() override { return Call({"FocusName"}); }
    std::vector<behaviour::TMessage> Messages() override {
        // Each message is "CAPTION\x1fTEXT", the messages one after another, each ended by
        // \x1e.
        const std::string answer = Call({"Messages"});
        std::vector<behaviour::TMessage> messages;
        for (std::size_t pos = 0; pos < answer.size();) {
            const std::size_t end = answer.find(kRecord, pos);
            const std::string one = answer.substr(pos, end - pos);
            const std::size_t unit = one.find(kUnit);
            messages.push_back({one.substr(unit + 1), one.substr(0, unit)});
            if (end == std::string::npos) break;
            pos = end + 1;
        }
        return messages;
    }
    std::string Clipboard() override { return Call({"Clipboard"}); }

private:
    static std::string Button(behaviour::TButton button) {
        return button == behaviour::TButton::Right ? "right" : "left";
    }
    static std::string Call(const std::vector<std::string>& fields) {
        std::string request;
        for (const std::string& field : fields) {
            if (!request.empty()) request += kUnit;
            request += field;
        }
        const unsigned length = DriverCall(request.data(), static_cast<unsigned>(request.size()));
        return input.substr(0, length);
    }
};

}  // namespace

BB_EXPORT char* bb_input(unsigned size) {
    input.resize(size);
    return input.data();
}

BB_EXPORT const char* bb_result() {
    return result.data();
}

// Reads the table from the input; the number of rows, or -1 with the reason in the result.
BB_EXPORT int bb_parse(unsigned length) {
    try {
        table = std::make_unique<behaviour::TTable>(
            behaviour::ParseTable(std::string_view(input).substr(0, length)));
        return static_cast<int>(table->rows.size());
    } catch (const behaviour::ETableError& error) {
        result = error.what();
        return -1;
    }
}

// Row n as "NAME\x1fONLY\x1fREASON" (ONLY: "", "qt" or "win32"); its length.
BB_EXPORT unsigned bb_row(int n) {
    const behaviour::TRow& row = table->rows.at(static_cast<std::size_t>(n));
    const std::string only = !row.only                               ? ""
                             : *row.only == behaviour::TPlatform::Qt ? "qt"
                                                                     : "win32";
    result = row.name + kUnit + only + kUnit + row.reason;
    return static_cast<unsigned>(result.size());
}

// Runs row n against the page: what differed, one line each (empty: it passed); its length.
BB_EXPORT unsigned bb_run(int n) {
    TBridgeDriver driver;
    std::string differences;
    for (const std::string& line :
         behaviour::RunRow(table->rows.at(static_cast<std::size_t>(n)), table->caption, driver)) {
        differences += line;
        differences += '\n';
    }
    result = differences;
    return static_cast<unsigned>(result.size());
}
