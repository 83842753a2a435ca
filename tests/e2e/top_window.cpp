// What tools/check-windows-package asks of the Windows side under Wine, from outside the
// programs it checks:
//   top_window window EXE MS    waits up to MS ms for a visible top-level window of a process
//                               started from EXE; prints its caption
//   top_window close EXE MS     closes that window as the user would, waits up to MS ms for
//                               the process to end; prints its exit code
//   top_window shortcut LNK     prints the program a shortcut starts
//   top_window icons FILE       prints how many icons FILE holds, as Explorer counts them
//   top_window path             prints the system PATH as stored, unexpanded, after its type:
//                               "REG_EXPAND_SZ C:\windows;...", "REG_SZ ...", or "none"
//   top_window setpath TYPE VALUE  stores the system PATH (TYPE REG_SZ or REG_EXPAND_SZ)
// Output is UTF-8, one line. Exit status 0 when found, 1 when not, 2 on wrong use.
#include <objidl.h>
#include <shellapi.h>
#include <shlobj.h>
#include <windows.h>

#include <cwchar>
#include <string>
#include <vector>

namespace {

void Print(const std::wstring& text) {
    const std::wstring line = text + L"\n";
    const int size = WideCharToMultiByte(CP_UTF8, 0, line.data(), static_cast<int>(line.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, line.data(), static_cast<int>(line.size()), bytes.data(), size,
                        nullptr, nullptr);
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), bytes.data(), static_cast<DWORD>(bytes.size()),
              &written, nullptr);
}

std::wstring ImageOf(DWORD processId) {
    const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    if (process == nullptr) {
        return {};
    }
    std::vector<wchar_t> path(32768);
    auto size = static_cast<DWORD>(path.size());
    const bool ok = QueryFullProcessImageNameW(process, 0, path.data(), &size) != 0;
    CloseHandle(process);
    return ok ? std::wstring(path.data(), size) : std::wstring();
}

struct Search {
    std::wstring image;
    HWND found = nullptr;
};

BOOL CALLBACK Visit(HWND window, LPARAM context) {
    auto& search = *reinterpret_cast<Search*>(context);
    // Owned windows (a message box) are not the program's main window.
    if (!IsWindowVisible(window) || GetWindow(window, GW_OWNER) != nullptr) {
        return TRUE;
    }
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    if (CompareStringOrdinal(ImageOf(processId).c_str(), -1, search.image.c_str(), -1, TRUE) !=
        CSTR_EQUAL) {
        return TRUE;
    }
    search.found = window;
    return FALSE;
}

HWND WaitForWindow(const std::wstring& image, DWORD milliseconds) {
    const ULONGLONG end = GetTickCount64() + milliseconds;
    Search search{image};
    for (;;) {
        EnumWindows(Visit, reinterpret_cast<LPARAM>(&search));
        if (search.found != nullptr || GetTickCount64() >= end) {
            return search.found;
        }
        Sleep(100);
    }
}

std::wstring CaptionOf(HWND window) {
    std::vector<wchar_t> text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1);
    const int size = GetWindowTextW(window, text.data(), static_cast<int>(text.size()));
    return {text.data(), static_cast<size_t>(size)};
}

int ShowWindowOf(const std::wstring& image, DWORD milliseconds) {
    const HWND window = WaitForWindow(image, milliseconds);
    if (window == nullptr) {
        Print(L"no window of " + image);
        return 1;
    }
    Print(CaptionOf(window));
    return 0;
}

int Close(const std::wstring& image, DWORD milliseconds) {
    const HWND window = WaitForWindow(image, 0);
    if (window == nullptr) {
        Print(L"no window of " + image);
        return 1;
    }
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    const HANDLE process =
        OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    if (process == nullptr) {
        Print(L"cannot open the process");
        return 1;
    }
    // The close box's own message, the way a click on it or Alt+F4 ends the program.
    PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    DWORD code = STILL_ACTIVE;
    const bool ended = WaitForSingleObject(process, milliseconds) == WAIT_OBJECT_0 &&
                       GetExitCodeProcess(process, &code) != 0;
    CloseHandle(process);
    if (!ended) {
        Print(L"still running");
        return 1;
    }
    Print(std::to_wstring(code));
    return 0;
}

