#include "UMain.h"

#include <commctrl.h>

#include <algorithm>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "Accessible.h"
#include "AccessibleNames.h"
#include "CheckListBox.h"
#include "Created.h"
#include "FormFacts.h"
#include "FormGeometry.h"
#include "FormPlacement.h"
#include "MaskEdit.h"
#include "ModalInput.h"
#include "Panels.h"
#include "StatusLayout.h"
#include "Win32Text.h"

// Set by RunMainForm when its form is complete and reset after the message loop, before the form
// goes. The form is a local variable there, so it must not be deleted through this pointer.
TMainForm* MainForm = nullptr;

namespace {

using formdesc::Fact;
using formdesc::TControlId;
using formdesc::TKind;

constexpr wchar_t kFormClass[] = L"TMainForm";
constexpr UINT_PTR kSubclassId = 1;
// The form's own row in the table. Loops over the controls start at 1 to pass it by.
constexpr int kFormIndex = 0;

std::u32string U32(const wchar_t* text) {
    return win32::WideToU32(text);
}

bool IsInstalled(const std::wstring& face) {
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    // One character less than the array holds: the zeroed structure then keeps its terminator even
    // when a long name is cut.
    face.copy(wanted.lfFaceName, LF_FACESIZE - 1);
    bool found = false;
    const HDC dc = GetDC(nullptr);
    EnumFontFamiliesExW(
        dc, &wanted,
        [](const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) -> int {
            *reinterpret_cast<bool*>(found) = true;
            // One match is enough, and returning 0 ends the enumeration. With no match the
            // callback never runs and found stays false.
            return 0;
        },
        reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, dc);
    return found;
}

// The designed face, or where it is missing (Wine has no Courier New, say) the first of its
// fallbacks that is there, so that the field keeps a fixed pitch.
template <std::size_t N>
std::wstring FaceOf(const formfacts::TFontFact& font,
                    const std::array<std::string_view, N>& fallbacks) {
    const std::wstring designed = win32::Utf8ToWide(font.name);
    if (IsInstalled(designed)) return designed;
    for (const std::string_view fallback : fallbacks)
        if (IsInstalled(win32::Utf8ToWide(fallback))) return win32::Utf8ToWide(fallback);
    // None is installed: the designed name is used after all, and Windows substitutes a font of
    // its own choice.
    return designed;
}

// The caller owns the font. ApplyFonts keeps it in a member and deletes it when a newer one has
// taken its place.
HFONT CreateFontOf(const formfacts::TFontFact& font, const std::wstring& face, UINT dpi) {
    LOGFONTW logFont{};
    logFont.lfHeight = formscaling::ScaledFontHeight(font.height, int(dpi));
    logFont.lfWeight = FW_NORMAL;
    logFont.lfCharSet = DEFAULT_CHARSET;
    logFont.lfQuality = DEFAULT_QUALITY;
    face.copy(logFont.lfFaceName, LF_FACESIZE - 1);
    return CreateFontIndirectW(&logFont);
}

// All zero when no DC can be had. The old font is selected back before the DC is released, so the
// font measured stays free to be deleted later.
TEXTMETRICW MetricsOf(HWND window, HFONT font) {
    TEXTMETRICW metrics{};
    if (HDC dc = GetDC(window)) {
        const HGDIOBJ old = SelectObject(dc, font);
        GetTextMetricsW(dc, &metrics);
        SelectObject(dc, old);
        ReleaseDC(window, dc);
    }
    return metrics;
}

int TextWidth(HWND window, HFONT font, const std::wstring& text) {
    SIZE size{};
    if (HDC dc = GetDC(window)) {
        const HGDIOBJ old = SelectObject(dc, font);
        GetTextExtentPoint32W(dc, text.c_str(), int(text.size()), &size);
        SelectObject(dc, old);
        ReleaseDC(window, dc);
    }
    return size.cx;
}

constexpr DWORD kFormStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
constexpr DWORD kFormExStyle = WS_EX_CONTROLPARENT;

// What the window's frame adds around a client area at these pixels per inch.
formgeometry::TMargins FrameMargins(UINT dpi) {
    RECT frame{0, 0, 0, 0};
    AdjustWindowRectExForDpi(&frame, kFormStyle, FALSE, kFormExStyle, dpi);
    return {-frame.left, -frame.top, frame.right, frame.bottom};
}

formgeometry::TRect RectOf(const formdesc::TControlFact& fact) {
    return {fact.left, fact.top, fact.width, fact.height};
}

// The controls that the window's least size keeps apart, as the form description places them.
formgeometry::TDesignedForm DesignedForm() {
    int tallestList = 0;
    for (const formdesc::TControlFact& fact : formdesc::kControls)
        if (fact.kind == TKind::CheckListBox) tallestList = std::max(tallestList, fact.height);
    const formdesc::TControlFact& form = formdesc::kControls[kFormIndex];
    return {{form.width, form.height},
            RectOf(Fact(TControlId::GroupBox1)),
            RectOf(Fact(TControlId::Button1)),
            RectOf(Fact(TControlId::ScrollBox1)),
            tallestList};
}

// The work area of the monitor at a point, or of the nearest one.
formgeometry::TRect WorkAreaAt(POINT point) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromPoint(point, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& area = monitor.rcWork;
    return {area.left, area.top, area.right - area.left, area.bottom - area.top};
}

// The announcer answers a screen reader's question with the text last announced.
LRESULT CALLBACK AnnouncerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                               DWORD_PTR data) {
    if (message == WM_GETOBJECT && static_cast<LONG>(lParam) == static_cast<LONG>(OBJID_CLIENT))
        return accessible::AlertClient(window, wParam, *reinterpret_cast<std::wstring*>(data));
    if (message == WM_NCDESTROY) RemoveWindowSubclass(window, &AnnouncerProc, kSubclassId);
    return DefSubclassProc(window, message, wParam, lParam);
}

