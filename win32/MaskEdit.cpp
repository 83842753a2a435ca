#include "MaskEdit.h"

#include <commctrl.h>
#include <windowsx.h>

#include <cstdlib>
#include <vector>

#include "Accessible.h"
#include "Created.h"
#include "Win32Text.h"

namespace {

constexpr UINT_PTR kSubclassId = 1;

// The character that TranslateMessage made of the key being handled, taken off the queue
// (0 for none). TranslateMessage queues it before the key itself is dispatched.
char32_t TakeTranslatedCharacter(HWND window) {
    char32_t taken = 0;
    for (int unit = 0; unit < 2; ++unit) {
        MSG character;
        if (!PeekMessageW(&character, window, WM_CHAR, WM_CHAR, PM_REMOVE | PM_NOYIELD)) break;
        if (character.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(character.wParam));  // peeked whatever the filter
            break;
        }
        const auto code = static_cast<char16_t>(character.wParam);
        if (unit == 1) {
            if (code >= 0xDC00 && code <= 0xDFFF)
                return 0x10000 + ((taken - 0xD800) << 10) + (code - 0xDC00);
            return U'\uFFFD';  // a lone high surrogate is no character
        }
        taken = code;
        if (code < 0xD800 || code > 0xDBFF) break;  // not the first half of a pair
    }
    return (taken >= 0xD800 && taken <= 0xDFFF) ? U'\uFFFD' : taken;
}

}  // namespace

void DropTranslatedCharacter(HWND window) {
    TakeTranslatedCharacter(window);
}

