/*
 * Pins the fixed layout of the status bytes: which bit each line stands for, which heading each
 * byte carries and how all 48 lines are worded. The expected values are written out in full, not
 * computed, so a text that is changed or moved to another line fails with its byte and line. Lines
 * count from 0 at the highest bit and bytes count from 1.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "StatusLayout.h"

using namespace status;

TEST(StatusLayout, LinesReadFromTheHighestBitDown) {
    const std::array<int, kLineCount> bits{7, 6, 5, 4, 3, 2, 1, 0};
    const std::array<unsigned, kLineCount> masks{0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01};
    for (int line = 0; line < kLineCount; ++line) {
        EXPECT_EQ(BitOfLine(line), bits[line]) << "line " << line;
        EXPECT_EQ(LineOfBit(bits[line]), line) << "line " << line;
        EXPECT_EQ(MaskOfLine(line), masks[line]) << "line " << line;
    }
}

TEST(StatusLayout, HeadingsStandOverTheirBytes) {
    const std::map<int, std::string> headings{
        {1, "Общего назначения"},        {2, "Общего назначения"}, {3, "Общего назначения"},
        {4, "Состояние переключателей"}, {5, "Фискальная память"}, {6, "Фискальная память"},
    };
    for (const auto& [byte, heading] : headings) EXPECT_EQ(StatusLayout(byte).heading, heading);
    // The numbers just outside 1 to 6 throw; they are not clamped to the nearest byte.
    EXPECT_THROW(StatusLayout(0), std::out_of_range);
    EXPECT_THROW(StatusLayout(7), std::out_of_range);
}

// Every one of the 48 texts, in line order, byte by byte.
TEST(StatusLayout, AllLineTextsAsThePrinterWordsThem) {
    // The outer index is the byte number less one. The leading asterisks belong to the texts and
    // are compared with them.
    const std::array<std::array<const char*, kLineCount>, kByteCount> expected{{
        {"резерв", "резерв",
         "Общая ошибка (устанавливается если установлен один из битов отмеченных *)",
         "* Механизм печатающего устройства не исправен", "Неподключен дисплей",
         "Дата и время не были установленны с момента последнего аварийного обнуления RAM",
         "* Код полученной команды неверен", "* Полученные данные содержат синтаксическую ошибку"},
        {"резерв", "резерв", "Открыта крышка регистратора",
         "* Содержимое оперативной памяти разрушено",
         "* Операция, связанная с печатью прекращена и перезапущена",
         "* Совершено аварийное обнуление оперативной памяти",
         "* Выполняемая команда не разрешена для текущего фискального режима принтера",
         "Переполнение опреции суммирования"},
        {"резерв", "Не используется", "Открыт нефискальный чек",
         "Заканчивается (но еще есть) контрольная лента", "Открыт фискальный чек",
         "Нет контрольной ленты", "Заканчивается (но еще есть) чековая или контрольная лента",
         "Заканчилась чековая или контрольная лента"},
        {"резерв", "Sw7 - мелкий шрифт на контр. ленте", "Sw6 - дисплей (кодовая таблица 1251)",
         "Sw5 - принтер (кодовая таблица 1251)", "Sw4 - режим \"прозрачный дисплей\"",
         "Sw3 - автоматическая обрезка чека", "Sw2 - скорость порта", "Sw1 - скорость порта"},
        {"резерв", "резерв", "Устанавливается если установлен один из битов отмеченных **",
         "** Фискальная память переполнена",
         "В фискальной памяти есть место по крайней мере для 50 Z отчетов",
         "Нет модуля фискальной памяти", "Не используется",
         "** Возникла ошибка при записи в фискальную память"},
        {"резерв", "резерв", "Номер фискальной памяти запрограмирован",
         "Налоговые ставки определены", "Устройство фискализировано",
         "* Последнее фискальное закрытие завершилось с ошибкой",
         "Фискальная память сформатирована", "* Фискальная память установлена в режим Read Only"},
    }};
    int reserved = 0;
    // Holds views, not copies, so the layout's characters must outlive the StatusLayout calls that
    // gave them.
    std::set<std::string_view> distinct;
    for (int byte = 1; byte <= kByteCount; ++byte) {
        for (int line = 0; line < kLineCount; ++line) {
            const std::string_view text = StatusLayout(byte).lines[line];
            // With a string_view on one side this compares characters, not the addresses of two
            // literals.
            EXPECT_EQ(text, expected[byte - 1][line]) << "byte " << byte << " line " << line;
            reserved += text == "резерв";
            distinct.insert(text);
        }
    }
    // By byte the count is 2 + 2 + 1 + 1 + 2 + 2.
    EXPECT_EQ(reserved, 10);
    // That makes 38: 36 texts that occur once, plus the two repeated ones. A line text copied over
    // another by mistake in both tables would lower it.
    EXPECT_EQ(distinct.size(), 48u - 9u - 1u);  // "резерв" 10 times, "Не используется" twice
}
