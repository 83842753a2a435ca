#include "MaskEdit.h"

#include <commctrl.h>
#include <windowsx.h>

#include <cstdlib>
#include <vector>

#include "Accessible.h"
#include "Win32Text.h"

namespace {

constexpr UINT_PTR kSubclassId = 1;

std::wstring ClipboardText(HWND owner) {
    std::wstring text;
    if (!OpenClipboard(owner)) return text;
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
    const SIZE_T bytes = (text.size() + 1) * sizeof(wchar_t);
    if (HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
        if (void* chars = GlobalLock(block)) {
            memcpy(chars, text.c_str(), bytes);
            GlobalUnlock(block);
            if (!SetClipboardData(CF_UNICODETEXT, block)) GlobalFree(block);
        } else {
            GlobalFree(block);
        }
    }
    CloseClipboard();
}

}  // namespace

void DropTranslatedCharacter(HWND window) {
    // TranslateMessage queues a key's character before the key itself is dispatched.
    MSG character;
    PeekMessageW(&character, window, WM_CHAR, WM_CHAR, PM_REMOVE | PM_NOYIELD);
}

TMaskEdit::TMaskEdit(HWND parent, std::u32string_view mask, std::u32string_view text)
    : model_(TEditMask(mask), text) {
    handle_ = CreateWindowExW(WS_EX_CLIENTEDGE, WC_EDITW, L"",
                              WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL, 0, 0,
                              0, 0, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
    // Longer texts than the template are never entered; the limit only keeps the control from
    // refusing a text the model shows (a pasted emoji takes two UTF-16 units).
    SendMessageW(handle_, EM_SETLIMITTEXT, 0, 0);
    SetWindowSubclass(handle_, &TMaskEdit::Proc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
    ShowModel();
}

TMaskEdit::~TMaskEdit() {
    if (IsWindow(handle_)) RemoveWindowSubclass(handle_, &TMaskEdit::Proc, kSubclassId);
}

void TMaskEdit::SetEditText(std::u32string_view text) {
    model_.WriteEditText(text, [this] { ReportChange(); });
}

void TMaskEdit::CutToClipboard() {
    if (model_.SelLength() == 0) return;
    CopyToClipboard();
    model_.Cut([this] { ReportChange(); });
    ShowModel();
}

void TMaskEdit::CopyToClipboard() const {
    const std::u32string selected = model_.SelectedText();
    if (!selected.empty()) SetClipboardText(handle_, win32::U32ToWide(selected));
}

void TMaskEdit::PasteFromClipboard() {
    model_.Paste(win32::WideToU32(ClipboardText(handle_)), [this] { ReportChange(); });
    ShowModel();
}

LRESULT CALLBACK TMaskEdit::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                 DWORD_PTR data) {
    auto* self = reinterpret_cast<TMaskEdit*>(data);
    if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(window, &TMaskEdit::Proc, kSubclassId);
        self->handle_ = nullptr;
        return DefSubclassProc(window, message, wParam, lParam);
    }
    return self->Handle(message, wParam, lParam);
}

LRESULT TMaskEdit::Default(UINT message, WPARAM wParam, LPARAM lParam) {
    return DefSubclassProc(handle_, message, wParam, lParam);
}

