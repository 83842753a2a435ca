/*
 * Builds the Russian sentence that tells why a line gave no value, out of the reason, the runs and
 * the counts a scan result carries. AppendExplanation picks the sentence by reason; the helpers
 * add the quoted runs, the counted nouns and the form that was expected. Pieces are only appended
 * to the caller's string, so the order of calls is the order of the words. The json flag is handed
 * down to AppendRunText, the one place that escapes. Explain returns the same sentence as a plain
 * string, and ReasonName turns the reason into a fixed identifier.
 */
#include "Explanation.h"

#include <charconv>
#include <iterator>

#include "JsonText.h"

namespace reading {
namespace {

constexpr std::string_view kExpected = "ожидалось шесть байт по две шестнадцатеричные цифры";

// In decimal, without the string that std::to_string would make for each line.
void AppendNumber(std::string& out, std::uint64_t n) {
    // The largest 64-bit number has 20 digits, so the conversion cannot run out of room and its
    // error code needs no check.
    char digits[24];
    const auto end = std::to_chars(std::begin(digits), std::end(digits), n).ptr;
    out.append(digits, end);
}

// A run's text, in a JSON string if `json`: a run read from `\x0A` holds a backslash, and a
// label may hold a quote.
void AppendRunText(std::string& out, std::string_view text, bool json) {
    if (json)
        AppendJsonEscaped(out, text);
    else
        out += text;
}

void AppendQuoted(std::string& out, const TRun& run, bool json) {
    out += "«";
    AppendRunText(out, run.text, json);
    // The ellipsis stands inside the quotes, to show that the run goes on in the line beyond the
    // text kept here.
    out += run.cut ? "…»" : "»";
}

// The run, quoted, and the label it stands after, left open for what the label makes of it.
void AppendAfterLabel(std::string& out, const TRun& run, bool json) {
    AppendQuoted(out, run, json);
    out += " стоит после «";
    AppendRunText(out, run.label, json);
}

void AppendRuns(std::string& out, const std::vector<TRun>& runs, bool json) {
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const TRun& run = runs[i];
        if (i > 0) out += ", ";
        AppendQuoted(out, run, json);
        out += " (";
        // The order of the tests matters: an unpaired run is measured in digits, since it has no
        // whole number of bytes to report, and a byte count is given only when neither fault
        // applies.
        if (run.unpaired) {
            AppendCount(out, run.digits, "цифра", "цифры", "цифр");
            // An odd total explains itself, as in "13 цифр — нечётное число". An even one needs
            // another cause: a word of one digit if the run names it, otherwise a separator that
            // splits a byte.
            if (run.digits % 2) {
                out += " — нечётное число";
            } else if (!run.oneDigitWord.empty()) {
                out += ", а «";
                AppendRunText(out, run.oneDigitWord, json);
                out += "» — одна цифра";
            } else {
                out += ", разделитель внутри байта";
            }
        } else if (!run.wideWord.empty()) {
            AppendCount(out, run.digits, "цифра", "цифры", "цифр");
            out += ", а «";
            AppendRunText(out, run.wideWord, json);
            out += "» — больше одного байта";
        } else {
            AppendCount(out, run.bytes, "байт", "байта", "байт");
        }
        out += ')';
    }
}

// `at` is the byte the value starts with, counted from 1; 0 means no position was given. It must
// not be negative, as the casts below would turn it into a huge count.
void AppendExpected(std::string& out, int at) {
    if (at == 0) {
        out += kExpected;
        return;
    }
    out += "ожидалось шесть байт или не меньше ";
    // Six bytes from byte `at` end at byte at + 5, the least a group must hold; twice that would
    // hold two frames, so it is the limit. With `at` 3 this reads "не меньше 8 байт и меньше 16
    // байт". The phrase takes the genitive, hence "байта" for one: 21 байта, but 22 байт.
    AppendCount(out, static_cast<std::uint64_t>(at) + 5, "байта", "байт", "байт");
    out += " и меньше ";
    AppendCount(out, 2 * (static_cast<std::uint64_t>(at) + 5), "байта", "байт", "байт");
    out += " по две шестнадцатеричные цифры, значение — с байта ";
    AppendNumber(out, static_cast<std::uint64_t>(at));
}

}  // namespace

