#include "Report.h"

#include "SafeText.h"

namespace decode {
namespace {

constexpr std::string_view kExpected = "ожидалось шесть байт по две шестнадцатеричные цифры";

// Russian agreement of a noun with a count: 1 байт, 2 байта, 5 байт, 11 байт, 21 байт.
std::string Count(std::uint64_t n, std::string_view one, std::string_view few,
                  std::string_view many) {
    std::string_view noun = many;
    if (n % 100 < 11 || n % 100 > 14) {
        if (n % 10 == 1) noun = one;
        if (n % 10 >= 2 && n % 10 <= 4) noun = few;
    }
    return std::to_string(n) + " " + std::string(noun);
}

std::string Describe(const TRun& run) {
    std::string text = "«" + run.text + (run.cut ? "…" : "") + "» (";
    if (!run.unpaired) {
        text += Count(run.digits / 2, "байт", "байта", "байт");
    } else {
        text += Count(run.digits, "цифра", "цифры", "цифр");
        text += run.digits % 2 ? " — нечётное число" : ", разделитель внутри байта";
    }
    return text + ")";
}

std::string DescribeAll(const std::vector<TRun>& runs) {
    std::string text;
    for (const TRun& run : runs) text += (text.empty() ? "" : ", ") + Describe(run);
    return text;
}

std::string Tick(bool set) {
    return set ? "[x] " : "[ ] ";
}

}  // namespace

std::string Explain(const TScanResult& result) {
    switch (result.reason) {
        case EReason::NoDigits:
            return "не найдено шестнадцатеричных цифр; " + std::string(kExpected);
        case EReason::TooShort:
        case EReason::Unpaired:
            return "найдено " + DescribeAll(result.runs) + "; " + std::string(kExpected);
        case EReason::TooLong:
            return "больше шести байт подряд: найдено " + DescribeAll(result.runs) +
                   "; ожидалось ровно шесть";
        case EReason::Several: {
            std::string text = "несколько значений: найдено " + std::to_string(result.valueCount) +
                               " — " + DescribeAll(result.runs);
            if (result.valueCount > result.runs.size()) text += ", …";
            return text + "; ожидалось одно";
        }
    }
    return {};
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

std::string DescribeOrigin(const TOrigin& origin) {
    const std::string number = std::to_string(origin.number);
    switch (origin.kind) {
        case TOrigin::EKind::Argument:
            return "аргумент " + number;
        case TOrigin::EKind::StandardInput:
            return "строка " + number;
        case TOrigin::EKind::File:
            return Printable(origin.file) + ", строка " + number;
    }
    return {};
}

TReport::TReport(EFormat format, bool allLines, IOutput& out, IOutput& err)
    : format_(format), allLines_(allLines), out_(out), err_(err) {
    for (int n = 1; n <= status::kByteCount; ++n) {
        const status::TByteLayout& layout = status::StatusLayout(n);
        const auto b = static_cast<std::size_t>(n - 1);
        textHeadings_[b] = "Байт " + std::to_string(n) + ". " + std::string(layout.heading) + ": ";
        jsonHeadings_[b] = "{\"byte\":" + std::to_string(n) + ",\"heading\":";
        AppendJsonString(jsonHeadings_[b], layout.heading);
        jsonHeadings_[b] += ",\"hex\":\"";
        for (int line = 0; line < status::kLineCount; ++line) {
            const auto l = static_cast<std::size_t>(line);
            const std::string bit = std::to_string(status::BitOfLine(line));
            for (const bool set : {false, true}) {
                std::string& text = textLines_[b][l][set];
                text = std::string("  ") + (allLines ? Tick(set) : std::string()) + "бит " + bit +
                       ": " + std::string(layout.lines[l]) + "\n";
                std::string& json = jsonLines_[b][l][set];
                json = "{\"bit\":" + bit;
                if (allLines) json += set ? ",\"set\":true" : ",\"set\":false";
                json += ",\"text\":";
                AppendJsonString(json, layout.lines[l]);
                json += "}";
            }
        }
    }
}

void TReport::Value(const TOrigin& origin, const TStatusBytes& bytes) {
    record_.clear();
    if (format_ == EFormat::Text) {
        TextValue(origin, bytes);
    } else {
        JsonValue(origin, bytes);
    }
    out_.Write(record_);
}

void TReport::Failure(const TOrigin& origin, const TScanResult& result) {
    record_.clear();
    if (format_ == EFormat::Text) {
        record_ = "fpstatus-decode: " + DescribeOrigin(origin) + ": " + Explain(result) + "\n";
        err_.Write(record_);
        return;
    }
    JsonOrigin(origin);
    record_ += ",\"error\":";
    AppendJsonString(record_, Explain(result));
    record_ += ",\"reason\":\"";
    record_ += ReasonName(result.reason);
    record_ += "\"}\n";
    out_.Write(record_);
}

void TReport::TextValue(const TOrigin& origin, const TStatusBytes& bytes) {
    record_ += FormatValue(bytes);
    if (origin.kind != TOrigin::EKind::Argument) record_ += " (" + DescribeOrigin(origin) + ")";
    record_ += '\n';
    bool any = false;
    for (std::size_t b = 0; b < bytes.size(); ++b) {
        if (bytes[b] == 0 && !allLines_) continue;
        any = true;
        record_ += textHeadings_[b];
        record_ += FormatByte(bytes[b]);
        record_ += " = ";
        record_ += FormatBinary(bytes[b]);
        record_ += '\n';
        for (std::size_t l = 0; l < status::kLineCount; ++l) {
            const bool set = LineSet(bytes, static_cast<int>(b) + 1, static_cast<int>(l));
            if (set || allLines_) record_ += textLines_[b][l][set];
        }
    }
    if (!any) record_ += "Ни один бит не установлен\n";
    record_ += '\n';
}

void TReport::JsonOrigin(const TOrigin& origin) {
    switch (origin.kind) {
        case TOrigin::EKind::Argument:
            record_ += "{\"argument\":";
            break;
        case TOrigin::EKind::StandardInput:
            record_ += "{\"input\":\"-\",\"line\":";
            break;
        case TOrigin::EKind::File:
            record_ += "{\"input\":";
            AppendJsonString(record_, origin.file);
            record_ += ",\"line\":";
            break;
    }
    record_ += std::to_string(origin.number);
}

void TReport::JsonValue(const TOrigin& origin, const TStatusBytes& bytes) {
    JsonOrigin(origin);
    record_ += ",\"value\":\"";
    record_ += FormatValue(bytes);
    record_ += "\",\"bytes\":[";
    bool firstByte = true;
    for (std::size_t b = 0; b < bytes.size(); ++b) {
        if (bytes[b] == 0 && !allLines_) continue;
        if (!firstByte) record_ += ',';
        firstByte = false;
        record_ += jsonHeadings_[b];
        record_ += FormatByte(bytes[b]);
        record_ += "\",\"binary\":\"";
        record_ += FormatBinary(bytes[b]);
        record_ += "\",\"bits\":[";
        bool firstBit = true;
        for (std::size_t l = 0; l < status::kLineCount; ++l) {
            const bool set = LineSet(bytes, static_cast<int>(b) + 1, static_cast<int>(l));
            if (!set && !allLines_) continue;
            if (!firstBit) record_ += ',';
            firstBit = false;
            record_ += jsonLines_[b][l][set];
        }
        record_ += "]}";
    }
    record_ += "]}\n";
}

}  // namespace decode