LRESULT TMaskEdit::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_KEYDOWN: {
            // Escape stays with the field while it holds the user's edits (see the window).
            if (onFormKey_ && onFormKey_(handle_, wParam)) {
                DropTranslatedCharacter(handle_);
                return 0;
            }
            if (wParam == VK_APPS) return Default(message, wParam, lParam);
            int key = static_cast<int>(wParam);
            const form::TShiftState shift = win32::ShiftState();
            if (onKeyDown_) onKeyDown_(key, shift);
            // A key refused on its way down still produces its character (Backspace gives
            // code 8); a key the field handles produces none.
            if (key != 0 && HandleKey(static_cast<WPARAM>(key), shift))
                DropTranslatedCharacter(handle_);
            return 0;  // the control's own editing keys never see a key
        }
        case WM_CHAR: {
            const auto unit = static_cast<wchar_t>(wParam);
            if (unit >= 0xD800 && unit <= 0xDBFF) {
                highSurrogate_ = unit;
                return 0;
            }
            char32_t ch = unit;
            if (unit >= 0xDC00 && unit <= 0xDFFF && highSurrogate_)
                ch = 0x10000 + ((char32_t(highSurrogate_) - 0xD800) << 10) + (unit - 0xDC00);
            highSurrogate_ = 0;
            TypeCharacter(ch);
            return 0;
        }
        case WM_KEYUP:
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            if (GetFocus() != handle_) SetFocus(handle_);
            model_.ClickAt(CharacterAt(GET_X_LPARAM(lParam)));
            dragging_ = true;
            SetCapture(handle_);
            ShowModel();
            return 0;
        case WM_MOUSEMOVE:
            if (dragging_ && (wParam & MK_LBUTTON)) {
                model_.DragTo(BoundaryAt(GET_X_LPARAM(lParam)));
                ShowModel();
            }
            return 0;
        case WM_LBUTTONUP:
            if (dragging_) {
                dragging_ = false;
                ReleaseCapture();
            }
            return 0;
        case WM_CAPTURECHANGED:
            dragging_ = false;
            return Default(message, wParam, lParam);
        case WM_SETFOCUS: {
            const LRESULT result = Default(message, wParam, lParam);
            ShowModel();  // entering the field keeps the selection it had: no select-all
            return result;
        }
        // The commands of the control's own context menu, and the same requests from any
        // other program, go through the mask rules.
        case WM_SETFONT: {
            // Narrow margins, as the field was designed with: the 17 characters leave room
            // behind the last one for a click there.
            const LRESULT result = Default(message, wParam, lParam);
            Default(EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(1, 1));
            return result;
        }
        case WM_CUT:
            CutToClipboard();
            return 0;
        case WM_COPY:
            CopyToClipboard();
            return 0;
        case WM_PASTE:
            PasteFromClipboard();
            return 0;
        case WM_CLEAR:  // Delete: blanks the selection as a cut does, the clipboard untouched
            model_.Cut([this] { ReportChange(); });
            ShowModel();
            return 0;
        case WM_UNDO:
        case EM_UNDO:  // the field keeps no undo history
            return FALSE;
        case EM_CANUNDO:
            return FALSE;
        case EM_SETSEL: {
            const auto start = static_cast<int>(wParam);
            const auto end = static_cast<int>(lParam);
            if (start == 0 && end == -1) {
                model_.SelectAll();
            } else if (start >= 0) {
                model_.ClickAt(ToCharacters(std::size_t(start)));
                if (end > start) model_.DragTo(ToCharacters(std::size_t(end)));
            }
            ShowModel();
            return 0;
        }
        case EM_REPLACESEL:  // text from another program: written as a paste of it
            if (lParam) {
                model_.Paste(win32::WideToU32(reinterpret_cast<const wchar_t*>(lParam)),
                             [this] { ReportChange(); });
                ShowModel();
            }
            return 0;
        case WM_SETTEXT:  // from another program: written as a whole
            SetEditText(win32::WideToU32(lParam ? reinterpret_cast<const wchar_t*>(lParam) : L""));
            return TRUE;
        case WM_GETOBJECT:
            if (static_cast<LONG>(lParam) == static_cast<LONG>(OBJID_CLIENT) &&
                !accessibleName_.empty())
                return accessible::NamedClient(handle_, wParam, accessibleName_);
            break;
        default:
            break;
    }
    return Default(message, wParam, lParam);
}

