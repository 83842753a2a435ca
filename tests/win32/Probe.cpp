// Reads the running fpstatus.exe from outside, as another program (a screen reader, a test)
// does: the field through WM_GETTEXT, the lists through MSAA, message boxes through
// EnumWindows. Prints UTF-8, one answer per line.
//   probe field            the field's text
//   probe ticks            the six lists' check states as six hex bytes, by their names
//   probe names            the field's and the six lists' accessible names, and line roles
//   probe boxes            each open message box: caption, text, and its OK button's centre
//   probe fieldpoint       the screen point of the field's first character
//   probe boxpoint B L     the screen point of the check box of line L of byte B's list
// clang-format off
#include <windows.h>
#include <oleacc.h>
// clang-format on

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Finds the form by its window class, answers the one question named by the first argument and
// exits. Plain text comes from window messages, while the lists' names, ticks and places come from
// MSAA objects that ListOfByte looks up by name and its caller must release. Answers are converted
// from UTF-16 to UTF-8 before printing. The exit code is 0 for an answer, 1 when the form or a
// needed control is not found, and 2 for an unknown command.
std::string Utf8(const std::wstring& wide) {
    // WideCharToMultiByte fails on a length of 0, so empty text returns early.
    if (wide.empty()) return {};
    // The first call only measures. The explicit input length keeps a terminating null out of the
    // count, so the string gets exactly its bytes.
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), nullptr, 0,
                                           nullptr, nullptr);
    std::string text(std::size_t(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), text.data(), length, nullptr,
                        nullptr);
    return text;
}

// Sends WM_GETTEXT itself because GetWindowTextW does not fetch a control's text from another
// process. Text beyond 1023 characters is cut, leaving room for the null.
std::wstring Text(HWND window) {
    wchar_t buffer[1024]{};
    SendMessageW(window, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(buffer));
    return buffer;
}

std::wstring ClassOf(HWND window) {
    wchar_t name[64]{};
    GetClassNameW(window, name, 64);
    return name;
}

