#include "Panels.h"

#include <commctrl.h>

#include <algorithm>

#include "CheckListBox.h"
#include "Created.h"

namespace panels {
namespace {

constexpr wchar_t kPanelClass[] = L"TPanel";
constexpr wchar_t kScrollBoxClass[] = L"TScrollBox";
constexpr wchar_t kFrameProperty[] = L"GroupFrame";
constexpr UINT_PTR kFrameSubclassId = 1;

// One record per scroll box, reached through StateOf. position is the pixel row of the contents at
// the top of the view, as ScrollTo last clamped it; contentsHeight is the height asked for and may
// be less than the view.
struct TScrollState {
    HWND contents = nullptr;
    int contentsHeight = 0;
    int position = 0;
    int step = 1;
};

LRESULT CALLBACK PanelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_DRAWITEM: {
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            if (TCheckListBox* list = TCheckListBox::FromHandle(item->hwndItem)) {
                list->DrawItem(*item);
                return TRUE;
            }
            break;
        }
        case WM_SIZE:
            // Only CreateGroupBox sets the property, so a plain panel finds no frame here.
            // HWND_BOTTOM puts the frame behind its siblings, which FrameProc relies on: it spares
            // just the windows in front of the frame.
            if (HWND frame = static_cast<HWND>(GetPropW(window, kFrameProperty)))
                SetWindowPos(frame, HWND_BOTTOM, 0, 0, LOWORD(lParam), HIWORD(lParam),
                             SWP_NOACTIVATE);
            break;
        case WM_NCDESTROY:
            RemovePropW(window, kFrameProperty);
            break;
        default:
            break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// The platform's group box draws only its frame and caption, and leaves the rest of its
// rectangle as it was; its panel paints nothing under it (it clips its children). So the frame
// paints the panel's background itself, around the controls in front of it, or whatever was
// there before a resize or a scroll would stay.
LRESULT CALLBACK FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                           DWORD_PTR) {
    switch (message) {
        case WM_ERASEBKGND: {
            const auto dc = reinterpret_cast<HDC>(wParam);
            const HWND panel = GetParent(window);
            // The exclusions below narrow the clip region of a DC that belongs to the caller.
            // RestoreDC undoes them, so what is drawn with this DC afterwards is not cut by them.
            const int saved = SaveDC(dc);
            for (HWND sibling = GetWindow(window, GW_HWNDPREV); sibling;
                 sibling = GetWindow(sibling, GW_HWNDPREV)) {
                // A hidden control paints nothing, so its rectangle must get the background too.
                if (!IsWindowVisible(sibling)) continue;
                RECT rect{};
                GetWindowRect(sibling, &rect);
                MapWindowPoints(HWND_DESKTOP, window, reinterpret_cast<POINT*>(&rect), 2);
                ExcludeClipRect(dc, rect.left, rect.top, rect.right, rect.bottom);
            }
            RECT client{};
            GetClientRect(window, &client);
            // The class brush is a system colour number plus one, a form FillRect accepts, so the
            // frame takes its panel's colour.
            FillRect(dc, &client,
                     reinterpret_cast<HBRUSH>(GetClassLongPtrW(panel, GCLP_HBRBACKGROUND)));
            RestoreDC(dc, saved);
            return TRUE;
        }
        case WM_NCDESTROY:
            RemoveWindowSubclass(window, &FrameProc, kFrameSubclassId);
            break;
        default:
            break;
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

// Null before WM_NCCREATE has stored the record and again after WM_NCDESTROY. The functions below
// that use the result unchecked need a live window made by CreateScrollBox.
TScrollState* StateOf(HWND scrollBox) {
    return reinterpret_cast<TScrollState*>(GetWindowLongPtrW(scrollBox, GWLP_USERDATA));
}

int ClientHeight(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    return client.bottom;
}

void ScrollTo(HWND scrollBox, TScrollState& state, int position) {
    RECT client{};
    GetClientRect(scrollBox, &client);
    const int height = std::max(state.contentsHeight, int(client.bottom));
    position = std::clamp(position, 0, std::max(0, height - int(client.bottom)));
    state.position = position;
    // The bar shows only while the contents are taller than the box: a page as high as the
    // range hides it. Its height does not depend on the bar, only its width does.
    SCROLLINFO info{sizeof info, SIF_ALL, 0, height - 1, UINT(client.bottom), position, 0};
    SetScrollInfo(scrollBox, SB_VERT, &info, TRUE);
    // The bar shown or hidden has changed the width beside it.
    GetClientRect(scrollBox, &client);
    SetWindowPos(state.contents, nullptr, 0, -position, client.right, height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CALLBACK ScrollBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    TScrollState* state = StateOf(window);
    switch (message) {
        // The record has to exist before CreateWindowExW returns, because CreateScrollBox then
        // writes the contents handle into it.
        case WM_NCCREATE: {
            auto* created = new TScrollState;
            SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
            break;
        }
        case WM_NCDESTROY:
            delete state;
            // Cleared so that StateOf gives null, not a freed record, for a later message.
            SetWindowLongPtrW(window, GWLP_USERDATA, 0);
            break;
        case WM_SIZE:
            // The box is sized while it is being created, before it has contents. Later the old
            // position is clamped again, since a taller view has a shorter range.
            if (state && state->contents) ScrollTo(window, *state, state->position);
            return 0;
        case WM_VSCROLL: {
            if (!state) break;
            const int page = ClientHeight(window);
            int position = state->position;
            switch (LOWORD(wParam)) {
                case SB_LINEUP:
                    position -= state->step;
                    break;
                case SB_LINEDOWN:
                    position += state->step;
                    break;
                case SB_PAGEUP:
                    position -= page;
                    break;
                case SB_PAGEDOWN:
                    position += page;
                    break;
                case SB_TOP:
                    position = 0;
                    break;
                case SB_BOTTOM:
                    // Past the last valid position on purpose; ScrollTo brings it back to the end.
                    position = state->contentsHeight;
                    break;
                case SB_THUMBTRACK:
                case SB_THUMBPOSITION: {
                    // The message itself carries just 16 bits of the thumb's position; nTrackPos
                    // has all 32.
                    SCROLLINFO info{sizeof info, SIF_TRACKPOS, 0, 0, 0, 0, 0};
                    GetScrollInfo(window, SB_VERT, &info);
                    position = info.nTrackPos;
                    break;
                }
                default:
                    return 0;
            }
            ScrollTo(window, *state, position);
            return 0;
        }
        case WM_MOUSEWHEEL: {
            if (!state) break;
            UINT lines = 3;
            SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
            const int notches = GET_WHEEL_DELTA_WPARAM(wParam);
            // One notch is a delta of 120: with 3 lines and a step of 10 it gives 120 * 30 / 120 =
            // 30 pixels, and a half notch from a finer wheel gives 15. A positive delta (wheel
            // turned away from the user) is subtracted below, which scrolls up. The page setting
            // is a special value and no line count, so it takes the height of the view instead.
            const int pixels = lines == WHEEL_PAGESCROLL
                                   ? ClientHeight(window)
                                   : MulDiv(notches, int(lines) * state->step, WHEEL_DELTA);
            ScrollTo(window, *state,
                     state->position -
                         (lines == WHEEL_PAGESCROLL ? (notches > 0 ? pixels : -pixels) : pixels));
            return 0;
        }
        default:
            break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void RegisterClasses() {
    // The static's initializer runs on the first call alone, so each class is registered once
    // however many panels are made.
    static const bool registered = [] {
        WNDCLASSEXW panel{};
        panel.cbSize = sizeof panel;
        panel.lpfnWndProc = PanelProc;
        panel.hInstance = GetModuleHandleW(nullptr);
        panel.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
        panel.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        panel.lpszClassName = kPanelClass;
        RegisterClassExW(&panel);
        WNDCLASSEXW box = panel;
        box.lpfnWndProc = ScrollBoxProc;
        box.lpszClassName = kScrollBoxClass;
        RegisterClassExW(&box);
        return true;
    }();
    (void)registered;
}

}  // namespace

HWND CreatePanel(HWND parent) {
    RegisterClasses();
    return win32::CreateWindowChecked(WS_EX_CONTROLPARENT, kPanelClass, L"",
                                      WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0,
                                      0, 0, 0, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
}

HWND CreateGroupBox(HWND parent, const wchar_t* caption) {
    HWND panel = CreatePanel(parent);
    SetWindowTextW(panel, caption);
    // The frame is drawn by the platform's own group box, kept behind the panel's controls.
    HWND frame = win32::CreateWindowChecked(
        0, L"BUTTON", caption, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | BS_GROUPBOX, 0, 0, 0, 0,
        panel, nullptr, GetModuleHandleW(nullptr), nullptr);
    // The panel still has no size; the first WM_SIZE after the property is set gives the frame its
    // size and its place at the back.
    SetWindowSubclass(frame, &FrameProc, kFrameSubclassId, 0);
    SetPropW(panel, kFrameProperty, frame);
    return panel;
}

HWND GroupFrame(HWND groupBox) {
    return static_cast<HWND>(GetPropW(groupBox, kFrameProperty));
}

HWND CreateScrollBox(HWND parent) {
    RegisterClasses();
    HWND box = win32::CreateWindowChecked(
        WS_EX_CLIENTEDGE | WS_EX_CONTROLPARENT, kScrollBoxClass, L"",
        WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0, 0, 0, parent,
        nullptr, GetModuleHandleW(nullptr), nullptr);
    // The contents panel is a child of the box and is destroyed with it; the record only remembers
    // its handle.
    StateOf(box)->contents = CreatePanel(box);
    return box;
}

HWND ScrollContents(HWND scrollBox) {
    return StateOf(scrollBox)->contents;
}

void SetContentsHeight(HWND scrollBox, int height) {
    TScrollState& state = *StateOf(scrollBox);
    state.contentsHeight = height;
    // Passing the current position again fits it to the new height: at 300 with a view of 200,
    // contents cut from 500 to 400 pixels move it to 200.
    ScrollTo(scrollBox, state, state.position);
}

void SetScrollStep(HWND scrollBox, int step) {
    // At least one pixel, so that an arrow click can move the contents.
    StateOf(scrollBox)->step = std::max(1, step);
}

int ScrollPosition(HWND scrollBox) {
    return StateOf(scrollBox)->position;
}

void EnsureVisible(HWND scrollBox, HWND control) {
    TScrollState& state = *StateOf(scrollBox);
    RECT rect{};
    GetWindowRect(control, &rect);
    // Relative to the contents panel, the rectangle does not depend on how far the box is
    // scrolled.
    MapWindowPoints(HWND_DESKTOP, state.contents, reinterpret_cast<POINT*>(&rect), 2);
    const int view = ClientHeight(scrollBox);
    int position = state.position;
    // The bottom edge is tested first and the top edge last, so the top wins for a control taller
    // than the view. From position 0 with a view of 200, a control at 250 to 350 gives 150; one at
    // 100 to 400 gives 200 and then 100.
    if (rect.bottom > position + view) position = rect.bottom - view;
    if (rect.top < position) position = rect.top;
    if (position != state.position) ScrollTo(scrollBox, state, position);
}

}  // namespace panels
