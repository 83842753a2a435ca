#include "SafeText.h"

#include <utility>

namespace decode {
namespace {

constexpr char32_t kBroken = 0xFFFFFFFF;

// The character at text[pos] and its length in bytes; kBroken with length 1 for a byte that
// does not start well-formed UTF-8 (overlong forms, surrogates and values past U+10FFFF too).
std::pair<char32_t, std::size_t> NextChar(std::string_view text, std::size_t pos) {
    const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    if (lead < 0x80) return {lead, 1};
    // Length, payload bits of the lead byte, and the least character that needs the length.
    struct TForm {
        unsigned char mask, pattern;
        std::size_t length;
        char32_t least;
    };
    static constexpr TForm kForms[] = {
        {0xE0, 0xC0, 2, 0x80}, {0xF0, 0xE0, 3, 0x800}, {0xF8, 0xF0, 4, 0x10000}};
    const TForm* form = nullptr;
    for (const TForm& f : kForms)
        if ((lead & f.mask) == f.pattern) form = &f;
    if (!form) return {kBroken, 1};
    const std::size_t length = form->length;
    const char32_t least = form->least;
    char32_t c = lead & static_cast<unsigned char>(~form->mask);
    if (text.size() - pos < length) return {kBroken, 1};
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(pos + i) & 0xC0) != 0x80) return {kBroken, 1};
        c = (c << 6) | (byte(pos + i) & 0x3F);
    }
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return {kBroken, 1};
    return {c, length};
}

}  // namespace

void AppendJsonString(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (std::size_t pos = 0; pos < text.size();) {
        const auto [c, length] = NextChar(text, pos);
        const auto escapeU = [&out](unsigned code) {
            out += "\\u";
            for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(code >> shift) & 0xF];
        };
        if (c == kBroken) {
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
        const auto [c, length] = NextChar(text, pos);
        const bool control = c < 0x20 || (c >= 0x7F && c < 0xA0);
        if (c == kBroken || control) {
            out += '?';
        } else {
            out.append(text.substr(pos, length));
        }
        pos += length;
    }
    return out;
}

}  // namespace decode
