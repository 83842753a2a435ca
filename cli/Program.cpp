#include "Program.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <variant>

#include "Encoding.h"
#include "FastScan.h"
#include "LineReader.h"
#include "LineShapes.h"
#include "Options.h"
#include "Report.h"
#include "SafeText.h"
#include "StatusLayout.h"
#include "StatusValue.h"
#include "Utf8.h"

namespace decode {
namespace {

#ifdef _WIN32
constexpr const char* kEndOfInput = "Ctrl+Z, затем Enter";
#else
constexpr const char* kEndOfInput = "Ctrl+D";
#endif

void FromWindows1251(std::string_view line, std::string& out) {
    out.clear();
    AppendFromWindows1251(out, line);
}

// Eight bytes at a time: most lines of most logs are ASCII.
bool HasHighBytes(std::string_view line) {
    // memcpy loads eight bytes whatever their alignment, and the mask picks the top bit of each,
    // so byte order makes no difference. The last 0 to 7 bytes are looked at singly.
    std::size_t i = 0;
    for (; i + 8 <= line.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, line.data() + i, 8);
        if (word & 0x8080808080808080u) return true;
    }
    for (; i < line.size(); ++i)
        if (static_cast<unsigned char>(line[i]) >= 0x80) return true;
    return false;
}

// True for an empty list. The numbers index without a check, because ParseBitRef has let only
// existing bytes and bits through. The shift binds tighter than the &.
bool HasAllBits(const TStatusBytes& bytes, const std::vector<TBitRef>& bits) {
    for (const TBitRef& ref : bits)
        if (!(bytes[static_cast<std::size_t>(ref.byteNumber - 1)] & 1u << ref.bit)) return false;
    return true;
}

class TDecoder {
public:
    // The quick scan is not given the rules, so it is switched off with --at, and the full scan
    // does the work.
    TDecoder(const TOptions& options, ISystem& system, bool color, bool fastPath)
        : options_(options),
          system_(system),
          report_(options.json ? TReport::EFormat::Json : TReport::EFormat::Text,
                  {options.allLines, options.lineNumbers, options.files.size() > 1, color},
                  system.Out(), system.Err()),
          rules_{options.at},
          fastPath_(fastPath && options.at == 0) {}

    // first and last are argument numbers counted from 1; they differ when single bytes were
    // joined into one value.
    void Argument(std::uint64_t first, std::uint64_t last, const std::string& value) {
        encoding_ = EEncoding::Utf8;  // the command line is UTF-8 already
        Line({TOrigin::EKind::Argument, {}, first, last}, value);
    }

    void File(const std::string& path) {
        encoding_ = EEncoding::Unknown;
        toldWindows1251_ = false;
        inputName_ = path == "-" ? "стандартный ввод" : "«" + Printable(path) + "»";
        if (path == "-") {
            IInput& input = system_.StandardInput();
            if (input.IsTerminal()) {
                report_.Complaint(std::string("fpstatus-decode: значения читаются со стандартного "
                                              "ввода, по одному на строку; конец ввода — ") +
                                  kEndOfInput + "\n");
            }
            Stream(input, {TOrigin::EKind::StandardInput, {}, 1, 0}, path);
            return;
        }
        std::string error;
        const std::unique_ptr<IInput> input = system_.Open(path, error);
        if (!input) {
            Complain(path, error);
            return;
        }
        Stream(*input, {TOrigin::EKind::File, path, 1, 0}, path);
    }

    // A write failed: nothing more is read.
    bool Stopped() const { return !report_.WriteFailure().empty(); }
    const std::string& WriteFailure() const { return report_.WriteFailure(); }
    // A line or argument was refused: it came close to a value, or with --strict was
    // explained (a number that a word names as another quantity).
    bool AnyRefused() const { return anyRefused_; }
    // An input could not be opened or read.
    bool AnyInputError() const { return anyInputError_; }
    // A value was printed (with --bit, one that matched).
    bool AnyPrinted() const { return anyPrinted_; }
    // Something went to standard error besides the values.
    bool AnyReported() const { return anyReported_; }
    void Flush() { report_.Flush(); }

private:
    // Unknown: each line with bytes past ASCII that is not UTF-8 is read as Windows-1251.
    enum class EEncoding { Unknown, Utf8 };

