// A seeded random walk of user events over the real Win32 window, built in this process, with
// the system's own input (SendInput: keys, characters, the mouse) and the real message box.
// Keys, typed characters (NUL and lone surrogates among them), clicks and drags on the field,
// the lists, the close button and the scroll bar, the wheel, junk pasted by Ctrl+V,
// Shift+Insert and the field's context menu (up to 1 MB, with NULs and lone surrogates),
// Ctrl+X, Ctrl+C, resizes. Every message box is seen from a timer that runs inside its modal
// loop; it may get a few events of its own (typing goes on while a box is up) and is then
// closed with Enter, Space, Escape or a click on OK. The walk starts with fixed events that
// raise boxes while more input for the window is already queued (Ctrl+X, Ctrl+V, typing ahead).
//
// What must hold: each box closes with the key or click that closes it; only one box is up at
// a time; the window is disabled while a box is up and enabled once none is; after every
// event the field shows its model's text in the template's shape and each byte that reads as
// hex shows as its list's ticks.
//
//   fpstatus.soak [--seed N] [--events N] [--trace]
//
// The same seed gives the same events; --trace prints each one before it is sent. The timing
// of the system's input can differ from run to run, so a replay finds a fault again by the
// same walk, not always at the same event.
// windows.h first: the other Windows headers build on it.
// clang-format off
#include <windows.h>
#include <commctrl.h>
#include <objbase.h>
// clang-format on

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <memory>
#include <string>
#include <vector>

#include "CheckListBox.h"
#include "Keys.h"
#include "MaskEdit.h"
#include "Pump.h"
#include "Random.h"
#include "UMain.h"
#include "Win32Text.h"

namespace {

constexpr int kByteCount = 6;
constexpr UINT kTickMs = 15;
// A box that is still up this long after the key or click that closes it did not close.
constexpr int kCloseTicks = 200;

std::string Printable(const std::wstring& text, std::size_t limit = 32) {
    std::string shown;
    for (std::size_t i = 0; i < text.size() && i < limit; ++i) {
        const wchar_t unit = text[i];
        if (unit >= 0x20 && unit < 0x7F) {
            shown += char(unit);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04X", unsigned(unit));
            shown += escaped;
        }
    }
    if (text.size() > limit) shown += "... (" + std::to_string(text.size()) + " units)";
    return shown;
}

std::wstring ClassOf(HWND window) {
    wchar_t name[64]{};
    if (window) GetClassNameW(window, name, 64);
    return name;
}

// Until the queue has stayed empty for a moment: the system's input arrives asynchronously.
void Settle() {
    for (int quiet = 0; quiet < 3;) {
        MSG message;
        if (PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE)) {
            quiet = 0;
            Pump();
        } else {
            ++quiet;
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 2, QS_ALLINPUT);
        }
    }
}

// The system's input, as the keyboard and the mouse make it.
void SendKeys(const std::vector<INPUT>& inputs) {
    SendInput(UINT(inputs.size()), const_cast<INPUT*>(inputs.data()), sizeof(INPUT));
}

INPUT KeyInput(WORD key, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.wScan = WORD(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
    if (IsExtendedKey(key)) input.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
    if (up) input.ki.dwFlags |= KEYEVENTF_KEYUP;
    return input;
}

enum : unsigned { kShift = 1, kCtrl = 2, kAlt = 4 };

void PressKey(WORD key, unsigned modifiers = 0) {
    std::vector<INPUT> inputs;
    if (modifiers & kCtrl) inputs.push_back(KeyInput(VK_CONTROL, false));
    if (modifiers & kShift) inputs.push_back(KeyInput(VK_SHIFT, false));
    if (modifiers & kAlt) inputs.push_back(KeyInput(VK_MENU, false));
    inputs.push_back(KeyInput(key, false));
    inputs.push_back(KeyInput(key, true));
    if (modifiers & kAlt) inputs.push_back(KeyInput(VK_MENU, true));
    if (modifiers & kShift) inputs.push_back(KeyInput(VK_SHIFT, true));
    if (modifiers & kCtrl) inputs.push_back(KeyInput(VK_CONTROL, true));
    SendKeys(inputs);
}

// Text as an input method types it: each UTF-16 unit one character, lone surrogates too.
void TypeUnits(const std::wstring& text) {
    std::vector<INPUT> inputs;
    for (const wchar_t unit : text) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wScan = WORD(unit);
        input.ki.dwFlags = KEYEVENTF_UNICODE;
        inputs.push_back(input);
        input.ki.dwFlags |= KEYEVENTF_KEYUP;
        inputs.push_back(input);
    }
    SendKeys(inputs);
}

