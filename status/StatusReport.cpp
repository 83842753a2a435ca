#include "StatusReport.h"

#include "StatusCodec.h"

namespace status {
namespace {

constexpr std::string_view kNoBitSet = "Ни один бит не установлен\n";

// "Байт 1. <heading>: "
void AppendByteHeading(std::string& out, std::size_t byteIndex) {
    const int byteNumber = static_cast<int>(byteIndex) + 1;
    out += "Байт ";
    out += std::to_string(byteNumber);
    out += ". ";
    out += StatusLayout(byteNumber).heading;
    out += ": ";
}

}  // namespace

TReportBytes ReadReportBytes(std::u32string_view fieldText) {
    const TByteTexts texts = SplitStatusText(fieldText);
    TReportBytes bytes;
    for (std::size_t b = 0; b < bytes.size(); ++b) {
        // ReadByte accepts exactly two hex digits, as StrToInt does after the "$", but fails
        // without an exception. For the field "G0 80", byte 1 fails, byte 2 is 0x80, and bytes 3
        // to 6 read as blanks and fail too.
        bytes[b].value = ReadByte(texts[b]);
        if (bytes[b].value) continue;
        bytes[b].text = ToUtf8(texts[b]);
        bytes[b].message = ConvertErrorMessage(U"$" + texts[b]);
    }
    return bytes;
}

TReportText::TReportText(bool allLines) : allLines_(allLines) {}

// The cache key is only the byte and its value. That suffices because allLines_ is set in the
// constructor and not changed later; a setting that could change would leave stale blocks behind.
const std::string& TReportText::Block(std::size_t byteIndex, std::uint8_t value) {
    return blocks_.Get(byteIndex, value,
                       [this](std::size_t b, std::uint8_t v) { return MakeBlock(b, v); });
}

std::string TReportText::MakeBlock(std::size_t byteIndex, std::uint8_t value) const {
    std::string block;
    // The empty block is also a signal: AppendBytes takes it to mean that this byte has nothing to
    // show.
    if (value == 0 && !allLines_) return block;
    AppendByteHeading(block, byteIndex);
    AppendByte(block, value);
    block += " = ";
    AppendBinary(block, value);
    block += '\n';
    const TByteLayout& layout = StatusLayout(static_cast<int>(byteIndex) + 1);
    for (int line = 0; line < kLineCount; ++line) {
        const bool set = (value & MaskOfLine(line)) != 0;
        if (!set && !allLines_) continue;
        block += "  ";
        if (allLines_) block += set ? "[x] " : "[ ] ";
        block += "бит ";
        block += std::to_string(BitOfLine(line));
        block += ": ";
        block += layout.lines[static_cast<std::size_t>(line)];
        block += '\n';
    }
    return block;
}

void TReportText::MakeReport(std::string& out, const TStatusBytes& bytes) {
    AppendValue(out, bytes);
    out += '\n';
    AppendBlocks(out, bytes);
}

void TReportText::AppendBytes(std::string& out, const TStatusBytes& bytes) {
    out.append(KeptReport(bytes), kValueLength + 1);
}

void TReportText::AppendBlocks(std::string& out, const TStatusBytes& bytes) {
    bool any = false;
    for (std::size_t b = 0; b < bytes.size(); ++b) {
        const std::string& block = Block(b, bytes[b]);
        if (block.empty()) continue;  // a byte of no set bit, as most are
        out += block;
        any = true;
    }
    if (!any) out += kNoBitSet;
}

void TReportText::AppendBytes(std::string& out, const TReportBytes& bytes) {
    bool any = false;
    for (std::size_t b = 0; b < bytes.size(); ++b) {
        const TReportByte& byte = bytes[b];
        if (byte.value) {
            const std::string& block = Block(b, *byte.value);
            out += block;
            any = any || !block.empty();
            continue;
        }
        // Shown whatever the other bytes hold: the report must not hide that it is unsure.
        AppendByteHeading(out, b);
        out += byte.text;
        out += "\n  ";
        out += byte.message;
        out += '\n';
        any = true;
    }
    if (!any) out += kNoBitSet;
}

std::string TReportText::Report(const TStatusBytes& bytes) {
    return KeptReport(bytes);
}

std::string TReportText::Report(std::u32string_view fieldText) {
    std::string out = ToUtf8(fieldText);
    out += '\n';
    AppendBytes(out, ReadReportBytes(fieldText));
    return out;
}

}  // namespace status