    // Line by line, the reading apart from the deciding: the report's batch is written before
    // each read, so that a line that arrives is answered before the program waits for more.
    void Stream(IInput& input, TOrigin origin, const std::string& name) {
        TLineReader reader(input);
        TLineReader::TLine line;
        while (reader.Next(line, [this] { return report_.Flush(); })) {
            if (reader.Utf16()) encoding_ = EEncoding::Utf8;
            if (line.tooLong > 0)
                TooLong(origin, line.tooLong);
            else
                Line(origin, line.text);
            ++origin.number;
        }
        if (Stopped()) return;
        if (const std::string error = reader.Error(); !error.empty()) Complain(name, error);
    }

    // Each line with bytes past ASCII that is not UTF-8 is read as Windows-1251, as a Russian
    // Windows program writes its log (a log two programs write may hold both); said once for
    // each input.
    std::string_view Decoded(std::string_view line) {
        if (encoding_ == EEncoding::Utf8 || !HasHighBytes(line) || IsUtf8(line)) return line;
        if (!toldWindows1251_) {
            toldWindows1251_ = true;
            report_.Complaint("fpstatus-decode: " + inputName_ +
                              ": не UTF-8, читается как Windows-1251\n");
        }
        FromWindows1251(line, converted_);
        return converted_;
    }

    void Line(const TOrigin& origin, std::string_view raw) {
        // The limit counts the line without its line end, the CR of a CR LF included.
        const std::size_t length = raw.size() - (raw.ends_with('\r') ? 1 : 0);
        if (length > kMaxLineLength) {
            TooLong(origin, length);
            return;
        }
        // Lines of a log without anything close to a value pass silently, and so do the
        // explained ones (a command sent, a number named as another quantity); arguments are
        // values, each answered.
        const bool argument = origin.kind == TOrigin::EKind::Argument;
        std::string_view line = raw;
        if (fastPath_) {
            reading::TFastScan quick;
            // A line of a shape seen before is as plain as that one was: ASCII or UTF-8.
            if (argument || !shapes_.Find(raw, quick)) {
                line = Decoded(raw);
                quick = reading::FastScan(line);
                // Only what is read as it stands, whatever the input's encoding.
                if (!argument && encoding_ == EEncoding::Unknown && line.data() == raw.data())
                    shapes_.Remember(quick);
            }
            if (quick.kind == reading::TFastScan::EKind::Value) {
                Found(origin, quick.value);
                return;
            }
            if (quick.kind == reading::TFastScan::EKind::Ordinary && !argument && !options_.verbose)
                return;
            if (quick.kind == reading::TFastScan::EKind::Explained && !argument &&
                !options_.verbose && !options_.strict)
                return;
        } else {
            line = Decoded(raw);
        }
        TScanResult& result = result_;
        ScanLine(line, rules_, result);
        if (result.value) {
            Found(origin, *result.value);
        } else if (argument || result.close) {
            Refused(origin, result, true);
        } else if (options_.strict && result.reason == EReason::Labelled) {
            Refused(origin, result, true);
        } else if (options_.verbose) {
            Refused(origin, result, false);
        }
    }

    void Found(const TOrigin& origin, const TStatusBytes& bytes) {
        if (!options_.requiredBits.empty()) {
            // As grep: only what matches.
            if (HasAllBits(bytes, options_.requiredBits)) {
                anyPrinted_ = true;
                report_.Value(origin, bytes);
            }
            return;
        }
        anyPrinted_ = true;  // with --changes, the first value always is
        if (options_.action == TOptions::EAction::Changes) {
            if (!previous_ || *previous_ != bytes) report_.Change(origin, previous_, bytes);
            previous_ = bytes;
            return;
        }
        report_.Value(origin, bytes);
    }

    // A line without a value, told of; a refusal only when `refusal`.
    void Refused(const TOrigin& origin, const TScanResult& result, bool refusal) {
        anyRefused_ = anyRefused_ || refusal;
        // With --bit, as grep: no word on lines without a value.
        if (!options_.requiredBits.empty()) return;
        anyReported_ = true;
        report_.Failure(origin, result);
    }