INPUT MouseInput(POINT at, DWORD flags) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    input.mi.dx = LONG((at.x * 65536LL + width / 2) / width);
    input.mi.dy = LONG((at.y * 65536LL + height / 2) / height);
    input.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
    return input;
}

void Click(POINT at, bool right = false, int clicks = 1) {
    std::vector<INPUT> inputs{MouseInput(at, 0)};
    for (int i = 0; i < clicks; ++i) {
        inputs.push_back(MouseInput(at, right ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN));
        inputs.push_back(MouseInput(at, right ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP));
    }
    SendKeys(inputs);
}

void Drag(POINT from, POINT to) {
    SendKeys({MouseInput(from, 0), MouseInput(from, MOUSEEVENTF_LEFTDOWN), MouseInput(to, 0),
              MouseInput(to, MOUSEEVENTF_LEFTUP)});
}

void Wheel(POINT at, int notches) {
    INPUT input = MouseInput(at, MOUSEEVENTF_WHEEL);
    input.mi.mouseData = DWORD(notches * WHEEL_DELTA);
    SendKeys({input});
}

POINT ScreenPoint(HWND window, int x, int y) {
    POINT point{x, y};
    ClientToScreen(window, &point);
    return point;
}

POINT CentreOf(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

void SetClipboard(const std::wstring& text) {
    if (!OpenClipboard(nullptr)) return;
    EmptyClipboard();
    const SIZE_T bytes = (text.size() + 1) * sizeof(wchar_t);
    if (HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
        std::memcpy(GlobalLock(block), text.c_str(), bytes);
        GlobalUnlock(block);
        if (!SetClipboardData(CF_UNICODETEXT, block)) GlobalFree(block);
    }
    CloseClipboard();
}

std::vector<HWND> VisibleBoxes() {
    std::vector<HWND> boxes;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM data) -> BOOL {
            if (IsWindowVisible(window) && ClassOf(window) == L"#32770")
                reinterpret_cast<std::vector<HWND>*>(data)->push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&boxes));
    return boxes;
}

const char* const kCloseNames[] = {"Enter", "Space", "Escape", "a click on OK"};

class TSoak {
public:
    TSoak(std::uint64_t seed, int events, bool trace)
        : random_(seed), boxRandom_(seed ^ 0xB0C5), seed_(seed), events_(events), trace_(trace) {
        self_ = this;
    }

