// The behaviour table against the real Win32 window, built in this process and driven with
// the messages the system sends for real input: keys through TranslateMessage, mouse buttons
// at the controls' own coordinates, the clipboard, and the field's context menu. Message
// boxes are recorded and closed at once. One line per row; the exit code is the failures.
// windows.h first: the other Windows headers build on it.
// clang-format off
#include <windows.h>
#include <commctrl.h>
#include <objbase.h>
#include <oleacc.h>
// clang-format on

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>

#include "BehaviourTable.h"
#include "CheckListBox.h"
#include "FieldMenuText.h"
#include "Keys.h"
#include "MaskEdit.h"
#include "Pump.h"
#include "UMain.h"
#include "Win32Text.h"

using namespace behaviour;

namespace {

UINT VirtualKey(const std::string& name) {
    static const std::map<std::string, UINT> keys{{"Left", VK_LEFT},
                                                  {"Right", VK_RIGHT},
                                                  {"Up", VK_UP},
                                                  {"Down", VK_DOWN},
                                                  {"Home", VK_HOME},
                                                  {"End", VK_END},
                                                  {"PageUp", VK_PRIOR},
                                                  {"PageDown", VK_NEXT},
                                                  {"Backspace", VK_BACK},
                                                  {"Delete", VK_DELETE},
                                                  {"Insert", VK_INSERT},
                                                  {"Enter", VK_RETURN},
                                                  {"KeypadEnter", VK_RETURN},
                                                  {"Escape", VK_ESCAPE},
                                                  {"Space", VK_SPACE},
                                                  {"Tab", VK_TAB},
                                                  {"LeftBracket", VK_OEM_4}};
    if (const auto it = keys.find(name); it != keys.end()) return it->second;
    if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z') return UINT(name[0]);
    return 0;
}

bool IsExtended(UINT key, const std::string& name) {
    return IsExtendedKey(key) || name == "KeypadEnter";
}

// Holds the modifiers down in this thread's keyboard state for one key, as the system does
// while the user holds them.
class THeldModifiers {
public:
    explicit THeldModifiers(unsigned modifiers) {
        BYTE state[256]{};
        GetKeyboardState(state);
        const auto hold = [&](bool down, std::initializer_list<int> keys) {
            for (const int key : keys) state[key] = down ? 0x80 : 0;
        };
        hold(modifiers & kShift, {VK_SHIFT, VK_LSHIFT});
        hold(modifiers & kCtrl, {VK_CONTROL, VK_LCONTROL});
        hold(modifiers & kAlt, {VK_MENU, VK_LMENU});
        SetKeyboardState(state);
    }
    ~THeldModifiers() {
        BYTE state[256]{};
        GetKeyboardState(state);
        for (const int key : {VK_SHIFT, VK_LSHIFT, VK_CONTROL, VK_LCONTROL, VK_MENU, VK_LMENU})
            state[key] = 0;
        SetKeyboardState(state);
    }
};

class TWin32Driver final : public IWindowDriver {
public:
    void Open(const std::optional<std::string>& start) override {
        messages_.clear();
        form_ = std::make_unique<TMainForm>(
            [this](HWND, const std::wstring& text, const std::wstring& caption) {
                messages_.push_back({win32::WideToUtf8(text), win32::WideToUtf8(caption)});
                // A message box runs a loop of its own: what waits in the queue (the character
                // of the key that opened the box, say) is handled there.
                Pump();
            });
        form_->Show(SW_SHOWNORMAL);
        SetForegroundWindow(form_->Handle());
        SetActiveWindow(form_->Handle());
        SetFocus(form_->Field().Handle());
        Pump();
        if (start) form_->Core().WriteField(win32::WideToU32(win32::Utf8ToWide(*start)));
        Pump();
        messages_.clear();
    }

    void Close() override {
        form_.reset();
        Pump();
    }