bool TMaskEdit::HandleKey(WPARAM key, form::TShiftState shift) {
    const bool withShift = shift & form::ssShift;
    const bool ctrl = (shift & form::ssCtrl) && !(shift & form::ssAlt);
    switch (key) {
        case VK_LEFT:
            model_.Left(withShift);
            break;
        case VK_RIGHT:
            model_.Right(withShift);
            break;
        case VK_HOME:
            model_.Home(withShift);
            break;
        case VK_END:
            model_.End(withShift);
            break;
        case VK_UP:
        case VK_DOWN:
        case VK_PRIOR:
        case VK_NEXT:
            return true;
        case VK_INSERT:
            if (withShift)
                PasteFromClipboard();
            else if (ctrl)
                CopyToClipboard();
            return true;
        case 'C':
        case 'V':
        case 'X':
        case 'Z':
            if (!ctrl) return false;
            if (key == 'C') CopyToClipboard();
            if (key == 'V') PasteFromClipboard();
            if (key == 'X') CutToClipboard();
            return true;  // Ctrl+Z: the field keeps no undo history
        default:
            return false;
    }
    ShowModel();
    return true;
}

void TMaskEdit::TypeCharacter(char32_t ch) {
    if (onKeyPress_) onKeyPress_(ch);
    if (ch == 0) return;
    model_.Type(ch, [this] { ReportChange(); });
    ShowModel();
}

void TMaskEdit::ShowModel() {
    if (!handle_) return;
    const std::wstring text = win32::U32ToWide(model_.EditText());
    if (win32::WindowText(handle_) != text)
        Default(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    const std::size_t start = ToUtf16(model_.SelStart());
    const std::size_t end = ToUtf16(model_.SelStart() + model_.SelLength());
    Default(EM_SETSEL, start, static_cast<LPARAM>(end));
}

void TMaskEdit::ReportChange() {
    ShowModel();
    if (onChange_) onChange_();
}

std::vector<int> TMaskEdit::Boundaries() {
    // Where each character starts and where the last one ends, as the control lays them out:
    // the font may lack a fixed pitch where the designed face is missing.
    const std::size_t length = ToUtf16(model_.EditText().size());
    std::vector<int> x;
    for (std::size_t i = 0; i < length; ++i)
        x.push_back(static_cast<short>(LOWORD(Default(EM_POSFROMCHAR, i, 0))));
    // Past the last character the control may report nothing (Wine): its width tells.
    SIZE last{};
    if (HDC dc = GetDC(handle_)) {
        const HGDIOBJ old =
            SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(handle_, WM_GETFONT, 0, 0)));
        const std::wstring text = win32::WindowText(handle_);
        if (!text.empty()) GetTextExtentPoint32W(dc, &text.back(), 1, &last);
        SelectObject(dc, old);
        ReleaseDC(handle_, dc);
    }
    x.push_back(x.empty() ? 0 : x.back() + last.cx);
    return x;
}

std::size_t TMaskEdit::BoundaryAt(int x) {
    const std::vector<int> boundaries = Boundaries();
    std::size_t nearest = 0;
    for (std::size_t i = 1; i < boundaries.size(); ++i)
        if (std::abs(boundaries[i] - x) < std::abs(boundaries[nearest] - x)) nearest = i;
    return ToCharacters(nearest);
}

std::size_t TMaskEdit::CharacterAt(int x) {
    const std::vector<int> boundaries = Boundaries();
    std::size_t cell = 0;
    while (cell + 1 < boundaries.size() && x >= boundaries[cell + 1]) ++cell;
    return ToCharacters(cell);
}

std::size_t TMaskEdit::ToCharacters(std::size_t utf16) const {
    const std::u32string& text = model_.EditText();
    std::size_t characters = 0;
    for (std::size_t units = 0; characters < text.size() && units < utf16; ++characters)
        units += text[characters] > 0xFFFF ? 2 : 1;
    return characters;
}

std::size_t TMaskEdit::ToUtf16(std::size_t characters) const {
    const std::u32string& text = model_.EditText();
    std::size_t units = 0;
    for (std::size_t i = 0; i < characters && i < text.size(); ++i)
        units += text[i] > 0xFFFF ? 2 : 1;
    return units;
}
