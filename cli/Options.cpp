/*
 * Turns the program's arguments into a TOptions or the first TUsageError met. ParseOptions walks
 * the arguments once: each option is looked up in kOptions by its long or short name, given its
 * value and applied at once, while everything else is set aside as an operand. Only when all
 * arguments are read does Check refuse combinations that do not go together and hand the operands
 * over as bits or values, so the order of options and operands does not matter to it. Help and
 * version leave before that step. The one-byte test is shared with the decoding of arguments,
 * which joins unquoted bytes by it as well.
 */
#include "Options.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <string_view>
#include <vector>

#include "StatusValue.h"

namespace decode {
namespace {

// A new option needs an enumerator here, a row in kOptions and a case in Apply, whose switch has
// no default: an enumerator without a case would be accepted and do nothing.
enum class EOption {
    File,
    All,
    Json,
    Encode,
    Bit,
    LineNumber,
    Verbose,
    Strict,
    Changes,
    Diff,
    At,
    Color,
    Encoding,
    Help,
    Version
};
// Decides what ParseOptions does with a long option's "=": None refuses it, Required takes the
// next argument when it is absent, Optional then goes without a value.
enum class EArgument { None, Required, Optional };  // Optional: only as --name=VALUE

// One row of the option table. The views point at string literals and the table is constant, so
// pointers to rows stay valid for as long as the program runs.
struct TOptionName {
    EOption id;
    char shortName;  // '\0' when there is none
    std::string_view longName;
    EArgument argument;
    std::string_view argumentName;  // for the message that it is missing
};

// The size is written out: a row added without raising it does not compile, and a size larger than
// the rows leaves an empty row at the end. Row order shows only in the message about an ambiguous
// name. A new long name can make a shortening ambiguous that was accepted before.
constexpr std::array<TOptionName, 15> kOptions{{
    {EOption::File, 'f', "file", EArgument::Required, "имя файла"},
    {EOption::All, 'a', "all", EArgument::None, ""},
    {EOption::Json, 'j', "json", EArgument::None, ""},
    {EOption::Encode, 'e', "encode", EArgument::None, ""},
    {EOption::Bit, '\0', "bit", EArgument::Required, "БАЙТ.БИТ"},
    {EOption::LineNumber, 'n', "line-number", EArgument::None, ""},
    {EOption::Verbose, 'v', "verbose", EArgument::None, ""},
    {EOption::Strict, '\0', "strict", EArgument::None, ""},
    {EOption::Changes, '\0', "changes", EArgument::None, ""},
    {EOption::Diff, '\0', "diff", EArgument::None, ""},
    {EOption::At, '\0', "at", EArgument::Required, "номер байта"},
    {EOption::Color, '\0', "color", EArgument::Optional, ""},
    {EOption::Encoding, '\0', "encoding", EArgument::Required, "кодировка"},
    {EOption::Help, 'h', "help", EArgument::None, ""},
    {EOption::Version, '\0', "version", EArgument::None, ""},
}};

// Wraps what the user typed, or an option's name, for a message.
std::string Quoted(std::string_view text) {
    return "«" + std::string(text) + "»";
}

// Begins with the colon because a quoted argument stands before it; shared by --bit and the
// operands of --encode.
const std::string kBitRefError = ": ожидалось БАЙТ.БИТ, байт от 1 до 6, бит от 0 до 7";

// The option a long name stands for: the name itself, or the one name it starts.
std::variant<const TOptionName*, TUsageError> FindLong(std::string_view name,
                                                       std::string_view arg) {
    // Rows whose long name begins with `name`. One is an accepted shortening, several are
    // ambiguous, none is unknown. `arg` is the whole argument as typed, any "=value" included, and
    // serves only the messages.
    std::vector<const TOptionName*> starting;
    for (const TOptionName& option : kOptions) {
        // An exact name wins at once, so a name that also began a longer one would still be
        // usable.
        if (option.longName == name) return &option;
        // Every name starts with an empty one, so without this test "--=x" would be called
        // ambiguous among all the options instead of unknown.
        if (!name.empty() && option.longName.starts_with(name)) starting.push_back(&option);
    }
    if (starting.size() == 1) return starting.front();
    if (starting.empty()) return TUsageError{"неизвестный параметр " + Quoted(arg)};
    // For "--ver" this gives "--verbose, --version", in table order.
    std::string names;
    for (const TOptionName* option : starting)
        names += (names.empty() ? "--" : ", --") + std::string(option->longName);
    return TUsageError{"параметр " + Quoted(arg) + " неоднозначен: " + names};
}

// Null when no row has this letter; the caller words the error, since only it knows whether the
// letter stands in a bundle.
const TOptionName* FindShort(char name) {
    const auto it = std::find_if(kOptions.begin(), kOptions.end(),
                                 [name](const TOptionName& o) { return o.shortName == name; });
    return it == kOptions.end() ? nullptr : &*it;
}

// Names just the actions that SetAction can find already chosen. Decode is ruled out before the
// call, and Help and Version end the parsing before another option is applied.
std::string_view ActionName(TOptions::EAction action) {
    switch (action) {
        case TOptions::EAction::Changes:
            return "--changes";
        case TOptions::EAction::Encode:
            return "--encode";
        case TOptions::EAction::Diff:
            return "--diff";
        default:
            return "";
    }
}

// One of --changes, --encode, --diff: two of them are refused rather than one silently won.
std::optional<TUsageError> SetAction(TOptions& options, TOptions::EAction action) {
    // Decode is the initial action and stands for "none chosen yet". Repeating the same option
    // passes; "--diff --encode" is refused, in either order.
    if (options.action != TOptions::EAction::Decode && options.action != action)
        return TUsageError{std::string(ActionName(options.action)) + " и " +
                           std::string(ActionName(action)) + " вместе не используются"};
    options.action = action;
    return std::nullopt;
}

// Applies one option; Help and Version end the reading at once, as GNU programs do.
std::optional<TUsageError> Apply(const TOptionName& option, std::optional<std::string> value,
                                 TOptions& options) {
    // ParseOptions guarantees a value for every option marked Required, so those cases dereference
    // it unchecked. Changing a row to Optional means its case here must handle an absent value, as
    // Color does.
    switch (option.id) {
        case EOption::File:
            // Each -f adds a file, and they are read in the order given.
            options.files.push_back(std::move(value).value());
            break;
        case EOption::All:
            options.allLines = true;
            break;
        case EOption::Json:
            options.json = true;
            break;
        case EOption::Encode:
            return SetAction(options, TOptions::EAction::Encode);
        case EOption::Bit: {
            const auto ref = ParseBitRef(*value);
            if (!ref) return TUsageError{"--bit " + Quoted(*value) + kBitRefError};
            // Repeated --bit options add up: a value must have all of these bits set to be
            // printed.
            options.requiredBits.push_back(*ref);
            break;
        }
        case EOption::LineNumber:
            options.lineNumbers = true;
            break;
        case EOption::Verbose:
            options.verbose = true;
            break;
        case EOption::Strict:
            options.strict = true;
            break;
        case EOption::Changes:
            return SetAction(options, TOptions::EAction::Changes);
        case EOption::Diff:
            return SetAction(options, TOptions::EAction::Diff);
        case EOption::At: {
            // from_chars skips no spaces and accepts no plus sign. The end test refuses leftovers
            // such as "2x", the error covers empty and overflowing text, and the range keeps out
            // 0, which in TOptions means that --at was not given. When repeated, the last one
            // holds.
            int at = 0;
            const std::string& text = *value;
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), at);
            if (error != std::errc() || end != text.data() + text.size() || at < 1 || at > 4096)
                return TUsageError{"--at " + Quoted(text) + ": ожидался номер байта от 1 до 4096"};
            options.at = at;
            break;
        }
        case EOption::Color:
            // The absent value is tested first, which keeps the dereferences after it valid. Bare
            // --color means always; in "--color never" the second word is not its value but an
            // operand.
            if (!value || *value == "always") {
                options.color = TOptions::EColor::Always;
            } else if (*value == "never") {
                options.color = TOptions::EColor::Never;
            } else if (*value == "auto") {
                options.color = TOptions::EColor::Auto;
            } else {
                return TUsageError{"--color=" + Quoted(*value) +
                                   ": ожидалось auto, always или never"};
            }
            break;
        case EOption::Encoding:
            // Names are matched exactly, lower case only. Auto has no name here: it is what
            // remains when the option is not given.
            if (*value == "utf-8" || *value == "utf8") {
                options.encoding = ETextEncoding::Utf8;
            } else if (*value == "cp866") {
                options.encoding = ETextEncoding::Cp866;
            } else if (*value == "cp1251") {
                options.encoding = ETextEncoding::Cp1251;
            } else {
                return TUsageError{"--encoding " + Quoted(*value) +
                                   ": ожидалось utf-8, cp866 или cp1251"};
            }
            break;
        case EOption::Help:
            // Set directly, not through SetAction, so "--diff --help" shows the help instead of a
            // conflict.
            options.action = TOptions::EAction::Help;
            break;
        case EOption::Version:
            options.action = TOptions::EAction::Version;
            break;
    }
    return std::nullopt;
}

