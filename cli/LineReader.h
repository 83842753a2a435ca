#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "Output.h"

// The lines of an input, apart from what is made of them: read in blocks, each line found
// where it lies in its block, a line cut by a block's end moved to the buffer's start to be
// completed by the next read; a line longer than the reading rule holds skipped unheld; a
// byte-order mark of UTF-16 (Notepad's "Unicode") turns the input into UTF-8 first.
namespace decode {

class TLineReader {
public:
    struct TLine {
        std::string_view text;      // without its LF; valid until the next call
        std::uint64_t tooLong = 0;  // > 0: a line too long to hold, this long without its line end
    };

    explicit TLineReader(IInput& input);
    ~TLineReader();
    TLineReader(const TLineReader&) = delete;
    TLineReader& operator=(const TLineReader&) = delete;

    // The next line; false at the input's end, or when `beforeRead`, asked before each read of
    // the input, says false.
    template <typename TBeforeRead>
    bool Next(TLine& line, TBeforeRead&& beforeRead) {
        while (!Take(line)) {
            if (ended_ || !beforeRead()) return false;
            Fill();
        }
        return true;
    }
    // The input began with a byte-order mark of UTF-16: its lines are UTF-8 now.
    bool Utf16() const { return utf16_ != nullptr; }
    // Why the input stopped early; empty after a clean end.
    std::string Error() const;

private:
    bool Take(TLine& line);
    void Fill();
    void Reserve(std::size_t kept);

    IInput& raw_;
    IInput* input_;
    std::unique_ptr<IInput> utf16_;
    std::unique_ptr<char[]> buffer_;
    std::size_t capacity_ = 0;
    const char* begin_ = nullptr;  // the next line's start
    const char* from_ = nullptr;   // where to look for its LF: the kept start holds none
    const char* end_ = nullptr;    // the end of what was read
    bool first_ = true;            // no read yet
    bool full_ = false;            // the last read filled all the room it had
    bool ended_ = false;           // a read returned nothing
    bool skipping_ = false;        // inside a line too long to hold
    std::uint64_t skipped_ = 0;
    bool skippedCr_ = false;  // the last byte skipped was a CR
};

}  // namespace decode
