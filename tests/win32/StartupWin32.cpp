// A window that cannot be made: the system refuses, one at a time, each window that building
// the form creates (a CBT hook, as when it runs out of window handles). Each time the program
// must say so in one box and end with 1, leaving no window behind, rather than crash on a null
// handle; and a form built afterwards is whole.
// windows.h first: the other Windows headers build on it.
// clang-format off
#include <windows.h>
#include <commctrl.h>
// clang-format on

#include <cstdio>
#include <string>
#include <vector>

#include "MaskEdit.h"
#include "Pump.h"
#include "UMain.h"
#include "Win32Text.h"

namespace {

int created = 0;  // the form's windows created since the hook was set
int refuse = 0;   // the one to refuse, counted from 1; 0 refuses none

LRESULT CALLBACK Refuse(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND) {
        // Only the program's own windows: the system may make some of its own for the thread.
        const auto* create = reinterpret_cast<const CBT_CREATEWNDW*>(lParam)->lpcs;
        if (create->hInstance == GetModuleHandleW(nullptr) && ++created == refuse) return 1;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

struct THook {
    explicit THook(int refused)
        : hook(SetWindowsHookExW(WH_CBT, &Refuse, nullptr, GetCurrentThreadId())) {
        created = 0;
        refuse = refused;
    }
    ~THook() { UnhookWindowsHookEx(hook); }
    HHOOK hook;
};

int ThreadWindows() {
    int count = 0;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND, LPARAM counter) {
            ++*reinterpret_cast<int*>(counter);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&count));
    return count;
}

struct TBox {
    HWND owner;
    std::wstring text, caption;
};

}  // namespace

int wmain() {
    const INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    int failed = 0;
    const auto check = [&](bool holds, const std::string& what) {
        if (!holds) ++failed;
        std::printf("%s  %s\n", holds ? "ok  " : "FAIL", what.c_str());
    };

    int windows = 0;
    {
        const THook counting(0);
        TMainForm form;
        windows = created;
    }
    Pump();
    const int before = ThreadWindows();
    check(windows > 10, "building the form creates " + std::to_string(windows) + " windows");

    for (int n = 1; n <= windows; ++n) {
        std::vector<TBox> boxes;
        // Should the window be made after all, its message loop ends at once instead of
        // waiting for a user.
        PostQuitMessage(0);
        int exitCode = 0;
        {
            const THook refusing(n);
            exitCode = RunMainForm(SW_SHOWNOACTIVATE, [&](HWND owner, const std::wstring& text,
                                                          const std::wstring& caption) {
                boxes.push_back({owner, text, caption});
            });
        }
        MSG quit;
        PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
        Pump();
        const std::wstring expected = L"Не удалось открыть окно программы";
        const bool said = boxes.size() == 1 && boxes[0].owner == nullptr &&
                          boxes[0].text.compare(0, expected.size(), expected) == 0 &&
                          boxes[0].text.back() == L'.' && boxes[0].caption == L"fpstatus";
        check(exitCode == 1 && said && MainForm == nullptr && ThreadWindows() == before,
              "window " + std::to_string(n) + " refused: exit code " + std::to_string(exitCode) +
                  ", " + std::to_string(boxes.size()) + " box(es)" +
                  (boxes.empty() ? ""
                                 : " \"" + win32::WideToUtf8(boxes[0].text) + "\" captioned \"" +
                                       win32::WideToUtf8(boxes[0].caption) + "\"") +
                  ", " + std::to_string(ThreadWindows() - before) + " window(s) left");
    }

    {
        TMainForm form;
        check(win32::WindowText(form.Field().Handle()) == L"00 00 00 00 00 00",
              "a form built afterwards shows \"00 00 00 00 00 00\"");
    }
    std::fflush(stdout);
    return failed == 0 ? 0 : 1;
}
