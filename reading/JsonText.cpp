#include "JsonText.h"

#include "StatusValue.h"
#include "Utf8.h"

namespace reading {
namespace {

// The bytes that need a look of their own: control characters, the quote, the backslash,
// DEL, and every byte past ASCII (to be checked as UTF-8).
constexpr bool Special(unsigned char c) {
    return c < 0x20 || c == '"' || c == '\\' || c >= 0x7F;
}

void AppendEscapeU(std::string& out, unsigned code) {
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) out += status::HexDigit(code >> shift, true);
}

}  // namespace

void AppendJsonEscaped(std::string& out, std::string_view text) {
    std::size_t plain = 0;  // the start of the stretch copied as it is
    for (std::size_t pos = 0; pos < text.size();) {
        const auto byte = static_cast<unsigned char>(text[pos]);
        if (!Special(byte)) {
            ++pos;
            continue;
        }
        const auto [c, length] = status::NextUtf8(text, pos);
        if (c != status::kBrokenUtf8 && c >= 0x80 && c != 0x2028 && c != 0x2029) {
            pos += length;  // well-formed, and stays as it is
            continue;
        }
        out.append(text.substr(plain, pos - plain));
        if (c == status::kBrokenUtf8) {
            AppendEscapeU(out, 0xFFFD);
        } else if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\r') {
            out += "\\r";
        } else {
            AppendEscapeU(out, static_cast<unsigned>(c));
        }
        pos += length;
        plain = pos;
    }
    out.append(text.substr(plain));
}

}  // namespace reading
