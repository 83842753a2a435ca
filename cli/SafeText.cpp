/*
 * Walks UTF-8 text one code point at a time and appends it to a string, either as a quoted JSON
 * literal or with '?' for what a terminal must not get. Both loops rely on NextUtf8 for a code
 * point and its byte length, and step by that length. What needs no replacing is copied as its
 * original bytes.
 */
#include "SafeText.h"

#include "StatusValue.h"
#include "Utf8.h"

namespace decode {

void AppendJsonString(std::string& out, std::string_view text) {
    out += '"';
    for (std::size_t pos = 0; pos < text.size();) {
        const auto [c, length] = status::NextUtf8(text, pos);
        // Four digits are enough: the codes passed here are 0xFFFD, controls and U+2028 or U+2029,
        // so no surrogate pair arises.
        const auto escapeU = [&out](unsigned code) {
            out += "\\u";
            for (int shift = 12; shift >= 0; shift -= 4)
                out += status::HexDigit(code >> shift, true);
        };
        if (c == status::kBrokenUtf8) {
            escapeU(0xFFFD);
        } else if (c == '"') {
            out += "\\\"";
        } else if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c < 0x20 || c == 0x7F || c == 0x2028 || c == 0x2029) {
            // U+2028 and U+2029 end a line in JavaScript source, where JSON often lands.
            escapeU(static_cast<unsigned>(c));
        } else {
            out.append(text.substr(pos, length));
        }
        pos += length;
    }
    out += '"';
}

std::string Printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const auto [c, length] = status::NextUtf8(text, pos);
        // The second range takes in DEL and the C1 controls, which some terminals obey; U+009B,
        // two bytes long, becomes one '?'.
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