    void TypeText(const std::string& text) override {
        for (const char32_t ch : win32::WideToU32(win32::Utf8ToWide(text))) {
            const SHORT scan = ch < 0x80 ? VkKeyScanW(static_cast<wchar_t>(ch)) : -1;
            if (scan != -1 && (HIBYTE(scan) & ~1) == 0) {
                // A character on the keyboard: its key goes down, and the system makes the
                // character of it.
                PressKey(LOBYTE(scan), (HIBYTE(scan) & 1) ? kShift : 0, false);
            } else {
                // As an input method delivers it.
                for (const wchar_t unit : win32::U32ToWide(std::u32string(1, ch)))
                    SendMessageW(GetFocus(), WM_CHAR, unit, 1);
                Pump();
            }
        }
    }

    void Key(const std::string& name, unsigned modifiers) override {
        if (name == "CopyKey" || name == "PasteKey") {
            // A keyboard's own Copy and Paste keys reach a program as application commands,
            // to the focused control first.
            const HWND focus = GetFocus();
            const int command = name == "CopyKey" ? APPCOMMAND_COPY : APPCOMMAND_PASTE;
            SendMessageW(focus, WM_APPCOMMAND, reinterpret_cast<WPARAM>(focus),
                         MAKELPARAM(0, command | FAPPCOMMAND_KEY));
            Pump();
            return;
        }
        const UINT key = VirtualKey(name);
        PressKey(key, modifiers, IsExtended(key, name));
    }

    void ClickFieldCell(int cell) override {
        const POINT at = CellPoint(cell);
        Button(Field(), WM_LBUTTONDOWN, MK_LBUTTON, at);
        Button(Field(), WM_LBUTTONUP, 0, at);
    }

    void DragInField(int fromCell, int toBoundary) override {
        const POINT from = CellPoint(fromCell);
        const POINT to{BoundaryX(toBoundary), from.y};
        Button(Field(), WM_LBUTTONDOWN, MK_LBUTTON, from);
        Button(Field(), WM_MOUSEMOVE, MK_LBUTTON, to);
        Button(Field(), WM_LBUTTONUP, 0, to);
    }

    void ClickLineBox(int byteNumber, int line, TButton button) override {
        TCheckListBox& list = form_->ByteList(byteNumber);
        ClickList(list, line, list.CheckColumnWidth() / 2, button);
    }

    void ClickLineText(int byteNumber, int line, TButton button) override {
        TCheckListBox& list = form_->ByteList(byteNumber);
        ClickList(list, line, list.CheckColumnWidth() + 20, button);
    }

    void DoubleClickLineBox(int byteNumber, int line) override {
        TCheckListBox& list = form_->ByteList(byteNumber);
        const POINT at = LinePoint(list, line, list.CheckColumnWidth() / 2);
        Button(list.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
        Button(list.Handle(), WM_LBUTTONUP, 0, at);
        Button(list.Handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, at);
        Button(list.Handle(), WM_LBUTTONUP, 0, at);
    }

    void SetClipboard(const std::string& text) override {
        const std::wstring wide = win32::Utf8ToWide(text);
        if (!OpenClipboard(nullptr)) return;
        EmptyClipboard();
        const SIZE_T bytes = (wide.size() + 1) * sizeof(wchar_t);
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes);
        memcpy(GlobalLock(block), wide.c_str(), bytes);
        GlobalUnlock(block);
        SetClipboardData(CF_UNICODETEXT, block);
        CloseClipboard();
    }

    std::string Clipboard() override {
        std::string text;
        if (!OpenClipboard(nullptr)) return text;
        if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
            text = win32::WideToUtf8(static_cast<const wchar_t*>(GlobalLock(data)));
            GlobalUnlock(data);
        }
        CloseClipboard();
        // Windows' line ends, CR LF, read as the table writes them.
        for (std::size_t cr = text.find("\r\n"); cr != std::string::npos;
             cr = text.find("\r\n", cr))
            text.erase(cr, 1);
        return text;
    }

