// windows.h first: the other Windows headers build on it.
// clang-format off
#include <windows.h>
#include <commctrl.h>
// clang-format on

#include "Accessible.h"
#include "UMain.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int show) {
    // The pixels-per-inch awareness comes from the manifest (per monitor, v2).
    const INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    const int exitCode = RunMainForm(show);
    // COM is started by a screen reader's first question, if one asks (Accessible.h).
    accessible::EndCom();
    return exitCode;
}
