#include "Report.h"

#include <charconv>

#include "SafeText.h"

namespace decode {
namespace {

constexpr std::string_view kBold = "\x1b[1m";
constexpr std::string_view kPlain = "\x1b[0m";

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

// A run's text, in a JSON string if `json`: of all its characters only a tab needs escaping.
void AppendRunText(std::string& out, const std::string& text, bool json) {
    if (!json) {
        out += text;
        return;
    }
    // Whole stretches between tabs: a byte at a time would cost more than the scan.
    std::string_view rest = text;
    for (std::size_t tab; (tab = rest.find('\t')) != std::string_view::npos;) {
        out.append(rest.substr(0, tab));
        out += "\\t";
        rest.remove_prefix(tab + 1);
    }
    out.append(rest);
}

void AppendRuns(std::string& out, const std::vector<TRun>& runs, bool json) {
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const TRun& run = runs[i];
        out += i == 0 ? "«" : ", «";
        AppendRunText(out, run.text, json);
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

void AppendExpected(std::string& out, int at) {
    if (at == 0) {
        out += kExpected;
        return;
    }
    out += "ожидалось не меньше ";
    AppendCount(out, static_cast<std::uint64_t>(at) + 5, "байта", "байт", "байт");
    out += " по две шестнадцатеричные цифры, значение — с байта ";
    AppendNumber(out, static_cast<std::uint64_t>(at));
}

// The explanation as text, or already escaped for a JSON string: the program's own words
// need no escaping, and checking them as outside text would cost more than the line.
void AppendExplanation(std::string& out, const TScanResult& result, bool json) {
    switch (result.reason) {
        case EReason::NoDigits:
            out += "не найдено шестнадцатеричных цифр; ";
            AppendExpected(out, result.at);
            return;
        case EReason::TooShort:
        case EReason::Unpaired:
            out += "найдено ";
            AppendRuns(out, result.runs, json);
            out += "; ";
            AppendExpected(out, result.at);
            return;
        case EReason::TooLong:
            out += "больше шести байт подряд: найдено ";
            AppendRuns(out, result.runs, json);
            out += "; ожидалось ровно шесть";
            if (!result.sixes.empty()) {
                out += "; найдено также ";
                AppendRuns(out, result.sixes, json);
                if (result.valueCount > result.sixes.size()) out += ", …";
            }
            return;
        case EReason::Several:
            out += "несколько значений: найдено ";
            AppendNumber(out, result.valueCount);
            out += " — ";
            AppendRuns(out, result.runs, json);
            if (result.valueCount > result.runs.size()) out += ", …";
            out += "; ожидалось одно";
            return;
        case EReason::Number: {
            const TRun& run = result.runs.front();
            out += "«";
            out += run.text;
            out += run.cut ? "…» — " : "» — ";
            AppendCount(out, run.digits, "десятичная цифра", "десятичные цифры", "десятичных цифр");
            out +=
                " одним словом среди другого текста: это число (ИНН, номер чека), а не байты "
                "состояния; чтобы расшифровать, запишите байты через разделители: ";
            for (std::size_t i = 0; i < run.text.size(); ++i) {
                if (i > 0 && i % 2 == 0) out += ' ';
                out += run.text[i];
            }
            return;
        }
        case EReason::Cyrillic: {
            const TRun& run = result.runs.front();
            out += "буква «";
            out += run.cyrillic;
            out += "» в «";
            AppendRunText(out, run.text, json);
            out += run.cut ? "…» — кириллическая; вероятно, имелась в виду "
                           : "» — кириллическая; вероятно, имелась в виду ";
            out += run.latin == '0' ? "цифра «" : "латинская «";
            out += run.latin;
            out += "»; ";
            AppendExpected(out, result.at);
            return;
        }
        case EReason::LineTooLong:
            out += "строка слишком длинная: ";
            AppendCount(out, result.lineLength, "байт", "байта", "байт");
            out += ", читаются строки не длиннее ";
            AppendCount(out, kMaxLineLength, "байта", "байт", "байт");
            return;
    }
}

}  // namespace

void AppendExplanation(std::string& out, const TScanResult& result) {
    AppendExplanation(out, result, false);
}

std::string Explain(const TScanResult& result) {
    std::string text;
    AppendExplanation(text, result);
    return text;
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
        case EReason::Number:
            return "number";
        case EReason::Cyrillic:
            return "cyrillic";
        case EReason::LineTooLong:
            return "line-too-long";
    }
    return {};
}

TReport::TReport(EFormat format, const TReportStyle& style, IOutput& out, IOutput& err)
    : format_(format), style_(style), out_(out), err_(err), text_(style.allLines) {}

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
        errors_ += '\n';
        // On a terminal both streams read in the order of the input; elsewhere the errors
        // wait for the next batch like the values do.
        if (out_.IsTerminal() || errors_.size() >= kBatchSize) Flush();
        return;
    }
    JsonOrigin(origin);
    batch_ += ",\"error\":\"";
    AppendExplanation(batch_, result, true);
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
