#pragma once

#include <windows.h>

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "FormLogic.h"
#include "FormScaling.h"
#include "UMainForm.h"

class TMaskEdit;
class TCheckListBox;

// The program's one window as a native Windows window: the controls of the form description
// (UMain.ui, read at build time into UMainForm.h) made of the platform's own controls, their
// events forwarded to the form's logic, which the Qt window shares.
class TMainForm {
public:
    // Shows a conversion error; returns once the user has closed it. The window's own is a
    // MessageBoxW with one OK and no icon.
    using TMessageBoxFn =
        std::function<void(HWND owner, const std::wstring& text, const std::wstring& caption)>;

    explicit TMainForm(TMessageBoxFn messageBox = {});
    ~TMainForm();
    TMainForm(const TMainForm&) = delete;
    TMainForm& operator=(const TMainForm&) = delete;

    HWND Handle() const { return handle_; }
    void Show(int how);
    // Called once the window has been destroyed (closed).
    void SetOnDestroyed(std::function<void()> hook) { onDestroyed_ = std::move(hook); }

    HWND Control(formdesc::TControlId id) const { return controls_[static_cast<int>(id)]; }
    TMaskEdit& Field() const { return *field_; }
    TCheckListBox& ByteList(int byteNumber) const;  // CheckListBox1..6
    const std::wstring& ApplicationTitle() const { return title_; }

private:
    // The handlers of the form description, as the Qt window names them.
    void FormCreate();
    void Button1Click();
    void MaskEdit1Change();
    void MaskEdit1KeyDown(int& key, form::TShiftState shift);
    void MaskEdit1KeyPress(char32_t& key);
    void CheckListBox1ClickCheck();
    void CheckListBox1MouseUp(TCheckListBox& sender, form::TMouseButton button,
                              form::TShiftState shift, int x, int y);

    static LRESULT CALLBACK Proc(HWND, UINT, WPARAM, LPARAM);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void CreateControls();
    void ApplyFonts(UINT dpi);
    void Layout();
    SIZE DesignedClientSize(int control) const;  // scaled
    // Tab, Shift+Tab, Escape and Enter on the close button, which the window takes before
    // the focused control; true when taken.
    bool TakeKey(HWND from, WPARAM key);
    void ShowMessage(const std::string& utf8);

    HWND handle_ = nullptr;
    std::array<HWND, std::size(formdesc::kControls)> controls_{};
    std::unique_ptr<TMaskEdit> field_;
    std::array<std::unique_ptr<TCheckListBox>, status::kByteCount> lists_;
    std::unique_ptr<form::TFormLogic> logic_;
    std::function<bool(HWND, WPARAM)> takeKey_;
    TMessageBoxFn messageBox_;
    std::function<void()> onDestroyed_;
    std::wstring title_;
    HWND lastFocus_ = nullptr;
    HFONT windowFont_ = nullptr;
    HFONT fieldFont_ = nullptr;
    formscaling::TGeometryScale scale_;
};

// The one instance, created by the program's entry.
extern TMainForm* MainForm;