    int Run() {
        const DWORD started = GetTickCount();
        BuildWindow();
        const UINT_PTR timer = SetTimer(nullptr, 0, kTickMs, &TSoak::Tick);
        // Counts the boxes as they are made: a new box may take the handle of the last one.
        const HHOOK hook = SetWindowsHookExW(
            WH_CBT,
            [](int code, WPARAM wParam, LPARAM lParam) -> LRESULT {
                if (code == HCBT_CREATEWND && ClassOf(HWND(wParam)) == L"#32770") {
                    ++self_->boxesMade_;
                    self_->lastBox_ = HWND(wParam);
                }
                return CallNextHookEx(nullptr, code, wParam, lParam);
            },
            nullptr, GetCurrentThreadId());
        RunScripted();
        for (event_ = 1; event_ <= events_ && failures_ < 20; ++event_) {
            description_.clear();
            // The window in front, as the user's is (a resize or a click beside it may have
            // taken that away).
            if (GetForegroundWindow() != form_->Handle()) SetForegroundWindow(form_->Handle());
            SendRandomEvent();
            Settle();
            menuDowns_ = 0;
            Check();
            if (!IsWindow(form_->Handle())) {
                ++windowsClosed_;
                BuildWindow();
            }
        }
        UnhookWindowsHookEx(hook);
        KillTimer(nullptr, timer);
        std::printf(
            "soak: seed %llu, %d events in %.1f s, %d pastes (%d of 1 MB), %d message boxes "
            "(%d closed with Enter, %d with Space, %d with Escape, %d with a click), %d boxes "
            "up at once at most, %d windows closed, %d times a box lost the keyboard to the "
            "desktop, %d failures\n",
            static_cast<unsigned long long>(seed_), event_ - 1, (GetTickCount() - started) / 1000.0,
            pastes_, megabytePastes_, boxes_, closedBy_[0], closedBy_[1], closedBy_[2],
            closedBy_[3], mostBoxes_, windowsClosed_, lostToDesktop_, failures_);
        if (failures_ > 0)
            std::printf("replay: fpstatus.soak --seed %llu --events %d --trace\n",
                        static_cast<unsigned long long>(seed_), events_);
        return failures_ == 0 ? 0 : 1;
    }

private:
    // Before the walk, the events that raise a box while more input for the window is
    // already queued: the character of Ctrl+X and Ctrl+V, and keys typed ahead.
    void RunScripted() {
        const auto expectField = [&](const std::u32string& expected) {
            if (form_->Core().Field().EditText() != expected)
                Fail("the field holds \"" +
                     Printable(win32::U32ToWide(form_->Core().Field().EditText())) + "\", not \"" +
                     Printable(win32::U32ToWide(expected)) + "\"");
        };
        const auto start = [&](const char* what, const std::u32string& text) {
            Describe(what);
            if (!IsWindow(form_->Handle())) BuildWindow();
            SetForegroundWindow(form_->Handle());
            SetFocus(Field());
            form_->Core().WriteField(text);
            Settle();
        };
        const auto expectBoxes = [&](int since, int expected) {
            if (boxesMade_ - since != expected)
                Fail(std::to_string(boxesMade_ - since) + " message boxes, not " +
                     std::to_string(expected));
        };
        start("Ctrl+X on one digit", U"AB CD EF 98 76 54");
        int made = boxesMade_;
        PressKey(VK_HOME);
        PressKey('X', kCtrl);
        Settle();
        Check();
        expectField(U"_B CD EF 98 76 54");
        expectBoxes(made, 1);
        start("Ctrl+X on the whole text", U"AB CD EF 98 76 54");
        made = boxesMade_;
        SendMessageW(Field(), EM_SETSEL, 0, -1);
        PressKey('X', kCtrl);
        Settle();
        Check();
        expectField(U"__ __ __ __ __ __");
        expectBoxes(made, 6);
        start("Ctrl+V of a NUL and a lone surrogate", U"00 00 00 00 00 00");
        SetClipboard(std::wstring(L"Z\xD800Q\0Z", 5));
        PressKey('V', kCtrl);
        Settle();
        Check();
        start("three keys typed ahead of the boxes", U"ZZ ZZ ZZ ZZ ZZ ZZ");
        SendKeys({KeyInput('1', false), KeyInput('1', true), KeyInput('2', false),
                  KeyInput('2', true), KeyInput('3', false), KeyInput('3', true)});
        Settle();
        Check();
    }

    void BuildWindow() {
        form_.reset();
        Pump();
        form_ = std::make_unique<TMainForm>();
        form_->Show(SW_SHOWNORMAL);
        SetForegroundWindow(form_->Handle());
        SetFocus(form_->Field().Handle());
        Settle();
    }

    void Fail(const std::string& what) {
        ++failures_;
        std::printf("FAIL  event %d (%s): %s\n", event_, description_.c_str(), what.c_str());
        std::fflush(stdout);
    }

