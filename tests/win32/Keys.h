#pragma once

#include <windows.h>

// The keys a real keyboard sends with the extended flag: the caret block, the arrows and the
// menu key. A control tells them from the number pad's keys of the same code by that flag.
inline bool IsExtendedKey(UINT key) {
    switch (key) {
        case VK_LEFT:
        case VK_RIGHT:
        case VK_UP:
        case VK_DOWN:
        case VK_HOME:
        case VK_END:
        case VK_PRIOR:
        case VK_NEXT:
        case VK_INSERT:
        case VK_DELETE:
        case VK_APPS:
            return true;
        default:
            return false;
    }
}
