#pragma once

// windows.h first: uxtheme.h builds on it.
// clang-format off
#include <windows.h>
#include <uxtheme.h>
// clang-format on

#include <functional>
#include <string>
#include <vector>

#include "FormControls.h"

// A check list: the platform's LISTBOX, owner-drawn, each line with a check box that only the
// user toggles: a press of the left button in the line's check-box column (the system's check
// box width plus 2 pixels) or Space on the selected line asks the toggle hook to toggle it;
// the list shows the states it is given. A press on a line's text only selects it. Screen
// readers see each line as a check box with its state (WM_GETOBJECT).
class TCheckListBox {
public:
    using TMouseUpHook = std::function<void(form::TMouseButton, form::TShiftState, int x, int y)>;
    // The window's key table: every key of the list; true when taken.
    using TKeyHook = std::function<bool(HWND from, WPARAM key, char32_t character)>;

    explicit TCheckListBox(HWND parent);
    ~TCheckListBox();
    TCheckListBox(const TCheckListBox&) = delete;
    TCheckListBox& operator=(const TCheckListBox&) = delete;

    HWND Handle() const { return handle_; }
    void SetLines(const std::vector<std::wstring>& texts);  // all unticked
    // Each line's height; the owner sets it from the list's font.
    void SetLineHeight(int height);
    // The check box's side for the list's pixels per inch.
    int CheckBoxSize() const;
    // The part of a line, from its left edge, in which a press toggles the check box.
    int CheckColumnWidth() const { return CheckBoxSize() + kCheckColumnSpare; }

    void SetAccessibleName(std::wstring name) { accessibleName_ = std::move(name); }
    const std::wstring& AccessibleName() const { return accessibleName_; }
    std::wstring LineText(int line) const;
    // The user's toggle, as a click in the box or Space does (also a screen reader's action).
    void Toggle(int line);

    void SetOnToggle(std::function<void(int line)> hook) { onToggle_ = std::move(hook); }
    void SetOnKey(TKeyHook hook) { onKey_ = std::move(hook); }
    // The context menu's entries, and what choosing one does.
    void SetMenu(std::vector<std::wstring> entries, std::function<void(std::size_t)> chosen) {
        menuEntries_ = std::move(entries);
        onMenu_ = std::move(chosen);
    }
    void SetOnMouseUp(TMouseUpHook hook) { onMouseUp_ = std::move(hook); }
    void SetOnFocus(std::function<void()> hook) { onFocus_ = std::move(hook); }
    // Where the lines' turning of the mouse wheel goes: the lists never scroll themselves.
    void SetWheelTarget(HWND target) { wheelTarget_ = target; }

    int Count() const;
    bool Checked(int line) const;  // as shown
    void SetChecked(int line, bool checked);
    // No line selected and none current afterwards; the check states stay.
    void ClearSelection();

    // Draws one line; the list's parent passes its WM_DRAWITEM here.
    void DrawItem(const DRAWITEMSTRUCT& item) const;

    // From the list's window, for its parent and the screen-reader interface.
    static TCheckListBox* FromHandle(HWND window);

private:
    static constexpr int kCheckColumnSpare = 2;
    static LRESULT CALLBACK Proc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    int CheckColumnLineAt(LPARAM point) const;  // -1 outside the column
    // The button theme, opened at the first need and kept until the theme or the pixels per
    // inch change: opening it reads the theme anew, which costs more than a line's drawing.
    HTHEME Theme() const;
    int MeasureCheckBox() const;
    void ForgetTheme();
    void ShowMenu(LPARAM screenPoint);

    HWND handle_ = nullptr;
    mutable HTHEME theme_ = nullptr;
    mutable bool themeAsked_ = false;
    mutable int checkBoxSize_ = 0;  // 0 until measured
    std::wstring accessibleName_;
    std::function<void(int)> onToggle_;
    TKeyHook onKey_;
    std::vector<std::wstring> menuEntries_;
    std::function<void(std::size_t)> onMenu_;
    TMouseUpHook onMouseUp_;
    std::function<void()> onFocus_;
    HWND wheelTarget_ = nullptr;
};
