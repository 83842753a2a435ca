/*
 * Converts between UTF-8 and UTF-16 by pairing and splitting surrogates here, and leaves the UTF-8
 * bytes to the status helpers. Broken input never stops a conversion.
 */
#include "Utf16.h"

#include "Utf8.h"

namespace decode {
namespace {

constexpr bool IsHigh(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
constexpr bool IsLow(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

}  // namespace

void AppendUtf8FromUtf16(std::string& out, std::u16string_view units) {
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char16_t unit = units[i];
        // The bound check comes before units[i + 1] is read, so a high half at the end counts as
        // lone.
        if (IsHigh(unit) && i + 1 < units.size() && IsLow(units[i + 1])) {
            status::AppendUtf8(out, 0x10000 + ((char32_t{unit} - 0xD800) << 10) +
                                        (char32_t{units[i + 1]} - 0xDC00));
            ++i;
        } else {
            status::AppendUtf8(out, unit);  // a lone half: AppendUtf8 writes U+FFFD for it
        }
    }
}

std::u16string Utf16FromUtf8(std::string_view text) {
    std::u16string units;
    // Enough for any input: no sequence gives more units than it has bytes.
    units.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const status::TUtf8Char c = status::NextUtf8(text, pos);
        pos += c.length;
        if (c.c == status::kBrokenUtf8) {
            units += u'\uFFFD';
        } else if (c.c >= 0x10000) {
            // U+1F600 leaves 0xF600: the top bits 0x3D give D83D, the low ten 0x200 give DE00.
            units += static_cast<char16_t>(0xD800 + ((c.c - 0x10000) >> 10));
            units += static_cast<char16_t>(0xDC00 + ((c.c - 0x10000) & 0x3FF));
        } else {
            units += static_cast<char16_t>(c.c);
        }
    }
    return units;
}

std::size_t WholeUtf16(std::u16string_view units) {
    // An empty view gives 0 without touching back().
    return !units.empty() && IsHigh(units.back()) ? units.size() - 1 : units.size();
}

}  // namespace decode
