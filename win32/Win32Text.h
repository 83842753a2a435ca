#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "FormControls.h"

// Text and key conversions between the Win32 API (UTF-16, virtual keys) and the form's logic
// (UTF-32 and UTF-8, the logic's own shift flags).
namespace win32 {

std::wstring Utf8ToWide(std::string_view utf8);
std::string WideToUtf8(std::wstring_view wide);
std::wstring U32ToWide(std::u32string_view text);
std::u32string WideToU32(std::wstring_view wide);

std::wstring WindowText(HWND window);
// The program file's full path.
std::wstring ProgramPath();
// The form's rule for the application's title (form::ApplicationTitle), with Windows' own
// lower case.
std::wstring ApplicationTitle(std::wstring_view programPath);

// The clipboard's text, up to its first NUL; empty when there is none.
std::wstring ClipboardText(HWND owner);
void SetClipboardText(HWND owner, const std::wstring& text);

// The modifiers held now, as this thread's keyboard state has them.
form::TShiftState ShiftState();

}  // namespace win32
