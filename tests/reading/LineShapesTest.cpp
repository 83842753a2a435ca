#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../cli/Fakes.h"
#include "FastScan.h"
#include "LineShapes.h"
#include "Program.h"
#include "StatusValue.h"

namespace {

using reading::TFastScan;
using reading::TShapeCache;

void ExpectSameAnswer(const TFastScan& got, const TFastScan& want) {
    EXPECT_EQ(got.kind, want.kind);
    if (want.kind != TFastScan::EKind::Value) return;
    EXPECT_EQ(status::FormatValue(got.value), status::FormatValue(want.value));
    EXPECT_EQ(got.valueAt, want.valueAt);
}

// A line answered from its shape gets what the fast look tells of it: its own value, not the
// value of the line that left the shape.
TEST(LineShapes, AnswersALineOfAShapeSeenAsTheFastLookWould) {
    const struct {
        const char* seen;
        const char* line;
    } cases[] = {
        {"2026-12-15 00:00:07.049 RX: 00 02 01 80 00 00 ok",
         "2027-01-01 23:59:59.999 RX: 10 20 40 80 01 02 ok"},
        {"<< Статус: 0A 00 80 00 00 04", "<< Статус: 0A 19 57 33 21 94"},
        {"0x0A,0x00,0x80,0x00,0x00,0x04", "0x0A,0x10,0x99,0x07,0x50,0x41"},
        {"0x0A 0x1 0x2 0x3 0x4 0x5", "0x0A 0x9 0x8 0x7 0x6 0x0"},
        {"0A0080000004", "0A9912345678"},
        {"[0A][00][80][00][00][04]", "[0A][11][22][33][44][55]"},
        {"ИНН 500100732259, КПП 500101001", "ИНН 770708389312, КПП 770701001"},
        {">> 02 00 01 4A 03 49", ">> 12 34 56 4A 78 90"},
        {"чек 1234 закрыт в 12:30:45", "чек 9876 закрыт в 01:02:03"},
        {"Статус: 0A 0 80 0 0 4", "Статус: 0A 7 99 1 2 3"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        TShapeCache shapes;
        TFastScan answer;
        EXPECT_FALSE(shapes.Find(c.seen, answer));
        shapes.Remember(reading::FastScan(c.seen));
        ASSERT_TRUE(shapes.Find(c.line, answer));
        ExpectSameAnswer(answer, reading::FastScan(c.line));
    }
}

// Whatever makes another shape is looked at again: a digit more or less, a letter for a
// digit, a 0 before x made another digit, a byte past ASCII changed; a line too long is never
// held.
TEST(LineShapes, LooksAgainAtALineOfAnotherShape) {
    const std::string seen = "RX: 00 02 01 80 00 00 0x1F";
    const std::string longer(TShapeCache::kLongest + 1, '0');
    const std::vector<std::string> others = {
        "RX: 00 02 01 80 00 000 0x1F", "RX: 00 02 01 80 00 0 0x1F",  "RX: 0A 02 01 80 00 00 0x1F",
        "RX: 00 02 01 80 00 00 1x1F",  "RX: 00 02 01 80 00 00 0x1E", "RX: 00 02 01 80 00 00 0x1F ",
        "RХ: 00 02 01 80 00 00 0x1F",  // a Cyrillic Х
    };
    TShapeCache shapes;
    TFastScan answer;
    shapes.Find(seen, answer);
    shapes.Remember(reading::FastScan(seen));
    for (const std::string& other : others) {
        SCOPED_TRACE(other);
        EXPECT_FALSE(shapes.Find(other, answer));
    }
    EXPECT_FALSE(shapes.Find(longer, answer));
    shapes.Remember(reading::FastScan(longer));
    EXPECT_FALSE(shapes.Find(longer, answer));
    EXPECT_TRUE(shapes.Find(seen, answer));
}

// The whole program prints the same with and without the quick look for a log that repeats a
// few templates with other numbers, in every mode that prints values, also after a stretch of
// lines that never repeat a shape; a template's line in Windows-1251 is read as such, though
// its shape is one a UTF-8 line left.
TEST(LineShapes, TheProgramPrintsWhatTheFullReadingPrints) {
    std::string log;
    for (int n = 0; n < 1000; ++n) {
        std::string id;
        for (int k = n; k > 0 || id.empty(); k /= 6) id += static_cast<char>('a' + k % 6);
        log += "id=" + id + " 0A 00 80 00 00 04\n";
    }
    const char* const templates[] = {
        "2026-12-15 10:%02d:%02d RX: %02d %02d 01 80 0A 00 ok\n",
        "2026-12-15 10:%02d:%02d << Статус: 0x%02d 0x%02d 0x01 0x80 0x00 0x00\n",
        "2026-12-15 10:%02d:%02d >> 02 %02d %02d 4A 03 49\n",
        "2026-12-15 10:%02d:%02d ИНН 5001007322%02d, КПП 5001010%02d\n",
        "2026-12-15 10:%02d:%02d Статус: 0A %d %d 0 0 4\n",
        "2026-12-15 10:%02d:%02d %dx%02d 0A 00 80 00 00 04\n",  // 0x13 makes seven bytes
    };
    for (int n = 0; n < 6000; ++n) {
        char line[200];
        std::snprintf(line, sizeof line, templates[n % 6], n / 60 % 60, n % 60, (n / 6 + 1) % 10,
                      n * 13 % 100);
        log += line;
        if (n == 5500) log += "2026-12-15 10:05:00 \xd1\xf2\xe0\xf2\xf3\xf1: 0A 00 80 00 00 04\n";
    }
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"-f", "a.log"},
                                               {"-n", "-f", "a.log"},
                                               {"--json", "-f", "a.log"},
                                               {"--changes", "-f", "a.log"},
                                               {"--bit", "3.7", "-f", "a.log"}}) {
        SCOPED_TRACE(args[0]);
        fakes::TFakeSystem quick, full;
        quick.files["a.log"] = full.files["a.log"] = {{log}, {}};
        EXPECT_EQ(decode::RunDecode(args, quick, true), decode::RunDecode(args, full, false));
        EXPECT_EQ(quick.out.text, full.out.text);
        EXPECT_EQ(quick.err.text, full.err.text);
        EXPECT_NE(quick.out.text, "");
    }
}

}  // namespace
