#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "FormCore.h"

// Drops the character that TranslateMessage made of a key already handled.
void DropTranslatedCharacter(HWND window);

// The status-bytes field: the platform's EDIT control, subclassed so that every key, click
// and clipboard command (another program's included) goes to the form's core as a command, and
// its context menu is the core's. The control only shows the core's text and selection.
class TMaskEdit {
public:
    // The window's key table: every key of the field, with the character the system made of
    // it (0 for none); true when taken.
    using TKeyHook = std::function<bool(HWND from, WPARAM key, char32_t character)>;

    explicit TMaskEdit(HWND parent);
    ~TMaskEdit();
    TMaskEdit(const TMaskEdit&) = delete;
    TMaskEdit& operator=(const TMaskEdit&) = delete;

    HWND Handle() const { return handle_; }
    // Where the field's commands go; shows its field at once.
    void SetCore(form::TFormCore& core);
    // Puts the model's text and selection on screen.
    void Show(const TMaskText& field);
    // The name screen readers give the field.
    void SetAccessibleName(std::wstring name) { accessibleName_ = std::move(name); }
    void SetOnKey(TKeyHook hook) { onKey_ = std::move(hook); }

private:
    static LRESULT CALLBACK Proc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Default(UINT message, WPARAM wParam, LPARAM lParam);
    const TMaskText& Model() const { return core_->Field(); }
    // Where each UTF-16 unit of the text starts, as the control lays them out, and where the
    // last one ends.
    std::vector<int> Boundaries();
    void ShowMenu(LPARAM screenPoint);
    std::u32string Clipboard() const;

    HWND handle_ = nullptr;
    form::TFormCore* core_ = nullptr;
    TKeyHook onKey_;
    std::wstring accessibleName_;
    bool dragging_ = false;
    wchar_t highSurrogate_ = 0;
};
