// The floor for fpstatus.exe's start-up (tools/bench-windows): a plain Win32 window with one
// label, built and started the same way.
#include <windows.h>

// Registers a class, opens its window with one static child, and pumps messages until the window
// is destroyed. WM_DESTROY posts the quit message, at which GetMessageW returns 0 and the loop
// ends.
int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = [](HWND window, UINT message, WPARAM wParam,
                                 LPARAM lParam) -> LRESULT {
        if (message == WM_DESTROY) PostQuitMessage(0);
        return DefWindowProcW(window, message, wParam, lParam);
    };
    windowClass.hInstance = instance;
    // A class brush may be a system colour index plus one, which keeps index 0 apart from a null
    // brush.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = L"TFloor";
    RegisterClassExW(&windowClass);
    HWND window = CreateWindowExW(0, L"TFloor", L"floor", WS_OVERLAPPEDWINDOW, 338, 205, 544, 461,
                                  nullptr, nullptr, instance, nullptr);
    CreateWindowExW(0, L"STATIC", L"\u0411\u0430\u0439\u0442\u044B", WS_CHILD | WS_VISIBLE, 8, 8,
                    200, 13, window, nullptr, instance, nullptr);
    ShowWindow(window, show);
    UpdateWindow(window);
    MSG message;
    // The test against 0 also ends the loop on -1, GetMessageW's error result.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
