/*
 * Splits a text into lines, scans each with ScanLine and adds up the values found. Only a total of
 * one gives bytes; a larger total gives a message with the line numbers, and zero gives the
 * explanation of the line that came closest.
 */
#include "ReadOneValue.h"

#include <cstdint>
#include <optional>
#include <vector>

#include "Explanation.h"
#include "ValueScanner.h"

namespace reading {
namespace {

bool Blank(std::string_view line) {
    return line.find_first_not_of(" \t") == std::string_view::npos;
}

void AppendLineNumbers(std::string& out, const std::vector<std::uint64_t>& numbers) {
    out += numbers.size() == 1 ? "строке " : "строках ";
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (i > 0) out += i + 1 == numbers.size() ? " и " : ", ";
        out += std::to_string(numbers[i]);
    }
}

}  // namespace

TOneValue ReadOneValue(std::string_view utf8Text) {
    std::vector<std::string_view> lines;
    // Even an empty text gives one empty line, so there is always a line to explain.
    for (std::size_t start = 0;;) {
        const std::size_t end = utf8Text.find_first_of("\r\n", start);
        lines.push_back(utf8Text.substr(start, end - start));
        if (end == std::string_view::npos) break;
        // \r\n is one line end.
        start =
            end + (utf8Text[end] == '\r' && end + 1 < utf8Text.size() && utf8Text[end + 1] == '\n'
                       ? 2
                       : 1);
    }
    std::size_t nonBlank = 0;
    for (const std::string_view line : lines) nonBlank += !Blank(line);

    std::optional<status::TStatusBytes> value;
    std::uint64_t values = 0;
    std::vector<std::uint64_t> valueLines;
    // The line whose explanation stands for the text when it holds no value: the first that
    // comes close to a value, else the first with any hex word, else the first at all.
    std::optional<TScanResult> shown;
    std::uint64_t shownLine = 0;
    int shownRank = -1;
    TScanResult result;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].size() > kMaxLineLength) {
            // The result is reused, so a value left from the line before must go, or it would
            // count twice.
            result = TScanResult{};
            result.reason = EReason::LineTooLong;
            result.lineLength = lines[i].size();
            result.close = true;
        } else {
            ScanLine(lines[i], {}, result);
        }
        if (result.value) {
            value = result.value;
            ++values;
            valueLines.push_back(i + 1);
            continue;
        }
        if (result.reason == EReason::Several) {
            // With no other text around it, the line's own explanation says more than a count, and
            // needs no line number.
            if (nonBlank <= 1) return Explain(result);
            values += result.valueCount;
            valueLines.push_back(i + 1);
            continue;
        }
        // Only a higher rank replaces the line kept, so the first of equals stays: ranks 0, 1, 2,
        // 2 keep the third line.
        const int rank = result.close ? 2 : result.reason != EReason::NoDigits ? 1 : 0;
        if (rank > shownRank && (rank > 0 || !Blank(lines[i]) || !shown)) {
            shown = result;
            shownLine = i + 1;
            shownRank = rank;
        }
    }
    if (values == 1) return *value;
    if (values > 1) {
        std::string text = "несколько значений: найдено ";
        text += std::to_string(values);
        text += " в ";
        AppendLineNumbers(text, valueLines);
        text += "; ожидалось одно";
        return text;
    }
    // With no values, every line went through the ranking and the first was above -1, so shown is
    // set.
    std::string text;
    if (nonBlank > 1) text = "строка " + std::to_string(shownLine) + ": ";
    AppendExplanation(text, *shown);
    return text;
}

}  // namespace reading