// Asked after each applied option. Arguments after --help or --version are not looked at, so
// mistakes there go unreported, while a mistake before them is still an error.
bool Ends(const TOptions& options) {
    return options.action == TOptions::EAction::Help ||
           options.action == TOptions::EAction::Version;
}

// Runs once, after the last argument. It consumes the operands: as bits for --encode, as values
// for the other actions.
std::optional<TUsageError> Check(TOptions& options, std::vector<std::string>& operands) {
    if (options.action == TOptions::EAction::Encode) {
        if (!options.files.empty()) return TUsageError{"--encode не читает файлов"};
        if (options.allLines) return TUsageError{"--encode и --all вместе не используются"};
        // Operands of --encode are bit references, not values, so they go to `bits` and the early
        // return leaves `values` empty. No operands at all is accepted and gives an empty list.
        for (const std::string& operand : operands) {
            const auto ref = ParseBitRef(operand);
            if (!ref) return TUsageError{Quoted(operand) + kBitRefError};
            options.bits.push_back(*ref);
        }
        return std::nullopt;
    }
    if (options.action == TOptions::EAction::Diff) {
        if (!options.files.empty()) return TUsageError{"--diff не читает файлов"};
        // Twelve unquoted bytes are two values, as plain decoding reads them.
        std::vector<std::string> values;
        // Joins neighbouring one-byte operands into groups of at most six. For 0A 00 80 00 00 04
        // 0A 00 80 00 00 05, the first group runs from 0 to 5, where the limit i + 6 stops it, and
        // the second from 6 to 11: two values. A thirteenth byte would make a third group and be
        // refused below. A quoted value is not one byte, so it stays a group of its own.
        for (std::size_t i = 0; i < operands.size(); ++i) {
            std::size_t last = i;
            while (last + 1 < operands.size() && last + 1 < i + 6 && IsOneByte(operands[i]) &&
                   IsOneByte(operands[last + 1]))
                ++last;
            std::string value = operands[i];
            // A space between the bytes makes the group read like a value typed in quotes.
            for (std::size_t j = i + 1; j <= last; ++j) value += ' ' + operands[j];
            values.push_back(std::move(value));
            // The loop's increment then moves to the first operand after the group.
            i = last;
        }
        // Only the count is checked here, not whether each text is a value. Diff in Program.cpp
        // indexes values 0 and 1 without a test and relies on it.
        if (values.size() != 2)
            return TUsageError{"--diff сравнивает два значения: --diff БЫЛО СТАЛО"};
        // Put back in place of the operands, so that the common move at the end stores the two
        // joined values.
        operands = std::move(values);
    }
    // With required bits set, TDecoder::Found returns before it compares with the previous value,
    // so accepting both would silently lose --changes.
    if (options.action == TOptions::EAction::Changes && !options.requiredBits.empty())
        return TUsageError{"--changes и --bit вместе не используются"};
    // RunDecode turns to the files only when there are no values, so the files would otherwise be
    // ignored without a word.
    if (!options.files.empty() && !operands.empty())
        return TUsageError{"значения в аргументах и -f вместе не используются"};
    // If this is empty and no file was named, RunDecode reads standard input.
    options.values = std::move(operands);
    return std::nullopt;
}

}  // namespace