    void ContextMenu(TMenuCommand command) override {
        // The field's menu is the program's own: its entry is found by its label.
        menuLabel_ = win32::Utf8ToWide(FieldMenuText(command));
        // The menu runs its own loop; the timer chooses from it once it is up. The right
        // button's release opens it, as the system's default handling of the button does.
        const UINT_PTR timer = SetTimer(nullptr, 0, 20, &TWin32Driver::ChooseFromMenu);
        const POINT cell = CellPoint(4);
        Button(Field(), WM_RBUTTONDOWN, MK_RBUTTON, cell);
        Button(Field(), WM_RBUTTONUP, 0, cell);
        KillTimer(nullptr, timer);
        menuLabel_.clear();
        Pump();
    }

    void ListContextMenu(int byteNumber, TListMenuCommand command) override {
        TCheckListBox& list = form_->ByteList(byteNumber);
        // The list's menu is the program's own: its entry is found by its label.
        menuLabel_ = command == TListMenuCommand::CopyState
                         ? L"\u041a\u043e\u043f\u0438\u0440\u043e\u0432\u0430\u0442\u044c "
                           L"\u0441\u043e\u0441\u0442\u043e\u044f\u043d\u0438\u0435"
                         : L"\u0412\u0441\u0442\u0430\u0432\u0438\u0442\u044c "
                           L"\u0437\u043d\u0430\u0447\u0435\u043d\u0438\u0435";
        ClickList(list, 0, list.CheckColumnWidth() + 20, TButton::Right);
        menuLabel_.clear();
    }

    bool IsOpen() override { return form_ && IsWindow(form_->Handle()); }

    std::string FieldShown() override {
        std::wstring text = win32::WindowText(Field());
        DWORD start = 0, end = 0;
        SendMessageW(Field(), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                     reinterpret_cast<LPARAM>(&end));
        const std::wstring model = win32::U32ToWide(form_->Core().Field().EditText());
        if (text != model)
            return "shows \"" + win32::WideToUtf8(text) + "\" but holds \"" +
                   win32::WideToUtf8(model) + "\"";
        if (end > start) {
            text.insert(end, L"]");
            text.insert(start, L"[");
        } else {
            text.insert(start, L"|");
        }
        return win32::WideToUtf8(text);
    }

    std::string FieldText() override { return win32::WideToUtf8(win32::WindowText(Field())); }

    unsigned Ticks(int byteNumber) override {
        unsigned value = 0;
        TCheckListBox& list = form_->ByteList(byteNumber);
        for (int line = 0; line < list.Count(); ++line)
            if (list.Checked(line)) value |= 0x80u >> line;
        return value;
    }

    std::string FocusName() override {
        const HWND focus = GetFocus();
        for (std::size_t i = 0; i < std::size(formdesc::kControls); ++i)
            if (focus && form_->Control(static_cast<formdesc::TControlId>(i)) == focus)
                return win32::WideToUtf8(formdesc::kControls[i].name);
        return "";
    }

    std::vector<TMessage> Messages() override { return messages_; }

private:
    HWND Field() const { return form_->Field().Handle(); }

    void PressKey(UINT key, unsigned modifiers, bool extended) {
        const THeldModifiers held(modifiers);
        const HWND target = GetFocus();
        const UINT scan = MapVirtualKeyW(key, MAPVK_VK_TO_VSC);
        const LPARAM down = 1 | LPARAM(scan) << 16 | (extended ? LPARAM(1) << 24 : 0);
        // Alt makes a system key, unless Ctrl is held too (Ctrl+Alt is AltGr).
        const bool alt = (modifiers & kAlt) && !(modifiers & kCtrl);
        MSG message{target, UINT(alt ? WM_SYSKEYDOWN : WM_KEYDOWN), key, down, 0, {}};
        TranslateMessage(&message);
        DispatchMessageW(&message);
        Pump();
        if (IsWindow(target)) {
            const LPARAM up = down | LPARAM(3) << 30;
            SendMessageW(target, alt ? WM_SYSKEYUP : WM_KEYUP, key, up);
        }
        Pump();
    }

