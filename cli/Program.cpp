#include "Program.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <variant>

#include "Options.h"
#include "Report.h"
#include "SafeText.h"
#include "StatusLayout.h"
#include "StatusValue.h"
#include "Utf8.h"
#include "ValueScanner.h"

namespace decode {
namespace {

constexpr std::size_t kBlock = std::size_t{1} << 20;
constexpr std::size_t kFirstBlock = std::size_t{64} << 10;

#ifdef _WIN32
constexpr const char* kEndOfInput = "Ctrl+Z, затем Enter";
#else
constexpr const char* kEndOfInput = "Ctrl+D";
#endif

// A file that Notepad saved as "Unicode": UTF-16 after a byte-order mark, handed on as UTF-8.
class TUtf16Input : public IInput {
public:
    TUtf16Input(IInput& raw, bool bigEndian, std::string rest)
        : raw_(raw), bigEndian_(bigEndian), bytes_(std::move(rest)) {}

    std::size_t Read(char* buffer, std::size_t size) override {
        while (at_ == text_.size()) {
            text_.clear();
            at_ = 0;
            if (ended_) return 0;
            char more[64 * 1024];
            const std::size_t got = raw_.Read(more, sizeof more);
            bytes_.append(more, got);
            ended_ = got == 0;
            Convert();
        }
        const std::size_t count = std::min(size, text_.size() - at_);
        std::memcpy(buffer, text_.data() + at_, count);
        at_ += count;
        return count;
    }
    std::string Error() const override { return raw_.Error(); }

private:
    // Whole code units, and a surrogate pair only when both halves are here; at the end, a
    // lone half or byte becomes U+FFFD.
    void Convert() {
        std::u32string characters;
        std::size_t i = 0;
        const auto unit = [this](std::size_t at) {
            const auto a = static_cast<unsigned char>(bytes_[at]);
            const auto b = static_cast<unsigned char>(bytes_[at + 1]);
            return static_cast<char32_t>(bigEndian_ ? a << 8 | b : b << 8 | a);
        };
        for (; i + 1 < bytes_.size(); i += 2) {
            const char32_t first = unit(i);
            if (first >= 0xD800 && first <= 0xDBFF) {
                if (i + 3 >= bytes_.size() && !ended_) break;
                const char32_t second = i + 3 < bytes_.size() ? unit(i + 2) : 0;
                if (second >= 0xDC00 && second <= 0xDFFF) {
                    characters += 0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00);
                    i += 2;
                    continue;
                }
            }
            characters += first;  // a lone half: ToUtf8 writes U+FFFD for it
        }
        if (ended_ && i < bytes_.size()) {
            characters += U'\uFFFD';
            i = bytes_.size();
        }
        bytes_.erase(0, i);
        text_ = status::ToUtf8(characters);
    }

    IInput& raw_;
    bool bigEndian_;
    std::string bytes_;  // read, not yet converted
    std::string text_;   // converted, not yet handed out
    std::size_t at_ = 0;
    bool ended_ = false;
};

bool HasAllBits(const TStatusBytes& bytes, const std::vector<TBitRef>& bits) {
    for (const TBitRef& ref : bits)
        if (!(bytes[static_cast<std::size_t>(ref.byteNumber - 1)] & 1u << ref.bit)) return false;
    return true;
}

class TDecoder {
public:
    TDecoder(const TOptions& options, ISystem& system, bool color)
        : options_(options),
          system_(system),
          report_(options.json ? TReport::EFormat::Json : TReport::EFormat::Text,
                  {options.allLines, options.lineNumbers, options.files.size() > 1, color},
                  system.Out(), system.Err()),
          rules_{options.at} {}

    void Argument(std::uint64_t first, std::uint64_t last, const std::string& value) {
        Line({TOrigin::EKind::Argument, {}, first, last}, value);
    }