// `args` holds the arguments without the program's name: the reading starts at index 0.
std::variant<TOptions, TUsageError> ParseOptions(const std::vector<std::string>& args) {
    TOptions options;
    std::vector<std::string> operands;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // A lone "-" and an empty argument are operands, as is everything after "--". So "-" means
        // standard input only as the value of -f, which is taken further down without passing this
        // test.
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            operands.emplace_back(arg);
            continue;
        }
        if (arg == "--") {
            // Only the first "--" is dropped; a second one is an operand.
            optionsEnded = true;
            continue;
        }
        if (arg.starts_with("--")) {
            const std::size_t equals = arg.find('=');
            // Without "=", `equals` is npos, and the huge count that results is clipped by substr
            // to the rest of the argument. Only the first "=" splits: "--file=a=b" names the file
            // "a=b".
            const auto found = FindLong(arg.substr(2, equals - 2), arg);
            if (const auto* error = std::get_if<TUsageError>(&found)) return *error;
            const TOptionName& option = *std::get<const TOptionName*>(found);
            // Messages give the full name even when the user typed a shortened one.
            const std::string name = Quoted("--" + std::string(option.longName));
            // No value and an empty value differ: "--color" is always, while "--color=" carries an
            // empty string, which Apply refuses.
            std::optional<std::string> value;
            if (equals != std::string_view::npos) {
                if (option.argument == EArgument::None)
                    return TUsageError{"параметр " + name + " без значения"};
                value = std::string(arg.substr(equals + 1));
            } else if (option.argument == EArgument::Required) {
                if (i + 1 == args.size())
                    return TUsageError{"параметру " + name + " нужно " +
                                       std::string(option.argumentName)};
                // The next argument is taken whatever it looks like, so "--file --json" reads a
                // file called "--json". Advancing `i` keeps it from being parsed again as an
                // option.
                value = args[++i];
            }
            if (auto error = Apply(option, std::move(value), options)) return *error;
            if (Ends(options)) return options;
            continue;
        }
        // Each character is an option of its own until one needs a value: "-aj" is -a and -j.
        for (std::size_t j = 1; j < arg.size(); ++j) {
            const TOptionName* option = FindShort(arg[j]);
            if (!option) {
                // Within a bundle the character alone is named, and the bundle it stands in.
                if (j > 1)
                    return TUsageError{"неизвестный параметр " + Quoted(std::string(1, arg[j])) +
                                       " в " + Quoted(arg)};
                return TUsageError{"неизвестный параметр " + Quoted(std::string("-") + arg[j])};
            }
            std::optional<std::string> value;
            if (option->argument == EArgument::Required) {
                if (j + 1 < arg.size()) {
                    // The rest of the bundle is the value: "-nfa.log" is -n and then the file
                    // "a.log". An "=" is not special here and would become part of the value.
                    value = std::string(arg.substr(j + 1));
                } else if (i + 1 < args.size()) {
                    value = args[++i];
                } else {
                    return TUsageError{"параметру " + Quoted(std::string("-") + arg[j]) +
                                       " нужно " + std::string(option->argumentName)};
                }
                // Ends the walk through this argument once the option is applied; the characters
                // left were its value, not more options.
                j = arg.size();
            }
            if (auto error = Apply(*option, std::move(value), options)) return *error;
            if (Ends(options)) return options;
        }
    }
    // Must follow the loop: --encode may come after its operands, and conflicts depend on the
    // complete set of options.
    if (auto error = Check(options, operands)) return *error;
    return options;
}

