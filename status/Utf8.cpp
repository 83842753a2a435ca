/*
 * Decodes one UTF-8 character at a time and encodes UTF-32 to UTF-8. The two directions treat bad
 * input differently: NextUtf8 returns the default TUtf8Char, so its caller can step on by one
 * byte, while AppendUtf8 writes a replacement character and ToUtf8 inherits that.
 */
#include "Utf8.h"

namespace status {

TUtf8Char NextUtf8(std::string_view text, std::size_t pos) {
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
    // Leads 0x80 to 0xBF and 0xF8 to 0xFF match no form.
    if (!form) return {};
    const std::size_t length = form->length;
    // Keeps the payload bits of the lead. For E2 82 AC that is 2; the loop then makes 0x82 and
    // finally 0x20AC.
    char32_t c = lead & static_cast<unsigned char>(~form->mask);
    // Must precede the loop, which would otherwise read past the end of the text.
    if (text.size() - pos < length) return {};
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(pos + i) & 0xC0) != 0x80) return {};
        c = (c << 6) | (byte(pos + i) & 0x3F);
    }
    // The bytes C0 80 decode to 0, below the least value 0x80 of their form, so they are rejected
    // as overlong.
    if (c < form->least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return {};
    return {c, length};
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string ToUtf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) AppendUtf8(out, c);
    return out;
}

}  // namespace status
