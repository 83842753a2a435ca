#pragma once

#include <windows.h>

#include <string>

// What screen readers see of the window's own controls, through MSAA: the platform's proxy
// for each control, with what the proxy cannot know put right.
namespace accessible {

// The answer to WM_GETOBJECT(OBJID_CLIENT) for a control that the proxy describes well but
// cannot name (the field: its label is a group box's caption).
LRESULT NamedClient(HWND control, WPARAM wParam, const std::wstring& name);

// The answer to WM_GETOBJECT(OBJID_CLIENT) for a TCheckListBox: the list named after its byte
// and heading, each line a check box with its state, its bit as description, and a default
// action that toggles it as the user does.
LRESULT CheckListClient(HWND list, WPARAM wParam);

// The answer to WM_GETOBJECT(OBJID_CLIENT) for the window's announcer: an alert named by the
// text last announced, which EVENT_SYSTEM_ALERT makes a screen reader speak.
LRESULT AlertClient(HWND control, WPARAM wParam, const std::wstring& text);

// Ends COM on this thread if a reader's question started it; called once the window is gone.
void EndCom();

}  // namespace accessible
