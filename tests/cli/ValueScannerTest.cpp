/*
 * Feeds lines to TValueScanner and checks the value found, or the reason and the message that
 * Explain makes of a failure. One table of lines drives two tests, the whole line at once and the
 * same line cut into pieces, and ExpectResult judges both. The scanner takes any number of Feed
 * calls and then one Finish, which ends the line. Two further tests reuse one scanner for many
 * lines and hand it a view into a longer string.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Report.h"
#include "ScanText.h"
#include "StatusValue.h"
#include "ValueScanner.h"

using namespace decode;
using status::FormatValue;

namespace {

// A line and what the program must make of it: the value as the field shows it, or the
// reason and the message that explain why there is none.
struct TLineCase {
    // Becomes part of the test's name, so it must be unique and made of letters and digits.
    std::string name;
    std::string line;
    std::string value;  // empty when the line holds no value
    // Rows with a value carry NoDigits as a filler; ExpectResult does not look at it for them.
    EReason reason = EReason::NoDigits;
    std::string message;
};

// The default value lets a row state only how the same six bytes are written; rows with other
// bytes pass their own.
TLineCase Good(std::string name, std::string line, std::string value = "0A 00 80 00 00 04") {
    return {std::move(name), std::move(line), std::move(value), EReason::NoDigits, {}};
}

// The value is left empty, and that is what makes ExpectResult expect a failure.
TLineCase Bad(std::string name, std::string line, EReason reason, std::string message) {
    return {std::move(name), std::move(line), {}, reason, std::move(message)};
}

std::string Repeat(std::string_view piece, std::size_t times) {
    std::string text;
    text.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i) text += piece;
    return text;
}

// Zero bytes, not digits: put after a value, they must not disturb it.
const std::string kMegabyte = std::string(1 << 20, '\0');
const std::string kExpected = "ожидалось шесть байт по две шестнадцатеричные цифры";

// The first block must yield a value, the second must fail with the exact message. Rows often come
// in pairs that show where a rule ends: three blanks between bytes are accepted, while five commas
// split the digits into two runs. Changing the wording of a message means changing the rows here
// too.
std::vector<TLineCase> LineCases() {
    // A run that is too long decides the result even when a proper value stands beside it, as in
    // LongRunBesideValue. In MillisecondsGluedToValue the blank joins 123 to the value, and 3 + 12
    // digits make 15. In the megabyte rows 1048576 digits give 524288 bytes, and the text shown is
    // cut: 13 groups of three characters and one more make 40, so that row must follow the limit
    // on shown text if it changes.
    return {
        Good("Spaces", "0A 00 80 00 00 04"),
        Good("Packed", "0A0080000004"),
        Good("LowerCase", "0a 00 80 00 00 04"),
        Good("MixedCase", "0a 0B cC Dd 00 ff", "0A 0B CC DD 00 FF"),
        Good("Tabs", "0A\t00\t80\t00\t00\t04"),
        Good("Commas", "0A,00,80,00,00,04"),
        Good("CommasAndSpaces", "0A, 00, 80, 00, 00, 04"),
        Good("Hyphens", "0A-00-80-00-00-04"),
        Good("Colons", "0A:00:80:00:00:04"),
        Good("Semicolons", "0A;00;80;00;00;04"),
        Good("SeveralBlanks", "0A  00 \t 80 00   00 04"),
        Good("PrefixEach", "0x0A 0x00 0x80 0x00 0x00 0x04"),
        Good("PrefixUpperCommas", "0X0A,0X00,0X80,0X00,0X00,0X04"),
        Good("PrefixSome", "0x0A 00 0x80 00 00 04"),
        Good("PrefixPacked", "0x0A0080000004"),
        Good("PairsOfBytes", "0A00 8000 0004"),
        Good("AllBitsSet", "FF FF FF FF FF FF", "FF FF FF FF FF FF"),
        Good("TextBefore", "Status: 0A 00 80 00 00 04"),
        Good("TextAfter", "0A 00 80 00 00 04 OK"),
        Good("RussianAround", "Статус принтера: 0A 00 80 00 00 04 (ответ получен)"),
        Good("Guillemets", "значение «0A 00 80 00 00 04»"),
        Good("CyrillicGlued", "Ж0A 00 80 00 00 04Ж"),
        Good("DateAndTimeBefore", "2024-05-01 12:30:45 0A 00 80 00 00 04"),
        Good("TimeAfter", "0A 00 80 00 00 04 12:30:45"),
        Good("TimeWithMillisecondsAndWord", "12:30:45.123 reply 0A-00-80-00-00-04"),
        Good("ReplyFraming", "<STX>0A 00 80 00 00 04<ETX>"),
        Good("Brackets", "[0A 00 80 00 00 04]"),
        Good("LabelWithNumber", "printer 7 = 0A:00:80:00:00:04"),
        Good("CarriageReturn", "0A 00 80 00 00 04\r"),
        Good("InvalidUtf8Around",
             "\xff\xfe"
             "0A 00 80 00 00 04\xc3"),
        Good("ControlBytesAround", std::string("\0\x01\x1b]\x07", 5) + "0A 00 80 00 00 04\x7f"),
        Good("MegabyteOfJunkBefore", Repeat("Ж", 1 << 19) + " 0A 00 80 00 00 04"),
        Good("MegabyteOfNulsAfter", "0A 00 80 00 00 04" + kMegabyte),
        Good("ShortNumbersElsewhere", "5 pcs, 0A 00 80 00 00 04, code 12"),

        Bad("Empty", "", EReason::NoDigits, "не найдено шестнадцатеричных цифр; " + kExpected),
        Bad("OnlyWords", "Status", EReason::NoDigits,
            "не найдено шестнадцатеричных цифр; " + kExpected),
        Bad("OnlyRussian", "Статус не получен", EReason::NoDigits,
            "не найдено шестнадцатеричных цифр; " + kExpected),
        Bad("LonePrefix", "0x", EReason::NoDigits,
            "не найдено шестнадцатеричных цифр; " + kExpected),
        Bad("FiveBytes", "0A 00 80 00 00", EReason::TooShort,
            "найдено «0A 00 80 00 00» (5 байт); " + kExpected),
        Bad("OneByteArgument", "0A", EReason::TooShort, "найдено «0A» (1 байт); " + kExpected),
        Bad("FourBytesWord", "deadbeef", EReason::TooShort,
            "найдено «deadbeef» (4 байта); " + kExpected),
        Bad("SuffixedWordEndsRun", "0A 00 80 00 00 04h", EReason::TooShort,
            "найдено «0A 00 80 00 00» (5 байт); " + kExpected),
        Bad("InvalidUtf8Inside",
            "0A 00\xff"
            "80 00 00 04",
            EReason::TooShort, "найдено «0A 00» (2 байта), «80 00 00 04» (4 байта); " + kExpected),
        Bad("TooManyMarks", "0A,,,,,00,80,00,00,04", EReason::TooShort,
            "найдено «0A» (1 байт), «00,80,00,00,04» (5 байт); " + kExpected),
        Bad("NumberGluedByMark", "Ch 1: 0A 00 80 00 00 04", EReason::TooShort,
            "найдено «1: 0A» (3 цифры — нечётное число), «00 80 00 00 04» (5 байт); " + kExpected),
        Bad("ShownRunsAreTheLongest", "1 22 | 0A 00 80 | 0A 00 | 1 | 0A 00 80 00 00",
            EReason::TooShort,
            "найдено «0A 00 80» (3 байта), «0A 00» (2 байта), «0A 00 80 00 00» (5 байт); " +
                kExpected),
        Bad("OddDigits", "0A 00 80 00 00 4", EReason::Unpaired,
            "найдено «0A 00 80 00 00 4» (11 цифр — нечётное число); " + kExpected),
        Bad("OddDigitsPacked", "0A008000004", EReason::Unpaired,
            "найдено «0A008000004» (11 цифр — нечётное число); " + kExpected),
        Bad("SeparatorInsideByte", "0A0 080 000 004", EReason::Unpaired,
            "найдено «0A0 080 000 004» (12 цифр, разделитель внутри байта); " + kExpected),
        Bad("MillisecondsGluedToValue", "12:30:45.123 0A 00 80 00 00 04", EReason::TooLong,
            "больше шести байт подряд: найдено «123 0A 00 80 00 00 04» (15 цифр — нечётное "
            "число); ожидалось ровно шесть"),
        Bad("SevenBytes", "0A 00 80 00 00 04 05", EReason::TooLong,
            "больше шести байт подряд: найдено «0A 00 80 00 00 04 05» (7 байт); ожидалось "
            "ровно шесть"),
        Bad("SevenBytesPacked", "0A008000000405", EReason::TooLong,
            "больше шести байт подряд: найдено «0A008000000405» (7 байт); ожидалось ровно "
            "шесть"),
        Bad("OneDigitTooMany", "0A 00 80 00 00 04 0", EReason::TooLong,
            "больше шести байт подряд: найдено «0A 00 80 00 00 04 0» (13 цифр — нечётное "
            "число); ожидалось ровно шесть"),
        Bad("ReplyWithFramingBytes", "02 0A 00 80 00 00 04 03", EReason::TooLong,
            "больше шести байт подряд: найдено «02 0A 00 80 00 00 04 03» (8 байт); "
            "ожидалось ровно шесть"),
        Bad("TwoValuesJoinedByBlank", "0A0080000004 000000000001", EReason::TooLong,
            "больше шести байт подряд: найдено «0A0080000004 000000000001» (12 байт); "
            "ожидалось ровно шесть"),
        Bad("LongRunBesideValue", "SN 0123456789ABCDEF status 0A 00 80 00 00 04", EReason::TooLong,
            "больше шести байт подряд: найдено «0123456789ABCDEF» (8 байт); ожидалось ровно "
            "шесть"),
        Bad("TwoValues", "0A 00 80 00 00 04 / 00 00 00 00 00 01", EReason::Several,
            "несколько значений: найдено 2 — «0A 00 80 00 00 04» (6 байт), «00 00 00 00 00 01» "
            "(6 байт); ожидалось одно"),
        Bad("FourValues", "0A0080000004|000000000001|FFFFFFFFFFFF|0x0A0080000004", EReason::Several,
            "несколько значений: найдено 4 — «0A0080000004» (6 байт), «000000000001» (6 байт), "
            "«FFFFFFFFFFFF» (6 байт), …; ожидалось одно"),
        Bad("MegabyteOfDigits", std::string(1 << 20, '7'), EReason::TooLong,
            "больше шести байт подряд: найдено «" + std::string(kRunTextLimit, '7') +
                "…» (524288 байт); ожидалось ровно шесть"),
        Bad("MegabyteOfBytes", Repeat("0A ", 1 << 18), EReason::TooLong,
            "больше шести байт подряд: найдено «" + Repeat("0A ", 13) + "0…» (262144 байта); " +
                "ожидалось ровно шесть"),
    };
}

std::string Name(const ::testing::TestParamInfo<TLineCase>& info) {
    return info.param.name;
}
// Keeps lines of a megabyte out of the test output.
void PrintTo(const TLineCase& c, std::ostream* os) {
    *os << c.name;
}

// ASSERT leaves only this function, not the test that called it, but that is enough to keep the
// value from being read when it is absent.
void ExpectResult(const TLineCase& c, const TScanResult& result) {
    if (!c.value.empty()) {
        ASSERT_TRUE(result.value.has_value()) << Explain(result);
        EXPECT_EQ(FormatValue(*result.value), c.value);
    } else {
        // The streamed text is evaluated only if the check fails, which is when there is a value
        // to format.
        ASSERT_FALSE(result.value.has_value()) << FormatValue(*result.value);
        EXPECT_EQ(result.reason, c.reason);
        EXPECT_EQ(Explain(result), c.message);
    }
}

}  // namespace

class LineReading : public ::testing::TestWithParam<TLineCase> {};

// The reference case: the line reaches the scanner in a single Finish call.
TEST_P(LineReading, WholeLine) {
    ExpectResult(GetParam(), ScanLine(GetParam().line));
}

// Lines arrive cut at the ends of read buffers anywhere, their last piece with the line's end
// or after it; the result must not depend on where.
TEST_P(LineReading, FedInPieces) {
    const std::string_view line = GetParam().line;
    // Pieces of one byte cut through each prefix, byte pair and two-byte Cyrillic letter. The
    // other small sizes move the cuts around, and 4096 leaves short lines whole while still
    // splitting the megabyte ones.
    for (const std::size_t piece : {1u, 2u, 3u, 5u, 7u, 4096u}) {
        for (const bool lastWithEnd : {false, true}) {
            SCOPED_TRACE("pieces of " + std::to_string(piece) +
                         (lastWithEnd ? ", the last with the end" : ""));
            // A new scanner for each combination, so that a failure here comes from the cutting
            // and not from an earlier line.
            TValueScanner scanner;
            std::size_t at = 0;
            // The strict comparison leaves the last piece for the code below, and it is empty only
            // for an empty line. With 17 characters in pieces of 5, the loop feeds 15 and leaves
            // 2.
            for (; at + piece < line.size(); at += piece) scanner.Feed(line.substr(at, piece));
            if (lastWithEnd) {
                ExpectResult(GetParam(), scanner.Finish(line.substr(at)));
            } else {
                // Here Finish gets no text, so a value that ends exactly at the end of the last
                // piece must still be recognised.
                scanner.Feed(line.substr(at));
                ExpectResult(GetParam(), scanner.Finish());
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, LineReading, ::testing::ValuesIn(LineCases()), Name);

// One scanner reads a whole log: nothing of a line may leak into the next.
TEST(LineReadingInSequence, EachLineStandsAlone) {
    TValueScanner scanner;
    // The second round puts the first row right after the last one, a megabyte of digits, so
    // leftovers of an overlong line would show.
    for (int round = 0; round < 2; ++round) {
        for (const TLineCase& c : LineCases()) {
            SCOPED_TRACE(c.name);
            scanner.Feed(c.line);
            ExpectResult(c, scanner.Finish());
        }
    }
    // Three bytes on each of two lines would make a full value if joined. TooShort for the second
    // line shows that Finish dropped the first three.
    scanner.Feed("0A 00 80");
    (void)scanner.Finish();
    scanner.Feed("00 00 04");
    EXPECT_EQ(scanner.Finish().reason, EReason::TooShort);
}

// The scanner sees only the bytes it is given, even when the value would go on beyond them.
TEST(LineReadingBounds, StopsAtTheEndOfWhatItIsGiven) {
    // One string holds seven bytes, and the views below end inside it, so the characters after
    // their end exist in memory and would change the result if they were read.
    const std::string memory = "0A 00 80 00 00 04 05";
    // 14 characters are five bytes of two digits with four blanks between them.
    const TScanResult fiveBytes = ScanLine(std::string_view(memory).substr(0, 14));
    EXPECT_EQ(fiveBytes.reason, EReason::TooShort);
    // 17 characters end right after the sixth byte. Reading on would find the seventh and turn the
    // value into a run that is too long.
    const TScanResult sixBytes = ScanLine(std::string_view(memory).substr(0, 17));
    ASSERT_TRUE(sixBytes.value.has_value());
    EXPECT_EQ(FormatValue(*sixBytes.value), "0A 00 80 00 00 04");
}
