#include "Options.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

namespace decode {
namespace {

enum class EOption { File, All, Json, Encode, Help, Version };

struct TOptionName {
    EOption id;
    char shortName;  // '\0' when there is none
    std::string_view longName;
    bool takesFile;
};

constexpr std::array<TOptionName, 6> kOptions{{
    {EOption::File, 'f', "file", true},
    {EOption::All, 'a', "all", false},
    {EOption::Json, 'j', "json", false},
    {EOption::Encode, 'e', "encode", false},
    {EOption::Help, 'h', "help", false},
    {EOption::Version, '\0', "version", false},
}};

constexpr bool FirstLettersDiffer() {
    for (std::size_t i = 0; i < kOptions.size(); ++i)
        for (std::size_t j = i + 1; j < kOptions.size(); ++j)
            if (kOptions[i].longName[0] == kOptions[j].longName[0]) return false;
    return true;
}
static_assert(FirstLettersDiffer(), "FindLong takes any start of a long name as that name");

std::string Quoted(std::string_view text) {
    return "«" + std::string(text) + "»";
}

// The option a long name, or the start of one, stands for. No two long names start alike,
// so any start names at most one.
const TOptionName* FindLong(std::string_view name) {
    if (name.empty()) return nullptr;
    const auto it = std::find_if(kOptions.begin(), kOptions.end(), [name](const TOptionName& o) {
        return o.longName.starts_with(name);
    });
    return it == kOptions.end() ? nullptr : &*it;
}

const TOptionName* FindShort(char name) {
    const auto it = std::find_if(kOptions.begin(), kOptions.end(),
                                 [name](const TOptionName& o) { return o.shortName == name; });
    return it == kOptions.end() ? nullptr : &*it;
}

// Applies one option; Help and Version end the reading at once, as GNU programs do.
void Apply(const TOptionName& option, std::optional<std::string> file, TOptions& options) {
    switch (option.id) {
        case EOption::File:
            options.files.push_back(std::move(file).value());
            break;
        case EOption::All:
            options.allLines = true;
            break;
        case EOption::Json:
            options.json = true;
            break;
        case EOption::Encode:
            options.action = TOptions::EAction::Encode;
            break;
        case EOption::Help:
            options.action = TOptions::EAction::Help;
            break;
        case EOption::Version:
            options.action = TOptions::EAction::Version;
            break;
    }
}

bool Ends(const TOptions& options) {
    return options.action == TOptions::EAction::Help ||
           options.action == TOptions::EAction::Version;
}

std::optional<TUsageError> Check(TOptions& options, std::vector<std::string>& operands) {
    if (options.action == TOptions::EAction::Encode) {
        if (!options.files.empty()) return TUsageError{"--encode не читает файлов"};
        if (options.allLines) return TUsageError{"--encode и --all вместе не используются"};
        for (const std::string& operand : operands) {
            const auto ref = ParseBitRef(operand);
            if (!ref) {
                return TUsageError{Quoted(operand) +
                                   ": ожидалось БАЙТ.БИТ, байт от 1 до 6, бит от 0 до 7"};
            }
            options.bits.push_back(*ref);
        }
        return std::nullopt;
    }
    if (!options.files.empty() && !operands.empty())
        return TUsageError{"значения в аргументах и -f вместе не используются"};
    options.values = std::move(operands);
    return std::nullopt;
}

}  // namespace

std::variant<TOptions, TUsageError> ParseOptions(const std::vector<std::string>& args) {
    TOptions options;
    std::vector<std::string> operands;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            operands.emplace_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (arg.starts_with("--")) {
            const std::size_t equals = arg.find('=');
            const std::string_view given = arg.substr(2, equals - 2);
            const TOptionName* found = FindLong(given);
            if (!found)
                return TUsageError{"неизвестный параметр " + Quoted("--" + std::string(given))};
            const TOptionName& option = *found;
            const std::string name = Quoted("--" + std::string(option.longName));
            std::optional<std::string> file;
            if (equals != std::string_view::npos) {
                if (!option.takesFile) return TUsageError{"параметр " + name + " без значения"};
                file = std::string(arg.substr(equals + 1));
            } else if (option.takesFile) {
                if (i + 1 == args.size())
                    return TUsageError{"параметру " + name + " нужно имя файла"};
                file = args[++i];
            }
            Apply(option, std::move(file), options);
            if (Ends(options)) return options;
            continue;
        }
        for (std::size_t j = 1; j < arg.size(); ++j) {
            const TOptionName* option = FindShort(arg[j]);
            if (!option)
                return TUsageError{"неизвестный параметр " + Quoted(std::string("-") + arg[j])};
            std::optional<std::string> file;
            if (option->takesFile) {
                if (j + 1 < arg.size()) {
                    file = std::string(arg.substr(j + 1));
                } else if (i + 1 < args.size()) {
                    file = args[++i];
                } else {
                    return TUsageError{"параметру «-f» нужно имя файла"};
                }
                j = arg.size();
            }
            Apply(*option, std::move(file), options);
            if (Ends(options)) return options;
        }
    }
    if (auto error = Check(options, operands)) return *error;
    return options;
}