TMaskEdit::TMaskEdit(HWND parent) {
    handle_ =
        win32::CreateWindowChecked(WS_EX_CLIENTEDGE, WC_EDITW, L"",
                                   WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL, 0,
                                   0, 0, 0, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
    // Longer texts than the template are never entered; the limit only keeps the control from
    // refusing a text the model shows (a pasted emoji takes two UTF-16 units).
    SendMessageW(handle_, EM_SETLIMITTEXT, 0, 0);
    SetWindowSubclass(handle_, &TMaskEdit::Proc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
}

TMaskEdit::~TMaskEdit() {
    if (IsWindow(handle_)) RemoveWindowSubclass(handle_, &TMaskEdit::Proc, kSubclassId);
}

void TMaskEdit::SetCore(form::TFormCore& core) {
    core_ = &core;
    Show(core.Field());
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
    if (!core_) return Default(message, wParam, lParam);
    switch (message) {
        case WM_KEYDOWN: {
            if (wParam == VK_APPS) return Default(message, wParam, lParam);
            // The key and its character go as one command, taken off the queue before anything
            // runs: a key the core handles (Ctrl+X) must not type its character, not even
            // inside the loop of a message box that the key's command opens.
            const char32_t character = TakeTranslatedCharacter(handle_);
            if (onKey_) onKey_(handle_, wParam, character);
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
            core_->FieldCharacter(ch);
            return 0;
        }
        case WM_SYSKEYDOWN:
            // With Alt held, the field's own keys (arrows, Home, End, Insert) do what the core
            // says. The message still goes on: the system keeps its Alt keys (Alt+F4,
            // Alt+Space, Alt+Esc, a lone Alt), and the control does nothing with these.
            if (onKey_) onKey_(handle_, wParam, 0);
            return Default(message, wParam, lParam);
        case WM_KEYUP:
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            if (GetFocus() != handle_) SetFocus(handle_);
            dragging_ = true;
            SetCapture(handle_);
            core_->FieldPress(Boundaries(), GET_X_LPARAM(lParam));
            return 0;
        case WM_MOUSEMOVE:
            if (dragging_ && (wParam & MK_LBUTTON))
                core_->FieldDragTo(Boundaries(), GET_X_LPARAM(lParam));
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
            Show(Model());  // entering the field keeps the selection it had: no select-all
            return result;
        }
        case WM_SETFONT: {
            // Narrow margins, as the field was designed with: the 17 characters leave room
            // behind the last one for a click there.
            const LRESULT result = Default(message, wParam, lParam);
            Default(EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(1, 1));
            return result;
        }
        case WM_CONTEXTMENU:
            ShowMenu(lParam);
            return 0;
        // The same requests as the menu's from any other program go to the core.
        case WM_CUT:
            core_->FieldCut();
            return 0;
        case WM_COPY:
            core_->FieldCopy();
            return 0;
        case WM_PASTE:
            core_->FieldPasteText(Clipboard());
            return 0;
        case WM_CLEAR:  // Delete: blanks the selection as a cut does, the clipboard untouched
            core_->FieldClear();
            return 0;
        case WM_UNDO:
        case EM_UNDO:  // the field keeps no undo history
            return FALSE;
        case EM_CANUNDO:
            return FALSE;
        case EM_GETMODIFY:  // the user's own edits, as the core counts them
            return Model().Modified() ? TRUE : FALSE;
        case EM_SETSEL: {
            const auto start = static_cast<int>(wParam);
            const auto end = static_cast<int>(lParam);
            if (start == 0 && end == -1)
                core_->FieldSelectAll();
            else if (start >= 0)
                core_->FieldSelect(Model().ToCharacters(std::size_t(start)),
                                   end > start ? Model().ToCharacters(std::size_t(end)) : 0);
            return 0;
        }
        case EM_REPLACESEL:  // text from another program: written as a paste of it
            if (lParam)
                core_->FieldPasteText(win32::WideToU32(reinterpret_cast<const wchar_t*>(lParam)));
            return 0;
        case WM_SETTEXT:  // from another program: written as a whole
            core_->WriteField(
                win32::WideToU32(lParam ? reinterpret_cast<const wchar_t*>(lParam) : L""));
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

void TMaskEdit::Show(const TMaskText& field) {
    if (!handle_) return;
    const std::wstring text = win32::U32ToWide(field.EditText());
    if (win32::WindowText(handle_) != text)
        Default(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    const std::size_t start = field.ToUtf16(field.SelStart());
    const std::size_t end = field.ToUtf16(field.SelStart() + field.SelLength());
    Default(EM_SETSEL, start, static_cast<LPARAM>(end));
}

std::vector<int> TMaskEdit::Boundaries() {
    // Where each character starts and where the last one ends, as the control lays them out:
    // the font may lack a fixed pitch where the designed face is missing.
    const std::size_t length = Model().ToUtf16(Model().EditText().size());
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

std::u32string TMaskEdit::Clipboard() const {
    return win32::WideToU32(win32::ClipboardText(handle_));
}

void TMaskEdit::ShowMenu(LPARAM screenPoint) {
    POINT at{GET_X_LPARAM(screenPoint), GET_Y_LPARAM(screenPoint)};
    if (at.x == -1 && at.y == -1) {  // from the keyboard: below the field's left edge
        RECT client{};
        GetClientRect(handle_, &client);
        at = {0, client.bottom};
        ClientToScreen(handle_, &at);
    }
    const bool clipboardHasText = IsClipboardFormatAvailable(CF_UNICODETEXT);
    const HMENU menu = CreatePopupMenu();
    for (std::size_t i = 0; i < form::kFieldMenu.size(); ++i) {
        const form::TFieldMenuEntry& entry = form::kFieldMenu[i];
        if (entry.command == form::TFieldMenuCommand::Separator) {
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        const UINT state =
            core_->FieldMenuEnabled(entry.command, clipboardHasText) ? MF_ENABLED : MF_GRAYED;
        AppendMenuW(menu, MF_STRING | state, i + 1, win32::Utf8ToWide(entry.text).c_str());
    }
    const auto chosen = static_cast<std::size_t>(TrackPopupMenu(
        menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, at.x, at.y, 0, handle_, nullptr));
    DestroyMenu(menu);
    if (chosen == 0 || chosen > form::kFieldMenu.size()) return;
    const form::TFieldMenuCommand command = form::kFieldMenu[chosen - 1].command;
    core_->FieldMenu(command, form::FieldMenuReadsClipboard(command) ? Clipboard() : U"");
}
