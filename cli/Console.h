#pragma once

#ifdef _WIN32
#include <windows.h>
#endif

// What differs between the systems where fpstatus-decode writes, told the same way on each.
namespace decode {

// The errno a failed write is reported with. A pipe whose reader has gone is EPIPE on Linux,
// but EINVAL from the Windows C runtime: both read as a closed pipe.
int WriteErrno(int error, bool pipe);

#ifdef _WIN32
#ifndef ENABLE_VIRTUAL_TERMINAL_PROCESSING
#define ENABLE_VIRTUAL_TERMINAL_PROCESSING 0x0004
#endif
// Asks the console behind `handle` (whose mode is `mode`) to read escape sequences; true only
// when it then does. An older console refuses, or takes the mode without keeping the flag:
// escapes would show as text there ("←[1m"), so there is no colour.
bool AskForEscapes(HANDLE handle, DWORD mode);
#endif

}  // namespace decode
