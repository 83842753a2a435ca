#pragma once

#include <string>
#include <variant>
#include <vector>

#include "BitRef.h"

// The command line, read the way GNU programs read theirs: short options may be bundled
// (-aj), a long option may be shortened while it stays unambiguous, "--" ends the options.
namespace decode {

struct TOptions {
    enum class EAction { Decode, Encode, Help, Version };
    EAction action = EAction::Decode;
    bool allLines = false;
    bool json = false;
    std::vector<std::string> files;   // "-" is standard input
    std::vector<std::string> values;  // values to decode, one per argument
    std::vector<TBitRef> bits;        // lines to compose with --encode
};

struct TUsageError {
    std::string message;
};

std::variant<TOptions, TUsageError> ParseOptions(const std::vector<std::string>& args);

std::string HelpText();
std::string VersionText();

}  // namespace decode