    void Describe(const std::string& text) {
        description_ = text;
        if (trace_) {
            std::printf("%6d  %s\n", event_, text.c_str());
            std::fflush(stdout);
        }
    }

    HWND Field() const { return form_->Field().Handle(); }

    std::string FocusName() const {
        const HWND focus = GetFocus();
        if (!focus) return "nothing";
        for (std::size_t i = 0; i < std::size(formdesc::kControls); ++i)
            if (form_->Control(static_cast<formdesc::TControlId>(i)) == focus)
                return win32::WideToUtf8(formdesc::kControls[i].name);
        return win32::WideToUtf8(ClassOf(focus)) +
               (GetAncestor(focus, GA_ROOT) == form_->Handle() ? " in the window" : "");
    }

    // The state of things when a box does not behave, for the report.
    std::string State(HWND box) const {
        const auto name = [&](HWND window) {
            if (!window) return std::string("none");
            if (window == box) return std::string("the box");
            if (window == form_->Handle()) return std::string("the window");
            if (GetAncestor(window, GA_ROOT) == box)
                return win32::WideToUtf8(ClassOf(window)) + " in the box";
            return win32::WideToUtf8(ClassOf(window)) +
                   (GetAncestor(window, GA_ROOT) == form_->Handle() ? " in the window" : "");
        };
        const HWND ok = GetDlgItem(box, IDOK);
        return std::string("window ") +
               (IsWindowEnabled(form_->Handle()) ? "enabled" : "disabled") +
               ", active: " + name(GetActiveWindow()) +
               ", foreground: " + name(GetForegroundWindow()) + ", focus: " + FocusName() +
               ", under OK: " + name(WindowFromPoint(CentreOf(ok))) + ", " +
               std::to_string(VisibleBoxes().size()) + " boxes up";
    }

    POINT FieldCell(int cell) const {
        const LRESULT position = SendMessageW(Field(), EM_POSFROMCHAR, WPARAM(cell), 0);
        RECT client{};
        GetClientRect(Field(), &client);
        return ScreenPoint(Field(), short(LOWORD(position)) + 3, client.bottom / 2);
    }

    POINT ListPoint(TCheckListBox& list, int line, bool inBox) const {
        RECT rect{};
        SendMessageW(list.Handle(), LB_GETITEMRECT, WPARAM(line), reinterpret_cast<LPARAM>(&rect));
        const int x = inBox ? list.CheckColumnWidth() / 2 : list.CheckColumnWidth() + 30;
        return ScreenPoint(list.Handle(), x, (rect.top + rect.bottom) / 2);
    }

    static constexpr std::array<WORD, 14> kControlKeys{
        VK_LEFT, VK_RIGHT, VK_HOME,   VK_END,   VK_UP,     VK_DOWN,   VK_PRIOR,
        VK_NEXT, VK_BACK,  VK_DELETE, VK_SPACE, VK_RETURN, VK_INSERT, VK_TAB};

