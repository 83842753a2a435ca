/*
 * Turns a failed write's errno into a common one for pipes, and on Windows asks a console for
 * escape sequences, reading the mode back.
 */
#include "Console.h"

#include <cerrno>

namespace decode {

int WriteErrno(int error, bool pipe) {
    return pipe && error == EINVAL ? EPIPE : error;
}

#ifdef _WIN32
bool AskForEscapes(HANDLE handle, DWORD mode) {
    if (!(mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) &&
        !SetConsoleMode(handle, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING))
        return false;
    DWORD now = 0;
    return GetConsoleMode(handle, &now) && (now & ENABLE_VIRTUAL_TERMINAL_PROCESSING);
}
#endif

}  // namespace decode
