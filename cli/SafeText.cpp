/*
 * Turns text into a form fit for output: one function puts quotes around the shared JSON escaping,
 * the other rebuilds the text one decoded character at a time.
 */
#include "SafeText.h"

#include "JsonText.h"
#include "StatusValue.h"
#include "Utf8.h"

namespace decode {

void AppendJsonString(std::string& out, std::string_view text) {
    out += '"';
    reading::AppendJsonEscaped(out, text);
    out += '"';
}

std::string Printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const auto [c, length] = status::NextUtf8(text, pos);
        // 0x7F to 0x9F are controls too; U+0085, two bytes in UTF-8, becomes one '?'.
        const bool control = c < 0x20 || (c >= 0x7F && c < 0xA0);
        if (c == status::kBrokenUtf8 || control) {
            out += '?';
        } else {
            out.append(text.substr(pos, length));
        }
        pos += length;
    }
    return out;
}

}  // namespace decode