// One separator at the end is dropped first, so "0A," passes and "0A,," does not. An argument of
// just a separator becomes empty and fails the tests below.
bool IsOneByte(std::string_view arg) {
    if (!arg.empty() && std::string_view(",;:-").find(arg.back()) != std::string_view::npos)
        arg.remove_suffix(1);
    // One or two hexadecimal digits. The cast keeps bytes above 127 from reaching HexDigitValue as
    // negative numbers.
    const auto hex = [](std::string_view digits) {
        return !digits.empty() && digits.size() <= 2 &&
               std::all_of(digits.begin(), digits.end(), [](char c) {
                   return status::HexDigitValue(static_cast<unsigned char>(c)) >= 0;
               });
    };
    // 0x0A, 0xA, \x0A, as C writes a byte; 0Ah, 0FFh, as an assembler does; 0A.
    if (arg.size() >= 3 && (arg[0] == '0' || arg[0] == '\\') && (arg[1] | 0x20) == 'x')
        return hex(arg.substr(2));
    // "0Ah" loses its h and leaves "0A". "0FFh" leaves "0FF", whose leading zero goes too, as an
    // assembler needs it before a letter. Since h is no hexadecimal digit, this cannot take
    // anything from a plain byte.
    if (arg.size() >= 3 && (arg.back() | 0x20) == 'h') {
        arg.remove_suffix(1);
        if (arg.size() == 3 && arg[0] == '0') arg.remove_prefix(1);
    }
    // Without a prefix exactly two digits are needed: "A" is refused here although "0xA" passed
    // above.
    return arg.size() == 2 && hex(arg);
}

