#include "UMain.h"

#include <commctrl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "AccessibleNames.h"
#include "CheckListBox.h"
#include "FormFacts.h"
#include "MaskEdit.h"
#include "ModalInput.h"
#include "Panels.h"
#include "StatusLayout.h"
#include "Win32Text.h"

TMainForm* MainForm = nullptr;

namespace {

using formdesc::Fact;
using formdesc::TControlId;
using formdesc::TKind;

constexpr wchar_t kFormClass[] = L"TMainForm";
constexpr UINT_PTR kSubclassId = 1;
constexpr int kFormIndex = 0;

std::u32string U32(const wchar_t* text) {
    return win32::WideToU32(text);
}

bool IsInstalled(const std::wstring& face) {
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    face.copy(wanted.lfFaceName, LF_FACESIZE - 1);
    bool found = false;
    const HDC dc = GetDC(nullptr);
    EnumFontFamiliesExW(
        dc, &wanted,
        [](const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) -> int {
            *reinterpret_cast<bool*>(found) = true;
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
    return designed;
}

HFONT CreateFontOf(const formfacts::TFontFact& font, const std::wstring& face, UINT dpi) {
    LOGFONTW logFont{};
    logFont.lfHeight = formscaling::ScaledFontHeight(font.height, int(dpi));
    logFont.lfWeight = FW_NORMAL;
    logFont.lfCharSet = DEFAULT_CHARSET;
    logFont.lfQuality = DEFAULT_QUALITY;
    face.copy(logFont.lfFaceName, LF_FACESIZE - 1);
    return CreateFontIndirectW(&logFont);
}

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

// Where the frame goes: its designed place when the whole frame fits into the work area of
// the monitor there; otherwise the least move that brings it in, or on an axis where it is
// larger than the area, the area's top-left corner.
POINT FramePosition(POINT designed, SIZE frame) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromPoint(designed, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& area = monitor.rcWork;
    const auto place = [](LONG at, LONG size, LONG low, LONG high) {
        if (size >= high - low) return low;
        return std::clamp(at, low, high - size);
    };
    return {place(designed.x, frame.cx, area.left, area.right),
            place(designed.y, frame.cy, area.top, area.bottom)};
}

// The close button passes Tab, Escape and Enter to the window first.
LRESULT CALLBACK ButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                            DWORD_PTR data) {
    if (message == WM_KEYDOWN) {
        auto* take = reinterpret_cast<std::function<bool(HWND, WPARAM)>*>(data);
        if ((*take)(window, wParam)) {
            DropTranslatedCharacter(window);
            return 0;
        }
    }
    if (message == WM_NCDESTROY) RemoveWindowSubclass(window, &ButtonProc, kSubclassId);
    return DefSubclassProc(window, message, wParam, lParam);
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
    handle_ =
        CreateWindowExW(WS_EX_CONTROLPARENT, kFormClass, form.caption,
                        WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, designed.x, designed.y, form.width,
                        form.height, nullptr, nullptr, GetModuleHandleW(nullptr), this);
    controls_[kFormIndex] = handle_;
    CreateControls();

    // The window is laid out for the pixels per inch of the monitor it opens on.
    const UINT dpi = GetDpiForWindow(handle_);
    ApplyFonts(dpi);
    RECT frame{0, 0, scale_(form.width), scale_(form.height)};
    AdjustWindowRectExForDpi(&frame, WS_OVERLAPPEDWINDOW, FALSE, WS_EX_CONTROLPARENT, dpi);
    const SIZE size{frame.right - frame.left, frame.bottom - frame.top};
    const POINT at = FramePosition(designed, size);
    SetWindowPos(handle_, nullptr, at.x, at.y, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    Layout();

    lastFocus_ = field_->Handle();
    FormCreate();
}

TMainForm::~TMainForm() {
    if (IsWindow(handle_)) {
        onDestroyed_ = nullptr;
        DestroyWindow(handle_);
    }
    if (windowFont_) DeleteObject(windowFont_);
    if (fieldFont_) DeleteObject(fieldFont_);
}

void TMainForm::Show(int how) {
    ShowWindow(handle_, how);
    UpdateWindow(handle_);
}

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
                field_ = std::make_unique<TMaskEdit>(parent, U32(formdesc::kEditMask),
                                                     U32(formdesc::kInitialText));
                control = field_->Handle();
                break;
            case TKind::Button:
                control = CreateWindowExW(0, WC_BUTTONW, fact.caption,
                                          WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 0,
                                          0, 0, parent, nullptr, instance, nullptr);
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
                control = CreateWindowExW(0, WC_STATICW, fact.caption,
                                          WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 0, 0, 0, 0,
                                          parent, nullptr, instance, nullptr);
                break;
            case TKind::Form:
                break;
        }
        controls_[i] = control;
    }

    takeKey_ = [this](HWND from, WPARAM key) { return TakeKey(from, key); };
    const auto& takeKey = takeKey_;
    SetWindowSubclass(Control(TControlId::Button1), &ButtonProc, kSubclassId,
                      reinterpret_cast<DWORD_PTR>(&takeKey_));

    field_->SetAccessibleName(Fact(TControlId::GroupBox1).caption);
    field_->SetOnFormKey(takeKey);
    field_->SetOnKeyDown(
        [this](int& key, form::TShiftState shift) { MaskEdit1KeyDown(key, shift); });
    field_->SetOnKeyPress([this](char32_t& key) { MaskEdit1KeyPress(key); });
    field_->SetOnChange([this] { MaskEdit1Change(); });