    static void Button(HWND window, UINT message, WPARAM keys, POINT at) {
        SendMessageW(window, message, keys, MAKELPARAM(at.x, at.y));
        Pump();
    }

    int BoundaryX(int boundary) const {
        if (boundary >= 17) return 2 * BoundaryX(16) - BoundaryX(15);  // a fixed pitch
        const LRESULT position = SendMessageW(Field(), EM_POSFROMCHAR, WPARAM(boundary), 0);
        return static_cast<short>(LOWORD(position));
    }

    POINT CellPoint(int cell) const {
        RECT client{};
        GetClientRect(Field(), &client);
        // Behind the text: the free space right of the last character.
        if (cell >= 17)
            return {std::min<int>(BoundaryX(17) + 2, client.right - 1), client.bottom / 2};
        return {(BoundaryX(cell) + BoundaryX(cell + 1)) / 2, client.bottom / 2};
    }

    static POINT LinePoint(TCheckListBox& list, int line, int x) {
        RECT rect{};
        SendMessageW(list.Handle(), LB_GETITEMRECT, WPARAM(line), reinterpret_cast<LPARAM>(&rect));
        return {rect.left + x, (rect.top + rect.bottom) / 2};
    }

    // A right click opens the list's context menu: the entry `menuChoice` (its id) is chosen
    // from it, or with none the menu is closed unused, as a user closes it.
    void ClickList(TCheckListBox& list, int line, int x, TButton button, UINT menuChoice = 0) {
        const POINT at = LinePoint(list, line, x);
        const bool left = button == TButton::Left;
        menuChoice_ = menuChoice;
        const UINT_PTR timer = left ? 0 : SetTimer(nullptr, 0, 20, &TWin32Driver::ChooseFromMenu);
        Button(list.Handle(), left ? WM_LBUTTONDOWN : WM_RBUTTONDOWN,
               left ? MK_LBUTTON : MK_RBUTTON, at);
        Button(list.Handle(), left ? WM_LBUTTONUP : WM_RBUTTONUP, 0, at);
        if (timer) KillTimer(nullptr, timer);
        Pump();
    }

    static void CALLBACK ChooseFromMenu(HWND, UINT, UINT_PTR timer, DWORD) {
        const HWND menuWindow = FindWindowW(L"#32768", nullptr);
        if (!menuWindow || !IsWindowVisible(menuWindow)) return;
        KillTimer(nullptr, timer);
        const auto menu = reinterpret_cast<HMENU>(SendMessageW(menuWindow, 0x01E1, 0, 0));
        // The item's mnemonic chooses it, or without one the arrow keys and Enter; a grayed
        // item or none closes the menu unchosen.
        wchar_t mnemonic = 0;
        int position = -1;
        int downs = 0;  // the arrow keys pass over separators
        for (int i = 0; menu && i < GetMenuItemCount(menu) && position < 0; ++i) {
            if (GetMenuState(menu, UINT(i), MF_BYPOSITION) & MF_SEPARATOR) continue;
            ++downs;
            wchar_t label[64]{};
            GetMenuStringW(menu, UINT(i), label, 64, MF_BYPOSITION);
            if (menuLabel_.empty() ? GetMenuItemID(menu, i) != menuChoice_ : label != menuLabel_)
                continue;
            if (GetMenuState(menu, UINT(i), MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED)) break;
            if (const wchar_t* amp = wcschr(label, L'&')) mnemonic = amp[1];
            position = i;
            chosenLabel = label;
        }
        if (mnemonic) {
            PostMessageW(menuWindow, WM_CHAR, mnemonic, 1);
        } else if (position >= 0) {
            for (int i = 0; i < downs; ++i) PostMessageW(menuWindow, WM_KEYDOWN, VK_DOWN, 1);
            PostMessageW(menuWindow, WM_KEYDOWN, VK_RETURN, 1);
        } else {
            PostMessageW(menuWindow, WM_KEYDOWN, VK_ESCAPE, 1);
        }
    }