    void SendRandomEvent() {
        const int kind = random_.Below(100);
        if (kind < 22) {  // a character key, as typed
            const wchar_t ch = L"0123456789ABCDEFabcdefXYZ_ -.q"[random_.Below(30)];
            const SHORT scan = VkKeyScanW(ch);
            Describe(std::string("type '") + char(ch) + "'");
            PressKey(LOBYTE(scan), (HIBYTE(scan) & 1) ? unsigned(kShift) : 0u);
        } else if (kind < 27) {  // what an input method types: anything, NUL and lone halves too
            std::wstring text;
            AppendUtf16(text, RandomCharacter(random_));
            if (random_.Percent(30))
                text = std::wstring(1, random_.Percent(50) ? L'\0' : L'\xD800');
            Describe("input method types " + Printable(text));
            TypeUnits(text);
        } else if (kind < 45) {
            const WORD key = random_.Pick(kControlKeys);
            unsigned modifiers = 0;
            if (random_.Percent(25)) modifiers |= kShift;
            if (random_.Percent(10)) modifiers |= kCtrl;
            Describe("key " + std::to_string(key) + " modifiers " + std::to_string(modifiers));
            PressKey(key, modifiers);
        } else if (kind < 47) {
            Describe("Escape");
            PressKey(VK_ESCAPE);
        } else if (kind < 60) {  // junk pasted
            const std::wstring clip = RandomText<std::wstring>(random_);
            SetClipboard(clip);
            ++pastes_;
            if (clip.size() >= kLargestClip) ++megabytePastes_;
            const int how = random_.Below(3);
            Describe(std::string(how == 0   ? "Ctrl+V"
                                 : how == 1 ? "Shift+Insert"
                                            : "menu Paste") +
                     " of " + Printable(clip));
            if (how == 0)
                PressKey('V', kCtrl);
            else if (how == 1)
                PressKey(VK_INSERT, kShift);
            else
                ContextMenuCommand(form::TFieldMenuCommand::Paste);
        } else if (kind < 67) {
            const int how = random_.Below(4);
            static const char* const names[] = {"Ctrl+X", "Ctrl+C", "menu Cut", "menu Delete"};
            Describe(names[how]);
            if (how == 0) PressKey('X', kCtrl);
            if (how == 1) PressKey('C', kCtrl);
            if (how == 2) ContextMenuCommand(form::TFieldMenuCommand::Cut);
            if (how == 3) ContextMenuCommand(form::TFieldMenuCommand::Delete);
        } else if (kind < 74) {  // a click or a drag in the field
            const int cell = random_.Between(0, 16);
            if (random_.Percent(40)) {
                const int to = random_.Between(0, 16);
                Describe("drag in the field from " + std::to_string(cell) + " to " +
                         std::to_string(to));
                Drag(FieldCell(cell), FieldCell(to));
            } else {
                Describe("click the field at " + std::to_string(cell));
                Click(FieldCell(cell));
            }
        } else if (kind < 88) {  // a line of a list, where it shows
            const int byteNumber = random_.Between(1, kByteCount);
            const int line = random_.Between(0, 7);
            const bool inBox = random_.Percent(60);
            const bool right = random_.Percent(10);
            const int clicks = random_.Percent(10) ? 2 : 1;
            TCheckListBox& list = form_->ByteList(byteNumber);
            Describe("click byte " + std::to_string(byteNumber) + " line " + std::to_string(line) +
                     (inBox ? " box" : " text") + (right ? " right" : "") +
                     (clicks == 2 ? " double" : ""));
            const POINT at = ListPoint(list, line, inBox);
            if (WindowFromPoint(at) == list.Handle()) Click(at, right, clicks);
        } else if (kind < 93) {
            const int notches = random_.Between(-3, 3);
            Describe("wheel " + std::to_string(notches));
            Wheel(CentreOf(form_->Control(formdesc::TControlId::ScrollBox1)), notches);
        } else if (kind < 95) {
            Describe("click the scroll bar");
            RECT box{};
            GetWindowRect(form_->Control(formdesc::TControlId::ScrollBox1), &box);
            const int x = box.right - GetSystemMetrics(SM_CXVSCROLL) / 2 - 2;
            Click({x, random_.Percent(50) ? box.top + 6 : box.bottom - 6});
        } else if (kind < 98) {
            RECT rect{};
            GetWindowRect(form_->Handle(), &rect);
            const int width = random_.Between(200, 900), height = random_.Between(150, 700);
            Describe("resize to " + std::to_string(width) + "x" + std::to_string(height));
            SetWindowPos(form_->Handle(), nullptr, 0, 0, width, height,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        } else {
            Describe("click the close button");
            if (random_.Percent(50)) Click(CentreOf(form_->Control(formdesc::TControlId::Button1)));
        }
    }

    // The field's context menu, opened by the right button; the command is chosen with the
    // arrow keys (which pass over separators) and Enter from the timer, which runs inside the
    // menu's loop.
    void ContextMenuCommand(form::TFieldMenuCommand command) {
        menuDowns_ = 0;
        for (const form::TFieldMenuEntry& entry : form::kFieldMenu) {
            if (entry.command != form::TFieldMenuCommand::Separator) ++menuDowns_;
            if (entry.command == command) break;
        }
        Click(FieldCell(random_.Between(0, 16)), true);
    }

    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) { self_->OnTick(); }

