#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "StatusCodec.h"
#include "Utf8.h"

// Any UTF-8 as the field's text, read into six lists through the interface the window
// implements, then written back. The expectations are worked out here from the characters
// themselves, not with the codec's own helpers.
namespace {

using status::kByteCount;
using status::kLineCount;

// Lists start in a state that no byte text can leave unnoticed: every byte differs, and no
// start value reads the same with its bits reversed.
constexpr std::array<unsigned, kByteCount> kStartValues{0x1E, 0xC4, 0x03, 0xB8, 0x71, 0x2A};

class TRecordingFlags : public status::IStatusFlags {
public:
    TRecordingFlags() {
        for (int n = 0; n < kByteCount; ++n)
            for (int line = 0; line < kLineCount; ++line)
                states[n][line] = (kStartValues[n] >> (7 - line)) & 1u;
    }
    bool Checked(int byteNumber, int line) const override {
        FUZZ_CHECK(InRange(byteNumber, line), "read of byte %d line %d", byteNumber, line);
        return states[byteNumber - 1][line];
    }
    void SetChecked(int byteNumber, int line, bool checked) override {
        FUZZ_CHECK(InRange(byteNumber, line), "write of byte %d line %d", byteNumber, line);
        states[byteNumber - 1][line] = checked;
        ++writes[byteNumber - 1][line];
    }
    unsigned Value(int byteNumber) const {
        unsigned value = 0;
        for (int line = 0; line < kLineCount; ++line)
            if (states[byteNumber - 1][line]) value |= 0x80u >> line;
        return value;
    }

    std::array<std::array<bool, kLineCount>, kByteCount> states{};
    std::array<std::array<int, kLineCount>, kByteCount> writes{};

private:
    static bool InRange(int byteNumber, int line) {
        return byteNumber >= 1 && byteNumber <= kByteCount && line >= 0 && line < kLineCount;
    }
};

int HexValue(char32_t ch) {
    if (ch >= U'0' && ch <= U'9') return static_cast<int>(ch - U'0');
    if (ch >= U'A' && ch <= U'F') return static_cast<int>(ch - U'A') + 10;
    if (ch >= U'a' && ch <= U'f') return static_cast<int>(ch - U'a') + 10;
    return -1;
}

struct TExpectedByte {
    std::u32string chars;  // the byte's two characters; a blank where the text is too short
    int value = -1;        // -1: not a hex number
};

TExpectedByte ByteOf(const std::u32string& text, int byteNumber) {
    TExpectedByte byte;
    for (std::size_t pos = 3 * static_cast<std::size_t>(byteNumber - 1), i = 0; i < 2; ++i)
        byte.chars += pos + i < text.size() ? text[pos + i] : U' ';
    const int high = HexValue(byte.chars[0]), low = HexValue(byte.chars[1]);
    if (high >= 0 && low >= 0) byte.value = high * 16 + low;
    return byte;
}

char32_t HexDigit(unsigned digit) {
    return U"0123456789ABCDEF"[digit & 0xF];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::u32string text = fuzzutf8::Decode(data, size);
    std::array<TExpectedByte, kByteCount> bytes;
    for (int n = 1; n <= kByteCount; ++n) bytes[n - 1] = ByteOf(text, n);

    // Each message is compared as it comes with the next byte that is not hex.
    TRecordingFlags flags;
    int next = 0;  // index of the byte the next message must be about
    int messages = 0;
    const status::TMessageReceiver report = [&](const std::string& message) {
        ++messages;
        while (next < kByteCount && bytes[next].value >= 0) ++next;
        FUZZ_CHECK(next < kByteCount, "message \"%s\" with no byte left to report",
                   message.c_str());
        const TExpectedByte& byte = bytes[next++];
        FUZZ_CHECK(
            message == "'$" + fuzzutf8::Encode(byte.chars) + "' is not a valid integer value",
            "byte %d reported as \"%s\"", next, message.c_str());
    };

    status::ReadStatusText(text, flags, report);

    int badBytes = 0;
    std::array<unsigned, kByteCount> values{};
    for (int n = 1; n <= kByteCount; ++n) {
        const TExpectedByte& byte = bytes[n - 1];
        const auto& writes = flags.writes[n - 1];
        if (byte.value < 0) {
            ++badBytes;
            values[n - 1] = kStartValues[n - 1];
            for (int line = 0; line < kLineCount; ++line)
                FUZZ_CHECK(writes[line] == 0, "byte %d is not hex, yet line %d was set", n, line);
        } else {
            values[n - 1] = static_cast<unsigned>(byte.value);
            for (int line = 0; line < kLineCount; ++line)
                FUZZ_CHECK(writes[line] == 1, "byte %d line %d set %d times", n, line,
                           writes[line]);
        }
        FUZZ_CHECK(flags.Value(n) == values[n - 1], "byte %d reads %02X, expected %02X", n,
                   flags.Value(n), values[n - 1]);
    }
    FUZZ_CHECK(messages == badBytes, "%d messages for %d bytes that are not hex", messages,
               badBytes);

    messages = 0;
    const std::u32string written = status::WriteStatusText(flags, report);
    FUZZ_CHECK(messages == 0, "writing reported %d messages", messages);
    FUZZ_CHECK(written.size() == 17, "written back as %zu characters", written.size());
    for (int n = 1; n <= kByteCount; ++n) {
        const std::size_t pos = 3 * static_cast<std::size_t>(n - 1);
        FUZZ_CHECK(written[pos] == HexDigit(values[n - 1] >> 4) &&
                       written[pos + 1] == HexDigit(values[n - 1]) &&
                       (n == kByteCount || written[pos + 2] == U' '),
                   "byte %d written back as \"%s\", expected %02X", n,
                   fuzzutf8::Encode(written).c_str(), values[n - 1]);
    }
    return 0;
}
