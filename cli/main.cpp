#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Console.h"
#include "Encoding.h"
#include "Program.h"
#include "Utf16.h"

#ifdef _WIN32
#include <windows.h>
// After windows.h, which it builds on.
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Reads through the descriptor under a FILE, bypassing stdio's buffer, so the same FILE must not
// also be read with stdio calls. Copying is disabled because two owners would close the file
// twice.
class TFileInput : public decode::IInput {
public:
    TFileInput(std::FILE* file, bool owned) : file_(file), owned_(owned) {}
    ~TFileInput() override {
        if (owned_) std::fclose(file_);
    }
    TFileInput(const TFileInput&) = delete;
    TFileInput& operator=(const TFileInput&) = delete;

    // One read of the descriptor, not fread, which would wait to fill the whole buffer: a
    // line typed or piped in (tail -f) is answered as soon as it arrives.
    std::size_t Read(char* buffer, std::size_t size) override {
        while (true) {
#ifdef _WIN32
            const int read = _read(_fileno(file_), buffer, static_cast<unsigned>(size));
#else
            const ssize_t read = ::read(fileno(file_), buffer, size);
#endif
            // Zero means the end of input here, but a failure below returns zero too; the caller
            // tells them apart by Error(), which is empty unless a read failed.
            if (read >= 0) return static_cast<std::size_t>(read);
            // A signal arrived before any data did: nothing was lost, so the read is tried again.
            if (errno == EINTR) continue;
            error_ = errno;
            return 0;
        }
    }
    std::string Error() const override {
        return error_ ? "ошибка чтения: " + decode::SystemError(error_) : std::string();
    }
#ifdef _WIN32
    // _isatty is true for NUL too: only a console is a terminal.
    bool IsTerminal() const override {
        const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file_)));
        DWORD mode = 0;
        return GetFileType(handle) == FILE_TYPE_CHAR && GetConsoleMode(handle, &mode);
    }
#else
    bool IsTerminal() const override {
        return isatty(fileno(file_)) != 0;
    }
#endif

private:
    std::FILE* file_;
    bool owned_;
    int error_ = 0;
};

#ifdef _WIN32

std::wstring Wide(const std::string& text) {
    const std::u16string units = decode::Utf16FromUtf8(text);
    return std::wstring(units.begin(), units.end());
}

std::string Narrow(std::wstring_view text) {
    std::string narrow;
    decode::AppendUtf8FromUtf16(narrow, std::u16string(text.begin(), text.end()));
    return narrow;
}

decode::EStreamKind KindOf(HANDLE handle) {
    DWORD mode = 0;
    switch (GetFileType(handle)) {
        case FILE_TYPE_CHAR:
            return GetConsoleMode(handle, &mode) ? decode::EStreamKind::Console
                                                 : decode::EStreamKind::Other;
        case FILE_TYPE_PIPE:
            return decode::EStreamKind::Pipe;
        case FILE_TYPE_DISK:
            return decode::EStreamKind::File;
        default:
            return decode::EStreamKind::Other;
    }
}

