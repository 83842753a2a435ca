#include "Program.h"

#include <cerrno>
#include <cstring>
#include <variant>

#include "Options.h"
#include "Report.h"
#include "SafeText.h"
#include "ValueScanner.h"

namespace decode {
namespace {

constexpr std::size_t kChunk = 64 * 1024;

class TDecoder {
public:
    TDecoder(const TOptions& options, ISystem& system)
        : system_(system),
          report_(options.json ? TReport::EFormat::Json : TReport::EFormat::Text, options.allLines,
                  system.Out(), system.Err()) {}

    void Argument(std::uint64_t position, const std::string& value) {
        Finish({TOrigin::EKind::Argument, {}, position}, value);
    }

    void File(const std::string& path) {
        if (path == "-") {
            Stream(system_.StandardInput(), {TOrigin::EKind::StandardInput, {}, 1}, path);
            return;
        }
        std::string error;
        const std::unique_ptr<IInput> input = system_.Open(path, error);
        if (!input) {
            Complain(path, error);
            return;
        }
        Stream(*input, {TOrigin::EKind::File, path, 1}, path);
    }

    bool AllDecoded() const { return allDecoded_; }
    void Flush() { report_.Flush(); }

private:
    // One value per line; a line may be longer than any buffer, so the scanner is fed
    // what each read brings and told where lines end.
    void Stream(IInput& input, TOrigin origin, const std::string& name) {
        buffer_.resize(kChunk);
        bool lineOpen = false;
        while (true) {
            // A person typing at a terminal sees each answer before typing the next line.
            report_.Flush();
            const std::size_t size = input.Read(buffer_.data(), buffer_.size());
            if (size == 0) break;
            const char* at = buffer_.data();
            const char* const end = at + size;
            while (at < end) {
                const auto* newline = static_cast<const char*>(
                    std::memchr(at, '\n', static_cast<std::size_t>(end - at)));
                if (newline) {
                    Finish(origin, {at, static_cast<std::size_t>(newline - at)});
                    ++origin.number;
                } else {
                    scanner_.Feed({at, static_cast<std::size_t>(end - at)});
                }
                lineOpen = !newline;
                at = newline ? newline + 1 : end;
            }
        }
        if (lineOpen) Finish(origin);
        if (const std::string error = input.Error(); !error.empty()) Complain(name, error);
    }

    // `rest` is the line's last piece, read while it is still in the buffer.
    void Finish(const TOrigin& origin, std::string_view rest = {}) {
        const TScanResult result = scanner_.Finish(rest);
        if (result.value) {
            report_.Value(origin, *result.value);
        } else {
            report_.Failure(origin, result);
            allDecoded_ = false;
        }
    }

    void Complain(const std::string& path, const std::string& error) {
        report_.Flush();
        const std::string name = path == "-" ? "стандартный ввод" : "«" + Printable(path) + "»";
        system_.Err().Write("fpstatus-decode: " + name + ": " + error + "\n");
        allDecoded_ = false;
    }

    ISystem& system_;
    TReport report_;
    TValueScanner scanner_;
    std::vector<char> buffer_;
    bool allDecoded_ = true;
};

int Encode(const TOptions& options, IOutput& out) {
    const std::string value = status::FormatValue(Compose(options.bits));
    out.Write(options.json ? "{\"value\":\"" + value + "\"}\n" : value + "\n");
    return kExitDecoded;
}

}  // namespace

int RunDecode(const std::vector<std::string>& args, ISystem& system) {
    const auto parsed = ParseOptions(args);
    if (const auto* error = std::get_if<TUsageError>(&parsed)) {
        system.Err().Write("fpstatus-decode: " + Printable(error->message) +
                           "\nПодробнее: fpstatus-decode --help\n");
        return kExitUsage;
    }
    const TOptions& options = std::get<TOptions>(parsed);
    switch (options.action) {
        case TOptions::EAction::Help:
            system.Out().Write(HelpText());
            return kExitDecoded;
        case TOptions::EAction::Version:
            system.Out().Write(VersionText());
            return kExitDecoded;
        case TOptions::EAction::Encode:
            return Encode(options, system.Out());
        case TOptions::EAction::Decode:
            break;
    }
    TDecoder decoder(options, system);
    if (!options.values.empty()) {
        for (std::size_t i = 0; i < options.values.size(); ++i)
            decoder.Argument(i + 1, options.values[i]);
    } else if (!options.files.empty()) {
        for (const std::string& path : options.files) decoder.File(path);
    } else {
        decoder.File("-");
    }
    decoder.Flush();
    return decoder.AllDecoded() ? kExitDecoded : kExitNotDecoded;
}

std::string SystemError(int errorNumber) {
    switch (errorNumber) {
        case ENOENT:
            return "нет такого файла";
        case EACCES:
            return "нет доступа";
        case EISDIR:
            return "это каталог";
        default:
            return std::strerror(errorNumber);
    }
}

}  // namespace decode
