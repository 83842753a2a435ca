#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Encoding.h"
#include "Output.h"

// The whole of fpstatus-decode behind its command line, with the outside world passed in.
namespace decode {

// As grep's: a value was printed (with --strict, and nothing was refused).
inline constexpr int kExitDecoded = 0;
// No value was printed (with --strict, or something was refused).
inline constexpr int kExitNotDecoded = 1;
// An error: in the options, reading an input, writing the output.
inline constexpr int kExitError = 2;
inline constexpr int kExitUsage = kExitError;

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
    // How text goes to standard output and error (ChooseOutput, Encoding.h): called once the
    // options are read, before anything but a usage error is written.
    virtual void ChooseEncoding(ETextEncoding encoding, bool json) {
        (void)encoding;
        (void)json;
    }
};

// `args` without the program name, in UTF-8. Without `fastPath` every line goes through the
// full reading, as the fuzzers compare.
int RunDecode(const std::vector<std::string>& args, ISystem& system, bool fastPath = true);

// errno's meaning in Russian: the common ones named, the rest by number.
std::string SystemError(int errorNumber);

}  // namespace decode