    void TooLong(const TOrigin& origin, std::uint64_t length) {
        TScanResult result;
        result.reason = EReason::LineTooLong;
        result.lineLength = length;
        result.close = true;
        Refused(origin, result, true);
    }

    void Complain(const std::string& path, const std::string& error) {
        const std::string name = path == "-" ? "стандартный ввод" : "«" + Printable(path) + "»";
        report_.Complaint("fpstatus-decode: " + name + ": " + error + "\n");
        anyInputError_ = true;
        anyReported_ = true;
    }

    const TOptions& options_;
    ISystem& system_;
    TReport report_;
    TScanRules rules_;
    bool fastPath_;
    reading::TShapeCache shapes_;
    TScanResult result_;
    EEncoding encoding_ = EEncoding::Unknown;
    std::string inputName_;
    std::string converted_;
    bool toldWindows1251_ = false;
    std::optional<TStatusBytes> previous_;  // with --changes
    bool anyRefused_ = false;
    bool anyInputError_ = false;
    bool anyPrinted_ = false;
    bool anyReported_ = false;
};

// A run of one-byte arguments is joined with no limit of six, as --at needs: with --at=2, 02 0A 00
// 80 00 00 04 03 8B are nine arguments and become one line, numbered 1 to 9. An argument that is
// not a single byte is a line of its own.
void DecodeArguments(const std::vector<std::string>& values, TDecoder& decoder) {
    for (std::size_t i = 0; i < values.size() && !decoder.Stopped(); ++i) {
        std::size_t last = i;
        std::string line = values[i];
        if (IsOneByte(values[i])) {
            while (last + 1 < values.size() && IsOneByte(values[last + 1]))
                line += ' ' + values[++last];
        }
        decoder.Argument(i + 1, last + 1, line);
        i = last;
    }
}

// The conditions that appeared and disappeared between two values.
int Diff(const TOptions& options, ISystem& system, bool color, std::string& out) {
    std::array<TStatusBytes, 2> values{};
    std::string errors;
    // Check has made sure of exactly two values. Both are scanned before giving up, so that
    // mistakes in both are told at once; out then stays empty, which tells RunDecode to write
    // nothing more.
    for (std::size_t i = 0; i < 2; ++i) {
        const TScanResult result = ScanLine(options.values[i], {options.at});
        if (result.value) {
            values[i] = *result.value;
        } else {
            errors += "fpstatus-decode: аргумент " + std::to_string(i + 1) + ": " +
                      Explain(result) + "\n";
        }
    }
    if (!errors.empty()) {
        system.Err().Write(errors);
        return kExitNotDecoded;
    }
    if (options.json) {
        out = "{\"from\":\"" + status::FormatValue(values[0]) + "\",\"to\":\"" +
              status::FormatValue(values[1]) + "\"";
        AppendChangeJson(out, values[0], values[1]);
        out += "}\n";
    } else {
        out = status::FormatValue(values[0]) + " → " + status::FormatValue(values[1]) + "\n";
        if (values[0] == values[1])
            out += "Значения совпадают\n";
        else
            AppendChangeLines(out, values[0], values[1], color);
    }
    return kExitDecoded;
}

bool UseColor(const TOptions& options, const ISystem& system, const IOutput& out) {
    // JSON gets no escapes, even with --color=always.
    if (options.json) return false;
    switch (options.color) {
        case TOptions::EColor::Always:
            return true;
        case TOptions::EColor::Never:
            return false;
        case TOptions::EColor::Auto:
            break;
    }
    // Asked only for auto, so --color=always wins over NO_COLOR. A variable set to nothing counts
    // as not set, while "0" turns colour off like any other text.
    const auto noColor = system.Variable("NO_COLOR");
    return out.ShowsColor() && (!noColor || noColor->empty());
}

// Writes the program's last words; a failure here has nowhere left to be told.
int Say(IOutput& out, const std::string& text, ISystem& system, int status) {
    if (out.Write(text)) return status;
    if (&out != &system.Err())
        system.Err().Write("fpstatus-decode: ошибка записи в стандартный вывод: " + out.Error() +
                           "\n");
    return kExitError;
}

}  // namespace

