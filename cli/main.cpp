#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Program.h"

#ifdef _WIN32
#include <windows.h>
// After windows.h, which it builds on.
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>
#else
#include <unistd.h>
#endif

namespace {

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
            if (read >= 0) return static_cast<std::size_t>(read);
            if (errno == EINTR) continue;
            error_ = errno;
            return 0;
        }
    }
    std::string Error() const override {
        return error_ ? "ошибка чтения: " + decode::SystemError(error_) : std::string();
    }

private:
    std::FILE* file_;
    bool owned_;
    int error_ = 0;
};

#ifdef _WIN32

std::wstring Wide(const std::string& text) {
    const int size = static_cast<int>(text.size());
    std::wstring wide(
        static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0)),
        L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), static_cast<int>(wide.size()));
    return wide;
}

std::string Narrow(const wchar_t* text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(size > 0 ? size - 1 : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, narrow.data(), size, nullptr, nullptr);
    return narrow;
}

// A console shows UTF-16 whatever its code page; a pipe or a file gets the UTF-8 bytes.
class TStreamOutput : public decode::IOutput {
public:
    TStreamOutput(std::FILE* file, DWORD handleId) : file_(file), handle_(GetStdHandle(handleId)) {
        DWORD mode = 0;
        console_ = GetFileType(handle_) == FILE_TYPE_CHAR && GetConsoleMode(handle_, &mode);
        _setmode(_fileno(file_), _O_BINARY);
    }
    bool IsTerminal() const override { return console_; }
    void Write(std::string_view text) override {
        if (!console_) {
            std::fwrite(text.data(), 1, text.size(), file_);
            std::fflush(file_);
            return;
        }
        std::fflush(file_);
        const std::wstring wide = Wide(std::string(text));
        DWORD written = 0;
        WriteConsoleW(handle_, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
    }

private:
    std::FILE* file_;
    HANDLE handle_;
    bool console_ = false;
};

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

#else

class TStreamOutput : public decode::IOutput {
public:
    explicit TStreamOutput(std::FILE* file) : file_(file), terminal_(isatty(fileno(file))) {}
    // Each write is already a batch: stdio's buffer would only hold answers back.
    void Write(std::string_view text) override {
        std::fwrite(text.data(), 1, text.size(), file_);
        std::fflush(file_);
    }
    bool IsTerminal() const override { return terminal_; }

private:
    std::FILE* file_;
    bool terminal_;
};

std::FILE* OpenFile(const std::string& path) {
    return std::fopen(path.c_str(), "rb");
}

#endif

class TSystem : public decode::ISystem {
public:
    std::unique_ptr<decode::IInput> Open(const std::string& path, std::string& error) override {
        errno = 0;
        std::FILE* file = OpenFile(path);
        if (!file) {
            error = decode::SystemError(errno);
            return nullptr;
        }
        return std::make_unique<TFileInput>(file, true);
    }
    decode::IInput& StandardInput() override { return in_; }
    decode::IOutput& Out() override { return out_; }
    decode::IOutput& Err() override { return err_; }

private:
    TFileInput in_{stdin, false};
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
#endif
    TSystem system;
    int status = decode::RunDecode(args, system);
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        system.Err().Write("fpstatus-decode: ошибка записи в стандартный вывод\n");
        status = decode::kExitNotDecoded;
    }
    return status;
}