int Target(const std::wstring& link) {
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {
        return 1;
    }
    int status = 1;
    IShellLinkW* shellLink = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                   reinterpret_cast<void**>(&shellLink)))) {
        IPersistFile* file = nullptr;
        if (SUCCEEDED(
                shellLink->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
            // From the item list, which keeps the names in UTF-16: Wine writes the plain path
            // of a link in the ANSI code page only.
            std::vector<wchar_t> path(32768);
            PIDLIST_ABSOLUTE items = nullptr;
            if (SUCCEEDED(file->Load(link.c_str(), STGM_READ)) &&
                SUCCEEDED(shellLink->GetIDList(&items)) && items != nullptr &&
                SHGetPathFromIDListEx(items, path.data(), static_cast<DWORD>(path.size()),
                                      GPFIDL_DEFAULT)) {
                Print(path.data());
                status = 0;
            }
            CoTaskMemFree(items);
            file->Release();
        }
        shellLink->Release();
    }
    CoUninitialize();
    return status;
}

int Icons(const std::wstring& file) {
    Print(std::to_wstring(ExtractIconExW(file.c_str(), -1, nullptr, nullptr, 0)));
    return 0;
}

// The system PATH, where a new console's environment comes from.
constexpr const wchar_t* kEnvironment =
    L"SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment";

int ShowPath() {
    DWORD type = 0;
    DWORD bytes = 0;
    constexpr DWORD kFlags = RRF_RT_ANY | RRF_NOEXPAND;
    if (RegGetValueW(HKEY_LOCAL_MACHINE, kEnvironment, L"Path", kFlags, &type, nullptr, &bytes) !=
        ERROR_SUCCESS) {
        Print(L"none");
        return 0;
    }
    std::vector<wchar_t> text(bytes / sizeof(wchar_t) + 1);
    bytes = static_cast<DWORD>(text.size() * sizeof(wchar_t));
    if (RegGetValueW(HKEY_LOCAL_MACHINE, kEnvironment, L"Path", kFlags, &type, text.data(),
                     &bytes) != ERROR_SUCCESS) {
        Print(L"unreadable");
        return 1;
    }
    const wchar_t* name = type == REG_EXPAND_SZ ? L"REG_EXPAND_SZ"
                          : type == REG_SZ      ? L"REG_SZ"
                                                : L"other";
    Print(std::wstring(name) + L" " + text.data());
    return 0;
}

int SetPath(const std::wstring& typeName, const std::wstring& value) {
    DWORD type = REG_SZ;
    if (typeName == L"REG_EXPAND_SZ") {
        type = REG_EXPAND_SZ;
    } else if (typeName != L"REG_SZ") {
        return 2;
    }
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kEnvironment, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS) {
        return 1;
    }
    const LSTATUS status =
        RegSetValueExW(key, L"Path", 0, type, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
    return status == ERROR_SUCCESS ? 0 : 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const std::wstring command = argc > 1 ? argv[1] : L"";
    if (command == L"window" && argc == 4) {
        return ShowWindowOf(argv[2], static_cast<DWORD>(std::wcstoul(argv[3], nullptr, 10)));
    }
    if (command == L"close" && argc == 4) {
        return Close(argv[2], static_cast<DWORD>(std::wcstoul(argv[3], nullptr, 10)));
    }
    if (command == L"shortcut" && argc == 3) {
        return Target(argv[2]);
    }
    if (command == L"icons" && argc == 3) {
        return Icons(argv[2]);
    }
    if (command == L"path" && argc == 2) {
        return ShowPath();
    }
    if (command == L"setpath" && argc == 4) {
        return SetPath(argv[2], argv[3]);
    }
    Print(
        L"usage: top_window window|close EXE MS | shortcut LNK | icons FILE | path | "
        L"setpath TYPE VALUE");
    return 2;
}
