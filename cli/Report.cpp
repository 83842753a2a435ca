#include "Report.h"

#include <charconv>

#include "SafeText.h"

namespace decode {
namespace {

constexpr std::string_view kBold = "\x1b[1m";
constexpr std::string_view kPlain = "\x1b[0m";

// In decimal, without the string that std::to_string would make for each line number.
void AppendNumber(std::string& out, std::uint64_t n) {
    char digits[24];
    const auto end = std::to_chars(std::begin(digits), std::end(digits), n).ptr;
    out.append(digits, end);
}

std::string OriginPrefix(const TOrigin& origin) {
    switch (origin.kind) {
        case TOrigin::EKind::Argument:
            return "аргумент ";
        case TOrigin::EKind::StandardInput:
            return "строка ";
        case TOrigin::EKind::File:
            return Printable(origin.file) + ", строка ";
    }
    return {};
}

// Each changed bit of byte 1 to 6, bit 7 first: `line` is handed the byte, the bit and whether
// it is set now.
template <typename TLine>
void ForEachChange(const TStatusBytes& before, const TStatusBytes& after, TLine line) {
    for (int byteNumber = 1; byteNumber <= status::kByteCount; ++byteNumber) {
        const auto index = static_cast<std::size_t>(byteNumber - 1);
        for (int bit = status::kLineCount - 1; bit >= 0; --bit) {
            const unsigned mask = 1u << bit;
            if ((before[index] & mask) == (after[index] & mask)) continue;
            line(byteNumber, bit, (after[index] & mask) != 0);
        }
    }
}

std::string_view BitText(int byteNumber, int bit) {
    return status::StatusLayout(byteNumber).lines[static_cast<std::size_t>(status::LineOfBit(bit))];
}

// A run that is a reply frame: the option that reads its value.
void AppendFrameHint(std::string& out, const TScanResult& result) {
    if (result.frameAt == 0) return;
    out += "; похоже на кадр ответа: значение с байта ";
    AppendNumber(out, static_cast<std::uint64_t>(result.frameAt));
    out += " читает --at=";
    AppendNumber(out, static_cast<std::uint64_t>(result.frameAt));
}

}  // namespace

void AppendChangeLines(std::string& out, const TStatusBytes& before, const TStatusBytes& after,
                       bool color) {
    ForEachChange(before, after, [&](int byteNumber, int bit, bool set) {
        if (color) out += set ? "\x1b[32m" : "\x1b[31m";
        out += set ? "+ Байт " : "- Байт ";
        AppendNumber(out, static_cast<std::uint64_t>(byteNumber));
        out += ", бит ";
        AppendNumber(out, static_cast<std::uint64_t>(bit));
        out += ": ";
        out += BitText(byteNumber, bit);
        if (color) out += kPlain;
        out += '\n';
    });
}

void AppendChangeJson(std::string& out, const TStatusBytes& before, const TStatusBytes& after) {
    for (const bool appeared : {true, false}) {
        out += appeared ? ",\"appeared\":[" : ",\"disappeared\":[";
        bool first = true;
        ForEachChange(before, after, [&](int byteNumber, int bit, bool set) {
            if (set != appeared) return;
            out += first ? "{\"byte\":" : ",{\"byte\":";
            first = false;
            AppendNumber(out, static_cast<std::uint64_t>(byteNumber));
            out += ",\"bit\":";
            AppendNumber(out, static_cast<std::uint64_t>(bit));
            out += ",\"text\":";
            AppendJsonString(out, BitText(byteNumber, bit));
            out += '}';
        });
        out += ']';
    }
}

void TReport::Change(const TOrigin& origin, const std::optional<TStatusBytes>& before,
                     const TStatusBytes& after) {
    const TStatusBytes from = before.value_or(TStatusBytes{});
    if (format_ == EFormat::Json) {
        JsonOrigin(origin);
        batch_ += before ? ",\"from\":\"" : ",\"from\":null";
        if (before) {
            status::AppendValue(batch_, *before);
            batch_ += '"';
        }
        batch_ += ",\"to\":\"";
        status::AppendValue(batch_, after);
        batch_ += '"';
        AppendChangeJson(batch_, from, after);
        batch_ += "}\n";
    } else {
        TextOrigin(origin, batch_);
        batch_ += ": ";
        if (style_.color) batch_ += kBold;
        if (before) {
            status::AppendValue(batch_, *before);
            batch_ += " → ";
        }
        status::AppendValue(batch_, after);
        if (style_.color) batch_ += kPlain;
        batch_ += '\n';
        if (from == after)
            batch_ += "Ни один бит не установлен\n";
        else
            AppendChangeLines(batch_, from, after, style_.color);
        batch_ += '\n';
    }
    if (batch_.size() >= kBatchSize) Flush();
}

TReport::TReport(EFormat format, const TReportStyle& style, IOutput& out, IOutput& err)
    : format_(format), style_(style), out_(out), err_(err), text_(style.allLines) {}

const std::string& TReport::JsonBlock(std::size_t byteIndex, std::uint8_t value) {
    return jsonBlocks_.Get(byteIndex, value,
                           [this](std::size_t b, std::uint8_t v) { return MakeJsonBlock(b, v); });
}

std::string TReport::MakeJsonBlock(std::size_t byteIndex, std::uint8_t value) const {
    std::string block;
    if (value == 0 && !style_.allLines) return block;
    const int byteNumber = static_cast<int>(byteIndex) + 1;
    const status::TByteLayout& layout = status::StatusLayout(byteNumber);
    block = "{\"byte\":" + std::to_string(byteNumber) + ",\"heading\":";
    AppendJsonString(block, layout.heading);
    block += ",\"hex\":\"";
    status::AppendByte(block, value);
    block += "\",\"binary\":\"";
    status::AppendBinary(block, value);
    block += "\",\"bits\":[";
    bool firstBit = true;
    for (int line = 0; line < status::kLineCount; ++line) {
        const bool set = (value & status::MaskOfLine(line)) != 0;
        if (!set && !style_.allLines) continue;
        block += (firstBit ? "{\"bit\":" : ",{\"bit\":") + std::to_string(status::BitOfLine(line));
        if (style_.allLines) block += set ? ",\"set\":true" : ",\"set\":false";
        block += ",\"text\":";
        AppendJsonString(block, layout.lines[static_cast<std::size_t>(line)]);
        block += '}';
        firstBit = false;
    }
    block += "]}";
    return block;
}

TReport::~TReport() {
    Flush();
}

void TReport::Value(const TOrigin& origin, const TStatusBytes& bytes) {
    if (format_ == EFormat::Text) {
        TextValue(origin, bytes);
    } else {
        JsonValue(origin, bytes);
    }
    if (batch_.size() >= kBatchSize) Flush();
}

void TReport::Failure(const TOrigin& origin, const TScanResult& result) {
    if (format_ == EFormat::Text) {
        errors_ += "fpstatus-decode: ";
        TextOrigin(origin, errors_);
        errors_ += ": ";
        AppendExplanation(errors_, result);
        AppendFrameHint(errors_, result);
        errors_ += '\n';
        // On a terminal both streams read in the order of the input; elsewhere the errors
        // wait for the next batch like the values do.
        if (out_.IsTerminal() || errors_.size() >= kBatchSize) Flush();
        return;
    }
    JsonOrigin(origin);
    batch_ += ",\"error\":\"";
    AppendExplanation(batch_, result, true);
    AppendFrameHint(batch_, result);
    batch_ += "\",\"reason\":\"";
    batch_ += ReasonName(result.reason);
    batch_ += "\"}\n";
    if (batch_.size() >= kBatchSize) Flush();
}

void TReport::Complaint(const std::string& text) {
    Flush();
    errors_ += text;
    Flush();
}

bool TReport::Flush() {
    if (writeFailure_.empty() && !batch_.empty() && !out_.Write(batch_))
        writeFailure_ =
            "fpstatus-decode: ошибка записи в стандартный вывод: " + out_.Error() + "\n";
    if (writeFailure_.empty() && !errors_.empty() && !err_.Write(errors_))
        writeFailure_ =
            "fpstatus-decode: ошибка записи в стандартный поток ошибок: " + err_.Error() + "\n";
    batch_.clear();
    errors_.clear();
    return writeFailure_.empty();
}

void TReport::Prepare(const TOrigin& origin) {
    // The same file's name is the same string on every line: its address tells.
    if (origin.kind == preparedKind_ && origin.file.data() == preparedAt_ &&
        origin.file.size() == preparedFile_.size() && !textOrigin_.empty())
        return;
    preparedAt_ = origin.file.data();
    preparedKind_ = origin.kind;
    preparedFile_ = origin.file;
    textOrigin_ = OriginPrefix(origin);
    numberPrefix_.clear();
    if (style_.fileNames && origin.kind != TOrigin::EKind::Argument) {
        numberPrefix_ = origin.kind == TOrigin::EKind::File ? Printable(origin.file) : "-";
        numberPrefix_ += ':';
    }
    switch (origin.kind) {
        case TOrigin::EKind::Argument:
            jsonOrigin_ = "{\"argument\":";
            break;
        case TOrigin::EKind::StandardInput:
            jsonOrigin_ = "{\"input\":\"-\",\"line\":";
            break;
        case TOrigin::EKind::File:
            jsonOrigin_ = "{\"input\":";
            AppendJsonString(jsonOrigin_, origin.file);
            jsonOrigin_ += ",\"line\":";
            break;
    }
}

void TReport::TextOrigin(const TOrigin& origin, std::string& out) {
    Prepare(origin);
    if (origin.last > origin.number) {
        out += "аргументы ";
        AppendNumber(out, origin.number);
        out += "–";
        AppendNumber(out, origin.last);
        return;
    }
    out += textOrigin_;
    AppendLineNumber(out, origin.number);
}

// Lines come one after another: the next number's text is the last one's, counted up.
void TReport::AppendLineNumber(std::string& out, std::uint64_t number) {
    char* const end = numberText_.data() + numberText_.size();
    if (number == number_ + 1 && numberLength_ > 0) {
        char* digit = end - 1;
        while (digit >= end - numberLength_ && *digit == '9') *digit-- = '0';
        if (digit < end - numberLength_) {
            *digit = '1';
            ++numberLength_;
        } else {
            ++*digit;
        }
    } else {
        char digits[24];
        const auto last = std::to_chars(std::begin(digits), std::end(digits), number).ptr;
        numberLength_ = static_cast<std::size_t>(last - digits);
        std::copy(digits, last, end - numberLength_);
    }
    number_ = number;
    out.append(end - numberLength_, numberLength_);
}

void TReport::JsonOrigin(const TOrigin& origin) {
    Prepare(origin);
    batch_ += jsonOrigin_;
    AppendLineNumber(batch_, origin.number);
    if (origin.last > origin.number) {
        batch_ += ",\"last_argument\":";
        AppendNumber(batch_, origin.last);
    }
}

void TReport::TextValue(const TOrigin& origin, const TStatusBytes& bytes) {
    if (style_.lineNumbers) {
        Prepare(origin);
        batch_ += numberPrefix_;
        AppendLineNumber(batch_, origin.number);
        batch_ += ": ";
    }
    if (style_.color) batch_ += kBold;
    status::AppendValue(batch_, bytes);
    if (style_.color) batch_ += kPlain;
    if (origin.kind != TOrigin::EKind::Argument && !style_.lineNumbers) {
        batch_ += " (";
        TextOrigin(origin, batch_);
        batch_ += ')';
    }
    batch_ += '\n';
    text_.AppendBytes(batch_, bytes);
    batch_ += '\n';  // an empty line between values
}

void TReport::JsonValue(const TOrigin& origin, const TStatusBytes& bytes) {
    JsonOrigin(origin);
    batch_ += ",\"value\":\"";
    status::AppendValue(batch_, bytes);
    batch_ += "\",\"bytes\":[";
    bool first = true;
    for (std::size_t b = 0; b < bytes.size(); ++b) {
        const std::string& block = JsonBlock(b, bytes[b]);
        if (block.empty()) continue;
        if (!first) batch_ += ',';
        first = false;
        batch_ += block;
    }
    batch_ += "]}\n";
}

}  // namespace decode
