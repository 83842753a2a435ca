#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Output.h"

// The whole of fpstatus-decode behind its command line, with the outside world passed in.
namespace decode {

// Values were found, and no line close to a value, no argument and no input was refused.
inline constexpr int kExitDecoded = 0;
// Something was refused or not read, or no value was found at all.
inline constexpr int kExitNotDecoded = 1;
inline constexpr int kExitUsage = 2;

class ISystem {
public:
    virtual ~ISystem() = default;
    // Opens a file exactly as the user named it (no shell, no patterns); nullptr and a
    // Russian reason when it cannot be opened.
    virtual std::unique_ptr<IInput> Open(const std::string& path, std::string& error) = 0;
    virtual IInput& StandardInput() = 0;
    virtual IOutput& Out() = 0;
    virtual IOutput& Err() = 0;
    // An environment variable's value, if it is set.
    virtual std::optional<std::string> Variable(const std::string& name) const = 0;
};

// `args` without the program name, in UTF-8. Without `fastPath` every line goes through the
// full reading, as the fuzzers compare.
int RunDecode(const std::vector<std::string>& args, ISystem& system, bool fastPath = true);

// errno's meaning in Russian: the common ones named, the rest by number.
std::string SystemError(int errorNumber);

}  // namespace decode