    void File(const std::string& path) {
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
    bool AllDecoded() const { return allDecoded_; }
    bool AnyMatched() const { return anyMatched_; }
    void Flush() { report_.Flush(); }

private:
    // Whole blocks are read, lines found in them where they lie; a line cut by the block's
    // end moves to the buffer's start to be completed by the next read.
    void Stream(IInput& raw, TOrigin origin, const std::string& name) {
        IInput* input = &raw;
        std::unique_ptr<IInput> utf16;
        std::size_t kept = 0;
        bool first = true;
        bool skipping = false;  // inside a line too long to hold
        std::uint64_t skipped = 0;
        bool full = false;  // the last read filled all the room it had
        while (report_.Flush()) {
            Reserve(kept, full);
            char* const buffer = buffer_.get();
            const std::size_t room = std::min(kBlock, capacity_ - kept);
            std::size_t size = input->Read(buffer + kept, room);
            full = size == room;
            if (first) {
                first = false;
                // The byte-order mark may come one byte per read from a pipe.
                while (size == 1 && (buffer[0] == '\xFF' || buffer[0] == '\xFE')) {
                    const std::size_t more = input->Read(buffer + 1, room - 1);
                    if (more == 0) break;
                    size += more;
                }
                if (size >= 2 && (buffer[0] == '\xFF' || buffer[0] == '\xFE') &&
                    buffer[1] == (buffer[0] == '\xFF' ? '\xFE' : '\xFF')) {
                    utf16 = std::make_unique<TUtf16Input>(raw, buffer[0] == '\xFE',
                                                          std::string(buffer + 2, size - 2));
                    input = utf16.get();
                    continue;
                }
            }
            if (size == 0) break;
            const char* at = buffer;
            const char* const end = buffer + kept + size;
            const char* from = buffer + kept;  // the kept start of a line holds no newline
            while (const char* newline = static_cast<const char*>(
                       std::memchr(from, '\n', static_cast<std::size_t>(end - from)))) {
                const auto length = static_cast<std::size_t>(newline - at);
                if (skipping) {
                    TooLong(origin, skipped + length);
                    skipping = false;
                } else {
                    Line(origin, {at, length});
                }
                ++origin.number;
                at = from = newline + 1;
            }
            kept = static_cast<std::size_t>(end - at);
            if (skipping || kept > kMaxLineLength) {
                skipped = (skipping ? skipped : 0) + kept;
                skipping = true;
                kept = 0;
            } else if (kept > 0 && at != buffer) {
                std::memmove(buffer, at, kept);
            }
        }
        if (Stopped()) return;
        if (skipping) {
            TooLong(origin, skipped);
        } else if (kept > 0) {
            Line(origin, {buffer_.get(), kept});
        }
        if (const std::string error = input->Error(); !error.empty()) Complain(name, error);
    }

    // Room for `kept` bytes of a line and a block after them. A small input never needs the
    // whole megabytes; a big one reads in blocks of kBlock once a read has filled its room.
    void Reserve(std::size_t kept, bool full) {
        constexpr std::size_t kLimit = kMaxLineLength + kBlock;
        const std::size_t need =
            std::min(full ? kept + kBlock : kept + std::max(kept, kFirstBlock), kLimit);
        if (need <= capacity_) return;
        // Doubled at least, so that a long line read a byte at a time is copied few times.
        const std::size_t want = std::max(need, std::min(2 * capacity_, kLimit));
        // Not cleared: only what reads bring is looked at.
        auto bigger = std::make_unique_for_overwrite<char[]>(want);
        if (kept > 0) std::memcpy(bigger.get(), buffer_.get(), kept);
        buffer_ = std::move(bigger);
        capacity_ = want;
    }

    void Line(const TOrigin& origin, std::string_view line) {
        TScanResult& result = result_;
        ScanLine(line, rules_, result);
        if (!options_.requiredBits.empty()) {
            // As grep: only what matches, and no word on lines without a value.
            if (result.value && HasAllBits(*result.value, options_.requiredBits)) {
                anyMatched_ = true;
                report_.Value(origin, *result.value);
            }
            return;
        }
        if (result.value) {
            report_.Value(origin, *result.value);
        } else {
            report_.Failure(origin, result);
            allDecoded_ = false;
        }
    }

    void TooLong(const TOrigin& origin, std::uint64_t length) {
        allDecoded_ = false;
        if (!options_.requiredBits.empty()) return;
        TScanResult result;
        result.reason = EReason::LineTooLong;
        result.lineLength = length;
        report_.Failure(origin, result);
    }

    void Complain(const std::string& path, const std::string& error) {
        const std::string name = path == "-" ? "стандартный ввод" : "«" + Printable(path) + "»";
        report_.Complaint("fpstatus-decode: " + name + ": " + error + "\n");
        allDecoded_ = false;
    }

    const TOptions& options_;
    ISystem& system_;
    TReport report_;
    TScanRules rules_;
    TScanResult result_;
    std::unique_ptr<char[]> buffer_;
    std::size_t capacity_ = 0;
    bool allDecoded_ = true;
    bool anyMatched_ = false;
};

// An argument that holds one byte and nothing else ("0A", "0x0A,"): unquoted bytes, each an
// argument of its own, are read together as one line.
bool IsOneByte(std::string_view arg) {
    if (arg.size() >= 3 && arg[0] == '0' && (arg[1] == 'x' || arg[1] == 'X')) arg.remove_prefix(2);
    if (!arg.empty() && std::strchr(",;:-", arg.back()) != nullptr) arg.remove_suffix(1);
    return status::ReadByte(arg).has_value();
}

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
    std::string appeared, disappeared;
    const auto add = [&](std::string& list, int byteNumber, int bit, bool set) {
        const std::string_view text = status::StatusLayout(byteNumber)
                                          .lines[static_cast<std::size_t>(status::LineOfBit(bit))];
        if (options.json) {
            list += list.empty() ? "{\"byte\":" : ",{\"byte\":";
            list += std::to_string(byteNumber) + ",\"bit\":" + std::to_string(bit) + ",\"text\":";
            AppendJsonString(list, text);
            list += '}';
            return;
        }
        if (color) list += set ? "\x1b[32m" : "\x1b[31m";
        list += set ? "+ Байт " : "- Байт ";
        list += std::to_string(byteNumber) + ", бит " + std::to_string(bit) + ": ";
        list += text;
        if (color) list += "\x1b[0m";
        list += '\n';
    };
    std::string lines;
    for (int byteNumber = 1; byteNumber <= status::kByteCount; ++byteNumber) {
        const auto index = static_cast<std::size_t>(byteNumber - 1);
        const unsigned before = values[0][index];
        const unsigned after = values[1][index];
        for (int bit = status::kLineCount - 1; bit >= 0; --bit) {
            const unsigned mask = 1u << bit;
            if ((before & mask) == (after & mask)) continue;
            const bool set = (after & mask) != 0;
            add(options.json ? (set ? appeared : disappeared) : lines, byteNumber, bit, set);
        }
    }
    if (options.json) {
        out = "{\"from\":\"" + status::FormatValue(values[0]) + "\",\"to\":\"" +
              status::FormatValue(values[1]) + "\",\"appeared\":[" + appeared +
              "],\"disappeared\":[" + disappeared + "]}\n";
    } else {
        out = status::FormatValue(values[0]) + " → " + status::FormatValue(values[1]) + "\n" +
              (lines.empty() ? std::string("Значения совпадают\n") : lines);
    }
    return kExitDecoded;
}

bool UseColor(const TOptions& options, const ISystem& system, const IOutput& out) {
    if (options.json) return false;
    switch (options.color) {
        case TOptions::EColor::Always:
            return true;
        case TOptions::EColor::Never:
            return false;
        case TOptions::EColor::Auto:
            break;
    }
    const auto noColor = system.Variable("NO_COLOR");
    return out.ShowsColor() && (!noColor || noColor->empty());
}

// Writes the program's last words; a failure here has nowhere left to be told.
int Say(IOutput& out, const std::string& text, ISystem& system, int status) {
    if (out.Write(text)) return status;
    if (&out != &system.Err())
        system.Err().Write("fpstatus-decode: ошибка записи в стандартный вывод: " + out.Error() +
                           "\n");
    return kExitNotDecoded;
}

}  // namespace

int RunDecode(const std::vector<std::string>& args, ISystem& system) {
    const auto parsed = ParseOptions(args);
    if (const auto* error = std::get_if<TUsageError>(&parsed)) {
        const int status = Say(system.Err(),
                               "fpstatus-decode: " + Printable(error->message) +
                                   "\nПодробнее: fpstatus-decode --help\n",
                               system, kExitUsage);
        return status == kExitUsage ? kExitUsage : kExitNotDecoded;
    }
    const TOptions& options = std::get<TOptions>(parsed);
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
            break;
    }
    TDecoder decoder(options, system, color);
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
        return kExitNotDecoded;
    }
    if (!options.requiredBits.empty())
        return decoder.AnyMatched() && decoder.AllDecoded() ? kExitDecoded : kExitNotDecoded;
    return decoder.AllDecoded() ? kExitDecoded : kExitNotDecoded;
}

std::string SystemError(int errorNumber) {
    struct TName {
        int number;
        const char* text;
    };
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
