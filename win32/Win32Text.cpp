/*
 * Converts text between the UTF-16 of Windows calls and the UTF-8 and UTF-32 of the form's logic,
 * and reads window text, the program's path, the clipboard and the modifier keys. The UTF-8 pair
 * leaves the work to Windows, while the UTF-32 pair splits and joins surrogates by hand; the
 * application title passes through the latter in both directions. Nothing is kept between calls,
 * and a clipboard that was opened is closed again before the function returns.
 */
#include "Win32Text.h"

#include <cstring>
#include <vector>

#include "FormCore.h"

namespace win32 {

std::wstring Utf8ToWide(std::string_view utf8) {
    // Windows treats a length of zero as an error, so empty text returns before the call.
    if (utf8.empty()) return {};
    const int size = static_cast<int>(utf8.size());
    // The first call only measures. As the size is passed explicitly, no terminating NUL is
    // counted or written: the two bytes of "é" give a length of 1.
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), length);
    return wide;
}

std::string WideToUtf8(std::wstring_view wide) {
    if (wide.empty()) return {};
    const int size = static_cast<int>(wide.size());
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), length, nullptr, nullptr);
    return utf8;
}

std::wstring U32ToWide(std::u32string_view text) {
    std::wstring wide;
    wide.reserve(text.size());
    for (char32_t ch : text) {
        // Surrogate values and numbers past Unicode's end become U+FFFD, which keeps the result
        // well-formed UTF-16.
        if (ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) ch = 0xFFFD;
        if (ch >= 0x10000) {
            // U+1F600 leaves 0xF600: its upper bits, 0x3D, give 0xD83D and its lower ten, 0x200,
            // give 0xDE00.
            ch -= 0x10000;
            wide += static_cast<wchar_t>(0xD800 + (ch >> 10));
            wide += static_cast<wchar_t>(0xDC00 + (ch & 0x3FF));
        } else {
            wide += static_cast<wchar_t>(ch);
        }
    }
    return wide;
}

std::u32string WideToU32(std::wstring_view wide) {
    std::u32string text;
    text.reserve(wide.size());
    for (std::size_t i = 0; i < wide.size(); ++i) {
        const char32_t unit = static_cast<char16_t>(wide[i]);
        // A high surrogate at the end, or before anything but a low one, falls through, and the
        // next unit is then judged by itself.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < wide.size()) {
            const char32_t low = static_cast<char16_t>(wide[i + 1]);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                text += 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                ++i;
                continue;
            }
        }
        // A lone surrogate cannot stand for a character: it takes a position as U+FFFD.
        text += (unit >= 0xD800 && unit <= 0xDFFF) ? U'\uFFFD' : unit;
    }
    return text;
}

std::wstring WindowText(HWND window) {
    // The extra place is for the NUL that GetWindowTextW writes; the resize afterwards cuts the
    // text to what was really copied.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

std::wstring ProgramPath() {
    std::vector<wchar_t> path(MAX_PATH);
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        // A truncated path reports the full buffer size, so only a smaller length proves that it
        // fitted. A failed call gives 0 and so an empty path.
        if (length < path.size()) return std::wstring(path.data(), length);
        path.resize(path.size() * 2);  // a long path: try again with room for it
    }
}

std::wstring ApplicationTitle(std::wstring_view programPath) {
    return U32ToWide(form::ApplicationTitle(WideToU32(programPath), [](std::u32string text) {
        std::wstring wide = U32ToWide(text);
        if (!wide.empty()) CharLowerBuffW(wide.data(), DWORD(wide.size()));
        return WideToU32(wide);
    }));
}

std::wstring ClipboardText(HWND owner) {
    std::wstring text;
    if (!OpenClipboard(owner)) return text;
    // The handle stays the clipboard's: it is unlocked but not freed, and the text is copied out
    // before the clipboard closes.
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
            // The clipboard's text ends at its first NUL, or at the end of its block.
            const std::size_t limit = GlobalSize(data) / sizeof(wchar_t);
            std::size_t length = 0;
            while (length < limit && chars[length]) ++length;
            text.assign(chars, length);
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

void SetClipboardText(HWND owner, const std::wstring& text) {
    if (!OpenClipboard(owner)) return;
    EmptyClipboard();
    // One more unit for the terminating NUL, which this clipboard format requires.
    const SIZE_T bytes = (text.size() + 1) * sizeof(wchar_t);
    if (HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
        if (void* chars = GlobalLock(block)) {
            memcpy(chars, text.c_str(), bytes);
            GlobalUnlock(block);
            // Once accepted, the block belongs to the system; it is freed here only when refused.
            if (!SetClipboardData(CF_UNICODETEXT, block)) GlobalFree(block);
        } else {
            GlobalFree(block);
        }
    }
    CloseClipboard();
}

form::TShiftState ShiftState() {
    form::TShiftState shift = 0;
    // The high bit marks a key held down and makes the result negative; the toggle bit has no
    // effect on this test.
    if (GetKeyState(VK_SHIFT) < 0) shift |= form::ssShift;
    if (GetKeyState(VK_MENU) < 0) shift |= form::ssAlt;
    if (GetKeyState(VK_CONTROL) < 0) shift |= form::ssCtrl;
    return shift;
}

}  // namespace win32