void AppendCount(std::string& out, std::uint64_t n, std::string_view one, std::string_view few,
                 std::string_view many) {
    std::string_view noun = many;
    // The last two digits are looked at first, as 11 to 14 take the `many` form whatever they end
    // with: 12 and 112 do, while 22 takes `few` and 21 takes `one`. Zero keeps `many`.
    if (n % 100 < 11 || n % 100 > 14) {
        if (n % 10 == 1) noun = one;
        if (n % 10 >= 2 && n % 10 <= 4) noun = few;
    }
    AppendNumber(out, n);
    out += ' ';
    out += noun;
}

// Number, Labelled, Sent and Cyrillic read the first run, so a result with one of these reasons
// must hold at least one.
void AppendExplanation(std::string& out, const TScanResult& result, bool json) {
    switch (result.reason) {
        case EReason::NoDigits:
            out += "не найдено шестнадцатеричных цифр; ";
            AppendExpected(out, result.at);
            return;
        case EReason::TooShort:
        case EReason::Unpaired:
        case EReason::Grouped:
            out += "найдено ";
            AppendRuns(out, result.runs, json);
            out += "; ";
            AppendExpected(out, result.at);
            return;
        case EReason::TooLong:
            out += result.at == 0 ? "больше шести байт подряд: найдено "
                                  : "группа, где поместятся два кадра: найдено ";
            AppendRuns(out, result.runs, json);
            if (result.at == 0) {
                out += "; ожидалось ровно шесть";
            } else {
                out += "; ";
                AppendExpected(out, result.at);
            }
            if (!result.sixes.empty()) {
                out += "; найдено также ";
                AppendRuns(out, result.sixes, json);
                // The list may hold fewer runs than were counted; the ellipsis tells that there
                // are more.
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
            AppendQuoted(out, run, json);
            out += " — ";
            // More than 12 digits cannot be six bytes, so the expected form is given. A shorter
            // word might still be meant as bytes, so the user is shown how to write it.
            if (run.digits > 12) {
                AppendCount(out, run.digits, "цифра", "цифры", "цифр");
                out +=
                    " одним словом: это число (номер ФН, заводской номер), а не байты "
                    "состояния; ";
                AppendExpected(out, result.at);
                return;
            }
            AppendCount(out, run.digits, "десятичная цифра", "десятичные цифры", "десятичных цифр");
            out +=
                " одним словом среди другого текста: это число (ИНН, номер чека), а не байты "
                "состояния; чтобы расшифровать, запишите байты через разделители: ";
            // A space goes before every second character but the first: 123456789012 becomes "12
            // 34 56 78 90 12".
            for (std::size_t i = 0; i < run.text.size(); ++i) {
                if (i > 0 && i % 2 == 0) out += ' ';
                out += run.text[i];
            }
            return;
        }
        case EReason::Labelled:
            AppendAfterLabel(out, result.runs.front(), json);
            out += "»: это другая величина, а не байты состояния; ";
            AppendExpected(out, result.at);
            return;
        case EReason::Sent:
            AppendAfterLabel(out, result.runs.front(), json);
            // No expected form follows: the bytes are ruled out by their direction, not by the way
            // they are written.
            out += "»: это команда, отправленная регистратору, а не его ответ";
            return;
        case EReason::Cyrillic: {
            const TRun& run = result.runs.front();
            out += "буква «";
            out += run.cyrillic;
            out += "» в ";
            AppendQuoted(out, run, json);
            out += " — кириллическая; вероятно, имелась в виду ";
            // The look-alike of the Cyrillic О is the digit zero; the others stand for Latin
            // letters.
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
        case EReason::Grouped:
            return "grouped";
        case EReason::Labelled:
            return "labelled";
        case EReason::Sent:
            return "sent";
    }
    // Reached only by a value outside the enumeration, which gets an empty name. The names above
    // are literals, so the views stay valid for the whole run of the program.
    return {};
}

}  // namespace reading