    void OnTick() {
        if (const HWND menu = FindWindowW(L"#32768", nullptr); menu && IsWindowVisible(menu)) {
            for (int i = 0; i < menuDowns_; ++i) PostMessageW(menu, WM_KEYDOWN, VK_DOWN, 1);
            PostMessageW(menu, WM_KEYDOWN, menuDowns_ ? VK_RETURN : VK_ESCAPE, 1);
            menuDowns_ = 0;
            return;
        }
        const std::vector<HWND> boxes = VisibleBoxes();
        if (boxes.empty()) {
            box_ = nullptr;
            return;
        }
        mostBoxes_ = std::max(mostBoxes_, int(boxes.size()));
        if (boxes.size() > 1 && !reportedMany_) {
            reportedMany_ = true;
            Fail(std::to_string(boxes.size()) + " message boxes up at once");
        }
        if (IsWindowEnabled(form_->Handle()) && !reportedEnabled_) {
            reportedEnabled_ = true;
            Fail("the window is enabled while a message box is up (" + State(boxes.back()) + ")");
        }
        // The box the user sees last shown, which is the one to close.
        const HWND box = std::find(boxes.begin(), boxes.end(), lastBox_) != boxes.end()
                             ? lastBox_
                             : boxes.front();
        if (box != box_ || boxesMade_ != boxSerial_) {
            box_ = box;
            boxSerial_ = boxesMade_;
            ++boxes_;
            ticks_ = 0;
            attempts_ = 0;
            sent_ = false;
            noise_ = boxRandom_.Percent(30) ? boxRandom_.Between(1, 3) : 0;
            method_ = boxRandom_.Below(4);
            reportedMany_ = reportedEnabled_ = false;
            firstState_ = State(box);
        }
        ++ticks_;
        if (noise_ > 0) {  // the user types on while the box is up
            --noise_;
            switch (boxRandom_.Below(4)) {
                case 0:
                    PressKey(WORD(L"0123456789ABCDEFQ"[boxRandom_.Below(17)]));
                    break;
                case 1:
                    PressKey('X', kCtrl);
                    break;
                case 2:
                    Click(ListPoint(form_->ByteList(boxRandom_.Between(1, kByteCount)),
                                    boxRandom_.Between(0, 7), true));
                    break;
                default:
                    Click(FieldCell(boxRandom_.Between(0, 16)));
                    break;
            }
            return;
        }
        if (!sent_ || ticks_ > kCloseTicks) {
            if (sent_ && GetForegroundWindow() == GetDesktopWindow() && attempts_ < 4) {
                // Wine without a window manager now and then hands the keyboard to the
                // desktop after a box has come up (X's focus moving on as the last box's
                // window goes): no key reaches any window then. The user clicks the box first.
                ++attempts_;
                ++lostToDesktop_;
                Click(CentreOf(GetDlgItem(box, 0xFFFF)));
                ticks_ = 0;
                sent_ = false;
                return;
            }
            if (sent_) {
                Fail(std::string("a message box did not close with ") + kCloseNames[method_] +
                     " (" + State(box) + "; when it came up: " + firstState_ + ")");
                if (++attempts_ >= 4) {
                    // Closed from inside, so that the walk can go on.
                    SendMessageW(box, WM_COMMAND, IDOK, 0);
                    ticks_ = 0;
                    return;
                }
                method_ = (method_ + 1) % 4;
            }
            sent_ = true;
            ticks_ = 0;
            ++closedBy_[method_];
            if (trace_) {
                wchar_t text[256]{};
                GetDlgItemTextW(box, 0xFFFF, text, 256);
                std::printf("        box \"%s\": %s (%s)\n", win32::WideToUtf8(text).c_str(),
                            kCloseNames[method_], State(box).c_str());
                std::fflush(stdout);
            }
            switch (method_) {
                case 0:
                    PressKey(VK_RETURN);
                    break;
                case 1:
                    PressKey(VK_SPACE);
                    break;
                case 2:
                    PressKey(VK_ESCAPE);
                    break;
                default:
                    Click(CentreOf(GetDlgItem(box, IDOK)));
                    break;
            }
        }
    }

