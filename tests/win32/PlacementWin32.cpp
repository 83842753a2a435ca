// fpstatus.exe's window on the screen this program runs on, at the pixels per inch the system
// is set to: where and how large it opens, the least size a user can drag it to, and its scroll
// box's bar, shown only while the lists are taller than the box. The window is built in this
// process; screens.sh runs it on screens of several sizes at 96, 144 and 192 dpi. It prints the
// window's outer rectangle and fails with what it found wrong.
// windows.h first: the other Windows headers build on it.
// clang-format off
#include <windows.h>
#include <commctrl.h>
#include <objbase.h>
// clang-format on

#include <cstdio>
#include <string>

#include "CheckListBox.h"
#include "FormScaling.h"
#include "Panels.h"
#include "Pump.h"
#include "UMain.h"

namespace {

using formdesc::TControlId;

int failures = 0;

void Check(bool ok, const std::string& what) {
    if (ok) return;
    ++failures;
    std::printf("FAIL  %s\n", what.c_str());
}

std::string Describe(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + " " +
           std::to_string(r.right - r.left) + "x" + std::to_string(r.bottom - r.top);
}

RECT WindowRect(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

// The client area in screen coordinates.
RECT ClientOnScreen(HWND window) {
    RECT rect{};
    GetClientRect(window, &rect);
    MapWindowPoints(window, HWND_DESKTOP, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

bool Contains(const RECT& outer, const RECT& inner) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// The scale the window laid itself out with: its font's line against the designed 13 pixels.
formscaling::TGeometryScale ScaleOf(TMainForm& form) {
    const HWND button = form.Control(TControlId::Button1);
    const auto font = reinterpret_cast<HFONT>(SendMessageW(button, WM_GETFONT, 0, 0));
    TEXTMETRICW metrics{};
    const HDC dc = GetDC(button);
    const HGDIOBJ old = SelectObject(dc, font);
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(button, dc);
    return formscaling::GeometryScale(metrics.tmHeight);
}

void Resize(TMainForm& form, int width, int height) {
    SetWindowPos(form.Handle(), nullptr, 0, 0, width, height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Pump();
}

// The bar as the user sees it, against what the contents need; and the contents as wide as the
// room beside the bar, wherever it is.
void CheckBar(TMainForm& form, const char* when) {
    const HWND box = form.Control(TControlId::ScrollBox1);
    const HWND contents = panels::ScrollContents(box);
    SCROLLBARINFO bar{};
    bar.cbSize = sizeof bar;
    GetScrollBarInfo(box, OBJID_VSCROLL, &bar);
    const bool shown = !(bar.rgstate[0] & STATE_SYSTEM_INVISIBLE);
    RECT view{}, panel{};
    GetClientRect(box, &view);
    GetClientRect(contents, &panel);
    const bool taller = panel.bottom > view.bottom;
    Check(shown == taller, std::string(when) + ": the bar is " + (shown ? "shown" : "hidden") +
                               " with contents " + std::to_string(panel.bottom) +
                               " high in a view " + std::to_string(view.bottom) + " high");
    Check(panel.right == view.right, std::string(when) + ": the contents are " +
                                         std::to_string(panel.right) + " wide beside a view " +
                                         std::to_string(view.right) + " wide");
}

// Along one axis: as designed at the designed place where that fits; the whole area where the
// designed length does not fit; otherwise moved just onto the area.
void CheckAxis(const char* axis, int start, int length, int designedStart, int designedLength,
               int areaStart, int areaLength) {
    const std::string what = std::string(axis) + ": " + std::to_string(start) + "+" +
                             std::to_string(length) + " on an area " + std::to_string(areaStart) +
                             "+" + std::to_string(areaLength) + ", designed " +
                             std::to_string(designedStart) + "+" + std::to_string(designedLength);
    if (designedLength > areaLength)
        Check(start == areaStart && length == areaLength, what);
    else if (designedStart + designedLength <= areaStart + areaLength)
        Check(start == designedStart && length == designedLength, what);
    else
        Check(start + length == areaStart + areaLength && length == designedLength, what);
}

}  // namespace

int wmain() {
    const INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

    TMainForm form;
    form.Show(SW_SHOWNORMAL);
    Pump();
    const HWND window = form.Handle();
    const UINT dpi = GetDpiForWindow(window);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT area = monitor.rcWork;
    const RECT opened = WindowRect(window);
    const RECT client = ClientOnScreen(window);
    std::printf("%u dpi, work area %s: the window %s, its client area %ldx%ld\n", dpi,
                Describe(area).c_str(), Describe(opened).c_str(), client.right - client.left,
                client.bottom - client.top);

    // Opened wholly on the work area, as large as designed where that fits.
    Check(Contains(area, opened), "the window is not wholly on the work area");
    const formscaling::TGeometryScale scale = ScaleOf(form);
    const int aroundX = (opened.right - opened.left) - (client.right - client.left);
    const int aroundY = (opened.bottom - opened.top) - (client.bottom - client.top);
    CheckAxis("x", opened.left, opened.right - opened.left, 338, scale(536) + aroundX, area.left,
              area.right - area.left);
    CheckAxis("y", opened.top, opened.bottom - opened.top, 205, scale(427) + aroundY, area.top,
              area.bottom - area.top);
    CheckBar(form, "as opened");

    // Dragged smaller than it can be: the system stops at the least size the window gives.
    MINMAXINFO limits{};
    SendMessageW(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    Resize(form, 1, 1);
    const RECT least = WindowRect(window);
    const RECT leastClient = ClientOnScreen(window);
    std::printf("%u dpi: the least window %ldx%ld, its client area %ldx%ld\n", dpi,
                least.right - least.left, least.bottom - least.top,
                leastClient.right - leastClient.left, leastClient.bottom - leastClient.top);
    Check(least.right - least.left == limits.ptMinTrackSize.x &&
              least.bottom - least.top == limits.ptMinTrackSize.y,
          "the least size is " + Describe(least) + ", not the window's own");
    Check(leastClient.right - leastClient.left < scale(536) &&
              leastClient.bottom - leastClient.top < scale(427),
          "the least size is not less than the designed one");
    const RECT field = WindowRect(form.Control(TControlId::GroupBox1));
    const RECT button = WindowRect(form.Control(TControlId::Button1));
    RECT overlap{};
    Check(!IntersectRect(&overlap, &field, &button),
          "Закрыть " + Describe(button) + " covers the field's box " + Describe(field));
    Check(Contains(leastClient, button), "Закрыть is not wholly in the window");
    const HWND box = form.Control(TControlId::ScrollBox1);
    for (int n = 1; n <= 6; ++n) {
        const HWND list = form.ByteList(n).Handle();
        SetFocus(list);
        Pump();
        Check(Contains(ClientOnScreen(box), WindowRect(list)),
              "list " + std::to_string(n) + " " + Describe(WindowRect(list)) +
                  " is not wholly in view in " + Describe(ClientOnScreen(box)));
    }
    CheckBar(form, "at the least size");

    // Exactly as tall as the contents, and a pixel less, where the screen allows it.
    Resize(form, opened.right - opened.left, opened.bottom - opened.top);
    RECT view{}, panel{};
    GetClientRect(box, &view);
    GetClientRect(panels::ScrollContents(box), &panel);
    const int exact = (opened.bottom - opened.top) + (panel.bottom - view.bottom);
    if (exact <= GetSystemMetrics(SM_CYMAXTRACK)) {
        Resize(form, opened.right - opened.left, exact);
        CheckBar(form, "as tall as the contents");
        Resize(form, opened.right - opened.left, exact - 1);
        CheckBar(form, "a pixel less");
    } else {
        std::printf("%u dpi: no room for a window as tall as its contents (%d)\n", dpi, exact);
    }

    // Maximised, and back.
    ShowWindow(window, SW_MAXIMIZE);
    Pump();
    GetClientRect(box, &view);
    std::printf("%u dpi: maximised %s, the view %ld high for contents %ld\n", dpi,
                Describe(WindowRect(window)).c_str(), view.bottom, static_cast<long>(scale(737)));
    CheckBar(form, "maximised");
    ShowWindow(window, SW_RESTORE);
    Pump();
    CheckBar(form, "restored");

    std::printf(failures == 0 ? "ok\n" : "%d failed\n", failures);
    std::fflush(stdout);
    return failures == 0 ? 0 : 1;
}
