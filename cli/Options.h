#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "BitRef.h"
#include "Encoding.h"

// The command line, read the way GNU programs read theirs: short options may be bundled
// (-aj), a long option may be shortened while it stays unambiguous, "--" ends the options.
namespace decode {

struct TOptions {
    enum class EAction { Decode, Changes, Encode, Diff, Help, Version };
    enum class EColor { Auto, Always, Never };
    EAction action = EAction::Decode;
    bool allLines = false;
    bool json = false;
    bool lineNumbers = false;
    bool verbose = false;  // every line without a value is reported, not only those close to one
    bool strict = false;   // explained numbers are refusals too, and a refusal makes the exit 1
    EColor color = EColor::Auto;
    ETextEncoding encoding = ETextEncoding::Auto;  // of text to a pipe or a file
    int at = 0;                         // 0: a value is exactly six bytes; N: from byte N on
    std::vector<std::string> files;     // "-" is standard input
    std::vector<std::string> values;    // values to decode, one per argument
    std::vector<TBitRef> bits;          // lines to compose with --encode
    std::vector<TBitRef> requiredBits;  // --bit: only values with all of these set
};

struct TUsageError {
    std::string message;
};

std::variant<TOptions, TUsageError> ParseOptions(const std::vector<std::string>& args);

std::string HelpText();
// An argument that holds one byte and nothing else ("0A", "0x0A,"): unquoted bytes, each an
// argument of its own, are read together.
bool IsOneByte(std::string_view arg);
std::string VersionText();

}  // namespace decode