    std::unique_ptr<TMainForm> form_;
    std::vector<TMessage> messages_;
    static inline UINT menuChoice_ = 0;
    // When set, the entry of the menu with this label is chosen instead of menuChoice_.
    static inline std::wstring menuLabel_;

public:
    TMainForm& Form() { return *form_; }
    static inline std::wstring chosenLabel;  // of the last menu entry chosen
};

// What a screen reader hears of the field: its value changes, from this process's own events.
struct TValueChanges {
    TValueChanges() {
        instance = this;
        hook =
            SetWinEventHook(EVENT_OBJECT_VALUECHANGE, EVENT_OBJECT_VALUECHANGE, nullptr,
                            &TValueChanges::Heard, GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
    }
    ~TValueChanges() {
        if (hook) UnhookWinEvent(hook);
        instance = nullptr;
    }
    static void CALLBACK Heard(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG child, DWORD,
                               DWORD) {
        if (!instance || object != OBJID_CLIENT || child != CHILDID_SELF) return;
        // The value as a screen reader reads it, through the object the event names.
        IAccessible* accessible = nullptr;
        VARIANT self{};
        std::wstring value = L"(none)";
        if (SUCCEEDED(AccessibleObjectFromEvent(window, object, child, &accessible, &self))) {
            BSTR text = nullptr;
            if (SUCCEEDED(accessible->get_accValue(self, &text)) && text) {
                value = text;
                SysFreeString(text);
            }
            accessible->Release();
        }
        instance->heard.push_back({window, value});
    }
    HWINEVENTHOOK hook = nullptr;
    std::vector<std::pair<HWND, std::wstring>> heard;
    static inline TValueChanges* instance = nullptr;
};

// What a screen reader hears as an alert: the alert's name and role, read through the object
// the event names, as a reader reads it.
struct TAlerts {
    TAlerts() {
        instance = this;
        hook = SetWinEventHook(EVENT_SYSTEM_ALERT, EVENT_SYSTEM_ALERT, nullptr, &TAlerts::Heard,
                               GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
    }
    ~TAlerts() {
        if (hook) UnhookWinEvent(hook);
        instance = nullptr;
    }
    static void CALLBACK Heard(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG child, DWORD,
                               DWORD) {
        if (!instance) return;
        IAccessible* accessible = nullptr;
        VARIANT self{};
        std::wstring name = L"(none)";
        long role = 0;
        if (SUCCEEDED(AccessibleObjectFromEvent(window, object, child, &accessible, &self))) {
            BSTR text = nullptr;
            if (SUCCEEDED(accessible->get_accName(self, &text)) && text) {
                name = text;
                SysFreeString(text);
            }
            VARIANT value{};
            if (SUCCEEDED(accessible->get_accRole(self, &value)) && value.vt == VT_I4)
                role = value.lVal;
            accessible->Release();
        }
        instance->heard.push_back({name, role});
    }
    HWINEVENTHOOK hook = nullptr;
    std::vector<std::pair<std::wstring, long>> heard;
    static inline TAlerts* instance = nullptr;
};

// What the table cannot say: the announcement after a tick, the field's modified flag as
// another program asks for it, Windows' line ends on the clipboard, the list's menu entry.
int CheckWindowDetails(TWin32Driver& driver) {
    int failed = 0;
    const auto check = [&failed](bool ok, const char* what) {
        std::printf("%s  %s\n", ok ? "ok  " : "FAIL", what);
        if (!ok) ++failed;
    };
    {
        driver.Open(std::nullopt);
        TValueChanges changes;
        TAlerts alerts;
        if (!changes.hook || !alerts.hook) std::printf("note  SetWinEventHook failed\n");
        driver.ClickLineBox(2, 0, TButton::Left);
        Pump();
        const HWND field = driver.Form().Field().Handle();
        check(std::count(changes.heard.begin(), changes.heard.end(),
                         std::pair<HWND, std::wstring>{field, L"00 80 00 00 00 00"}) == 1,
              "a tick is announced once as the field's new value");
        // Screen readers speak an alert wherever the focus is; a value change of a control
        // without the focus they mostly pass over.
        check(alerts.heard == std::vector<std::pair<std::wstring, long>>{{L"00 80 00 00 00 00",
                                                                          ROLE_SYSTEM_ALERT}},
              "a tick is spoken once as an alert with the field's new value");
        driver.Close();
    }
    {
        driver.Open(std::nullopt);
        const HWND field = driver.Form().Field().Handle();
        check(SendMessageW(field, EM_GETMODIFY, 0, 0) == 0, "EM_GETMODIFY: 0 as the window opens");
        driver.TypeText("5");
        check(SendMessageW(field, EM_GETMODIFY, 0, 0) != 0, "EM_GETMODIFY: set by typing");
        driver.SetClipboard("7");
        driver.Key("Insert", kShift);
        check(SendMessageW(field, EM_GETMODIFY, 0, 0) == 0, "EM_GETMODIFY: cleared by a paste");
        driver.Key("X", kCtrl);
        check(SendMessageW(field, EM_GETMODIFY, 0, 0) != 0, "EM_GETMODIFY: set by a cut");
        driver.Close();
    }
    {
        driver.Open(std::string("0A 00 80 00 00 04"));
        driver.ClickLineText(1, 0, TButton::Left);
        driver.Key("C", kCtrl);
        std::wstring raw;
        if (OpenClipboard(nullptr)) {
            if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
                raw = static_cast<const wchar_t*>(GlobalLock(data));
                GlobalUnlock(data);
            }
            CloseClipboard();
        }
        const bool crlf = raw.find(L"\r\n") != std::wstring::npos;
        bool loneLf = false;
        for (std::size_t i = 0; i < raw.size(); ++i)
            if (raw[i] == L'\n' && (i == 0 || raw[i - 1] != L'\r')) loneLf = true;
        check(crlf && !loneLf, "the list copy ends its lines in CR LF");
        TWin32Driver::chosenLabel.clear();
        driver.ListContextMenu(3, TListMenuCommand::CopyState);
        check(TWin32Driver::chosenLabel ==
                  L"\u041a\u043e\u043f\u0438\u0440\u043e\u0432\u0430\u0442\u044c "
                  L"\u0441\u043e\u0441\u0442\u043e\u044f\u043d\u0438\u0435",
              "the lists' menu has \"Копировать состояние\"");
        driver.Close();
    }
    return failed;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const std::string path = argc > 1 ? win32::WideToUtf8(argv[1]) : FPSTATUS_BEHAVIOUR_TABLE;
    // Only rows whose name contains this text, to replay one.
    const std::string only = argc > 2 ? win32::WideToUtf8(argv[2]) : "";
    TTable table;
    try {
        table = LoadTable(path);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 2;
    }
    TWin32Driver driver;
    int run = 0, failed = 0, skipped = 0;
    for (const TRow& row : table.rows) {
        if (!AppliesTo(row, TPlatform::Win32)) {
            ++skipped;
            continue;
        }
        if (!only.empty() && (only == "details" || row.name.find(only) == std::string::npos))
            continue;
        ++run;
        const DWORD started = GetTickCount();
        const std::vector<std::string> differences = RunRow(row, table.caption, driver);
        if (GetTickCount() - started > 2000)
            std::printf("slow  %s: %lu ms\n", row.name.c_str(), GetTickCount() - started);
        if (differences.empty()) {
            std::printf("ok    %s\n", row.name.c_str());
            continue;
        }
        ++failed;
        std::printf("FAIL  %s (line %d)\n", row.name.c_str(), row.lineNumber);
        for (const std::string& difference : differences)
            std::printf("        %s\n", difference.c_str());
    }
    std::printf("%d of %d rows pass on the Win32 window (%d rows are for the Qt window only)\n",
                run - failed, run, skipped);
    // "details" as the filter runs these checks alone.
    if (only.empty() || only == "details") failed += CheckWindowDetails(driver);
    std::fflush(stdout);
    return failed == 0 && run > 0 ? 0 : 1;
}