std::string VersionText() {
    return "fpstatus-decode (fpstatus) " FPSTATUS_VERSION "\n";
}

std::string HelpText() {
    return R"(Использование: fpstatus-decode [ПАРАМЕТР]... ЗНАЧЕНИЕ...
  или:  fpstatus-decode [ПАРАМЕТР]... [-f ФАЙЛ]...
  или:  fpstatus-decode --encode [--json] БАЙТ.БИТ...
Расшифровывает шесть байт состояния фискального регистратора. Для каждого
значения выводит его так, как его показывает поле окна (0A 00 80 00 00 04),
затем каждый байт, в котором установлен хотя бы один бит: номер байта,
заголовок, значение в шестнадцатеричном и двоичном виде и текст каждой
установленной строки с номером её бита.

Значения берутся из аргументов, по одному на аргумент (значение с пробелами
берите в кавычки); если их нет, то по одному на строку из файлов, названных
в -f, или со стандартного ввода.

  -f, --file=ФАЙЛ   читать значения из ФАЙЛА, по одному на строку; можно
                    повторять; ФАЙЛ «-» — стандартный ввод
  -a, --all         показывать все 48 строк, отмечая установленные [x]
  -j, --json        выводить по одному объекту JSON на каждое значение
                    и на каждую строку, которая не расшифрована
  -e, --encode      собрать значение из установленных строк БАЙТ.БИТ
                    (байт от 1 до 6, бит от 0 до 7) и вывести его так,
                    как его показывает поле окна
  -h, --help        показать эту справку и выйти
      --version     показать версию и выйти

Как читается значение:
  Шесть байт, каждый двумя шестнадцатеричными цифрами (0-9, A-F, a-f), перед
  байтом можно писать 0x. Между байтами ничего нет (0A0080000004) или стоят
  разделители: пробелы, табуляция, запятые, дефисы, двоеточия, точки с
  запятой (0A 00 80 00 00 04, 0x0A, 0x00, 0x80, 0x00, 0x00, 0x04,
  0a:00:80:00:00:04).
  До и после значения может стоять другой текст (время, «Статус:», обрамление
  ответа), если в строке находится ровно одна группа из шести байт. Группа —
  это шестнадцатеричные слова (целые слова из одних шестнадцатеричных цифр,
  можно с 0x), между которыми только разделители. Где знак разделителя
  меняется, начинается новая группа, и слово на стыке отходит к знаку, а не к
  пробелу: в «12:30:45 0A 00 80 00 00 04» время и значение — разные группы.
  Строка не расшифровывается, если в ней нет группы ровно из шести байт
  (короче, с нечётным числом цифр, с разделителем внутри байта), если таких
  групп несколько или если в какой-то группе больше шести байт. Тогда
  выводятся номер строки, что найдено и что ожидалось, и чтение идёт дальше,
  со следующей строки. Догадок программа не выводит.

Код выхода:
  0  все значения расшифрованы
  1  часть входных данных не расшифрована или не прочитана
  2  ошибка в параметрах
)";
}

}  // namespace decode
