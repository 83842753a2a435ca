#pragma once

#include <windows.h>

// The window's containers: a plain panel that passes its controls' notifications (owner
// drawing) to them, and the scroll box, which shows a taller panel through a vertical scroll
// bar. Both are window classes of this program, registered once.
namespace panels {

// A panel of the button-face colour; WM_DRAWITEM of a check list inside goes to that list.
HWND CreatePanel(HWND parent);

// A group box: a panel with the platform's group frame and caption drawn behind its controls.
HWND CreateGroupBox(HWND parent, const wchar_t* caption);
// The frame of a group box made by CreateGroupBox (to give it a font).
HWND GroupFrame(HWND groupBox);

// A scroll box with a sunken border and a vertical scroll bar, its contents one panel
// (ScrollContents) as high as SetContentsHeight says and as wide as the box inside.
HWND CreateScrollBox(HWND parent);
HWND ScrollContents(HWND scrollBox);
void SetContentsHeight(HWND scrollBox, int height);
// Pixels per click on an arrow of the scroll bar.
void SetScrollStep(HWND scrollBox, int step);
// Scrolls so that `control` (inside the contents) is wholly in view, if it can be.
void EnsureVisible(HWND scrollBox, HWND control);
int ScrollPosition(HWND scrollBox);

}  // namespace panels
