/*
 * Feeds whole pasted texts to ReadOneValue and compares the outcome with a table, word for word. A
 * text yields either the status bytes or a string that explains why there are none, and the row's
 * value field tells which of the two to expect. TextCases builds the rows,
 * INSTANTIATE_TEST_SUITE_P turns each into a test, and the test body compares the bytes through
 * status::FormatValue, so a row gives them in that one spelling whatever the input looked like.
 */
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "ReadOneValue.h"
#include "StatusValue.h"

using reading::ReadOneValue;

namespace {

// A text as a window gets it and what the window must be told: the value as the field shows
// it, or the explanation.
struct TTextCase {
    // Becomes the end of the test's name, so GoogleTest needs it unique in the table and made of
    // ASCII letters, digits and underscores.
    std::string name;
    std::string text;
    std::string value;        // empty when there is none
    std::string explanation;  // when there is no value
};

// Ends those explanations that tell what was expected. The rows for several values, for a command
// sent and for twelve decimal digits among text have endings of their own.
const std::string kExpected = "ожидалось шесть байт по две шестнадцатеричные цифры";

std::vector<TTextCase> TextCases() {
    return {
        {"Plain", "0A 00 80 00 00 04", "0A 00 80 00 00 04", ""},
        {"WithLabel", "статус: 0A 00 80 00 00 04", "0A 00 80 00 00 04", ""},
        {"TrailingNewline", "0A0080000004\r\n", "0A 00 80 00 00 04", ""},
        {"OneLineOfALog", "2026-12-15 10:31:07 старт\nСтатус: 0A 00 80 00 00 04\nготово\n",
         "0A 00 80 00 00 04", ""},
        {"ChatSpaces", "0A\u00A000\u00A080\u202F00 00 04", "0A 00 80 00 00 04", ""},
        {"TwelveDigitsAfterStatus", "Status: 000080000004", "00 00 80 00 00 04", ""},
        {"Empty", "", "", "не найдено шестнадцатеричных цифр; " + kExpected},
        {"TaxNumber", "ИНН 500100732259", "",
         "«500100732259» стоит после «ИНН»: это другая величина, а не байты состояния; " +
             kExpected},
        {"MacAddress", "MAC 00:1A:2B:3C:4D:5E", "",
         "«00:1A:2B:3C:4D:5E» стоит после «MAC»: это другая величина, а не байты состояния; " +
             kExpected},
        {"ReceiptNumber", "Чек №000000000123 закрыт", "",
         "«000000000123» — 12 десятичных цифр одним словом среди другого текста: это число "
         "(ИНН, номер чека), а не байты состояния; чтобы расшифровать, запишите байты через "
         "разделители: 00 00 00 00 01 23"},
        {"TwoValuesOnOneLine", "0A 00 80 00 00 04 / 00 00 00 00 00 01", "",
         "несколько значений: найдено 2 — «0A 00 80 00 00 04» (6 байт), «00 00 00 00 00 01» (6 "
         "байт); ожидалось одно"},
        {"TwoValuesOnTwoLines", "0A 00 80 00 00 04\n00 00 00 00 00 01\n", "",
         "несколько значений: найдено 2 в строках 1 и 2; ожидалось одно"},
        {"ThreeValuesOnTwoLines",
         "было 0A 00 80 00 00 04\n\nстало 01 02 03 04 05 06 | FF FF FF FF FF FF", "",
         "несколько значений: найдено 3 в строках 1 и 3; ожидалось одно"},
        {"TooShort", "0A 00 80", "", "найдено «0A 00 80» (3 байта); " + kExpected},
        {"NoValueOnSeveralLines", "Статус не получен\n0A 00 80 00 00\n", "",
         "строка 2: найдено «0A 00 80 00 00» (5 байт); " + kExpected},
        // Pasted into a list, these were written into the field as values.
        {"MacInQuotes", "«MAC 00:1A:2B:3C:4D:5E»", "",
         "«00:1A:2B:3C:4D:5E» стоит после «MAC»: это другая величина, а не байты состояния; " +
             kExpected},
        {"HwaddrAfterNarrowNoBreakSpace", "eth0\u202FHWaddr 00:1A:2B:3C:4D:5E", "",
         "«00:1A:2B:3C:4D:5E» стоит после «HWaddr»: это другая величина, а не байты состояния; " +
             kExpected},
        {"CommandSent", ">> 02 00 01 4A 03 49", "",
         "«02 00 01 4A 03 49» стоит после «>>»: это команда, отправленная регистратору, а не его "
         "ответ"},
        {"CommandAndReply", ">> 02 00 01 4A 03 49\n<< 0A 00 80 00 00 04\n", "0A 00 80 00 00 04",
         ""},
        {"PascalNotation", "$0A $00 $80 $00 $00 $04", "0A 00 80 00 00 04", ""},
        {"CyrillicLetter", "0А 00 80 00 00 04", "",
         "буква «А» в «0А 00 80 00 00 04» — кириллическая; вероятно, имелась в виду латинская "
         "«A»; " +
             kExpected},
    };
}

std::string Name(const ::testing::TestParamInfo<TTextCase>& info) {
    return info.param.name;
}

// Found by argument-dependent lookup, so it must share the case's namespace.
void PrintTo(const TTextCase& c, std::ostream* os) {
    *os << c.name;
}

}  // namespace

class OneValue : public ::testing::TestWithParam<TTextCase> {};

// Each branch asserts which alternative the variant holds before reading it, because std::get on
// the other one throws. The text streamed after an assertion is evaluated only when the assertion
// fails, so there it can read the other alternative and show what came instead.
TEST_P(OneValue, ValueOrExplanation) {
    const TTextCase& c = GetParam();
    const reading::TOneValue result = ReadOneValue(c.text);
    if (!c.value.empty()) {
        ASSERT_TRUE(std::holds_alternative<status::TStatusBytes>(result))
            << std::get<std::string>(result);
        EXPECT_EQ(status::FormatValue(std::get<status::TStatusBytes>(result)), c.value);
    } else {
        ASSERT_TRUE(std::holds_alternative<std::string>(result))
            << status::FormatValue(std::get<status::TStatusBytes>(result));
        EXPECT_EQ(std::get<std::string>(result), c.explanation);
    }
}

// Name supplies the last part of each test's name, as in
// Table/OneValue.ValueOrExplanation/TaxNumber, which a test filter can pick out.
INSTANTIATE_TEST_SUITE_P(Table, OneValue, ::testing::ValuesIn(TextCases()), Name);
