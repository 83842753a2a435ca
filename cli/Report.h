#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>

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
};

// The Russian explanation of why a line holds no value: what was found, what was expected.
void AppendExplanation(std::string& out, const TScanResult& result);
// A short stable name of the reason, for scripts.
std::string_view ReasonName(EReason reason);

class TReport {
public:
    enum class EFormat { Text, Json };
    TReport(EFormat format, bool allLines, IOutput& out, IOutput& err);
    ~TReport();
    TReport(const TReport&) = delete;
    TReport& operator=(const TReport&) = delete;

    // Output is gathered and written in batches, except on a terminal, where each failure
    // in text form is shown at once, after the values before it.
    void Value(const TOrigin& origin, const TStatusBytes& bytes);
    void Failure(const TOrigin& origin, const TScanResult& result);
    // Writes what is gathered, as before waiting for more input.
    void Flush();

private:
    void TextValue(const TOrigin& origin, const TStatusBytes& bytes);
    void JsonValue(const TOrigin& origin, const TStatusBytes& bytes);
    void TextOrigin(const TOrigin& origin, std::string& out);
    void JsonOrigin(const TOrigin& origin);
    void Prepare(const TOrigin& origin);

    EFormat format_;
    bool allLines_;
    IOutput& out_;
    IOutput& err_;
    static constexpr std::size_t kBatchSize = 64 * 1024;
    std::string batch_;   // for standard output
    std::string errors_;  // for standard error
    std::string explanation_;
    // What names the current input, made safe once per file rather than once per line.
    TOrigin::EKind preparedKind_ = TOrigin::EKind::Argument;
    std::string preparedFile_;
    std::string textOrigin_;  // up to the number: "журнал.log, строка "
    std::string jsonOrigin_;  // up to the number: {"input":"журнал.log","line":
    // The text form's lines of a value; it keeps each byte's lines made, as JsonBlock does.
    status::TReportText text_;
    // A byte's JSON object for each of its 256 values, made when first needed: a value is
    // printed a million times, and a byte takes few values in one log.
    const std::string& JsonBlock(std::size_t byteIndex, std::uint8_t value);
    std::string MakeJsonBlock(std::size_t byteIndex, std::uint8_t value) const;
    std::array<std::array<std::string, 256>, status::kByteCount> jsonBlocks_;
    std::array<std::bitset<256>, status::kByteCount> jsonMade_;
};

}  // namespace decode
