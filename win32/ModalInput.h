#pragma once

#include <windows.h>

// While one of the window's message boxes is up, the input already queued for the window (the
// character that TranslateMessage made of the key that raised the box, Ctrl+X's or Ctrl+V's) is
// dropped, as a disabled window gets none. Dispatched inside the box's loop it would reach the
// field, change it and raise a box within the box; closing that inner box enables the window
// and brings it in front of the outer box, which then takes neither Enter nor a click.
class TModalInputBlock {
public:
    explicit TModalInputBlock(HWND window) : previous_(blocked_) {
        blocked_ = window;
        hook_ = SetWindowsHookExW(WH_GETMESSAGE, &Filter, nullptr, GetCurrentThreadId());
    }
    ~TModalInputBlock() {
        if (hook_) UnhookWindowsHookEx(hook_);
        blocked_ = previous_;
    }
    TModalInputBlock(const TModalInputBlock&) = delete;
    TModalInputBlock& operator=(const TModalInputBlock&) = delete;

private:
    static bool IsInput(UINT message) {
        return (message >= WM_KEYFIRST && message <= WM_KEYLAST) ||
               (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST);
    }
    static LRESULT CALLBACK Filter(int code, WPARAM removal, LPARAM data) {
        auto* message = reinterpret_cast<MSG*>(data);
        if (code == HC_ACTION && removal == PM_REMOVE && blocked_ && message->hwnd &&
            IsInput(message->message) &&
            (message->hwnd == blocked_ || IsChild(blocked_, message->hwnd)))
            message->message = WM_NULL;
        return CallNextHookEx(nullptr, code, removal, data);
    }

    static inline HWND blocked_ = nullptr;  // the window's one thread installs and reads it
    HWND previous_;
    HHOOK hook_ = nullptr;
};
