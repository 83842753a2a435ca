#include "Report.h"

#include <charconv>

#include "SafeText.h"

namespace decode {
namespace {

constexpr std::string_view kExpected = "ожидалось шесть байт по две шестнадцатеричные цифры";

// In decimal, without the string that std::to_string would make for each line number.
void AppendNumber(std::string& out, std::uint64_t n) {
    char digits[24];
    const auto end = std::to_chars(std::begin(digits), std::end(digits), n).ptr;
    out.append(digits, end);
}

// Russian agreement of a noun with a count: 1 байт, 2 байта, 5 байт, 11 байт, 21 байт.
void AppendCount(std::string& out, std::uint64_t n, std::string_view one, std::string_view few,
                 std::string_view many) {
    std::string_view noun = many;
    if (n % 100 < 11 || n % 100 > 14) {
        if (n % 10 == 1) noun = one;
        if (n % 10 >= 2 && n % 10 <= 4) noun = few;
    }
    AppendNumber(out, n);
    out += ' ';
    out += noun;
}

void AppendRuns(std::string& out, const std::vector<TRun>& runs) {
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const TRun& run = runs[i];
        out += i == 0 ? "«" : ", «";
        out += run.text;
        out += run.cut ? "…» (" : "» (";
        if (!run.unpaired) {
            AppendCount(out, run.digits / 2, "байт", "байта", "байт");
        } else {
            AppendCount(out, run.digits, "цифра", "цифры", "цифр");
            out += run.digits % 2 ? " — нечётное число" : ", разделитель внутри байта";
        }
        out += ')';
    }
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

}  // namespace

void AppendExplanation(std::string& out, const TScanResult& result) {
    switch (result.reason) {
        case EReason::NoDigits:
            out += "не найдено шестнадцатеричных цифр; ";
            out += kExpected;
            return;
        case EReason::TooShort:
        case EReason::Unpaired:
            out += "найдено ";
            AppendRuns(out, result.runs);
            out += "; ";
            out += kExpected;
            return;
        case EReason::TooLong:
            out += "больше шести байт подряд: найдено ";
            AppendRuns(out, result.runs);
            out += "; ожидалось ровно шесть";
            return;
        case EReason::Several:
            out += "несколько значений: найдено ";
            AppendNumber(out, result.valueCount);
            out += " — ";
            AppendRuns(out, result.runs);
            if (result.valueCount > result.runs.size()) out += ", …";
            out += "; ожидалось одно";
            return;
    }
}

std::string_view ReasonName(EReason reason) {
    switch (reason) {
        case EReason::NoDigits:
            return "no-digits";
        case EReason::TooShort:
            return "too-short";
        case EReason::Unpaired:
            return "unpaired";
        case EReason::TooLong:
            return "too-long";
        case EReason::Several:
            return "several";
    }
    return {};
}

TReport::TReport(EFormat format, bool allLines, IOutput& out, IOutput& err)
    : format_(format), allLines_(allLines), out_(out), err_(err), text_(allLines) {}

const std::string& TReport::JsonBlock(std::size_t byteIndex, std::uint8_t value) {
    std::string& block = jsonBlocks_[byteIndex][value];
    if (!jsonMade_[byteIndex][value]) {
        block = MakeJsonBlock(byteIndex, value);
        jsonMade_[byteIndex].set(value);
    }
    return block;
}

std::string TReport::MakeJsonBlock(std::size_t byteIndex, std::uint8_t value) const {
    std::string block;
    if (value == 0 && !allLines_) return block;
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
        if (!set && !allLines_) continue;
        block += (firstBit ? "{\"bit\":" : ",{\"bit\":") + std::to_string(status::BitOfLine(line));
        if (allLines_) block += set ? ",\"set\":true" : ",\"set\":false";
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
        errors_ += '\n';
        // On a terminal both streams read in the order of the input; elsewhere the errors
        // wait for the next batch like the values do.
        if (out_.IsTerminal() || errors_.size() >= kBatchSize) Flush();
        return;
    }
    JsonOrigin(origin);
    batch_ += ",\"error\":";
    explanation_.clear();
    AppendExplanation(explanation_, result);
    AppendJsonString(batch_, explanation_);
    batch_ += ",\"reason\":\"";
    batch_ += ReasonName(result.reason);
    batch_ += "\"}\n";
    if (batch_.size() >= kBatchSize) Flush();
}

void TReport::Flush() {
    if (!batch_.empty()) out_.Write(batch_);
    if (!errors_.empty()) err_.Write(errors_);
    batch_.clear();
    errors_.clear();
}

void TReport::Prepare(const TOrigin& origin) {
    if (origin.kind == preparedKind_ && origin.file == preparedFile_ && !textOrigin_.empty())
        return;
    preparedKind_ = origin.kind;
    preparedFile_ = origin.file;
    textOrigin_ = OriginPrefix(origin);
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
    out += textOrigin_;
    AppendNumber(out, origin.number);
}

void TReport::JsonOrigin(const TOrigin& origin) {
    Prepare(origin);
    batch_ += jsonOrigin_;
    AppendNumber(batch_, origin.number);
}

void TReport::TextValue(const TOrigin& origin, const TStatusBytes& bytes) {
    status::AppendValue(batch_, bytes);
    if (origin.kind != TOrigin::EKind::Argument) {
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
