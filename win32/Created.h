#pragma once

#include <windows.h>

#include <system_error>

namespace win32 {

// CreateWindowExW for a window the form cannot do without. Creating one can fail when the system
// runs out of window handles or memory; that is an exception, which the program reports, rather
// than a null handle that a later call crashes on. Its code is the system's for this call alone
// (0 when a hook refused the window without giving one).
inline HWND CreateWindowChecked(DWORD exStyle, const wchar_t* windowClass, const wchar_t* text,
                                DWORD style, int x, int y, int width, int height, HWND parent,
                                HMENU menu, HINSTANCE instance, void* parameter) {
    SetLastError(0);
    const HWND window = CreateWindowExW(exStyle, windowClass, text, style, x, y, width, height,
                                        parent, menu, instance, parameter);
    if (!window)
        throw std::system_error(static_cast<int>(GetLastError()), std::system_category(),
                                "CreateWindowExW");
    return window;
}

}  // namespace win32
