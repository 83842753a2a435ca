#include "StatusCodec.h"

namespace status {
namespace {

// Runs one conversion step; an error it raises goes to `report` with its whole message and
// `fallback` is returned in its place.
template <class TStep, class TResult>
TResult Guarded(const TStep& step, const TMessageReceiver& report, TResult fallback) {
    const auto tell = [&report](const std::string& message) {
        if (report) report(message);
    };
    try {
        return step();
    } catch (const EConvertError& error) {
        tell(error.Message());
    } catch (const std::exception& error) {
        tell(error.what());
    }
    return fallback;
}

}  // namespace

TByteTexts SplitStatusText(std::u32string_view text) {
    // A position the text does not reach reads as a blank, which then fails to convert.
    const auto at = [text](std::size_t pos) { return pos < text.size() ? text[pos] : U' '; };
    TByteTexts bytes;
    for (int n = 1; n <= kByteCount; ++n) {
        const auto high = static_cast<std::size_t>(HighDigitPos(n));
        bytes[static_cast<std::size_t>(n - 1)] = {at(high), at(high + 1)};
    }
    return bytes;
}

std::u32string JoinStatusText(const TByteTexts& byteTexts) {
    std::u32string text;
    for (const auto& byteText : byteTexts) {
        if (!text.empty()) text += U' ';
        text += byteText;
    }
    return text;
}

std::string ConvertErrorMessage(std::u32string_view conversionText) {
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on "'" + text at -O3.
    std::string message(1, '\'');
    message += ToUtf8(conversionText);
    message += "' is not a valid integer value";
    return message;
}

unsigned StrToInt(std::u32string_view conversionText) {
    const auto fail = [conversionText]() {
        return EConvertError(ConvertErrorMessage(conversionText));
    };
    if (conversionText.size() < 2 || conversionText.front() != U'$') throw fail();
    unsigned value = 0;
    for (char32_t c : conversionText.substr(1)) {
        const int digit = HexDigitValue(c);
        // A byte text has two digits, so the overflow test cannot fire from the window; it
        // keeps the conversion sound for any text it is given.
        if (digit < 0 || value > 0x0FFFFFFFu) throw fail();
        value = value * 16 + static_cast<unsigned>(digit);
    }
    return value;
}

void HexToChecks(std::u32string_view byteText, IStatusFlags& flags, int byteNumber,
                 const TMessageReceiver& report) {
    Guarded(
        [&] {
            // Appended, not "$" + text: see StrToInt.
            std::u32string conversionText(1, U'$');
            conversionText += byteText;
            const unsigned value = StrToInt(conversionText);
            for (int bit = 0; bit < kLineCount; ++bit) {
                const unsigned mask = 1u << bit;
                flags.SetChecked(byteNumber, LineOfBit(bit), (value & mask) == mask);
            }
            return true;
        },
        report, false);
}

std::u32string ChecksToHex(const IStatusFlags& flags, int byteNumber,
                           const TMessageReceiver& report) {
    return Guarded(
        [&] {
            unsigned value = 0;
            for (int line = 0; line < kLineCount; ++line)
                if (flags.Checked(byteNumber, line)) value |= MaskOfLine(line);
            return std::u32string{static_cast<char32_t>(HexDigit(value >> 4)),
                                  static_cast<char32_t>(HexDigit(value))};
        },
        report, std::u32string(U"00"));
}

void ReadStatusText(std::u32string_view text, IStatusFlags& flags, const TMessageReceiver& report) {
    const TByteTexts bytes = SplitStatusText(text);
    for (int n = 1; n <= kByteCount; ++n)
        HexToChecks(bytes[static_cast<std::size_t>(n - 1)], flags, n, report);
}

std::u32string WriteStatusText(const IStatusFlags& flags, const TMessageReceiver& report) {
    TByteTexts bytes;
    for (int n = 1; n <= kByteCount; ++n)
        bytes[static_cast<std::size_t>(n - 1)] = ChecksToHex(flags, n, report);
    return JoinStatusText(bytes);
}

}  // namespace status
