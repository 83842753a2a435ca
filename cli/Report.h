#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Explanation.h"
#include "Output.h"
#include "StatusReport.h"
#include "ValueScanner.h"

// What the program prints for each value read: a block of text for a person, or one JSON
// object per line for a script.
namespace decode {

// Where a value came from: a value argument, or a line of a file or of standard input.
struct TOrigin {
    enum class EKind { Argument, StandardInput, File };
    EKind kind = EKind::Argument;
    std::string_view file;     // for EKind::File, as the user named it
    std::uint64_t number = 0;  // the argument's position or the line's number, from 1
    std::uint64_t last = 0;    // arguments read as one line: the last one's position
};

// How text output looks, besides the values themselves.
struct TReportStyle {
    bool allLines = false;     // all 48 lines, the set ones ticked
    bool lineNumbers = false;  // each result starts with its line number
    bool fileNames = false;    // ... and its file's name
    bool color = false;        // escape sequences for a terminal
};

// The reading rule, which the windows share (reading/).
using reading::AppendExplanation;
using reading::EReason;
using reading::Explain;
using reading::kMaxLineLength;
using reading::kRunTextLimit;
using reading::ReasonName;
using reading::ScanLine;
using reading::TRun;
using reading::TScanResult;
using reading::TScanRules;
using status::TStatusBytes;

// The conditions that appeared (+) and went (-) from `before` to `after`: text lines, or the
// JSON members "appeared" and "disappeared" (with a comma in front).
void AppendChangeLines(std::string& out, const TStatusBytes& before, const TStatusBytes& after,
                       bool color);
void AppendChangeJson(std::string& out, const TStatusBytes& before, const TStatusBytes& after);

class TReport {
public:
    enum class EFormat { Text, Json };
    TReport(EFormat format, const TReportStyle& style, IOutput& out, IOutput& err);
    ~TReport();
    TReport(const TReport&) = delete;
    TReport& operator=(const TReport&) = delete;

    // Output is gathered and written in batches, except on a terminal, where each failure
    // in text form is shown at once, after the values before it.
    void Value(const TOrigin& origin, const TStatusBytes& bytes);
    void Failure(const TOrigin& origin, const TScanResult& result);
    // With --changes: a value whose conditions differ from the previous one's (none for the
    // first), with what appeared and what went.
    void Change(const TOrigin& origin, const std::optional<TStatusBytes>& before,
                const TStatusBytes& after);
    // A line of standard error of the program's own, in order with the rest.
    void Complaint(const std::string& text);
    // Writes what is gathered, as before waiting for more input; false once a write failed,
    // after which nothing more is written.
    bool Flush();
    // The message for the first write that failed; empty while all went well.
    const std::string& WriteFailure() const { return writeFailure_; }

private:
    void TextValue(const TOrigin& origin, const TStatusBytes& bytes);
    void JsonValue(const TOrigin& origin, const TStatusBytes& bytes);
    void TextOrigin(const TOrigin& origin, std::string& out);
    void JsonOrigin(const TOrigin& origin);
    void Prepare(const TOrigin& origin);
    void AppendLineNumber(std::string& out, std::uint64_t number);

    EFormat format_;
    TReportStyle style_;
    IOutput& out_;
    IOutput& err_;
    static constexpr std::size_t kBatchSize = 1 << 20;
    std::string batch_;   // for standard output
    std::string errors_;  // for standard error
    std::string writeFailure_;
    // What names the current input, made safe once per file rather than once per line.
    TOrigin::EKind preparedKind_ = TOrigin::EKind::Argument;
    std::string preparedFile_;
    const char* preparedAt_ = nullptr;
    std::array<char, 24> numberText_{};  // the last number's digits, at the end
    std::size_t numberLength_ = 0;
    std::uint64_t number_ = 0;
    std::string textOrigin_;    // up to the number: "журнал.log, строка "
    std::string jsonOrigin_;    // up to the number: {"input":"журнал.log","line":
    std::string numberPrefix_;  // with --line-number: "журнал.log:"
    // The text form's lines of a value; it keeps each byte's lines made, as JsonBlock does.
    status::TReportText text_;
    // A byte's JSON object for each of its 256 values.
    const std::string& JsonBlock(std::size_t byteIndex, std::uint8_t value);
    std::string MakeJsonBlock(std::size_t byteIndex, std::uint8_t value) const;
    status::TByteBlocks jsonBlocks_;
};

}  // namespace decode
