#pragma once

#include <windows.h>

// Dispatches everything queued for this thread, as the window's message loop would.
inline void Pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}