    const HWND scrollBox = Control(TControlId::ScrollBox1);
    panels::SetScrollStep(scrollBox, formfacts::kScrollStep);
    for (int n = 1; n <= status::kByteCount; ++n) {
        TCheckListBox& list = ByteList(n);
        const status::TByteLayout& layout = status::StatusLayout(n);
        std::vector<std::wstring> lines;
        for (const std::string_view line : layout.lines) lines.push_back(win32::Utf8ToWide(line));
        list.SetLines(lines);
        list.SetAccessibleName(win32::Utf8ToWide(form::ListAccessibleName(n)));
        list.SetOnFormKey(takeKey);
        list.SetOnClickCheck([this] { CheckListBox1ClickCheck(); });
        list.SetWheelTarget(scrollBox);
        // A list that receives the focus is scrolled into view, however the focus came.
        list.SetOnFocus(
            [scrollBox, handle = list.Handle()] { panels::EnsureVisible(scrollBox, handle); });
    }
    // Mouse-up only on the list of byte 1: see CheckListBox1MouseUp.
    ByteList(1).SetOnMouseUp([this](TCheckListBox& sender, form::TMouseButton button,
                                    form::TShiftState shift, int x,
                                    int y) { CheckListBox1MouseUp(sender, button, shift, x, y); });

    logic_ = std::make_unique<form::TFormLogic>(
        *field_, [this](const std::string& message) { ShowMessage(message); });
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
    if (windowFont_) DeleteObject(windowFont_);
    if (fieldFont_) DeleteObject(fieldFont_);
    windowFont_ = windowFont;
    fieldFont_ = fieldFont;
}

SIZE TMainForm::DesignedClientSize(int control) const {
    const formdesc::TControlFact& fact = formdesc::kControls[control];
    return {scale_(fact.width), scale_(fact.height)};
}

void TMainForm::Layout() {
    for (std::size_t i = 1; i < controls_.size(); ++i) {
        const formdesc::TControlFact& fact = formdesc::kControls[i];
        if (fact.kind == TKind::ScrollContents) continue;  // the scroll box places it
        RECT parent{};
        GetClientRect(controls_[static_cast<std::size_t>(fact.parent)], &parent);
        const SIZE designed = DesignedClientSize(fact.parent);
        int left = scale_(fact.left), top = scale_(fact.top);
        int width = scale_(fact.width), height = scale_(fact.height);
        if (fact.kind == TKind::Label)  // as wide as its caption in whatever font it got
            width = TextWidth(controls_[i], windowFont_, fact.caption);
        // An anchored control keeps its designed distance to the right and bottom edges.
        if (fact.anchors & formdesc::akRight) {
            const int right = parent.right - (designed.cx - (left + width));
            if (fact.anchors & formdesc::akLeft)
                width = std::max(0, right - left);
            else
                left = right - width;
        }
        if (fact.anchors & formdesc::akBottom) {
            const int bottom = parent.bottom - (designed.cy - (top + height));
            if (fact.anchors & formdesc::akTop)
                height = std::max(0, bottom - top);
            else
                top = bottom - height;
        }
        SetWindowPos(controls_[i], nullptr, left, top, width, height,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

bool TMainForm::TakeKey(HWND from, WPARAM key) {
    switch (key) {
        case VK_TAB: {
            if (GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0) return false;
            const bool back = GetKeyState(VK_SHIFT) < 0;
            constexpr auto count = static_cast<int>(std::size(formdesc::kTabOrder));
            int at = 0;
            for (int i = 0; i < count; ++i)
                if (Control(formdesc::kTabOrder[i]) == from) at = i;
            SetFocus(Control(formdesc::kTabOrder[(at + (back ? count - 1 : 1)) % count]));
            // Keyboard users see where the focus is from now on.
            SendMessageW(handle_, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
            return true;
        }
        case VK_ESCAPE:
            // The field keeps Escape while it holds the user's edits (its modified flag).
            if (from == field_->Handle() && field_->Modified()) return false;
            Button1Click();
            return true;
        case VK_RETURN:
            if (from != Control(TControlId::Button1)) return false;
            Button1Click();
            return true;
        default:
            return false;
    }
}

void TMainForm::ShowMessage(const std::string& utf8) {
    const TModalInputBlock block(handle_);
    messageBox_(handle_, win32::Utf8ToWide(utf8), title_);
}

LRESULT CALLBACK TMainForm::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<TMainForm*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self || !self->handle_) return DefWindowProcW(window, message, wParam, lParam);
    return self->Handle(message, wParam, lParam);
}

LRESULT TMainForm::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SIZE:
            Layout();
            return 0;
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
                Button1Click();
                return 0;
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

void TMainForm::FormCreate() {
    std::array<form::IFlagList*, status::kByteCount> lists{};
    for (std::size_t i = 0; i < lists.size(); ++i) lists[i] = lists_[i].get();
    logic_->FormCreate(lists);
}

void TMainForm::Button1Click() {
    SendMessageW(handle_, WM_CLOSE, 0, 0);
}

void TMainForm::MaskEdit1Change() {
    logic_->MaskEdit1Change();
}

void TMainForm::MaskEdit1KeyDown(int& key, form::TShiftState shift) {
    form::TFormLogic::MaskEdit1KeyDown(key, shift);
}

void TMainForm::MaskEdit1KeyPress(char32_t& key) {
    form::TFormLogic::MaskEdit1KeyPress(key);
}

void TMainForm::CheckListBox1ClickCheck() {
    logic_->CheckListBox1ClickCheck();
}

void TMainForm::CheckListBox1MouseUp(TCheckListBox& sender, form::TMouseButton button,
                                     form::TShiftState shift, int x, int y) {
    form::TFormLogic::CheckListBox1MouseUp(sender, button, shift, x, y);
}
