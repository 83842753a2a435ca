// The window's controls bare, for fpstatus.exe's start-up (tools/bench-windows): the platform's
// plain edit, button, group boxes, label and six list boxes of the 48 lines in a scrolling
// panel, in the form's places and sizes, in the system's GUI font, and nothing of fpstatus (no
// font checks, no owner drawing, no form core) but its manifest (the themed Common Controls).
// What fpstatus.exe costs beyond this is its own.
#include <windows.h>

#include <string>
#include <string_view>

#include "StatusLayout.h"

namespace {

// UTF-8 never has fewer bytes than UTF-16 has units, so the byte count is room enough, and the
// second resize cuts the string to what was written. "Закрыть" is 14 bytes and ends as 7 units;
// empty text gives a count of 0 and stays empty.
std::wstring Wide(std::string_view utf8) {
    std::wstring wide(utf8.size(), L'\0');
    wide.resize(std::size_t(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()),
                                                wide.data(), int(wide.size()))));
    return wide;
}

HWND Child(const wchar_t* kind, const std::wstring& text, DWORD style, HWND parent, int x, int y,
           int width, int height, DWORD exStyle = 0) {
    HWND control =
        CreateWindowExW(exStyle, kind, text.c_str(), WS_CHILD | WS_VISIBLE | style, x, y, width,
                        height, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
    // A control does not inherit its parent's font; without this message it would draw in the old
    // system font.
    SendMessageW(control, WM_SETFONT, WPARAM(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    return control;
}

void List(int byteNumber, HWND parent, int x, int y, int width, int height) {
    // LBS_NOINTEGRALHEIGHT keeps the exact height asked for; otherwise the list box would shrink
    // to a whole number of lines.
    HWND list = Child(L"LISTBOX", L"", WS_BORDER | LBS_NOINTEGRALHEIGHT, parent, x, y, width,
                      height, WS_EX_CLIENTEDGE);
    for (const std::string_view line : status::StatusLayout(byteNumber).lines)
        SendMessageW(list, LB_ADDSTRING, 0, LPARAM(Wide(line).c_str()));
}

LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Both window classes share this procedure, so destroying a panel on its own would also end
    // the message loop.
    if (message == WM_DESTROY) PostQuitMessage(0);
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = Proc;
    windowClass.hInstance = instance;
    // A system colour stands in for a brush as its index plus one, so that index 0 differs from a
    // null brush.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = L"TBare";
    RegisterClassExW(&windowClass);
    windowClass.lpszClassName = L"TBarePanel";
    RegisterClassExW(&windowClass);

    HWND window = CreateWindowExW(0, L"TBare", L"bare", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 338,
                                  205, 544, 461, nullptr, nullptr, instance, nullptr);
    Child(L"BUTTON", Wide("Байты статуса"), BS_GROUPBOX, window, 4, 4, 177, 45);
    Child(L"EDIT", L"00 00 00 00 00 00", WS_TABSTOP, window, 12, 20, 161, 21, WS_EX_CLIENTEDGE);
    Child(L"BUTTON", Wide("Закрыть"), WS_TABSTOP | BS_PUSHBUTTON, window, 452, 12, 75, 25);
    HWND box = Child(L"TBarePanel", L"", WS_VSCROLL | WS_CLIPCHILDREN, window, 4, 52, 525, 369,
                     WS_EX_CLIENTEDGE);
    // The range 0 to 736 includes both ends and so covers the panel's 737 pixels. The page is the
    // box's height of 369 less two pixels of edge at top and bottom, 365, which makes 736 - 365 +
    // 1 = 372 the last position.
    SCROLLINFO bar{sizeof bar, SIF_ALL, 0, 736, 365, 0, 0};
    SetScrollInfo(box, SB_VERT, &bar, FALSE);
    HWND panel = Child(L"TBarePanel", L"", WS_CLIPCHILDREN, box, 0, 0, 504, 737);
    Child(L"BUTTON", Wide("Общего назначения"), BS_GROUPBOX, panel, 5, 8, 496, 355);
    // Positions count from the panel, not from the group box, which is only a sibling drawn around
    // the lists.
    List(1, panel, 13, 24, 481, 108);
    List(2, panel, 13, 136, 481, 109);
    List(3, panel, 13, 248, 481, 109);
    Child(L"STATIC", Wide("Состояние переключателей"), 0, panel, 8, 364, 141, 13);
    List(4, panel, 12, 380, 481, 109);
    Child(L"BUTTON", Wide("Фискальная память"), BS_GROUPBOX, panel, 4, 492, 497, 245);
    List(5, panel, 12, 508, 481, 109);
    List(6, panel, 12, 620, 481, 109);
    ShowWindow(window, show);
    UpdateWindow(window);
    MSG message;
    // GetMessageW returns 0 for WM_QUIT and -1 on an error; comparing with > 0 leaves the loop on
    // both.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