// Wine's console takes the escapes' mode and still shows them as text.
bool UnderWine() {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

// Lines typed into the console, read as text (UTF-16), whatever its code page: a Cyrillic
// letter typed is never taken for a byte of Windows-1251. Ctrl+Z at a line's start ends the
// input, as it does for the C runtime.
class TConsoleInput : public decode::IInput {
public:
    explicit TConsoleInput(HANDLE handle) : handle_(handle) {}
    std::size_t Read(char* buffer, std::size_t size) override {
        while (at_ == text_.size()) {
            text_.clear();
            at_ = 0;
            if (ended_) return 0;
            wchar_t wide[4096];
            DWORD got = 0;
            if (!ReadConsoleW(handle_, wide, 4096, &got, nullptr)) {
                error_ = EIO;
                ended_ = true;
                return 0;
            }
            pending_.append(wide, wide + got);
            const std::size_t stop = pending_.find(u'\x1A');
            if (got == 0 ||
                (stop != std::u16string::npos && (stop == 0 || pending_[stop - 1] == u'\n'))) {
                if (stop != std::u16string::npos) pending_.resize(stop);
                ended_ = true;
            }
            const std::size_t whole = ended_ ? pending_.size() : decode::WholeUtf16(pending_);
            decode::AppendUtf8FromUtf16(text_, std::u16string_view(pending_).substr(0, whole));
            pending_.erase(0, whole);
        }
        const std::size_t count = std::min(size, text_.size() - at_);
        std::memcpy(buffer, text_.data() + at_, count);
        at_ += count;
        return count;
    }
    std::string Error() const override {
        return error_ ? "ошибка чтения: " + decode::SystemError(error_) : std::string();
    }
    bool IsTerminal() const override { return true; }

private:
    HANDLE handle_;
    std::u16string pending_;  // read, not yet converted
    std::string text_;        // converted, not yet handed out
    std::size_t at_ = 0;
    bool ended_ = false;
    int error_ = 0;
};

// A console is written as text, whatever its code page; a pipe or a file gets the bytes of
// the code page chosen for it (ChooseOutput).
class TStreamOutput : public decode::IOutput {
public:
    TStreamOutput(std::FILE* file, DWORD handleId) : file_(file), handle_(GetStdHandle(handleId)) {
        console_ = GetFileType(handle_) == FILE_TYPE_CHAR && GetConsoleMode(handle_, &mode_);
        color_ = console_ && !UnderWine() && decode::AskForEscapes(handle_, mode_);
        _setmode(_fileno(file_), _O_BINARY);
    }
    // The console is left as it was found.
    ~TStreamOutput() override {
        if (color_ && !(mode_ & ENABLE_VIRTUAL_TERMINAL_PROCESSING)) SetConsoleMode(handle_, mode_);
    }
    TStreamOutput(const TStreamOutput&) = delete;
    TStreamOutput& operator=(const TStreamOutput&) = delete;
    void Choose(decode::ETextEncoding encoding, bool json) {
        const auto page = GetConsoleOutputCP();
        codePage_ = decode::ChooseOutput(KindOf(handle_), encoding, json,
                                         page ? std::optional<unsigned>(page) : std::nullopt)
                        .codePage;
    }
    bool IsTerminal() const override { return console_; }
    bool ShowsColor() const override { return color_; }
    bool Write(std::string_view text) override {
        if (!console_) {
            std::string converted;
            if (codePage_ != decode::kUtf8CodePage) {
                if (decode::KnownCodePage(codePage_)) {
                    decode::AppendInCodePage(converted, text, codePage_);
                } else {
                    const std::wstring wide = Wide(std::string(text));
                    const int size = WideCharToMultiByte(codePage_, 0, wide.data(),
                                                         static_cast<int>(wide.size()), nullptr, 0,
                                                         nullptr, nullptr);
                    converted.resize(static_cast<std::size_t>(size > 0 ? size : 0));
                    WideCharToMultiByte(codePage_, 0, wide.data(), static_cast<int>(wide.size()),
                                        converted.data(), size, nullptr, nullptr);
                }
                text = converted;
            }
            errno = 0;
            if (std::fwrite(text.data(), 1, text.size(), file_) == text.size() &&
                std::fflush(file_) == 0)
                return true;
            error_ = decode::WriteErrno(errno, GetFileType(handle_) == FILE_TYPE_PIPE);
            return false;
        }
        const std::wstring wide = Wide(std::string(text));
        DWORD written = 0;
        if (WriteConsoleW(handle_, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr))
            return true;
        error_ = EIO;
        return false;
    }
    std::string Error() const override { return decode::SystemError(error_); }

private:
    std::FILE* file_;
    HANDLE handle_;
    DWORD mode_ = 0;
    bool console_ = false;
    bool color_ = false;
    unsigned codePage_ = decode::kUtf8CodePage;
    int error_ = 0;
};

// Takes the arguments from the UTF-16 command line, since main's argv is in the process code page
// and can lose characters. Index 0, the program's name, is skipped; the array comes as one block
// that LocalFree releases.
std::vector<std::string> Arguments() {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> args;
    for (int i = 1; i < count; ++i) args.push_back(Narrow(wide[i]));
    LocalFree(wide);
    return args;
}

std::FILE* OpenFile(const std::string& path) {
    return _wfopen(Wide(path).c_str(), L"rb");
}

std::filesystem::path Path(const std::string& path) {
    return std::filesystem::path(Wide(path));
}

#else

class TStreamOutput : public decode::IOutput {
public:
    explicit TStreamOutput(std::FILE* file) : file_(file), terminal_(isatty(fileno(file))) {}
    // A terminal is UTF-8 here; a pipe or a file too, unless --encoding names another.
    void Choose(decode::ETextEncoding encoding, bool json) {
        struct stat info {};
        const decode::EStreamKind kind =
            terminal_ ? decode::EStreamKind::Console
            : fstat(fileno(file_), &info) == 0 && S_ISFIFO(info.st_mode) ? decode::EStreamKind::Pipe
            : fstat(fileno(file_), &info) == 0 && S_ISREG(info.st_mode)
                ? decode::EStreamKind::File
                : decode::EStreamKind::Other;
        codePage_ = decode::ChooseOutput(kind, encoding, json, std::nullopt).codePage;
    }
    // Each write is already a batch, written whole: stdio would only hold answers back.
    bool Write(std::string_view text) override {
        std::string converted;
        if (codePage_ != decode::kUtf8CodePage) {
            decode::AppendInCodePage(converted, text, codePage_);
            text = converted;
        }
        const int descriptor = fileno(file_);
        while (!text.empty()) {
            const ssize_t written = ::write(descriptor, text.data(), text.size());
            if (written < 0 && errno == EINTR) continue;
            if (written <= 0) {
                error_ = written < 0 ? errno : ENOSPC;
                return false;
            }
            text.remove_prefix(static_cast<std::size_t>(written));
        }
        return true;
    }
    std::string Error() const override { return decode::SystemError(error_); }
    bool IsTerminal() const override { return terminal_; }

private:
    std::FILE* file_;
    bool terminal_;
    unsigned codePage_ = decode::kUtf8CodePage;
    int error_ = 0;
};

std::FILE* OpenFile(const std::string& path) {
    return std::fopen(path.c_str(), "rb");
}

std::filesystem::path Path(const std::string& path) {
    return std::filesystem::path(path);
}

#endif

class TSystem : public decode::ISystem {
public:
    std::unique_ptr<decode::IInput> Open(const std::string& path, std::string& error) override {
        // A folder is named so on every system (Windows would only say that access is denied).
        std::error_code ignored;
        if (std::filesystem::is_directory(Path(path), ignored)) {
            error = decode::SystemError(EISDIR);
            return nullptr;
        }
        errno = 0;
        std::FILE* file = OpenFile(path);
        if (!file) {
            error = decode::SystemError(errno);
            return nullptr;
        }
        return std::make_unique<TFileInput>(file, true);
    }
#ifdef _WIN32
    decode::IInput& StandardInput() override {
        const HANDLE handle = GetStdHandle(STD_INPUT_HANDLE);
        if (KindOf(handle) == decode::EStreamKind::Console) {
            if (!console_) console_ = std::make_unique<TConsoleInput>(handle);
            return *console_;
        }
        return in_;
    }
#else
    decode::IInput& StandardInput() override {
        return in_;
    }
#endif
    decode::IOutput& Out() override {
        return out_;
    }
    decode::IOutput& Err() override {
        return err_;
    }
    std::optional<std::string> Variable(const std::string& name) const override {
        const char* value = std::getenv(name.c_str());
        return value ? std::optional<std::string>(value) : std::nullopt;
    }
    // Standard error keeps its text form with --json: its messages are for a person.
    void ChooseEncoding(decode::ETextEncoding encoding, bool json) override {
        out_.Choose(encoding, json);
        err_.Choose(encoding, false);
    }

private:
    TFileInput in_{stdin, false};
#ifdef _WIN32
    std::unique_ptr<TConsoleInput> console_;
#endif
#ifdef _WIN32
    TStreamOutput out_{stdout, STD_OUTPUT_HANDLE};
    TStreamOutput err_{stderr, STD_ERROR_HANDLE};
#else
    TStreamOutput out_{stdout};
    TStreamOutput err_{stderr};
#endif
};

}  // namespace

int main(int argc, char* argv[]) {
#ifdef _WIN32
    // Bytes as they are, except from a console, whose text mode ends the input at Ctrl+Z.
    if (GetFileType(GetStdHandle(STD_INPUT_HANDLE)) != FILE_TYPE_CHAR)
        _setmode(_fileno(stdin), _O_BINARY);
    const std::vector<std::string> args = Arguments();
    (void)argc;
    (void)argv;
#else
    const std::vector<std::string> args(argv + 1, argv + argc);
    // A closed pipe is a failed write with a message, not a silent end.
    std::signal(SIGPIPE, SIG_IGN);
#endif
    // Built after the stream and signal setup above, and destroyed when main returns, after
    // RunDecode has produced the exit code.
    TSystem system;
    return decode::RunDecode(args, system);
}
