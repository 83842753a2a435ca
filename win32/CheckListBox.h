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
#include "FormFacts.h"

// A check list: the platform's LISTBOX, owner-drawn, each line with a check box. What a press
// (the press hook) and a key (the key hook) do is its owner's, as are the check states and the
// selected line it shows: the control's own selecting by mouse and keys never runs. Screen
// readers see each line as a check box with its state (WM_GETOBJECT).
class TCheckListBox {
public:
    using TMouseUpHook = std::function<void(form::TMouseButton, form::TShiftState, int x, int y)>;
    // A button pressed on a line (-1 below the lines), x from the line's left edge; the second
    // press of a double click is one more press.
    using TPressHook = std::function<void(int line, int x, form::TMouseButton)>;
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
    int CheckColumnWidth() const { return formfacts::CheckColumnWidth(CheckBoxSize()); }

    void SetAccessibleName(std::wstring name) { accessibleName_ = std::move(name); }
    const std::wstring& AccessibleName() const { return accessibleName_; }
    std::wstring LineText(int line) const;
    // The user's toggle, as a click in the box or Space does (also a screen reader's action).
    void Toggle(int line);

    void SetOnToggle(std::function<void(int line)> hook) { onToggle_ = std::move(hook); }
    void SetOnKey(TKeyHook hook) { onKey_ = std::move(hook); }
    void SetOnPress(TPressHook hook) { onPress_ = std::move(hook); }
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
    // The line selected, -1 for none; the check states stay.
    void ShowSelection(int line);

    // Draws one line; the list's parent passes its WM_DRAWITEM here.
    void DrawItem(const DRAWITEMSTRUCT& item) const;

    // From the list's window, for its parent and the screen-reader interface.
    static TCheckListBox* FromHandle(HWND window);

private:
    static LRESULT CALLBACK Proc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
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
    TPressHook onPress_;
    std::vector<std::wstring> menuEntries_;
    std::function<void(std::size_t)> onMenu_;
    TMouseUpHook onMouseUp_;
    std::function<void()> onFocus_;
    HWND wheelTarget_ = nullptr;
};
