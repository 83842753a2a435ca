#pragma once

#include <array>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "StatusLayout.h"
#include "StatusValue.h"
#include "Utf8.h"

// The text form of the six status bytes ("00 00 00 00 00 00") and the conversions between
// the two characters of one byte and the eight check states of its list. Texts are held as
// UTF-32 so that one element is one character, whatever the user pasted.
namespace status {

// Position (0-based) of the high digit of status byte 1..kByteCount in a status text.
constexpr int HighDigitPos(int byteNumber) {
    return 3 * (byteNumber - 1);
}

// The six lists as the codec sees them: the check state of one line (0..kLineCount-1) of one
// status byte (1..kByteCount), read and set.
class IStatusFlags {
public:
    virtual ~IStatusFlags() = default;
    virtual bool Checked(int byteNumber, int line) const = 0;
    virtual void SetChecked(int byteNumber, int line, bool checked) = 0;
};

// Receives the text of a conversion error (UTF-8) and returns once the user has seen it.
using TMessageReceiver = std::function<void(const std::string& message)>;

// The integer conversion's failure, worded as the platform words it. The message is kept as a
// string of its own: what() is a C string and would end at a U+0000 of the byte text.
class EConvertError : public std::runtime_error {
public:
    explicit EConvertError(std::string message)
        : std::runtime_error(message), message_(std::move(message)) {}
    const std::string& Message() const { return message_; }

private:
    std::string message_;
};

using TByteTexts = std::array<std::u32string, kByteCount>;

TByteTexts SplitStatusText(std::u32string_view text);
std::u32string JoinStatusText(const TByteTexts& byteTexts);

// "$" + hex digits to a number; throws EConvertError naming the whole conversion text, with
// the message below. (ReadByte in StatusValue.h reads a byte text without throwing.)
unsigned StrToInt(std::u32string_view conversionText);
// The message of a conversion that fails: "'$G0' is not a valid integer value".
std::string ConvertErrorMessage(std::u32string_view conversionText);

// Both conversions act on the lines of status byte `byteNumber`, report their own errors to
// `report` and never throw.
void HexToChecks(std::u32string_view byteText, IStatusFlags& flags, int byteNumber,
                 const TMessageReceiver& report);
std::u32string ChecksToHex(const IStatusFlags& flags, int byteNumber,
                           const TMessageReceiver& report);

// All six bytes, in byte order; a byte that fails does not stop the ones after it.
void ReadStatusText(std::u32string_view text, IStatusFlags& flags, const TMessageReceiver& report);
std::u32string WriteStatusText(const IStatusFlags& flags, const TMessageReceiver& report);

}  // namespace status
