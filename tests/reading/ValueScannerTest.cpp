/*
 * Holds the reading of a line to one table along three paths: ScanLine called on the text, the
 * whole program with its input cut into pieces, and the program reading the rows as one log. Good,
 * Bad and At build the rows; ExpectResult judges a scan result and ExpectJson a printed object,
 * and both take an empty expected value as the sign that the line must fail. Separate tests then
 * cover closeness to a value, reply frames, the end of the given text and escaping in JSON.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Fakes.h"
#include "FastScan.h"
#include "JsonReader.h"
#include "Program.h"
#include "Report.h"
#include "StatusValue.h"
#include "ValueScanner.h"

using namespace decode;
using status::FormatValue;

namespace {

// A line and what the program must make of it: the value as the field shows it, or the
// reason and the message that explain why there is none.
// A case's line, shared by the copies GoogleTest makes of a case for each test of the table:
// some lines are a megabyte, and copying them cost every start of this program a third of a
// second under AddressSanitizer, where each test is a program start of its own.
struct TLine {
    // Copying a case copies this pointer, not the text. The string is const, so no copy of a case
    // can change the line under another.
    std::shared_ptr<const std::string> text;
    // Not explicit, so that Good and Bad can put a std::string straight into the braces that build
    // a case.
    TLine(std::string line) : text(std::make_shared<const std::string>(std::move(line))) {}
    TLine(const char* line) : TLine(std::string(line)) {}
    // The view points into the shared string and is valid as long as some copy of this TLine
    // lives. It carries the length, so lines with NUL bytes inside stay whole.
    operator std::string_view() const { return *text; }
};

// The value field decides how a case is judged: when it is set, reason and message are not looked
// at; when it is empty, both must match.
struct TLineCase {
    std::string name;
    TLine line;
    std::string value;  // empty when the line holds no value
    // For a line with a value this is a filler that the checks do not read.
    EReason reason = EReason::NoDigits;
    std::string message;
    // The byte of a reply frame, counted from 1, where the value starts. With 0 the scanner gets 0
    // and Args leaves the option out.
    int at = 0;  // --at
};

// The default value lets a row give just a name and one more way of writing the same six bytes.
// Rows with other bytes must pass the value in the form FormatValue prints: capitals, one blank
// between bytes.
TLineCase Good(std::string name, std::string line, std::string value = "0A 00 80 00 00 04") {
    return {std::move(name), std::move(line), std::move(value), EReason::NoDigits, {}};
}

// Leaves value empty, which is what makes both checks expect a failure. The message is the
// complete explanation, without the hint about reply frames that the JSON output may add;
// ExpectJson appends that itself.
TLineCase Bad(std::string name, std::string line, EReason reason, std::string message) {
    return {std::move(name), std::move(line), {}, reason, std::move(message)};
}

// Wraps a finished row, as in At(2, Good(...)). The frame messages show the bounds that follow
// from the option: with the value at byte 2 a frame needs one byte before it and six of its own,
// so at least 7, and from 14 on two frames would fit. FrameJustLongEnough has exactly 7 bytes,
// FrameTooShort has 5, and TwoFramesInOneRun has 18.
TLineCase At(int at, TLineCase c) {
    c.at = at;
    return c;
}

// Counts pieces, not bytes. "Ж" takes two bytes in UTF-8, so (1 << 19) - 32 of them make 1048512
// bytes, and the 18 characters of blank and value bring that row to 1048530, still under 1 << 20.
// In the expected text of MegabyteOfBytes, 13 pieces of three characters and one digit make 40
// characters, the length at which the shown run is cut.
std::string Repeat(std::string_view piece, std::size_t times) {
    std::string text;
    text.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i) text += piece;
    return text;
}

// Less than the longest line the program reads, by a little more than a value.
const std::string kMegabyte = std::string((1 << 20) - 64, '\0');
// The ending for rows read without a frame. Rows under At that state what was expected spell out
// their own, since the permitted numbers of bytes depend on the option. It is a copy of the
// program's wording and has to change along with it.
const std::string kExpected = "ожидалось шесть байт по две шестнадцатеричные цифры";

// Builds the whole table anew on each call; besides the parameterized tests, the sequence test
// calls it once per round. The vector copies its elements out of the braces, which stays cheap for
// the megabyte rows because TLine shares its text.
std::vector<TLineCase> LineCases() {
    // Many rows come in pairs that mark a limit. Four commas between bytes keep one run together
    // (FourMarksInAGap), five split it (TooManyMarks). Twelve decimal digits are a value when
    // alone on the line or after a status word, but a number after "код". A MAC address fails by
    // itself, yet does not hinder a value beside it. When changing a rule, look for the row on its
    // other side.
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
        Good("MegabyteOfJunkBefore", Repeat("Ж", (1 << 19) - 32) + " 0A 00 80 00 00 04"),
        Good("MegabyteOfNulsAfter", "0A 00 80 00 00 04" + kMegabyte),
        Good("ShortNumbersElsewhere", "5 pcs, 0A 00 80 00 00 04, code 12"),
        Good("TypicalLogLine", "2026-12-15 10:31:07.412 RX: 0A 00 80 00 00 04 ok"),
        Good("FourMarksInAGap", "0A,,,,00,,,,80,,,,00,,,,00,,,,04"),
        Good("TimeWithFraction", "12:30:45.123 0A 00 80 00 00 04"),
        Good("TimeWithCommaFraction", "12:30:45,12 0A 00 80 00 00 04"),
        Good("DateWithDots", "15.12.26 0A 00 80 00 00 04"),
        Good("DateWithSlashes", "2026/12/15 0A 00 80 00 00 04"),
        Good("EnglishWordOfHexLetters", "status is a 0A 00 80 00 00 04"),
        Good("EnglishWordsAround", "add 0A 00 80 00 00 04 bed"),
        Good("TwelveDigitsAlone", "500100732259", "50 01 00 73 22 59"),
        Good("TwelveDigitsAloneWithBlanks", "\t000000000123 \r", "00 00 00 00 01 23"),
        Good("TwelveDigitsWithHexLetter", "Статус: 0A0080000004"),
        Good("TwelveDigitsWithPrefix", "Статус: 0x000000000123", "00 00 00 00 01 23"),
        Good("NumberBesideValue", "ИНН 500100732259, статус 0A 00 80 00 00 04"),
        Good("DotAtSentenceEnd", "Статус 0A 00 80 00 00 04."),
        Good("CyrillicWithoutLatinIsText", "Все в порядке: 0A 00 80 00 00 04"),
        Good("SuffixedLastByte", "0A 00 80 00 00 04h"),
        Good("LabelEndsWithColon", "Ch 1: 0A 00 80 00 00 04"),
        Good("SerialNumberAndValue", "серийный 00106700012345, статус 0A-00-80-00-00-04"),
        Good("LongRunBesideValue", "SN 0123456789ABCDEF status 0A 00 80 00 00 04"),
        Good("StatusWordBeforeTwelveDigits", "Status: 000080000004", "00 00 80 00 00 04"),
        Good("RussianStatusWordBeforeTwelveDigits", "Состояние = 000080000004",
             "00 00 80 00 00 04"),
        Good("ShortStatusWord", "ST 000000000123", "00 00 00 00 01 23"),
        Good("CashRegisterNumberAsLabel", "ККТ 12: 00 00 00 00 00 04", "00 00 00 00 00 04"),
        Good("TillNumberAsLabel", "Касса 02: 0A 00 80 00 00 04"),
        Good("LongNumberBeforeValue", "ФН 9960440300123456 статус 00 00 00 00 00 04",
             "00 00 00 00 00 04"),
        Good("NoBreakSpaces", "0A\u00A000\u00A080\u00A000\u00A000\u00A004"),
        Good("NarrowNoBreakSpaces", "статус\u202F0A\u202F00\u202F80\u202F00\u202F00\u202F04"),
        Good("AssemblerBytes", "0Ah 00h 80h 00h 00h 04h"),
        Good("AssemblerLongBytes", "0FFh, 0Ah, 00h, 00h, 00h, 01h", "FF 0A 00 00 00 01"),
        Good("CEscapes", "\\x0A\\x00\\x80\\x00\\x00\\x04"),
        Good("CEscapesInQuotes", "reply \"\\x0a\\x00\\x80\\x00\\x00\\x04\""),
        Good("PrefixMakesOneDigitAByte", "0xA, 0x0, 0x80, 0x0, 0x0, 0x4"),
        Good("MacAddressBesideValue", "MAC 00:1A:2B:3C:4D:5E статус 0A 00 80 00 00 04"),
        Good("SquareBrackets", "[0A][00][80][00][00][04]"),
        Good("Pipes", "0A|00|80|00|00|04"),
        Good("PascalHex", "$0A $00 $80 $00 $00 $04"),
        Good("PascalHexWithCommas", "Status: $0A,$00,$80,$00,$00,$04"),
        Good("ReplyMarked", "<< 0A 00 80 00 00 04"),
        Good("ReplyAfterCommandInOneLine", "TX: 02 00 01 4A 03 49 RX: 0A 00 80 00 00 04"),
        Good("StatusWordAfterCommandWord", "Команда 4Ah выполнена, статус: 0A 00 80 00 00 04"),
        Good("ArrowAfterStatusWord", "Status -> 0A 00 80 00 00 04"),
        Good("ArrowAfterReplyWord", "ответ -> 0A 00 80 00 00 04"),
        Good("CommandWordInsideAnother", "TXT 0A 00 80 00 00 04"),
        Good("TwelveDigitsAfterNoBreakSpace", "\u00A0500100732259", "50 01 00 73 22 59"),
        Good("TwelveDigitsBetweenNarrowNoBreakSpaces", "\u202F500100732259\u202F",
             "50 01 00 73 22 59"),
        At(2, Good("SixBytesWithAt", "0A 00 80 00 00 04")),
        At(2, Good("TwelveDigitsWithAt", "0A0080000004")),
        At(2, Good("FrameAt2", "02 0A 00 80 00 00 04 03 8B")),
        At(2, Good("FrameJustLongEnough", "RX 02 0A 00 80 00 00 04")),
        At(1, Good("FrameAt1", "0A 00 80 00 00 04 03 8B")),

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
        Bad("PairsOfBytes", "0A00 8000 0004", EReason::Grouped,
            "найдено «0A00 8000 0004» (12 цифр, а «0A00» — больше одного байта); " + kExpected),
        Bad("InvalidUtf8Inside",
            "0A 00\xff"
            "80 00 00 04",
            EReason::TooShort, "найдено «0A 00» (2 байта), «80 00 00 04» (4 байта); " + kExpected),
        Bad("TooManyMarks", "0A,,,,,00,80,00,00,04", EReason::TooShort,
            "найдено «0A» (1 байт), «00,80,00,00,04» (5 байт); " + kExpected),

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
        Bad("TaxNumber", "ИНН 500100732259", EReason::Labelled,
            "«500100732259» стоит после «ИНН»: это другая величина, а не байты состояния; " +
                kExpected),
        Bad("TwelveDigitsAmongText", "код 500100732259", EReason::Number,
            "«500100732259» — 12 десятичных цифр одним словом среди другого текста: это число "
            "(ИНН, номер чека), а не байты состояния; чтобы расшифровать, запишите байты через "
            "разделители: 50 01 00 73 22 59"),
        Bad("ReceiptNumber", "Чек №000000000123 закрыт", EReason::Number,
            "«000000000123» — 12 десятичных цифр одним словом среди другого текста: это число "
            "(ИНН, номер чека), а не байты состояния; чтобы расшифровать, запишите байты через "
            "разделители: 00 00 00 00 01 23"),

        Bad("CyrillicA", "0А 00 80 00 00 04", EReason::Cyrillic,
            "буква «А» в «0А 00 80 00 00 04» — кириллическая; вероятно, имелась в виду "
            "латинская «A»; " +
                kExpected),
        Bad("CyrillicEInPackedValue", "Статус: 0A00800000Е4", EReason::Cyrillic,
            "буква «Е» в «0A00800000Е4» — кириллическая; вероятно, имелась в виду латинская «E»; " +
                kExpected),
        Bad("CyrillicWordWithoutLatinIsText", "ВСЕ 00", EReason::TooShort,
            "найдено «00» (1 байт); " + kExpected),
        Bad("CyrillicCBesideDigit", "код 1С 00 80 00 00 04", EReason::Cyrillic,
            "буква «С» в «1С 00 80 00 00 04» — кириллическая; вероятно, имелась в виду латинская "
            "«C»; " +
                kExpected),
        Bad("CyrillicOLooksLikeZero", "0A 00 80 00 О0 04", EReason::Cyrillic,
            "буква «О» в «0A 00 80 00 О0 04» — кириллическая; вероятно, имелась в виду цифра "
            "«0»; " +
                kExpected),
        Bad("EvenEnglishWordJoins", "status: be 0A 00 80 00 00 04", EReason::TooLong,
            "больше шести байт подряд: найдено «be 0A 00 80 00 00 04» (7 байт); ожидалось ровно "
            "шесть"),
        At(2, Bad("FrameTooShort", "02 0A 00 80 00", EReason::TooShort,
                  "найдено «02 0A 00 80 00» (5 байт); ожидалось шесть байт или не меньше 7 байт и "
                  "меньше 14 "
                  "байт по две шестнадцатеричные цифры, значение — с байта 2")),
        At(2,
           Bad("TwoFrames", "02 0A 00 80 00 00 04 03 | 02 00 00 00 00 00 00 03", EReason::Several,
               "несколько значений: найдено 2 — «02 0A 00 80 00 00 04 03» (8 байт), «02 00 00 "
               "00 00 00 00 03» (8 байт); ожидалось одно")),
        Bad("SerialWithHyphens", "Зав. № 0012-3456-7890", EReason::Labelled,
            "«0012-3456-7890» стоит после «Зав. №»: это другая величина, а не байты "
            "состояния; " +
                kExpected),
        Bad("SerialInTwoWords", "Зав. № 00123456 7890", EReason::Labelled,
            "«00123456 7890» стоит после «Зав. №»: это другая величина, а не байты состояния; " +
                kExpected),
        Bad("WordsOfFourDigits", "0012-3456-7890", EReason::Grouped,
            "найдено «0012-3456-7890» (12 цифр, а «0012» — больше одного байта); " + kExpected),
        Bad("WordsOfEightAndFour", "00123456 7890", EReason::Grouped,
            "найдено «00123456 7890» (12 цифр, а «00123456» — больше одного байта); " + kExpected),
        Bad("CommandSent", ">> 02 00 01 4A 03 49", EReason::Sent,
            "«02 00 01 4A 03 49» стоит после «>>»: это команда, отправленная регистратору, а не "
            "его ответ"),
        Bad("CommandTx", "2026-12-15 10:31:07.412 Tx: 02 00 01 4A 03 49", EReason::Sent,
            "«02 00 01 4A 03 49» стоит после «Tx»: это команда, отправленная регистратору, а не "
            "его ответ"),
        Bad("CommandInRussian", "Запрос -> 0x02,0x00,0x01,0x4A,0x03,0x49", EReason::Sent,
            "«0x02,0x00,0x01,0x4A,0x03,0x49» стоит после «Запрос»: это команда, отправленная "
            "регистратору, а не его ответ"),
        Bad("MacInQuotes", "«MAC 00:1A:2B:3C:4D:5E»", EReason::Labelled,
            "«00:1A:2B:3C:4D:5E» стоит после «MAC»: это другая величина, а не байты состояния; " +
                kExpected),
        Bad("HwaddrAfterNarrowNoBreakSpace", "eth0\u202FHWaddr 00:1A:2B:3C:4D:5E",
            EReason::Labelled,
            "«00:1A:2B:3C:4D:5E» стоит после «HWaddr»: это другая величина, а не байты "
            "состояния; " +
                kExpected),
        Bad("MacAfterNoBreakSpace", "адрес\u00A0MAC 00-1A-2B-3C-4D-5E", EReason::Labelled,
            "«00-1A-2B-3C-4D-5E» стоит после «MAC»: это другая величина, а не байты "
            "состояния; " +
                kExpected),
        Bad("TenDigitTaxNumber", "ИНН 7707083893", EReason::Labelled,
            "«7707083893» стоит после «ИНН»: это другая величина, а не байты состояния; " +
                kExpected),
        Bad("FiscalSign", "ФД: 12345, ФП: 3456789012", EReason::Labelled,
            "«3456789012» стоит после «ФП»: это другая величина, а не байты состояния; " +
                kExpected),
        Bad("StatusLabelOneDigitShort", "Статус: 0A 00 80 00 00 4", EReason::Unpaired,
            "найдено «0A 00 80 00 00 4» (11 цифр — нечётное число); " + kExpected),
        Bad("StatusLabelOneDigitBytes", "Статус: 0A 0 80 0 0 4", EReason::Unpaired,
            "найдено «0A 0 80 0 0 4» (8 цифр, а «0» — одна цифра); " + kExpected),
        Bad("PipesAroundValues", "0A0080000004|FFFFFFFFFFFF", EReason::Several,
            "несколько значений: найдено 2 — «0A0080000004» (6 байт), «FFFFFFFFFFFF» (6 байт); "
            "ожидалось одно"),
        Bad("MacAddress", "MAC 00:1A:2B:3C:4D:5E", EReason::Labelled,
            "«00:1A:2B:3C:4D:5E» стоит после «MAC»: это другая величина, а не байты состояния; " +
                kExpected),
        Bad("IpconfigPhysicalAddress", "   Физический адрес. . . . . . . . . : 00-1A-2B-3C-4D-5E",
            EReason::Labelled,
            "«00-1A-2B-3C-4D-5E» стоит после «Физический адрес»: это другая величина, а не "
            "байты состояния; " +
                kExpected),
        Bad("IpconfigPhysicalAddressInEnglish",
            "   Physical Address. . . . . . . . . : 00-1A-2B-3C-4D-5E", EReason::Labelled,
            "«00-1A-2B-3C-4D-5E» стоит после «Physical Address»: это другая величина, а не "
            "байты состояния; " +
                kExpected),
        Bad("MacPacked", "MAC=001A2B3C4D5E", EReason::Labelled,
            "«001A2B3C4D5E» стоит после «MAC»: это другая величина, а не байты состояния; " +
                kExpected),
        Bad("LinuxHardwareAddress", "link/ether 00:1a:2b:3c:4d:5e brd ff:ff:ff:ff:ff:ff",
            EReason::Labelled,
            "«00:1a:2b:3c:4d:5e» стоит после «ether»: это другая величина, а не байты "
            "состояния; " +
                kExpected),
        Bad("HwaddrWithCapitals", "eth0 HWaddr 00:1A:2B:3C:4D:5E", EReason::Labelled,
            "«00:1A:2B:3C:4D:5E» стоит после «HWaddr»: это другая величина, а не байты "
            "состояния; " +
                kExpected),
        Bad("FiscalStorageNumber", "ФН 9960440300123456", EReason::Labelled,
            "«9960440300123456» стоит после «ФН»: это другая величина, а не байты состояния; " +
                kExpected),
        Bad("LongNumberAlone", "9960440300123456", EReason::Number,
            "«9960440300123456» — 16 цифр одним словом: это число (номер ФН, заводской номер), "
            "а не байты состояния; " +
                kExpected),
        Bad("PrefixedOddByteIsAByte", "0xb 0A 00 80 00 00 04", EReason::TooLong,
            "больше шести байт подряд: найдено «0xb 0A 00 80 00 00 04» (7 байт); ожидалось "
            "ровно шесть"),
        Bad("FourMarksAreTheMost", "0A,,,,,00,,,,,80,,,,,00,,,,,00,,,,,04", EReason::TooShort,
            "найдено «0A» (1 байт), «00» (1 байт), «80» (1 байт); " + kExpected),
        At(2,
           Bad("TwoFramesInOneRun", "02 0A 00 80 00 00 04 03 8B 02 0A 00 80 00 00 05 03 8A",
               EReason::TooLong,
               "группа, где поместятся два кадра: найдено «02 0A 00 80 00 00 04 03 8B 02 0A "
               "00 80 0…» (18 байт); ожидалось шесть байт или не меньше 7 байт и меньше 14 байт по "
               "две "
               "шестнадцатеричные цифры, значение — с байта 2")),
        At(2, Bad("FourteenDigitsAreANumber", "x 22222222222222", EReason::Number,
                  "«22222222222222» — 14 цифр одним словом: это число (номер ФН, заводской "
                  "номер), а не байты состояния; ожидалось шесть байт или не меньше 7 байт и "
                  "меньше 14 байт по две шестнадцатеричные цифры, значение — с байта 2")),
        Bad("SevenBytes", "0A 00 80 00 00 04 05", EReason::TooLong,
            "больше шести байт подряд: найдено «0A 00 80 00 00 04 05» (7 байт); ожидалось "
            "ровно шесть"),
        Bad("SevenBytesPacked", "0A008000000405", EReason::Number,
            "«0A008000000405» — 14 цифр одним словом: это число (номер ФН, заводской номер), а не "
            "байты состояния; " +
                kExpected),
        Bad("OneDigitTooMany", "0A 00 80 00 00 04 0", EReason::TooLong,
            "больше шести байт подряд: найдено «0A 00 80 00 00 04 0» (13 цифр — нечётное "
            "число); ожидалось ровно шесть"),
        Bad("ReplyWithFramingBytes", "02 0A 00 80 00 00 04 03", EReason::TooLong,
            "больше шести байт подряд: найдено «02 0A 00 80 00 00 04 03» (8 байт); "
            "ожидалось ровно шесть"),
        Bad("TwoValuesJoinedByBlank", "0A0080000004 000000000001", EReason::TooLong,
            "больше шести байт подряд: найдено «0A0080000004 000000000001» (24 цифры, а "
            "«0A0080000004» — больше одного байта); ожидалось ровно шесть"),

        Bad("TwoValues", "0A 00 80 00 00 04 / 00 00 00 00 00 01", EReason::Several,
            "несколько значений: найдено 2 — «0A 00 80 00 00 04» (6 байт), «00 00 00 00 00 01» "
            "(6 байт); ожидалось одно"),
        Bad("FourValues", "0A0080000004|000000000001|FFFFFFFFFFFF|0x0A0080000004", EReason::Several,
            "несколько значений: найдено 4 — «0A0080000004» (6 байт), «000000000001» (6 байт), "
            "«FFFFFFFFFFFF» (6 байт), …; ожидалось одно"),
        Bad("MegabyteOfDigits", std::string(1 << 20, '7'), EReason::Number,
            "«" + std::string(kRunTextLimit, '7') +
                "…» — 1048576 цифр одним словом: это число (номер ФН, заводской номер), а не "
                "байты состояния; " +
                kExpected),
        Bad("MegabyteOfBytes", Repeat("0A ", 1 << 18), EReason::TooLong,
            "больше шести байт подряд: найдено «" + Repeat("0A ", 13) + "0…» (262144 байта); " +
                "ожидалось ровно шесть"),
    };
}

std::string Name(const ::testing::TestParamInfo<TLineCase>& info) {
    return info.param.name;
}
// Keeps the description of a case in the test output down to its name, so that a line of a
// megabyte is not printed there.
void PrintTo(const TLineCase& c, std::ostream* os) {
    *os << c.name;
}

// A failed ASSERT leaves this function but not the test that called it, so callers must not count
// on the result being right afterwards.
void ExpectResult(const TLineCase& c, const TScanResult& result) {
    if (!c.value.empty()) {
        // Must come before the value is read, since dereferencing an empty optional is undefined.
        // The explanation in the message tells why the scanner refused the line.
        ASSERT_TRUE(result.value.has_value()) << Explain(result);
        EXPECT_EQ(FormatValue(*result.value), c.value);
    } else {
        // The dereference in the message is evaluated only when the assertion fails, which is just
        // when a value is there to show.
        ASSERT_FALSE(result.value.has_value()) << FormatValue(*result.value);
        // Reason and message are compared apart: the reason is what the program prints as a short
        // name in JSON, the message is what a person reads.
        EXPECT_EQ(result.reason, c.reason);
        EXPECT_EQ(Explain(result), c.message);
    }
}

}  // namespace

// Holds no state; it ties the table to the two parameterized tests below, so every row runs once
// through the scanner and once through the program.
class LineReading : public ::testing::TestWithParam<TLineCase> {};

// Uses no program around the scanner. A row that passes here and fails in the test by pieces
// points to the reading of input or to the printing, not to the scanner.
TEST_P(LineReading, WholeLine) {
    ExpectResult(GetParam(), ScanLine(GetParam().line, {GetParam().at}));
}

// What the program prints for the line in --json, read back: the same value or the same
// reason and message, with the option that reads a reply frame named after it.
void ExpectJson(const TLineCase& c, const jsontest::TValue& json) {
    // When a value was expected but is missing, the error text of the same object is shown with
    // the failure.
    if (!c.value.empty()) {
        EXPECT_EQ(json["value"].String(), c.value) << json["error"].String();
    } else {
        // Checked first, so that an object holding a value instead of a reason fails with that
        // value in the message.
        ASSERT_TRUE(json.Has("reason")) << json["value"].String();
        EXPECT_EQ(json["reason"].String(), ReasonName(c.reason));
        // The scanner itself tells whether a hint is due, so this checks that the program prints
        // the hint for such a line and omits it for others. Whether frameAt is right is left to
        // LineReadingFrames. The expected text names byte 2 outright, so a frame with its value
        // elsewhere would need another text.
        const int frameAt = ScanLine(c.line, {c.at}).frameAt;
        EXPECT_EQ(json["error"].String(),
                  c.message +
                      (frameAt ? "; похоже на кадр ответа: значение с байта 2 читает --at=2" : ""));
    }
}

// The tests count on one JSON object for each input line under these two options, ordinary text
// included.
std::vector<std::string> Args(int at) {
    std::vector<std::string> args{"--json", "--verbose"};
    // Without the option the program runs on its own default, which the rows with 0 are meant to
    // cover.
    if (at) args.push_back("--at=" + std::to_string(at));
    return args;
}

// Lines arrive cut at the ends of reads anywhere, with their line end or without one; the
// result must not depend on where.
TEST_P(LineReading, ThroughTheProgramInPieces) {
    const std::string_view line = GetParam().line;
    // A stream that starts with FF FE is UTF-16 (tested on its own).
    if (line.starts_with("\xff\xfe")) return;
    // Pieces of 1 to 7 bytes are shorter than a value and cut it, or a two-byte Cyrillic letter,
    // at many different places. The large sizes matter for the long rows: at 100000 bytes a line
    // of 1048529 bytes arrives in 11 pieces.
    for (const std::size_t piece : {1u, 2u, 3u, 5u, 7u, 4096u, 100000u}) {
        // A megabyte in pieces of one byte would mean about a million strings for each run, so
        // long lines are tried with the two large sizes only.
        if (piece < 4096 && line.size() > 100000) continue;
        for (const bool newline : {false, true}) {
            SCOPED_TRACE("pieces of " + std::to_string(piece) + (newline ? ", a newline" : ""));
            // An empty line without a line end would be empty input, with no line to report on, so
            // it gets its newline in both rounds.
            const std::string input = std::string(line) + (newline || line.empty() ? "\n" : "");
            std::vector<std::string> pieces;
            // The last piece may be shorter, as substr stops at the end: "0A" with a newline in
            // pieces of 2 gives "0A" and then the newline alone.
            for (std::size_t at = 0; at < input.size(); at += piece)
                pieces.push_back(input.substr(at, piece));
            // Made anew for each run, so the output read below belongs to this cut of the line
            // alone.
            fakes::TFakeSystem system;
            system.stdinInput = fakes::TStringInput(std::move(pieces));
            RunDecode(Args(GetParam().at), system);
            // The last character, the line end after the single object, is left out of the parse.
            // If nothing was printed, size() - 1 wraps around to the largest size_t and substr
            // yields an empty view, so the outcome is still settled by the assertion below.
            const auto json = jsontest::TReader::Parse(
                std::string_view(system.out.text).substr(0, system.out.text.size() - 1));
            // The output repeats text of the line and can be long, so the failure shows at most
            // its first 200 bytes.
            ASSERT_TRUE(json.has_value()) << system.out.text.substr(0, 200);
            ExpectJson(GetParam(), *json);
        }
    }
}

// Serves both tests of the fixture, giving names such as Table/LineReading.WholeLine/Spaces.
INSTANTIATE_TEST_SUITE_P(Table, LineReading, ::testing::ValuesIn(LineCases()), Name);

// One program reads a whole log: nothing of a line may leak into the next.
TEST(LineReadingInSequence, EachLineStandsAlone) {
    // The log begins with the Spaces row, so the FF FE of InvalidUtf8Around stands in its middle,
    // not at the start of the stream, and that row can take part here.
    std::string log;
    std::vector<TLineCase> cases;
    // The second round puts the first row after the last one and shows the program each line
    // again, so an answer wrongly kept from an earlier line would show up as well.
    for (int round = 0; round < 2; ++round) {
        for (const TLineCase& c : LineCases()) {
            // One run of the program has one setting for the frame, so rows with their own are
            // left to the tests above.
            if (c.at != 0) continue;
            // Appending the std::string keeps its NUL bytes. No row may contain a newline: it
            // would become two lines here, and the objects would no longer match the cases by
            // index.
            log.append(*c.line.text).append("\n");
            cases.push_back(c);
        }
    }
    // Joined, these two lines would be the six bytes 0A 00 80 00 00 04; taken one by one, each has
    // three and is too short.
    log += "0A 00 80\n00 00 04\n";
    fakes::TFakeSystem system;
    system.stdinInput = fakes::TStringInput({log});
    RunDecode({"--json", "--verbose"}, system);
    std::vector<jsontest::TValue> lines;
    std::string_view out = system.out.text;
    // Cuts the output at each newline and drops the line together with it. This works because JSON
    // text writes a newline inside a string as an escape, so a raw one ends an object. Output that
    // does not parse makes value() throw, which fails the test.
    for (std::size_t end; (end = out.find('\n')) != std::string_view::npos;
         out.remove_prefix(end + 1))
        lines.push_back(jsontest::TReader::Parse(out.substr(0, end)).value());
    // The 2 stands for the two short lines added at the end. This has to stop the test, because
    // the loop below uses one index for both vectors and would read past the end if objects were
    // missing.
    ASSERT_EQ(lines.size(), cases.size() + 2);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        // A mismatch leaves just the helper, so the loop goes on and reports every row that
        // differs.
        ExpectJson(cases[i], lines[i]);
    }
    // The last object belongs to "00 00 04"; had the three bytes before it been carried over, it
    // would hold a value.
    EXPECT_EQ(lines.back()["reason"].String(), "too-short");
}

// Whether a line without a value is told of: it comes close to a value and nothing explains
// it, or it is about the status; explained lines (a number named as another quantity, a
// command sent) and ordinary text are not.
TEST(LineReadingCloseness, ClosePlainOrExplained) {
    // The three kinds map onto two flags of the result: Close expects close set and Explained()
    // false, Explained the reverse, and Ordinary neither.
    enum EKind { Close, Explained, Ordinary };
    // Neighbouring lines show where the kinds part. "Status:" is close even without digits, but
    // "state machine started" has no mark after the word and is ordinary. Words that merely begin
    // like a status word, such as "статья: 12" or "steps: 4", are ordinary too, mark or not.
    const struct {
        const char* line;
        EKind kind;
    } cases[] = {
        {"0A 00 80 00 00 04 3", Close},
        {"0A 00 80 00 00 4", Close},
        {"0x0A,0x00,0x80,0x00,0x00,0x04,0x3F5", Close},
        {"0A 00 80 00 00 0", Close},
        {"<< 02 0A 00 80 00 00 04 03 8B", Close},
        {"Статус: 0A 0 80 0 0 4", Close},
        {"Статус: нет ответа", Close},
        {"Состояние ККТ = ?", Close},
        {"Status:", Close},
        {"СТАТУС: нет ответа", Close},
        {"сТаТуС = ?", Close},
        {"2026-12-15 00:00:07.049 INFO СОСТОЯНИЕ ККТ: нет ответа", Close},
        {"2026-12-15 00:00:07.049 INFO и снова sTaTe: ?", Close},
        {"2026-12-15 00:00:07.049 INFO Серийный номер: 0012-3456-7890, версия 3.0.12", Explained},
        {"Серийный номер: 0012-3456-7890", Explained},
        {"ИНН 500100732259", Explained},
        {"ИНН 7707083893, КПП 770701001", Explained},
        {"Зав. № 00106700012345", Explained},
        {"«MAC 00:1A:2B:3C:4D:5E»", Explained},
        {">> 02 00 01 4A 03 49", Explained},
        {"TX 02 00 01 4A 03 49 00 00", Explained},
        {"чек 1234 закрыт в 12:30:45", Ordinary},
        {"ST 12 шт", Ordinary},
        {"state machine started", Ordinary},
        {"10:31:07 порт открыт", Ordinary},
        {"2026-12-15 00:00:07.049 INFO статья: 12, стопка: 7, стенд: 3, steps: 4", Ordinary},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const TScanResult result = ScanLine(c.line);
        // Closeness is judged here for lines without a value, so a line that yields one ends the
        // test.
        ASSERT_FALSE(result.value.has_value());
        EXPECT_EQ(result.close, c.kind == Close) << Explain(result);
        EXPECT_EQ(result.Explained(), c.kind == Explained) << Explain(result);
        // The quick first look may leave a line to the full reading, never tell it otherwise.
        const reading::TFastScan quick = reading::FastScan(c.line);
        // A verdict of the quick look must agree with the table. When it gives neither this kind
        // nor Explained, it has left the line to the full reading, and nothing more is asked of it
        // than the last check.
        if (quick.kind == reading::TFastScan::EKind::Ordinary) {
            EXPECT_EQ(c.kind, Ordinary);
        }
        if (quick.kind == reading::TFastScan::EKind::Explained) {
            EXPECT_EQ(c.kind, Explained);
        }
        // Holds for the whole table, since each of its lines has just been shown to contain no
        // value.
        EXPECT_NE(quick.kind, reading::TFastScan::EKind::Value);
    }
}

// A reply frame that the line holds whole is named with the --at that reads it.
TEST(LineReadingFrames, NamesTheByteThatAReplyFrameHoldsItsValueFrom) {
    // A frame is 02, six bytes of value, then 03 at byte 8; what follows may be one byte, more, or
    // nothing. In "02 0A 00 80 00 00 04 05 03" byte 8 is 05 and 03 comes only at byte 9, so no
    // frame is named and at is 0. The last line holds two whole frames, which leaves the choice
    // open and gives 0 as well.
    const struct {
        const char* line;
        int at;
    } cases[] = {
        {"<< 02 0A 00 80 00 00 04 03 8B", 2},
        {"RX 02 0A 00 80 00 00 04 03", 2},
        {"02 0A 00 80 00 00 04 03 8B 00", 2},
        {"02 0A 00 80 00 00 04 05 03", 0},  // more than six bytes between STX and ETX
        {"01 0A 00 80 00 00 04 03 8B", 0},  // no STX
        {"02 0A 00 80 00 00 04 03 8B 02 0A 00 80 00 00 04 03 8B", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const TScanResult result = ScanLine(c.line);
        // Without the option a frame is never taken for a value, even when it is recognized: the
        // line still fails as too long, and frameAt is added to that failure.
        EXPECT_EQ(result.reason, EReason::TooLong);
        EXPECT_EQ(result.frameAt, c.at);
        if (c.at == 0) continue;
        // Follows the hint: scanning the same line again with the byte that was named must give
        // the six bytes inside the frame.
        const TScanResult read = ScanLine(c.line, {c.at});
        ASSERT_TRUE(read.value.has_value()) << Explain(read);
        EXPECT_EQ(FormatValue(*read.value), "0A 00 80 00 00 04");
    }
}

// The scanner sees only the bytes it is given, even when the value would go on beyond them.
TEST(LineReadingBounds, StopsAtTheEndOfWhatItIsGiven) {
    // The views below end inside this string, so the bytes behind them are real and readable. A
    // scanner that looked too far would give another answer here instead of stopping with an
    // error.
    const std::string memory = "0A 00 80 00 00 04 05";
    // Five bytes written with single blanks take 5 * 3 - 1 = 14 characters, so the view ends right
    // after the fifth byte, and the sixth lies just beyond it.
    const TScanResult fiveBytes = ScanLine(std::string_view(memory).substr(0, 14));
    EXPECT_EQ(fiveBytes.reason, EReason::TooShort);
    // Six bytes take 6 * 3 - 1 = 17 characters. Reading on would meet 05, a seventh byte, and turn
    // the value into a line that is too long.
    const TScanResult sixBytes = ScanLine(std::string_view(memory).substr(0, 17));
    ASSERT_TRUE(sixBytes.value.has_value());
    EXPECT_EQ(FormatValue(*sixBytes.value), "0A 00 80 00 00 04");
}

// The line's own text in a JSON explanation is escaped as every JSON text of the program is:
// DEL, the line separators and broken UTF-8 too.
TEST(ExplanationInJson, EscapesTheLineTextAsTheReportDoes) {
    // Filled in by hand because the scanner would not produce such a run: the InvalidUtf8Inside
    // row shows that a broken byte splits one.
    TScanResult result;
    // The explanation for this reason quotes both the run and its label, so one message checks the
    // escaping of both.
    result.reason = EReason::Labelled;
    TRun run;
    run.text = "0A\x7f\xe2\x80\xa8\xff\"\\";
    run.label = "MAC\n";
    result.runs.push_back(run);
    std::string json;
    // The last argument asks for the JSON form; the text is appended to the string, which is why
    // it starts out empty.
    reading::AppendExplanation(json, result, true);
    EXPECT_TRUE(json.starts_with("«0A\\u007f\\u2028\\ufffd\\\"\\\\» стоит после «MAC\\n»")) << json;
    // The plain explanation of the same result keeps the bytes as they are, which shows that the
    // escaping belongs to the JSON form alone.
    EXPECT_TRUE(Explain(result).starts_with("«0A\x7f\xe2\x80\xa8\xff\"\\»")) << Explain(result);
}
