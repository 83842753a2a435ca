#include "StatusLayout.h"

#include <stdexcept>

namespace status {
namespace {

// The views point at string literals, which live as long as the program, so the table can hold
// them without copying or owning any text.
constexpr std::string_view kGeneral = "Общего назначения";
constexpr std::string_view kSwitches = "Состояние переключателей";
constexpr std::string_view kFiscalMemory = "Фискальная память";
constexpr std::string_view kReserved = "резерв";
constexpr std::string_view kNotUsed = "Не используется";

// The printer's own wording, misspellings included: technicians compare it with the manual.
constexpr std::array<TByteLayout, kByteCount> kLayout{{
    {kGeneral,
     {kReserved, kReserved,
      "Общая ошибка (устанавливается если установлен один из битов отмеченных *)",
      "* Механизм печатающего устройства не исправен", "Неподключен дисплей",
      "Дата и время не были установленны с момента последнего аварийного обнуления RAM",
      "* Код полученной команды неверен", "* Полученные данные содержат синтаксическую ошибку"}},
    {kGeneral,
     {kReserved, kReserved, "Открыта крышка регистратора",
      "* Содержимое оперативной памяти разрушено",
      "* Операция, связанная с печатью прекращена и перезапущена",
      "* Совершено аварийное обнуление оперативной памяти",
      "* Выполняемая команда не разрешена для текущего фискального режима принтера",
      "Переполнение опреции суммирования"}},
    {kGeneral,
     {kReserved, kNotUsed, "Открыт нефискальный чек",
      "Заканчивается (но еще есть) контрольная лента", "Открыт фискальный чек",
      "Нет контрольной ленты", "Заканчивается (но еще есть) чековая или контрольная лента",
      "Заканчилась чековая или контрольная лента"}},
    {kSwitches,
     {kReserved, "Sw7 - мелкий шрифт на контр. ленте", "Sw6 - дисплей (кодовая таблица 1251)",
      "Sw5 - принтер (кодовая таблица 1251)", "Sw4 - режим \"прозрачный дисплей\"",
      "Sw3 - автоматическая обрезка чека", "Sw2 - скорость порта", "Sw1 - скорость порта"}},
    {kFiscalMemory,
     {kReserved, kReserved, "Устанавливается если установлен один из битов отмеченных **",
      "** Фискальная память переполнена",
      "В фискальной памяти есть место по крайней мере для 50 Z отчетов",
      "Нет модуля фискальной памяти", kNotUsed,
      "** Возникла ошибка при записи в фискальную память"}},
    {kFiscalMemory,
     {kReserved, kReserved, "Номер фискальной памяти запрограмирован",
      "Налоговые ставки определены", "Устройство фискализировано",
      "* Последнее фискальное закрытие завершилось с ошибкой", "Фискальная память сформатирована",
      "* Фискальная память установлена в режим Read Only"}},
}};

}  // namespace

const TByteLayout& StatusLayout(int byteNumber) {
    // This has to come before the subtraction: byte number 0 would turn into -1 and then into a
    // huge index, and operator[] of the array does not promise a check.
    if (byteNumber < 1 || byteNumber > kByteCount)
        throw std::out_of_range("status byte number out of range");
    // Refers to static storage, so a caller may keep the reference.
    return kLayout[static_cast<std::size_t>(byteNumber - 1)];
}

}  // namespace status
