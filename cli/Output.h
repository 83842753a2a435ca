#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Where the program's bytes go and come from, so that the whole program runs in a test
// against strings as it runs against files and a terminal.
namespace decode {

class IOutput {
public:
    virtual ~IOutput() = default;
    // Called with whole records (complete lines of complete UTF-8 characters); false when
    // the bytes could not be written (a closed pipe, a full disk), with the reason in Error.
    virtual bool Write(std::string_view text) = 0;
    virtual std::string Error() const { return {}; }
    // A terminal shows standard output and error as one stream, in the order written.
    virtual bool IsTerminal() const { return false; }
    // Whether escape sequences for colour show as colour rather than as text.
    virtual bool ShowsColor() const { return IsTerminal(); }
};

class IInput {
public:
    virtual ~IInput() = default;
    // Up to `size` bytes into `buffer`; 0 at the end of the input or on an error.
    virtual std::size_t Read(char* buffer, std::size_t size) = 0;
    // Why reading stopped early; empty after a clean end.
    virtual std::string Error() const = 0;
    // A person typing, who may not know that the program waits for them.
    virtual bool IsTerminal() const { return false; }
};

}  // namespace decode