// The close button passes Tab, Escape and Enter to the window first.
LRESULT CALLBACK ButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                            DWORD_PTR data) {
    if (message == WM_KEYDOWN) {
        auto* take = reinterpret_cast<std::function<bool(HWND, WPARAM, char32_t)>*>(data);
        if ((*take)(window, wParam, 0)) {
            DropTranslatedCharacter(window);
            return 0;
        }
    }
    if (message == WM_NCDESTROY) RemoveWindowSubclass(window, &ButtonProc, kSubclassId);
    return DefSubclassProc(window, message, wParam, lParam);
}

// The keyboard's Cut, Copy and Paste keys come as application commands, to the focused
// control first and then up to the window.
std::optional<int> AppCommandKey(LPARAM lParam) {
    switch (GET_APPCOMMAND_LPARAM(lParam)) {
        case APPCOMMAND_CUT:
            return form::kKeyCut;
        case APPCOMMAND_COPY:
            return form::kKeyCopy;
        case APPCOMMAND_PASTE:
            return form::kKeyPaste;
        default:
            return std::nullopt;
    }
}

}  // namespace

TMainForm::TMainForm(TMessageBoxFn messageBox)
    : messageBox_(std::move(messageBox)), title_(win32::ApplicationTitle(win32::ProgramPath())) {
    if (!messageBox_)
        messageBox_ = [](HWND owner, const std::wstring& text, const std::wstring& caption) {
            MessageBoxW(owner, text.c_str(), caption.c_str(), MB_OK);
        };
    static const bool registered = [] {
        WNDCLASSEXW form{};
        form.cbSize = sizeof form;
        form.lpfnWndProc = &TMainForm::Proc;
        form.hInstance = GetModuleHandleW(nullptr);
        form.hIcon = LoadIconW(form.hInstance, L"IDI_ICON1");
        form.hIconSm = static_cast<HICON>(
            LoadImageW(form.hInstance, L"IDI_ICON1", IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                       GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
        form.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
        form.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        form.lpszClassName = kFormClass;
        return RegisterClassExW(&form) != 0;
    }();
    (void)registered;

    const formdesc::TControlFact& form = formdesc::kControls[kFormIndex];
    const POINT designed{formfacts::kDesignedLeft, formfacts::kDesignedTop};
    handle_ = win32::CreateWindowChecked(kFormExStyle, kFormClass, form.caption, kFormStyle,
                                         designed.x, designed.y, form.width, form.height, nullptr,
                                         nullptr, GetModuleHandleW(nullptr), this);
    controls_[kFormIndex] = handle_;
    try {
        CreateControls();
    } catch (...) {
        // No destructor runs for a form that was never made: its window goes here, with the
        // controls made so far, while the members their procedures use still exist.
        DestroyWindow(handle_);
        throw;
    }

    // The window is laid out for the pixels per inch of the monitor it opens on, and opens as
    // large as designed where that fits its work area, else as large as fits.
    const UINT dpi = GetDpiForWindow(handle_);
    ApplyFonts(dpi);
    const formgeometry::TRect frame = formgeometry::OpeningFrame(
        {designed.x, designed.y}, {scale_(form.width), scale_(form.height)}, minimumClient_,
        FrameMargins(dpi), WorkAreaAt(designed));
    RECT before{};
    GetClientRect(handle_, &before);
    SetWindowPos(handle_, nullptr, frame.left, frame.top, frame.width, frame.height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    RECT after{};
    GetClientRect(handle_, &after);
    // A new size has laid the controls out already (WM_SIZE); the same size has not.
    if (after.right == before.right && after.bottom == before.bottom) Layout();

    lastFocus_ = field_->Handle();
}

TMainForm::~TMainForm() {
    // After a normal close handle_ is null and this is skipped. Otherwise the window goes now,
    // while field_, lists_ and takeKey_ still exist for the messages its controls get, and without
    // the hook, which would post a quit message.
    if (IsWindow(handle_)) {
        onDestroyed_ = nullptr;
        DestroyWindow(handle_);
    }
    // Deleted after the window, since the controls use these fonts until they are destroyed.
    if (windowFont_) DeleteObject(windowFont_);
    if (fieldFont_) DeleteObject(fieldFont_);
}

void TMainForm::Show(int how) {
    ShowWindow(handle_, how);
    UpdateWindow(handle_);
}

// Bytes count from 1 and the array from 0. A number out of range makes at() throw
// std::out_of_range; 0 does too, as it wraps to a huge index. CreateControls must have filled the
// entry.
TCheckListBox& TMainForm::ByteList(int byteNumber) const {
    return *lists_.at(static_cast<std::size_t>(byteNumber - 1));
}

void TMainForm::CreateControls() {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    for (std::size_t i = 1; i < std::size(formdesc::kControls); ++i) {
        const formdesc::TControlFact& fact = formdesc::kControls[i];
        const HWND parent = controls_[static_cast<std::size_t>(fact.parent)];
        HWND control = nullptr;
        switch (fact.kind) {
            case TKind::GroupBox:
                control = panels::CreateGroupBox(parent, fact.caption);
                break;
            case TKind::MaskEdit:
                field_ = std::make_unique<TMaskEdit>(parent);
                control = field_->Handle();
                break;
            case TKind::Button:
                control = win32::CreateWindowChecked(
                    0, WC_BUTTONW, fact.caption, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                    0, 0, 0, 0, parent, nullptr, instance, nullptr);
                break;
            case TKind::ScrollBox:
                control = panels::CreateScrollBox(parent);
                break;
            case TKind::ScrollContents:
                control = panels::ScrollContents(parent);
                break;
            case TKind::CheckListBox: {
                // CheckListBoxN shows status byte N.
                const std::wstring name = fact.name;
                const int byteNumber = std::stoi(name.substr(name.find_first_of(L"0123456789")));
                auto list = std::make_unique<TCheckListBox>(parent);
                control = list->Handle();
                lists_.at(static_cast<std::size_t>(byteNumber - 1)) = std::move(list);
                break;
            }
            case TKind::Label:
                control = win32::CreateWindowChecked(
                    0, WC_STATICW, fact.caption, WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 0,
                    0, 0, 0, parent, nullptr, instance, nullptr);
                break;
            case TKind::Form:
                break;
        }
        controls_[i] = control;
    }

    takeKey_ = [this](HWND from, WPARAM key, char32_t character) {
        return TakeKey(from, key, character);
    };
    const auto& takeKey = takeKey_;
    SetWindowSubclass(Control(TControlId::Button1), &ButtonProc, kSubclassId,
                      reinterpret_cast<DWORD_PTR>(&takeKey_));
    // Nothing to see: a screen reader reads it when it is announced.
    announcer_ = win32::CreateWindowChecked(0, WC_STATICW, L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0,
                                            handle_, nullptr, GetModuleHandleW(nullptr), nullptr);
    SetWindowSubclass(announcer_, &AnnouncerProc, kSubclassId,
                      reinterpret_cast<DWORD_PTR>(&announced_));

    core_ = std::make_unique<form::TFormCore>(*this, U32(formdesc::kEditMask),
                                              U32(formdesc::kInitialText));
    field_->SetAccessibleName(Fact(TControlId::GroupBox1).caption);
    field_->SetOnKey(takeKey);
    field_->SetCore(*core_);
    std::vector<std::wstring> menu;
    for (const form::TListMenuEntry& entry : form::kListMenu)
        menu.push_back(win32::Utf8ToWide(entry.text));

    const HWND scrollBox = Control(TControlId::ScrollBox1);
    panels::SetScrollStep(scrollBox, formfacts::kScrollStep);
    for (int n = 1; n <= status::kByteCount; ++n) {
        TCheckListBox& list = ByteList(n);
        const status::TByteLayout& layout = status::StatusLayout(n);
        std::vector<std::wstring> lines;
        for (const std::string_view line : layout.lines) lines.push_back(win32::Utf8ToWide(line));
        list.SetLines(lines);
        list.SetAccessibleName(win32::Utf8ToWide(form::ListAccessibleName(n)));
        list.SetOnKey(takeKey);
        list.SetOnToggle([this, n](int line) { core_->LineToggled(n, line); });
        list.SetOnPress([this, n, &list](int line, int x, form::TMouseButton button) {
            core_->ListPress(n, line, x, list.CheckBoxSize(), button);
        });
        list.SetMenu(menu, [this, n](std::size_t entry) {
            core_->ListCommand(n, form::kListMenu.at(entry).command, ClipboardText());
        });
        list.SetOnMouseUp([this, n](form::TMouseButton button, form::TShiftState shift, int x,
                                    int y) { core_->ListMouseUp(n, button, shift, x, y); });
        list.SetWheelTarget(scrollBox);
        list.SetOnFocus([this, n] { core_->ListFocused(n); });
    }
}

void TMainForm::ApplyFonts(UINT dpi) {
    HFONT windowFont =
        CreateFontOf(formfacts::kWindowFont,
                     FaceOf(formfacts::kWindowFont, formfacts::kWindowFontFallbacks), dpi);
    HFONT fieldFont = CreateFontOf(
        formfacts::kFieldFont, FaceOf(formfacts::kFieldFont, formfacts::kFieldFontFallbacks), dpi);
    // The form is designed for a 13-pixel line of its font; another line height scales it.
    scale_ = formscaling::GeometryScale(MetricsOf(handle_, windowFont).tmHeight);
    for (std::size_t i = 1; i < controls_.size(); ++i) {
        const HFONT font = formdesc::kControls[i].kind == TKind::MaskEdit ? fieldFont : windowFont;
        SendMessageW(controls_[i], WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        if (formdesc::kControls[i].kind == TKind::GroupBox)
            SendMessageW(panels::GroupFrame(controls_[i]), WM_SETFONT,
                         reinterpret_cast<WPARAM>(font), FALSE);
    }
    // Each line is as high as a line of text in the list's font.
    const int lineHeight = MetricsOf(handle_, windowFont).tmHeight;
    for (const auto& list : lists_) list->SetLineHeight(lineHeight);
    panels::SetContentsHeight(Control(TControlId::ScrollBox1),
                              scale_(Fact(TControlId::ScrollBox1Contents).height));
    // The scroll box's borders, as the system draws them at these pixels per inch.
    RECT borders{0, 0, 0, 0};
    AdjustWindowRectExForDpi(&borders, WS_CHILD, FALSE, WS_EX_CLIENTEDGE, dpi);
    minimumClient_ =
        formgeometry::MinimumClientSize(DesignedForm(), scale_, borders.bottom - borders.top);
    if (windowFont_) DeleteObject(windowFont_);
    if (fieldFont_) DeleteObject(fieldFont_);
    windowFont_ = windowFont;
    fieldFont_ = fieldFont;
}

SIZE TMainForm::DesignedClientSize(int control) const {
    const formdesc::TControlFact& fact = formdesc::kControls[control];
    return {scale_(fact.width), scale_(fact.height)};
}

// Goes through the table in order, so a parent already has its new size when its children are
// measured against it. It only reads scale_ and the fonts and can be run again at any time after
// ApplyFonts.
void TMainForm::Layout() {
    for (std::size_t i = 1; i < controls_.size(); ++i) {
        const formdesc::TControlFact& fact = formdesc::kControls[i];
        // Its children are still placed below, against the size that the box's own WM_SIZE has
        // given it.
        if (fact.kind == TKind::ScrollContents) continue;  // the scroll box places it
        RECT parent{};
        GetClientRect(controls_[static_cast<std::size_t>(fact.parent)], &parent);
        // The margins come from the parent's designed size, not its present one: in a parent
        // designed 400 wide, a control at 300 with a width of 80 passes 400 - 380 = 20, whatever
        // the window measures now.
        const SIZE designed = DesignedClientSize(fact.parent);
        int left = scale_(fact.left), top = scale_(fact.top);
        int width = scale_(fact.width), height = scale_(fact.height);
        if (fact.kind == TKind::Label)  // as wide as its caption in whatever font it got
            width = TextWidth(controls_[i], windowFont_, fact.caption);
        // An anchored control keeps its designed distance to the right and bottom edges.
        const formgeometry::TSpan x = formgeometry::Anchored(
            {left, width}, fact.anchors & formdesc::akLeft, fact.anchors & formdesc::akRight,
            parent.right, designed.cx - (left + width));
        const formgeometry::TSpan y = formgeometry::Anchored(
            {top, height}, fact.anchors & formdesc::akTop, fact.anchors & formdesc::akBottom,
            parent.bottom, designed.cy - (top + height));
        SetWindowPos(controls_[i], nullptr, x.start, y.start, x.length, y.length,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

bool TMainForm::TakeKey(HWND from, WPARAM key, char32_t character) {
    switch (key) {
        case VK_TAB: {
            if (GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0) return false;
            const bool back = GetKeyState(VK_SHIFT) < 0;
            constexpr std::size_t count = std::size(formdesc::kTabOrder);
            std::size_t at = count;
            for (std::size_t i = 0; i < count; ++i)
                if (Control(formdesc::kTabOrder[i]) == from) at = i;
            SetFocus(Control(formdesc::kTabOrder[form::TabNeighbour(at, count, back)]));
            // Keyboard users see where the focus is from now on.
            SendMessageW(handle_, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
            return true;
        }
        default: {
            int byteNumber = 0;
            for (int n = 1; n <= status::kByteCount; ++n)
                if (ByteList(n).Handle() == from) byteNumber = n;
            const form::TFocus focus = from == field_->Handle() ? form::TFocus::Field
                                       : byteNumber > 0         ? form::TFocus::List
                                                                : form::TFocus::Button;
            const form::TKeyOutcome outcome = core_->Key(focus, byteNumber, static_cast<int>(key),
                                                         win32::ShiftState(), character);
            if (outcome == form::TKeyOutcome::PasteWanted)
                core_->Paste(focus, byteNumber, ClipboardText());
            return outcome != form::TKeyOutcome::Ignored;
        }
    }
}

LRESULT CALLBACK TMainForm::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<TMainForm*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // Some messages come before WM_NCCREATE, when no pointer is stored yet, and others after
    // WM_DESTROY has cleared handle_. Both kinds get the default handling.
    if (!self || !self->handle_) return DefWindowProcW(window, message, wParam, lParam);
    return self->Handle(message, wParam, lParam);
}

LRESULT TMainForm::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SIZE:
            Layout();
            return 0;
        case WM_GETMINMAXINFO: {
            // Never so small that Закрыть covers the field or no whole list shows.
            const formgeometry::TMargins frame = FrameMargins(GetDpiForWindow(handle_));
            auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
            limits->ptMinTrackSize = {minimumClient_.width + frame.left + frame.right,
                                      minimumClient_.height + frame.top + frame.bottom};
            return 0;
        }
        case WM_DPICHANGED: {
            ApplyFonts(HIWORD(wParam));
            const auto* suggested = reinterpret_cast<const RECT*>(lParam);
            SetWindowPos(handle_, nullptr, suggested->left, suggested->top,
                         suggested->right - suggested->left, suggested->bottom - suggested->top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
            Layout();
            return 0;
        }
        case WM_ACTIVATE:
            // The control that had the focus gets it back when the window is active again
            // (after a message box, say).
            if (LOWORD(wParam) == WA_INACTIVE) {
                const HWND focus = GetFocus();
                if (focus && IsChild(handle_, focus)) lastFocus_ = focus;
            } else if (lastFocus_ && IsWindow(lastFocus_)) {
                SetFocus(lastFocus_);
            }
            return 0;
        case WM_SETFOCUS:
            if (lastFocus_ && IsWindow(lastFocus_)) SetFocus(lastFocus_);
            return 0;
        case WM_COMMAND:
            if (reinterpret_cast<HWND>(lParam) == Control(TControlId::Button1) &&
                HIWORD(wParam) == BN_CLICKED) {
                core_->Button1Click();
                return 0;
            }
            break;
        case WM_APPCOMMAND:
            if (const std::optional<int> key = AppCommandKey(lParam)) {
                const HWND focus = GetFocus();
                if (focus && IsChild(handle_, focus)) TakeKey(focus, static_cast<WPARAM>(*key), 0);
                return TRUE;
            }
            break;
        case WM_CLOSE:
            DestroyWindow(handle_);
            return 0;
        case WM_DESTROY: {
            handle_ = nullptr;
            if (auto hook = onDestroyed_) hook();
            return 0;
        }
        default:
            break;
    }
    return DefWindowProcW(handle_, message, wParam, lParam);
}

void TMainForm::ShowField(const TMaskText& field) {
    field_->Show(field);
}

void TMainForm::ShowCheck(int byteNumber, int line, bool checked) {
    ByteList(byteNumber).SetChecked(line, checked);
}

void TMainForm::ShowListSelection(int byteNumber, int current, bool selected) {
    // A current line that is not selected is the list box's own caret: at its top line until a
    // line is selected, and after the selection is cleared.
    ByteList(byteNumber).ShowSelection(selected ? current : -1);
}

void TMainForm::ScrollListIntoView(int byteNumber) {
    panels::EnsureVisible(Control(TControlId::ScrollBox1), ByteList(byteNumber).Handle());
}

void TMainForm::ShowMessage(const std::string& utf8) {
    // Has to be a named object that lives until the box is closed. A temporary would lift the
    // block before the box opens.
    const TModalInputBlock block(handle_);
    messageBox_(handle_, win32::Utf8ToWide(utf8), title_);
}

void TMainForm::SetClipboard(std::u32string_view text) {
    // Windows' text ends its lines in CR LF.
    std::wstring wide;
    // "a\nb" becomes "a\r\nb". The text must come with bare LF line ends, since a CR already there
    // would be doubled.
    for (const wchar_t unit : win32::U32ToWide(text)) {
        if (unit == L'\n') wide += L'\r';
        wide += unit;
    }
    win32::SetClipboardText(handle_, wide);
}

std::u32string TMainForm::ClipboardText() const {
    return win32::WideToU32(win32::ClipboardText(handle_));
}

void TMainForm::Announce(std::u32string_view text) {
    // The field's value changed from outside it: its own event for whoever follows it, and the
    // text as an alert, which screen readers speak wherever the focus is.
    NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, field_->Handle(), OBJID_CLIENT, CHILDID_SELF);
    announced_ = win32::U32ToWide(text);
    if (announcer_) NotifyWinEvent(EVENT_SYSTEM_ALERT, announcer_, OBJID_CLIENT, CHILDID_SELF);
}

// SendMessageW is synchronous: when it returns, the window is destroyed and handle_ is null,
// though the object itself lives until RunMainForm lets it go.
void TMainForm::Close() {
    SendMessageW(handle_, WM_CLOSE, 0, 0);
}

// Returns the quit code, 0 after a normal close, or 1 when the window could not be made.
int RunMainForm(int how, TMainForm::TMessageBoxFn messageBox) {
    MSG message{};
    try {
        TMainForm form;
        MainForm = &form;
        // Set only now, so that a window destroyed by a failed construction posts no quit message;
        // one left in the queue would end the error box below as soon as it opened.
        form.SetOnDestroyed([] { PostQuitMessage(0); });
        form.Show(how);
        // Above 0 ends the loop both for WM_QUIT (0) and for an error (-1).
        while (GetMessageW(&message, nullptr, 0, 0) > 0) {
            // Must precede the dispatch: the field and the button take a key's character off the
            // queue while they handle the key itself.
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        MainForm = nullptr;
    } catch (const std::system_error& error) {  // only the form's making throws it
        // The system's code, when it gave one, for whoever looks into it.
        std::wstring text = L"Не удалось открыть окно программы";
        if (const int code = error.code().value())
            text.append(L" (ошибка Windows ").append(std::to_wstring(code)).append(L")");
        text += L'.';
        const std::wstring caption = win32::ApplicationTitle(win32::ProgramPath());
        if (messageBox)
            messageBox(nullptr, text, caption);
        else
            MessageBoxW(nullptr, text.c_str(), caption.c_str(), MB_OK | MB_ICONERROR);
        return 1;
    }
    return static_cast<int>(message.wParam);
}
