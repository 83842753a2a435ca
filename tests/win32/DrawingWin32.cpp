// What the Win32 window shows as opened, after it is resized and after its scroll box
// scrolls, against the same window painted anew on a canvas first filled with a colour the
// window never uses: that colour left anywhere is a part nothing paints, and any other pixel
// that differs is one left over from before (a frame at its old width, a fragment of a list
// that scrolled away). The window is built in this process and read back from its own device
// context, which holds what the screen shows of it.
//   fpstatus.drawing [FOLDER]   also writes each case's images as BMP files into FOLDER
// windows.h first: the other Windows headers build on it.
// clang-format off
#include <windows.h>
#include <commctrl.h>
#include <objbase.h>
// clang-format on

#include <algorithm>
#include <climits>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "Pump.h"
#include "UMain.h"
#include "Win32Text.h"

namespace {

// Everything the window has queued, for a while: Wine paints some parts on later messages.
void Settle(DWORD milliseconds = 200) {
    const DWORD until = GetTickCount() + milliseconds;
    while (GetTickCount() < until) {
        Pump();
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    Pump();
}

struct TImage {
    int width = 0, height = 0;
    std::vector<DWORD> pixels;  // top-down rows, 0x00RRGGBB
};

// The window's pixels as they are now, frame included, children included.
TImage Capture(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    TImage image{rect.right - rect.left, rect.bottom - rect.top, {}};
    image.pixels.resize(std::size_t(image.width) * std::size_t(image.height));
    const HDC source = GetDCEx(window, nullptr, DCX_WINDOW | DCX_CACHE);
    const HDC memory = CreateCompatibleDC(source);
    BITMAPINFO info{};
    info.bmiHeader = {
        sizeof info.bmiHeader, image.width, -image.height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    const HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, image.width, image.height, source, 0, 0, SRCCOPY);
    GdiFlush();
    const auto* from = static_cast<const DWORD*>(bits);
    for (std::size_t i = 0; i < image.pixels.size(); ++i) image.pixels[i] = from[i] & 0xFFFFFF;
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(window, source);
    return image;
}

// A colour no part of the window is drawn in.
constexpr DWORD kPoison = 0xFF00FF;

// Every part of the window painted anew on a canvas first filled with the poison colour:
// what the window shows as it should be, with the poison left wherever nothing paints.
TImage Repainted(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    OffsetRect(&rect, -rect.left, -rect.top);
    const HDC dc = GetDCEx(window, nullptr, DCX_WINDOW | DCX_CACHE);
    const HBRUSH poison = CreateSolidBrush(RGB(0xFF, 0x00, 0xFF));
    FillRect(dc, &rect, poison);
    DeleteObject(poison);
    ReleaseDC(window, dc);
    RedrawWindow(window, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Settle();
    return Capture(window);
}

void WriteBmp(const TImage& image, const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return;
    const auto size = DWORD(image.pixels.size() * sizeof(DWORD));
    constexpr DWORD kHeaders = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
    const BITMAPFILEHEADER header{0x4D42, kHeaders + size, 0, 0, kHeaders};
    BITMAPINFOHEADER info{};
    info = {sizeof info, image.width, -image.height, 1, 32, BI_RGB, size, 0, 0, 0, 0};
    std::fwrite(&header, sizeof header, 1, file);
    std::fwrite(&info, sizeof info, 1, file);
    std::fwrite(image.pixels.data(), sizeof(DWORD), image.pixels.size(), file);
    std::fclose(file);
}

// The pixels that differ (or are poisoned), and the rectangle around them.
struct TDifference {
    long count = 0;
    RECT bounds{LONG_MAX, LONG_MAX, -1, -1};
    void Add(int x, int y) {
        ++count;
        bounds = {std::min<LONG>(bounds.left, x), std::min<LONG>(bounds.top, y),
                  std::max<LONG>(bounds.right, x), std::max<LONG>(bounds.bottom, y)};
    }
    std::string Describe() const {
        char text[96];
        std::snprintf(text, sizeof text, "%ld pixels within (%ld,%ld)-(%ld,%ld) of the frame",
                      count, bounds.left, bounds.top, bounds.right, bounds.bottom);
        return text;
    }
};

TDifference Compare(const TImage& a, const TImage& b) {
    TDifference difference;
    for (int y = 0; y < std::min(a.height, b.height); ++y)
        for (int x = 0; x < std::min(a.width, b.width); ++x) {
            const std::size_t i = std::size_t(y) * std::size_t(a.width) + std::size_t(x);
            const std::size_t j = std::size_t(y) * std::size_t(b.width) + std::size_t(x);
            if (a.pixels[i] != b.pixels[j]) difference.Add(x, y);
        }
    return difference;
}

TDifference Poisoned(const TImage& image) {
    TDifference difference;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (image.pixels[std::size_t(y) * std::size_t(image.width) + std::size_t(x)] == kPoison)
                difference.Add(x, y);
    return difference;
}

void PressKey(UINT key) {
    const HWND target = GetFocus();
    const UINT scan = MapVirtualKeyW(key, MAPVK_VK_TO_VSC);
    MSG message{target, WM_KEYDOWN, key, LPARAM(1) | LPARAM(scan) << 16, 0, {}};
    TranslateMessage(&message);
    DispatchMessageW(&message);
    Pump();
    SendMessageW(target, WM_KEYUP, key, LPARAM(1) | LPARAM(scan) << 16 | LPARAM(3) << 30);
    Pump();
}

struct TCase {
    const char* name;
    std::function<void(TMainForm&)> act;
};

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const std::string folder = argc > 1 ? win32::WideToUtf8(argv[1]) : "";

    const auto resizeBy = [](TMainForm& form, int dx, int dy) {
        // A drag of the frame's corner: many small steps, each laid out and painted.
        RECT rect{};
        GetWindowRect(form.Handle(), &rect);
        constexpr int kSteps = 8;
        for (int step = 1; step <= kSteps; ++step) {
            SetWindowPos(form.Handle(), nullptr, 0, 0, rect.right - rect.left + dx * step / kSteps,
                         rect.bottom - rect.top + dy * step / kSteps,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            UpdateWindow(form.Handle());
            Pump();
        }
    };
    const std::vector<TCase> cases{
        {"as opened", [](TMainForm&) {}},
        {"wider and taller", [&](TMainForm& form) { resizeBy(form, 160, 120); }},
        {"narrower and lower", [&](TMainForm& form) { resizeBy(form, -120, -100); }},
        {"Tab to the lists",
         [](TMainForm& form) {
             SetFocus(form.Control(formdesc::TControlId::Button1));
             for (int i = 0; i < 6; ++i) PressKey(VK_TAB);  // to byte 6's list, scrolling
         }},
        {"Tab back to byte 4's list",
         [](TMainForm& form) {
             SetFocus(form.Control(formdesc::TControlId::CheckListBox6));
             Settle();
             BYTE state[256]{};
             GetKeyboardState(state);
             state[VK_SHIFT] = 0x80;  // Shift held
             SetKeyboardState(state);
             for (int i = 0; i < 4; ++i) PressKey(VK_TAB);
             state[VK_SHIFT] = 0;
             SetKeyboardState(state);
         }},
        {"wider, then Tab to the lists",
         [&](TMainForm& form) {
             resizeBy(form, 160, 60);
             for (int i = 0; i < 6; ++i) PressKey(VK_TAB);
         }},
        {"scroll bar line down",
         [](TMainForm& form) {
             const HWND box = form.Control(formdesc::TControlId::ScrollBox1);
             for (int i = 0; i < 5; ++i) {
                 SendMessageW(box, WM_VSCROLL, SB_LINEDOWN, 0);
                 UpdateWindow(form.Handle());
             }
         }},
        {"scroll bar page up and down",
         [](TMainForm& form) {
             const HWND box = form.Control(formdesc::TControlId::ScrollBox1);
             SendMessageW(box, WM_VSCROLL, SB_PAGEDOWN, 0);
             UpdateWindow(form.Handle());
             SendMessageW(box, WM_VSCROLL, SB_PAGEUP, 0);
         }},
    };

    int failed = 0;
    for (const TCase& test : cases) {
        TMainForm form;
        form.Show(SW_SHOWNORMAL);
        SetForegroundWindow(form.Handle());
        // The focus on the close button: no caret blinks in the field between two captures.
        SetFocus(form.Control(formdesc::TControlId::Button1));
        Settle(400);
        const TImage before = Capture(form.Handle());
        test.act(form);
        Settle();
        const TImage shown = Capture(form.Handle());
        const TImage truth = Repainted(form.Handle());
        if (!folder.empty()) {
            std::string stem = folder + "/" + test.name;
            for (char& c : stem)
                if (c == ' ' || c == '\'') c = '-';
            WriteBmp(before, stem + "-0-before.bmp");
            WriteBmp(shown, stem + "-1-shown.bmp");
            WriteBmp(truth, stem + "-2-repainted.bmp");
        }
        // Nothing left unpainted, and nothing left over from before the action.
        const TDifference unpainted = Poisoned(truth);
        const TDifference stale = Compare(shown, truth);
        if (shown.width != truth.width || shown.height != truth.height) {
            ++failed;
            std::printf("FAIL  %s: the window changed its size when painted anew\n", test.name);
        } else if (unpainted.count > 0 || stale.count > 0) {
            ++failed;
            std::printf("FAIL  %s:", test.name);
            if (unpainted.count > 0)
                std::printf(" nothing paints %s;", unpainted.Describe().c_str());
            if (stale.count > 0)
                std::printf(" %s differ from the window painted anew", stale.Describe().c_str());
            std::printf("\n");
        } else {
            std::printf("ok    %s\n", test.name);
        }
    }
    std::fflush(stdout);
    return failed == 0 ? 0 : 1;
}