    void Check() {
        if (!VisibleBoxes().empty()) {
            Fail("a message box is still up after the event");
            return;
        }
        if (!IsWindow(form_->Handle())) return;
        if (!IsWindowEnabled(form_->Handle()))
            Fail("the window stays disabled with no message box up");
        const std::wstring shown = win32::WindowText(Field());
        const std::u32string model = form_->Core().Field().EditText();
        if (shown != win32::U32ToWide(model))
            Fail("the field shows \"" + Printable(shown) + "\" but holds \"" +
                 Printable(win32::U32ToWide(model)) + "\"");
        if (model.size() != 17) {
            Fail("the field holds " + std::to_string(model.size()) + " characters");
            return;
        }
        for (int n = 0; n < kByteCount; ++n) {
            if (n > 0 && model[std::size_t(3 * n - 1)] != U' ')
                Fail("the field lost its template: " + Printable(shown));
            const auto hex = [](char32_t ch) {
                return (ch >= U'0' && ch <= U'9') || (ch >= U'A' && ch <= U'F');
            };
            const char32_t high = model[std::size_t(3 * n)], low = model[std::size_t(3 * n + 1)];
            if (!hex(high) || !hex(low)) continue;
            const auto value = unsigned(
                std::wcstoul(std::wstring{wchar_t(high), wchar_t(low)}.c_str(), nullptr, 16));
            TCheckListBox& list = form_->ByteList(n + 1);
            unsigned ticks = 0;
            for (int line = 0; line < 8; ++line)
                if (list.Checked(line)) ticks |= 0x80u >> line;
            if (ticks != value)
                Fail("byte " + std::to_string(n + 1) + " reads " + std::to_string(value) +
                     " but its list shows " + std::to_string(ticks));
        }
    }

    static inline TSoak* self_ = nullptr;
    TRandom random_;
    TRandom boxRandom_;  // the box's own decisions: the walk stays the same whatever they do
    std::uint64_t seed_;
    int events_;
    bool trace_;
    int event_ = 0;
    std::string description_;
    std::unique_ptr<TMainForm> form_;
    int failures_ = 0;
    int windowsClosed_ = 0;
    int boxes_ = 0;
    int mostBoxes_ = 0;
    std::array<int, 4> closedBy_{};
    HWND box_ = nullptr;
    int ticks_ = 0;
    int attempts_ = 0;
    int noise_ = 0;
    int method_ = 0;
    bool sent_ = false;
    int boxesMade_ = 0;
    int boxSerial_ = 0;
    HWND lastBox_ = nullptr;
    std::string firstState_;
    int lostToDesktop_ = 0;
    int pastes_ = 0;
    int megabytePastes_ = 0;
    bool reportedMany_ = false;
    bool reportedEnabled_ = false;
    int menuDowns_ = 0;  // of the entry to choose from the menu once it is up; 0 closes it
};

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    std::uint64_t seed = GetTickCount();
    int events = 2000;
    bool trace = false;
    for (int i = 1; i < argc; ++i) {
        const std::wstring argument = argv[i];
        if (argument == L"--seed" && i + 1 < argc)
            seed = std::wcstoull(argv[++i], nullptr, 10);
        else if (argument == L"--events" && i + 1 < argc)
            events = std::wcstol(argv[++i], nullptr, 10);
        else if (argument == L"--trace")
            trace = true;
        else {
            std::fprintf(stderr, "usage: fpstatus.soak [--seed N] [--events N] [--trace]\n");
            return 2;
        }
    }
    TSoak soak(seed, events, trace);
    const int result = soak.Run();
    std::fflush(stdout);
    return result;
}
