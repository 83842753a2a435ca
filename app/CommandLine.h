#pragma once

#include <string>
#include <vector>

// What fpstatus makes of its arguments before any window or display is touched: its own two
// options, the standard options of every Qt program (passed on to Qt), and anything else as a
// usage error.
namespace commandline {

enum class EAction { Run, Help, Version, UsageError };

struct TCommandLine {
    EAction action = EAction::Run;
    std::string error;  // for UsageError: what was wrong, in Russian
};

// args without the program's name.
TCommandLine Read(const std::vector<std::string>& args);

std::string VersionText();
std::string HelpText();
// The whole message for a usage error, for standard error.
std::string UsageErrorText(const std::string& error);

constexpr int kExitUsage = 2;

}  // namespace commandline