// Collects descendants at every depth, comparing class names without regard to case. The callback
// cannot capture, so the search travels through LPARAM; it may live on the stack because
// EnumChildWindows returns only after the last callback.
std::vector<HWND> Children(HWND parent, const wchar_t* className) {
    struct TSearch {
        const wchar_t* className;
        std::vector<HWND> found;
    } search{className, {}};
    EnumChildWindows(
        parent,
        [](HWND child, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<TSearch*>(data);
            if (_wcsicmp(ClassOf(child).c_str(), s->className) == 0) s->found.push_back(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND Form() {
    return FindWindowW(L"TMainForm", nullptr);
}

// The caller owns the returned reference. On failure the result is null and the message goes to
// stderr, apart from the answers on stdout.
IAccessible* AccessibleOf(HWND window) {
    IAccessible* object = nullptr;
    const HRESULT result = AccessibleObjectFromWindow(
        window, DWORD(OBJID_CLIENT), __uuidof(IAccessible), reinterpret_cast<void**>(&object));
    if (FAILED(result))
        std::fprintf(stderr, "MSAA: error %08lx\n", static_cast<unsigned long>(result));
    return object;
}

VARIANT Child(long id) {
    VARIANT child;
    VariantInit(&child);
    child.vt = VT_I4;
    child.lVal = id;
    return child;
}

std::wstring NameOf(IAccessible* object, long id) {
    BSTR name = nullptr;
    std::wstring text;
    // A call can succeed and still give no name, hence the second test. SysFreeString accepts
    // null, so it runs either way.
    if (SUCCEEDED(object->get_accName(Child(id), &name)) && name) text = name;
    SysFreeString(name);
    return text;
}

// The list of status byte n, found by its accessible name "Байт n, ...".
IAccessible* ListOfByte(int n) {
    // The comma ends the number, so a search for 1 does not match a name starting with 10.
    const std::wstring prefix = L"\u0411\u0430\u0439\u0442 " + std::to_wstring(n) + L",";
    for (HWND list : Children(Form(), L"ListBox")) {
        IAccessible* object = AccessibleOf(list);
        if (!object) continue;
        // The match keeps its reference for the caller; a list that does not match is released
        // before the next is tried.
        if (NameOf(object, CHILDID_SELF).rfind(prefix, 0) == 0) return object;
        object->Release();
    }
    return nullptr;
}

// Gathers all six bytes before printing, so a missing list yields only its error line and no
// partial answer.
int Ticks() {
    std::string bytes;
    for (int n = 1; n <= 6; ++n) {
        IAccessible* list = ListOfByte(n);
        if (!list) {
            std::printf("no list named for byte %d\n", n);
            return 1;
        }
        unsigned value = 0;
        for (long line = 0; line < 8; ++line) {
            VARIANT state;
            VariantInit(&state);
            if (SUCCEEDED(list->get_accState(Child(line + 1), &state)) && state.vt == VT_I4 &&
                (state.lVal & STATE_SYSTEM_CHECKED))
                value |= 0x80u >> line;
        }
        list->Release();
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02X", value);
        bytes += (n > 1 ? " " : "") + std::string(hex);
    }
    std::printf("%s\n", bytes.c_str());
    return 0;
}

int Names() {
    const std::vector<HWND> edits = Children(Form(), L"Edit");
    if (edits.empty()) return 1;
    IAccessible* field = AccessibleOf(edits[0]);
    if (!field) return 1;
    std::printf("field: %s\n", Utf8(NameOf(field, CHILDID_SELF)).c_str());
    field->Release();
    for (int n = 1; n <= 6; ++n) {
        IAccessible* list = ListOfByte(n);
        if (!list) return 1;
        VARIANT role;
        VariantInit(&role);
        // Only the first line's role is asked for; it stands for the list in the output.
        list->get_accRole(Child(1), &role);
        long count = 0;
        list->get_accChildCount(&count);
        std::printf(
            "list: %s, %ld lines, line 1 %s \"%s\"\n", Utf8(NameOf(list, CHILDID_SELF)).c_str(),
            count, role.vt == VT_I4 && role.lVal == ROLE_SYSTEM_CHECKBUTTON ? "check box" : "other",
            Utf8(NameOf(list, 1)).c_str());
        list->Release();
    }
    return 0;
}

int Boxes() {
    EnumWindows(
        [](HWND window, LPARAM) -> BOOL {
            // #32770 is the system's dialog class, which message boxes use. EnumWindows covers the
            // desktop's top-level windows, not just the form's process.
            if (!IsWindowVisible(window) || ClassOf(window) != L"#32770") return TRUE;
            std::wstring text;
            for (HWND label : Children(window, L"Static"))
                if (GetDlgCtrlID(label) == 0xFFFF) text = Text(label);
            // Stays -1 -1 when the box has no button; with several, the last one enumerated sets
            // the point.
            POINT ok{-1, -1};
            for (HWND button : Children(window, L"Button")) {
                RECT rect{};
                GetWindowRect(button, &rect);
                ok = {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
            }
            std::printf("%s\t%s\t%ld %ld\n", Utf8(Text(window)).c_str(), Utf8(text).c_str(), ok.x,
                        ok.y);
            return TRUE;
        },
        0);
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    // The MSAA objects are COM objects, so this thread needs COM before any command runs.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const std::wstring command = argc > 1 ? argv[1] : L"";
    if (!Form()) {
        std::printf("no window\n");
        return 1;
    }
    if (command == L"field") {
        const std::vector<HWND> edits = Children(Form(), L"Edit");
        if (edits.empty()) return 1;
        std::printf("%s\n", Utf8(Text(edits[0])).c_str());
        return 0;
    }
    if (command == L"ticks") return Ticks();
    if (command == L"names") return Names();
    if (command == L"boxes") return Boxes();
    if (command == L"fieldpoint") {
        const std::vector<HWND> edits = Children(Form(), L"Edit");
        if (edits.empty()) return 1;
        RECT rect{};
        GetWindowRect(edits[0], &rect);
        // Six pixels in from the left edge, at half height: a field from (100,200) to (300,221)
        // gives 106 210.
        std::printf("%ld %ld\n", rect.left + 6, (rect.top + rect.bottom) / 2);
        return 0;
    }
    if (command == L"boxpoint" && argc == 4) {
        IAccessible* list = ListOfByte(_wtoi(argv[2]));
        if (!list) return 1;
        long left = 0, top = 0, width = 0, height = 0;
        const HRESULT found =
            list->accLocation(&left, &top, &width, &height, Child(_wtoi(argv[3]) + 1));
        // Released before the result is tested, so both outcomes drop the reference.
        list->Release();
        if (FAILED(found)) return 1;
        std::printf("%ld %ld\n", left + 6, top + height / 2);
        return 0;
    }
    std::fprintf(stderr, "usage: probe field|ticks|names|boxes|fieldpoint|boxpoint B L\n");
    return 2;
}
