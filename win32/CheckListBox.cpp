// The system's bitmaps (OBM_CHECKBOXES) are declared only on request.
#define OEMRESOURCE

#include "CheckListBox.h"

#include <commctrl.h>
#include <uxtheme.h>
#include <vssym32.h>
#include <windowsx.h>

#include "Accessible.h"
#include "Created.h"
#include "MaskEdit.h"
#include "Win32Text.h"

namespace {

// Puts check boxes on a subclassed list box while leaving decisions to callbacks. Window messages
// enter Proc, which recovers the object from the subclass data and hands them to Handle; presses
// and keys end in the hooks instead of reaching the stock control. The owner answers through
// SetChecked and ShowSelection. A tick lives in the line's item data, and DrawItem reads it back
// when the parent forwards a draw request. The theme handle and the measured box size are cached
// together and dropped together.
constexpr UINT_PTR kSubclassId = 1;
constexpr wchar_t kSelfProperty[] = L"TCheckListBox";

// The state of a check box as a screen reader hears of it: line n is child n + 1.
void AnnounceState(HWND list, int line) {
    NotifyWinEvent(EVENT_OBJECT_STATECHANGE, list, OBJID_CLIENT, line + 1);
}

}  // namespace

TCheckListBox::TCheckListBox(HWND parent) {
    handle_ =
        win32::CreateWindowChecked(WS_EX_CLIENTEDGE, WC_LISTBOXW, L"",
                                   WS_CHILD | WS_VISIBLE | WS_TABSTOP | LBS_NOTIFY |
                                       LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT,
                                   0, 0, 0, 0, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
    // The window property and the subclass data both hold this object's address, so they must be
    // detached before the object goes. If creation throws, neither has been set and nothing needs
    // undoing.
    SetPropW(handle_, kSelfProperty, this);
    SetWindowSubclass(handle_, &TCheckListBox::Proc, kSubclassId,
                      reinterpret_cast<DWORD_PTR>(this));
}

TCheckListBox::~TCheckListBox() {
    // A window destroyed first has already cleared handle_ in Proc, so this is skipped. A window
    // that outlives the object must lose both pointers here, or its next message would reach freed
    // memory.
    if (IsWindow(handle_)) {
        RemoveWindowSubclass(handle_, &TCheckListBox::Proc, kSubclassId);
        RemovePropW(handle_, kSelfProperty);
    }
    ForgetTheme();
}

HTHEME TCheckListBox::Theme() const {
    // OpenThemeData returns null when visual styles are off, so a separate flag remembers that the
    // question was asked; testing theme_ alone would ask again for each line drawn.
    if (!themeAsked_) {
        theme_ = OpenThemeData(handle_, L"BUTTON");
        themeAsked_ = true;
    }
    return theme_;
}

void TCheckListBox::ForgetTheme() {
    // The size goes too, because it was measured from this theme and resolution. A second call
    // does nothing, which matters as both WM_NCDESTROY and the destructor may come here.
    if (theme_) CloseThemeData(theme_);
    theme_ = nullptr;
    themeAsked_ = false;
    checkBoxSize_ = 0;
}

TCheckListBox* TCheckListBox::FromHandle(HWND window) {
    return static_cast<TCheckListBox*>(GetPropW(window, kSelfProperty));
}

void TCheckListBox::SetLines(const std::vector<std::wstring>& texts) {
    // Resetting also discards the selection and the item data; added lines start with data 0,
    // which Checked reads as unticked.
    SendMessageW(handle_, LB_RESETCONTENT, 0, 0);
    for (const std::wstring& text : texts)
        SendMessageW(handle_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void TCheckListBox::SetLineHeight(int height) {
    SendMessageW(handle_, LB_SETITEMHEIGHT, 0, height);
}

int TCheckListBox::CheckBoxSize() const {
    if (checkBoxSize_ == 0) checkBoxSize_ = MeasureCheckBox();
    return checkBoxSize_;
}

int TCheckListBox::MeasureCheckBox() const {
    const UINT dpi = GetDpiForWindow(handle_);
    if (HTHEME theme = Theme()) {
        SIZE size{};
        const bool known = SUCCEEDED(GetThemePartSize(
            theme, nullptr, BP_CHECKBOX, CBS_UNCHECKEDNORMAL, nullptr, TS_DRAW, &size));
        // The theme was opened without a resolution, so its sizes are for the system's; they are
        // scaled to the window's. For example, 13 pixels at a system 96 become MulDiv(13, 144, 96)
        // = 20 on a window at 144.
        if (known && size.cx > 0) return MulDiv(size.cx, int(dpi), int(GetDpiForSystem()));
    }
    // The classic check box: one of the four states in the system's check box bitmap.
    int side = 13;
    if (HBITMAP boxes = LoadBitmapW(nullptr, MAKEINTRESOURCEW(OBM_CHECKBOXES))) {
        BITMAP bitmap{};
        // The bitmap has four columns, so a width of 52 gives 13. If loading fails, the preset 13
        // stands.
        if (GetObjectW(boxes, sizeof bitmap, &bitmap)) side = bitmap.bmWidth / 4;
        DeleteObject(boxes);
    }
    return MulDiv(side, int(dpi), USER_DEFAULT_SCREEN_DPI);
}

std::wstring TCheckListBox::LineText(int line) const {
    const LRESULT length = SendMessageW(handle_, LB_GETTEXTLEN, WPARAM(line), 0);
    if (length == LB_ERR) return {};
    // The reported length leaves out the terminator that LB_GETTEXT writes: a text of 5 characters
    // needs a buffer of 6, cut back to 5 afterwards.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    SendMessageW(handle_, LB_GETTEXT, WPARAM(line), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

int TCheckListBox::Count() const {
    return static_cast<int>(SendMessageW(handle_, LB_GETCOUNT, 0, 0));
}

bool TCheckListBox::Checked(int line) const {
    const LRESULT data = SendMessageW(handle_, LB_GETITEMDATA, WPARAM(line), 0);
    // LB_ERR is nonzero, so without its own test a line out of range would count as ticked.
    return data != LB_ERR && data != 0;
}

void TCheckListBox::SetChecked(int line, bool checked) {
    // An unchanged state returns early, so the owner can set every line again without repaints or
    // repeated screen reader announcements.
    if (line < 0 || line >= Count() || Checked(line) == checked) return;
    SendMessageW(handle_, LB_SETITEMDATA, WPARAM(line), checked ? 1 : 0);
    RECT rect{};
    if (SendMessageW(handle_, LB_GETITEMRECT, WPARAM(line), reinterpret_cast<LPARAM>(&rect)) !=
        LB_ERR)
        InvalidateRect(handle_, &rect, FALSE);
    AnnounceState(handle_, line);
}

void TCheckListBox::ShowSelection(int line) {
    // LB_SETCURSEL sends the parent no selection notice, so showing the owner's choice does not
    // echo back to it.
    SendMessageW(handle_, LB_SETCURSEL, WPARAM(line), 0);
}

void TCheckListBox::Toggle(int line) {
    // Only reports the wish; the tick stays as it is until the owner calls SetChecked.
    if (onToggle_) onToggle_(line);
}

void TCheckListBox::ShowMenu(LPARAM screenPoint) {
    if (menuEntries_.empty()) return;
    // The signed macros keep negative coordinates, which occur on monitors left of or above the
    // primary one.
    POINT at{GET_X_LPARAM(screenPoint), GET_Y_LPARAM(screenPoint)};
    if (at.x == -1 && at.y == -1) {  // from the keyboard: at the list's top left corner
        at = {0, 0};
        ClientToScreen(handle_, &at);
    }
    const HMENU menu = CreatePopupMenu();
    // Identifiers start at 1 because TrackPopupMenu returns 0 when the menu is dismissed: the
    // first entry returns 1 and reaches the hook as 0.
    for (std::size_t i = 0; i < menuEntries_.size(); ++i)
        AppendMenuW(menu, MF_STRING, i + 1, menuEntries_[i].c_str());
    const auto chosen = static_cast<std::size_t>(TrackPopupMenu(
        menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, at.x, at.y, 0, handle_, nullptr));
    DestroyMenu(menu);
    if (chosen > 0 && onMenu_) onMenu_(chosen - 1);
}

void TCheckListBox::DrawItem(const DRAWITEMSTRUCT& item) const {
    // An empty list with the focus asks for drawing with item -1; there is no line to draw.
    if (item.itemID == UINT(-1)) return;
    const HDC dc = item.hDC;
    const bool selected = item.itemState & ODS_SELECTED;
    RECT box = item.rcItem;
    // The check box column keeps the window colour even on a selected line; only the text part is
    // highlighted.
    box.right = box.left + CheckColumnWidth();
    FillRect(dc, &box, GetSysColorBrush(COLOR_WINDOW));
    RECT textRect = item.rcItem;
    textRect.left = box.right;
    FillRect(dc, &textRect, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));

    const int side = CheckBoxSize();
    RECT check{box.left, item.rcItem.top + (item.rcItem.bottom - item.rcItem.top - side) / 2, 0, 0};
    check.right = check.left + side;
    check.bottom = check.top + side;
    const bool ticked = Checked(static_cast<int>(item.itemID));
    bool drawn = false;
    if (HTHEME theme = Theme())
        drawn = SUCCEEDED(DrawThemeBackground(theme, dc, BP_CHECKBOX,
                                              ticked ? CBS_CHECKEDNORMAL : CBS_UNCHECKEDNORMAL,
                                              &check, nullptr));
    // Reached without a theme or when theme drawing failed, so a box appears either way.
    if (!drawn)
        DrawFrameControl(dc, &check, DFC_BUTTON, DFCS_BUTTONCHECK | (ticked ? DFCS_CHECKED : 0));

    const std::wstring text = LineText(static_cast<int>(item.itemID));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    RECT label = textRect;
    label.left += 2;
    DrawTextW(dc, text.c_str(), int(text.size()), &label,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_LEFT);
    if ((item.itemState & ODS_FOCUS) && !(item.itemState & ODS_NOFOCUSRECT))
        DrawFocusRect(dc, &textRect);
}

LRESULT CALLBACK TCheckListBox::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                     UINT_PTR, DWORD_PTR data) {
    auto* self = reinterpret_cast<TCheckListBox*>(data);
    // The last message a window gets. Clearing handle_ tells the destructor there is nothing left
    // to detach, and the default call must therefore use the window parameter.
    if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(window, &TCheckListBox::Proc, kSubclassId);
        RemovePropW(window, kSelfProperty);
        self->ForgetTheme();
        self->handle_ = nullptr;
        return DefSubclassProc(window, message, wParam, lParam);
    }
    return self->Handle(message, wParam, lParam);
}

LRESULT TCheckListBox::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN: {
            // Any button pressed on a list gives it the focus.
            if (GetFocus() != handle_) SetFocus(handle_);
            const LRESULT hit = SendMessageW(handle_, LB_ITEMFROMPOINT, 0, lParam);
            const int line = HIWORD(hit) != 0 ? -1 : LOWORD(hit);  // below the last line: -1
            // Stays zero below the lines, so x is then measured from the client area's left edge.
            RECT rect{};
            if (line >= 0)
                SendMessageW(handle_, LB_GETITEMRECT, WPARAM(line),
                             reinterpret_cast<LPARAM>(&rect));
            const form::TMouseButton button =
                message == WM_RBUTTONDOWN   ? form::TMouseButton::mbRight
                : message == WM_MBUTTONDOWN ? form::TMouseButton::mbMiddle
                                            : form::TMouseButton::mbLeft;
            if (onPress_) onPress_(line, GET_X_LPARAM(lParam) - rect.left, button);
            return 0;
        }
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_MBUTTONUP: {
            // The control finishes its own handling before the hook runs. The hook gets client
            // coordinates, unlike the press hook's x within the line.
            const LRESULT result = DefSubclassProc(handle_, message, wParam, lParam);
            if (onMouseUp_) {
                const form::TMouseButton button =
                    message == WM_LBUTTONUP   ? form::TMouseButton::mbLeft
                    : message == WM_RBUTTONUP ? form::TMouseButton::mbRight
                                              : form::TMouseButton::mbMiddle;
                onMouseUp_(button, win32::ShiftState(), GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            }
            return result;
        }
        case WM_KEYDOWN:
            // Every key of the list is the window's: the control's own would move the selection.
            if (onKey_) onKey_(handle_, wParam, 0);
            DropTranslatedCharacter(handle_);
            return 0;
        case WM_CHAR:  // nor does it search for a line by a typed character
            return 0;
        case WM_SETFOCUS: {
            const LRESULT result = DefSubclassProc(handle_, message, wParam, lParam);
            if (onFocus_) onFocus_();
            return result;
        }
        case WM_CONTEXTMENU:
            ShowMenu(lParam);
            return 0;
        case WM_MOUSEWHEEL:
            // Without a target the message falls through and the list scrolls itself.
            if (wheelTarget_) return SendMessageW(wheelTarget_, message, wParam, lParam);
            break;
        case WM_THEMECHANGED:
        case WM_DPICHANGED_AFTERPARENT:
            // Only the cache is dropped; the next drawing or measuring fills it again, and the
            // message still reaches the control.
            ForgetTheme();
            break;
        case WM_GETOBJECT:
            // Both sides are cut to 32 bits because OBJID_CLIENT is negative and may arrive in a
            // 64-bit lParam with or without its sign extended.
            if (static_cast<LONG>(lParam) == static_cast<LONG>(OBJID_CLIENT))
                return accessible::CheckListClient(handle_, wParam);
            break;
        default:
            break;
    }
    // The LB_ messages this class sends to its own window also pass through here to the stock
    // control.
    return DefSubclassProc(handle_, message, wParam, lParam);
}
