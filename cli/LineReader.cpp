#include "LineReader.h"

#include <algorithm>
#include <cstring>

#include "Utf16.h"
#include "Utf8.h"
#include "ValueScanner.h"

namespace decode {
namespace {

constexpr std::size_t kBlock = std::size_t{1} << 17;  // the reading stays in the second-level cache
constexpr std::size_t kFirstBlock = std::size_t{64} << 10;
using reading::kMaxLineLength;

// A file that Notepad saved as "Unicode": UTF-16 after a byte-order mark, handed on as UTF-8.
class TUtf16Input : public IInput {
public:
    TUtf16Input(IInput& raw, bool bigEndian, std::string rest)
        : raw_(raw), bigEndian_(bigEndian), bytes_(std::move(rest)) {}

    std::size_t Read(char* buffer, std::size_t size) override {
        while (at_ == text_.size()) {
            text_.clear();
            at_ = 0;
            if (ended_) return 0;
            char more[64 * 1024];
            const std::size_t got = raw_.Read(more, sizeof more);
            bytes_.append(more, got);
            ended_ = got == 0;
            Convert();
        }
        const std::size_t count = std::min(size, text_.size() - at_);
        std::memcpy(buffer, text_.data() + at_, count);
        at_ += count;
        return count;
    }
    std::string Error() const override { return raw_.Error(); }

private:
    // Whole code units, and a surrogate pair only when both halves are here; at the end, a
    // lone half or byte becomes U+FFFD.
    void Convert() {
        std::u16string units;
        units.reserve(bytes_.size() / 2);
        std::size_t i = 0;
        for (; i + 1 < bytes_.size(); i += 2) {
            const auto a = static_cast<unsigned char>(bytes_[i]);
            const auto b = static_cast<unsigned char>(bytes_[i + 1]);
            units += static_cast<char16_t>(bigEndian_ ? a << 8 | b : b << 8 | a);
        }
        const std::size_t take = ended_ ? units.size() : WholeUtf16(units);
        i = 2 * take;
        AppendUtf8FromUtf16(text_, std::u16string_view(units).substr(0, take));
        if (ended_ && i < bytes_.size()) {
            status::AppendUtf8(text_, U'\uFFFD');
            i = bytes_.size();
        }
        bytes_.erase(0, i);
    }

    IInput& raw_;
    bool bigEndian_;
    std::string bytes_;  // read, not yet converted
    std::string text_;   // converted, not yet handed out
    std::size_t at_ = 0;
    bool ended_ = false;
};

}  // namespace

TLineReader::TLineReader(IInput& input) : raw_(input), input_(&input) {}
TLineReader::~TLineReader() = default;

std::string TLineReader::Error() const {
    return input_->Error();
}

// The next line of what is read, or false when more must be read first (or, at the end, the
// last line without its LF).
bool TLineReader::Take(TLine& line) {
    if (begin_ != end_) {
        if (const char* newline = static_cast<const char*>(
                std::memchr(from_, '\n', static_cast<std::size_t>(end_ - from_)))) {
            const auto length = static_cast<std::size_t>(newline - begin_);
            if (skipping_) {
                // The CR of a CR LF is the line end, not the line.
                const bool cr = length > 0 ? begin_[length - 1] == '\r' : skippedCr_;
                line = {{}, skipped_ + length - (cr ? 1 : 0)};
                skipping_ = false;
            } else {
                line = {{begin_, length}, 0};
            }
            begin_ = from_ = newline + 1;
            return true;
        }
    }
    if (!ended_) return false;
    if (skipping_) {
        skipping_ = false;
        line = {{}, skipped_ - (skippedCr_ ? 1 : 0)};
        return true;
    }
    if (begin_ == end_) return false;
    line = {{begin_, static_cast<std::size_t>(end_ - begin_)}, 0};
    begin_ = from_ = end_;
    return true;
}

// Reads a block after the start of a line that the last block cut.
void TLineReader::Fill() {
    std::size_t kept = static_cast<std::size_t>(end_ - begin_);
    // A line of the limit may be held with the CR of its CR LF.
    const bool cr = kept > 0 && begin_[kept - 1] == '\r';
    if (skipping_ || kept > kMaxLineLength + (cr ? 1 : 0)) {
        skipped_ = (skipping_ ? skipped_ : 0) + kept;
        if (kept > 0) skippedCr_ = cr;
        skipping_ = true;
        kept = 0;
    } else if (kept > 0 && begin_ != buffer_.get()) {
        std::memmove(buffer_.get(), begin_, kept);
    }
    Reserve(kept);
    char* const buffer = buffer_.get();
    const std::size_t room = std::min(kBlock, capacity_ - kept);
    std::size_t size = input_->Read(buffer + kept, room);
    full_ = size == room;
    if (first_) {
        first_ = false;
        // The byte-order mark may come one byte per read from a pipe.
        while (size == 1 && (buffer[0] == '\xFF' || buffer[0] == '\xFE')) {
            const std::size_t more = input_->Read(buffer + 1, room - 1);
            if (more == 0) break;
            size += more;
        }
        if (size >= 2 && (buffer[0] == '\xFF' || buffer[0] == '\xFE') &&
            buffer[1] == (buffer[0] == '\xFF' ? '\xFE' : '\xFF')) {
            utf16_ = std::make_unique<TUtf16Input>(raw_, buffer[0] == '\xFE',
                                                   std::string(buffer + 2, size - 2));
            input_ = utf16_.get();
            begin_ = from_ = end_ = buffer;
            return;
        }
    }
    ended_ = size == 0;
    begin_ = buffer;
    from_ = buffer + kept;
    end_ = buffer + kept + size;
}

// Room for `kept` bytes of a line and a block after them. A small input never needs the whole
// megabytes; a big one reads in blocks of kBlock once a read has filled its room.
void TLineReader::Reserve(std::size_t kept) {
    constexpr std::size_t kLimit = kMaxLineLength + kBlock;
    const std::size_t need =
        std::min(full_ ? kept + kBlock : kept + std::max(kept, kFirstBlock), kLimit);
    if (need <= capacity_) return;
    // Doubled at least, so that a long line read a byte at a time is copied few times.
    const std::size_t want = std::max(need, std::min(2 * capacity_, kLimit));
    // Not cleared: only what reads bring is looked at.
    auto bigger = std::make_unique_for_overwrite<char[]>(want);
    if (kept > 0) std::memcpy(bigger.get(), buffer_.get(), kept);
    buffer_ = std::move(bigger);
    capacity_ = want;
}

}  // namespace decode
