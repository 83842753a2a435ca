#pragma once

#include <array>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "StatusLayout.h"

// The text form of the six status bytes ("00 00 00 00 00 00") and the conversions between
// the two characters of one byte and the eight check states of its list. Texts are held as
// UTF-32 so that one element is one character, whatever the user pasted.
namespace status {

inline constexpr int kStatusTextLength = 17;
inline constexpr std::u32string_view kNeutralStatusText = U"00 00 00 00 00 00";

// Position (0-based) of the high digit of status byte 1..kByteCount in a status text.
constexpr int HighDigitPos(int byteNumber) { return 3 * (byteNumber - 1); }

// The two operations the codec needs of a byte's list.
class IFlagList {
public:
    virtual ~IFlagList() = default;
    virtual bool Checked(int line) const = 0;
    virtual void SetChecked(int line, bool checked) = 0;
};

// Receives the text of a conversion error (UTF-8) and returns once the user has seen it.
using TMessageReceiver = std::function<void(const std::string& message)>;

// The integer conversion's failure, worded as the platform words it.
class EConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using TByteTexts = std::array<std::u32string, kByteCount>;

TByteTexts SplitStatusText(std::u32string_view text);
std::u32string JoinStatusText(const TByteTexts& byteTexts);

// "$" + hex digits to a number; throws EConvertError naming the whole conversion text.
unsigned StrToInt(std::u32string_view conversionText);

// Both conversions report their own errors to `report` and never throw.
void HexToChecks(std::u32string_view byteText, IFlagList& list, const TMessageReceiver& report);
std::u32string ChecksToHex(const IFlagList& list, const TMessageReceiver& report);

// All six bytes, in byte order; a byte that fails does not stop the ones after it.
void ReadStatusText(std::u32string_view text, const std::array<IFlagList*, kByteCount>& lists,
                    const TMessageReceiver& report);
std::u32string WriteStatusText(const std::array<const IFlagList*, kByteCount>& lists,
                               const TMessageReceiver& report);

std::string ToUtf8(std::u32string_view text);

}  // namespace status