int RunDecode(const std::vector<std::string>& args, ISystem& system, bool fastPath) {
    const auto parsed = ParseOptions(args);
    if (const auto* error = std::get_if<TUsageError>(&parsed)) {
        Say(system.Err(),
            "fpstatus-decode: " + Printable(error->message) +
                "\nПодробнее: fpstatus-decode --help\n",
            system, kExitUsage);
        return kExitUsage;
    }
    const TOptions& options = std::get<TOptions>(parsed);
    system.ChooseEncoding(options.encoding, options.json);
    const bool color = UseColor(options, system, system.Out());
    switch (options.action) {
        case TOptions::EAction::Help:
            return Say(system.Out(), HelpText(), system, kExitDecoded);
        case TOptions::EAction::Version:
            return Say(system.Out(), VersionText(), system, kExitDecoded);
        case TOptions::EAction::Encode: {
            const std::string value = status::FormatValue(Compose(options.bits));
            return Say(system.Out(),
                       options.json ? "{\"value\":\"" + value + "\"}\n" : value + "\n", system,
                       kExitDecoded);
        }
        case TOptions::EAction::Diff: {
            std::string out;
            const int status = Diff(options, system, color, out);
            return out.empty() ? status : Say(system.Out(), out, system, status);
        }
        case TOptions::EAction::Decode:
        case TOptions::EAction::Changes:
            break;
    }
    TDecoder decoder(options, system, color, fastPath);
    if (!options.values.empty()) {
        DecodeArguments(options.values, decoder);
    } else if (!options.files.empty()) {
        for (const std::string& path : options.files) {
            if (decoder.Stopped()) break;
            decoder.File(path);
        }
    } else {
        decoder.File("-");
    }
    decoder.Flush();
    if (decoder.Stopped()) {
        system.Err().Write(decoder.WriteFailure());
        return kExitError;
    }
    int status = decoder.AnyPrinted() && !(options.strict && decoder.AnyRefused())
                     ? kExitDecoded
                     : kExitNotDecoded;
    if (decoder.AnyInputError()) status = kExitError;
    if (!decoder.AnyPrinted() && !decoder.AnyReported() && !options.json &&
        options.requiredBits.empty()) {
        // Quiet lines and no value: say so, rather than leave nothing at all.
        return Say(system.Err(), "fpstatus-decode: значений не найдено\n", system, status);
    }
    return status;
}

std::string SystemError(int errorNumber) {
    struct TName {
        int number;
        const char* text;
    };
    // Error numbers differ between systems, so the names from <cerrno> are compared, and those a
    // system may lack stand under #ifdef. A number that is not in the list is shown as digits.
    static const TName kNames[] = {
        {ENOENT, "нет такого файла"},
        {EACCES, "нет доступа"},
        {EPERM, "операция не позволена"},
        {EISDIR, "это каталог"},
        {ENOTDIR, "часть пути не является каталогом"},
        {ENAMETOOLONG, "слишком длинное имя файла"},
#ifdef ELOOP
        {ELOOP, "слишком много уровней символических ссылок"},
#endif
        {EIO, "ошибка ввода-вывода"},
        {ENOSPC, "на устройстве не осталось места"},
#ifdef EDQUOT
        {EDQUOT, "превышена дисковая квота"},
#endif
        {EFBIG, "файл слишком велик"},
        {EPIPE, "канал закрыт читающей стороной"},
        {EROFS, "файловая система только для чтения"},
        {EMFILE, "открыто слишком много файлов"},
        {ENFILE, "в системе открыто слишком много файлов"},
        {ENOMEM, "недостаточно памяти"},
        {EBUSY, "устройство или ресурс занято"},
        {ENXIO, "нет такого устройства или адреса"},
        {ENODEV, "нет такого устройства"},
        {EINVAL, "недопустимый аргумент"},
        {EBADF, "неверный дескриптор файла"},
        {EAGAIN, "ресурс временно недоступен"},
#ifdef ESTALE
        {ESTALE, "устаревший дескриптор файла NFS"},
#endif
#ifdef ETIMEDOUT
        {ETIMEDOUT, "время ожидания истекло"},
#endif
    };
    for (const TName& name : kNames)
        if (name.number == errorNumber) return name.text;
    return "ошибка " + std::to_string(errorNumber);
}

}  // namespace decode
