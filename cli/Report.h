#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "Output.h"
#include "StatusValue.h"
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
std::string Explain(const TScanResult& result);
// A short stable name of the reason, for scripts.
std::string_view ReasonName(EReason reason);
// "строка 3", "журнал.txt, строка 3", "аргумент 2".
std::string DescribeOrigin(const TOrigin& origin);

class TReport {
public:
    enum class EFormat { Text, Json };
    TReport(EFormat format, bool allLines, IOutput& out, IOutput& err);

    void Value(const TOrigin& origin, const TStatusBytes& bytes);
    void Failure(const TOrigin& origin, const TScanResult& result);

private:
    void TextValue(const TOrigin& origin, const TStatusBytes& bytes);
    void JsonValue(const TOrigin& origin, const TStatusBytes& bytes);
    void JsonOrigin(const TOrigin& origin);

    EFormat format_;
    bool allLines_;
    IOutput& out_;
    IOutput& err_;
    std::string record_;
    // Each line's output prepared once, as a 48-line value is printed a million times.
    std::array<std::string, status::kByteCount> textHeadings_;
    std::array<std::string, status::kByteCount> jsonHeadings_;
    std::array<std::array<std::array<std::string, 2>, status::kLineCount>, status::kByteCount>
        textLines_, jsonLines_;  // [byte][line][set]
};

}  // namespace decode
