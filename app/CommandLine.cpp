/*
 * Sorts a program's arguments into run, help, version or usage error, and builds the texts for the
 * last three without printing them. Read goes through the arguments once, left to right, and the
 * first one that settles the outcome ends it. Qt's options are only checked against a table by
 * name and by whether they take a value; the values themselves are not judged.
 */
#include "CommandLine.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "SafeText.h"

namespace commandline {
namespace {

struct TQtOption {
    std::string_view name;  // without its dash
    // Decides whether the argument after the option is consumed: a wrong true swallows the next
    // option, a wrong false gets the value reported as an extra argument.
    bool takesValue;
};

// The options that QGuiApplication, QApplication and Qt's X11 platform take out of the
// arguments themselves, as Qt documents them; Qt takes each with one dash or two.
constexpr std::array<TQtOption, 22> kQtOptions{{
    {"platform", true},
    {"platformpluginpath", true},
    {"platformtheme", true},
    {"plugin", true},
    {"qwindowgeometry", true},
    {"qwindowicon", true},
    {"qwindowtitle", true},
    {"session", true},
    {"style", true},
    {"stylesheet", true},
    {"display", true},
    {"geometry", true},
    {"title", true},
    {"icon", true},
    {"name", true},
    {"visual", true},
    {"reverse", false},
    {"widgetcount", false},
    {"nograb", false},
    {"dograb", false},
    {"sync", false},
    {"qmljsdebugger", true},
}};

// The user's own text goes to a terminal: its control characters are shown as '?'.
std::string Quoted(std::string_view text) {
    return "«" + decode::Printable(text) + "»";
}

// Exact, case-sensitive match on a name without dashes or "=value"; the pointer is into the static
// table, so it stays valid.
const TQtOption* FindQtOption(std::string_view name) {
    const auto it = std::find_if(kQtOptions.begin(), kQtOptions.end(),
                                 [name](const TQtOption& o) { return o.name == name; });
    return it == kQtOptions.end() ? nullptr : &*it;
}

TCommandLine UsageError(std::string error) {
    return {EAction::UsageError, std::move(error)};
}

}  // namespace

// Order matters: "--help junk" gives help, "junk --help" a usage error.
TCommandLine Read(const std::vector<std::string>& args) {
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // An empty argument and a lone "-" count as extra too, and after "--" so does everything.
        if (optionsEnded || arg.size() < 2 || arg[0] != '-')
            return UsageError("лишний аргумент " + Quoted(arg));
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        // As GNU programs do, --help and --version end the reading at once.
        if (arg == "--help" || arg == "-h") return {EAction::Help, {}};
        if (arg == "--version") return {EAction::Version, {}};

        // At most two dashes go: "---style" leaves "-style", which is unknown.
        std::string_view name = arg.substr(arg.starts_with("--") ? 2 : 1);
        const std::size_t equals = name.find('=');
        const bool valueAttached = equals != std::string_view::npos;
        // Without "=" the count is npos and the name stays whole; "-title=a=b" is cut at the first
        // "=", giving "title".
        name = name.substr(0, equals);
        const TQtOption* qt = FindQtOption(name);
        if (!qt) return UsageError("неизвестный параметр " + Quoted(arg.substr(0, arg.find('='))));
        // Built with append: GCC 12 warns falsely (-Wrestrict) on "-" + std::string at -O3.
        const std::string option = std::string("-").append(name);
        // "-sync=1" fails here, while "-style=" passes with an empty value.
        if (valueAttached && !qt->takesValue)
            return UsageError("параметр " + Quoted(option) + " без значения");
        if (qt->takesValue && !valueAttached) {
            if (i + 1 == args.size())
                return UsageError("параметру " + Quoted(option) + " нужно значение");
            // Steps over the value whatever it looks like: in "-title --help" the second word is
            // the title, not a request for help.
            ++i;
        }
    }
    // The defaults of TCommandLine: Run, with no error text.
    return {};
}

std::string VersionText() {
    // Literals joined at compile time, so FPSTATUS_VERSION must be a string literal macro.
    return "fpstatus " FPSTATUS_VERSION "\n";
}

std::string HelpText() {
    return R"(Использование: fpstatus [ПАРАМЕТР]...
Открывает окно «Состояние регистратора»: шесть байт состояния фискального
регистратора в поле сверху, шестнадцатеричными цифрами (00 00 00 00 00 00),
и в шести списках под ним — условия, о которых сообщает каждый байт.
Набранные байты отмечают строки списков, отметка строки меняет байты в поле.
Ctrl+C в списке копирует байты и установленные условия, как их выводит
fpstatus-decode. Ctrl+V в списке вставляет значение из чата, заявки или
журнала: текст читается, как его читает fpstatus-decode, и единственное
значение в нём записывается в поле целиком; иначе поле не меняется, а окно
сообщения объясняет почему.

  -h, --help     показать эту справку и выйти
      --version  показать версию и выйти

Принимаются и параметры любой программы Qt, например -platform ИМЯ,
-display ДИСПЛЕЙ, -style СТИЛЬ (см. man fpstatus). О любом другом параметре
или аргументе программа сообщает и завершается, не открывая окна.
Расшифровка в командной строке: fpstatus-decode --help.

Код выхода:
  0  окно закрыто, или выведена справка или версия
  1  справку или версию не удалось вывести
  2  ошибка в параметрах
)";
}

std::string UsageErrorText(const std::string& error) {
    // The error goes in as it is, so user text in it must already have passed through Quoted.
    return "fpstatus: " + error + "\nПодробнее: fpstatus --help\n";
}

}  // namespace commandline