std::string VersionText() {
    // FPSTATUS_VERSION is joined to its neighbours by the compiler, so it must be defined as a
    // string literal, quotes included.
    return "fpstatus-decode (fpstatus) " FPSTATUS_VERSION "\n";
}

std::string HelpText() {
    // A raw string: line breaks, indentation and the \x in the examples are printed as they stand,
    // and a closing parenthesis directly followed by a double quote would end it. Options, ranges
    // and exit codes are written out by hand, not derived from kOptions or Apply, so a change
    // there has to be repeated here.
    return R"(Использование: fpstatus-decode [ПАРАМЕТР]... ЗНАЧЕНИЕ...
  или:  fpstatus-decode [ПАРАМЕТР]... [-f ФАЙЛ]...
  или:  fpstatus-decode --changes [ПАРАМЕТР]... [-f ФАЙЛ]...
  или:  fpstatus-decode --diff [ПАРАМЕТР]... БЫЛО СТАЛО
  или:  fpstatus-decode --encode [--json] БАЙТ.БИТ...
Расшифровывает шесть байт состояния фискального регистратора. Для каждого
значения выводит его так, как его показывает поле окна (0A 00 80 00 00 04),
затем каждый байт, в котором установлен хотя бы один бит: номер байта,
заголовок, значение в шестнадцатеричном и двоичном виде и текст каждой
установленной строки с номером её бита.

Значения берутся из аргументов, по одному на аргумент (значение с пробелами
берите в кавычки; идущие подряд аргументы по одному байту, как в
fpstatus-decode 0A 00 80 00 00 04, читаются как одно значение); если их нет,
то по одному на строку из файлов, названных в -f, или со стандартного ввода.
Обычные строки журнала, где нет ничего похожего на значение (группы с пятью
и более байтами или числа из десяти и более цифр), пропускаются молча, как и
команды, отправленные регистратору (>>, TX, запрос), и числа, названные
другой величиной (ИНН, MAC); о строке, похожей на значение, но не
расшифрованной, и о строке «Статус:» без значения сообщается с её номером.
Файл в UTF-16 с меткой порядка байт (Блокнот: «Юникод») читается как текст;
строка не в UTF-8 читается как Windows-1251 (об этом сообщается один раз).

  -f, --file=ФАЙЛ   читать значения из ФАЙЛА, по одному на строку; можно
                    повторять; ФАЙЛ «-» — стандартный ввод
  -v, --verbose     сообщать о каждой строке без значения, и об обычных тоже
      --strict      сообщать и о числах, названных другой величиной, и
                    считать каждую отвергнутую строку ошибкой (код выхода 1)
  -a, --all         показывать все 48 строк, отмечая установленные [x]
  -j, --json        выводить по одному объекту JSON на каждое значение
                    и на каждую строку, о которой сообщается
  -n, --line-number начинать каждый результат с номера строки (и имени
                    файла, когда файлов несколько)
      --bit=БАЙТ.БИТ  выводить только значения, в которых установлен этот
                    бит (байт от 1 до 6, бит от 0 до 7); можно повторять:
                    тогда установлены все названные; нерасшифрованные
                    строки при этом не сообщаются
      --changes     выводить только значения, у которых набор установленных
                    строк не такой, как у предыдущего значения, с номером
                    строки и строками, которые появились (+) и исчезли (-);
                    первое значение — со всеми его установленными строками
      --at=N        значение — шесть байт с байта N более длинной группы,
                    например всего кадра ответа: 02 0A 00 80 00 00 04 03 8B
                    с --at=2 даёт 0A 00 80 00 00 04; группа ровно из шести
                    байт читается как всегда; группа из 2(N+5) байт и
                    длиннее не расшифровывается: в ней могут быть два кадра
      --diff        сравнить два значения, БЫЛО и СТАЛО: вывести строки,
                    которые появились (+) и исчезли (-); двенадцать байт без
                    кавычек — это два значения
      --color=КОГДА выделять цветом: auto (по умолчанию; только на
                    терминале, который показывает цвет, и если не задана
                    переменная NO_COLOR), always (и --color без КОГДА) или
                    never
      --encoding=КОДИРОВКА  кодировка текста в канал или файл: utf-8, cp866
                    или cp1251 (по умолчанию UTF-8, а в Windows канал из
                    консоли получает её кодовую страницу; консоль
                    показывает текст как есть; --json всегда в UTF-8)
  -e, --encode      собрать значение из установленных строк БАЙТ.БИТ
                    (байт от 1 до 6, бит от 0 до 7) и вывести его так,
                    как его показывает поле окна
  -h, --help        показать эту справку и выйти
      --version     показать версию и выйти

Как читается значение:
  Шесть байт, каждый двумя шестнадцатеричными цифрами (0-9, A-F, a-f), или
  одной-двумя после 0x, \x или $, или с h после (0Ah). Между байтами ничего
  нет (0A0080000004, \x0A\x00...) или стоят разделители, везде одни и те же:
  пробелы (и неразрывные), табуляция, не больше четырёх запятых, дефисов,
  двоеточий, точек с запятой, одна черта | или ][ (0A 00 80 00 00 04, 0xA,
  0x0, 0x80, 0x0, 0x0, 0x4, 0a:00:80:00:00:04, 0Ah 00h 80h 00h 00h 04h,
  [0A][00][80][00][00][04], 0A|00|80|00|00|04, $0A $00 $80 $00 $00 $04).
  До и после значения может стоять другой текст (время, «Статус:», обрамление
  ответа), если в строке находится ровно одна группа из шести байт. Группа —
  это шестнадцатеричные слова (целые слова из одних шестнадцатеричных цифр),
  между которыми только разделители. Точка или косая черта между двумя
  словами связывает их в одно слово, не шестнадцатеричное: дата 15.12.26 и
  доля секунды в 12:30:45.123 — не байты. Слово из одних букв A-F нечётной
  длины (a, add, bed) — английское слово, а не цифры; 0xb — байт. Слово с
  двоеточием и пробелом после («ККТ 12: ...») — подпись, а не байт. Где знак
  разделителя меняется, начинается новая группа: в «12:30:45,12 0A 00 80 00
  00 04» время с долей секунды и значение — разные группы. Слова по четыре и
  восемь цифр (0012-3456-7890) — не байты.
  Двенадцать и больше десятичных цифр одним словом среди другого текста
  (ИНН 500100732259) — это число, а не значение; двенадцать цифр после
  слова о состоянии (Status, статус, состояние, ST) или одни в строке
  расшифровываются. Слово больше чем из двенадцати цифр — всегда число.
  Группа сразу после слова, называющего другую величину (MAC, HWaddr, ether,
  физический адрес, IP, ИНН, КПП, ФН, ФД, ФП, РНМ, ЗН, Зав. №, серийный,
  S/N), — не значение, и сообщение называет это слово. Байты после метки
  команды, отправленной регистратору (>>, ->, TX, send, запрос, команда), —
  не значение; после метки ответа (<<, RX, ответ) и слова о состоянии
  (Статус:) значение читается.
  Строка не расшифровывается, если в ней нет группы ровно из шести байт
  (короче, с нечётным числом цифр, с разделителем внутри байта), если таких
  групп несколько, если в какой-то группе больше шести байт или если в
  шестнадцатеричном слове стоит похожая кириллическая буква (А, В, С, Е, О).
  Тогда выводятся номер строки, что найдено и что ожидалось, и чтение идёт
  дальше, со следующей строки. Строки длиннее 1048576 байт не читаются.
  Догадок программа не выводит.

Код выхода, как у grep, в каждом режиме (--bit, --changes, --json тоже):
  0  выведено хотя бы одно значение (с --bit: подходящее)
  1  не выведено ни одного значения
  2  ошибка: в параметрах, при чтении входа или при записи вывода
  О нерасшифрованных строках сообщается, но кода выхода они не меняют;
  с --strict каждая такая строка делает его 1.
)";
}

}  // namespace decode
