#pragma once

#include <windows.h>

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "FormCore.h"
#include "FormPlacement.h"
#include "FormScaling.h"
#include "UMainForm.h"

class TMaskEdit;
class TCheckListBox;

// The program's one window as a native Windows window: the controls of the form description
// (UMain.ui, read at build time into UMainForm.h) made of the platform's own controls, their
// events turned into commands of the form's core, which the Qt window shares, and drawn as the
// core tells.
class TMainForm : public form::IFormView {
public:
    // Shows a conversion error; returns once the user has closed it. The window's own is a
    // MessageBoxW with one OK and no icon.
    using TMessageBoxFn =
        std::function<void(HWND owner, const std::wstring& text, const std::wstring& caption)>;

    explicit TMainForm(TMessageBoxFn messageBox = {});
    ~TMainForm() override;
    TMainForm(const TMainForm&) = delete;
    TMainForm& operator=(const TMainForm&) = delete;

    HWND Handle() const { return handle_; }
    void Show(int how);
    // Called once the window has been destroyed (closed).
    void SetOnDestroyed(std::function<void()> hook) { onDestroyed_ = std::move(hook); }

    HWND Control(formdesc::TControlId id) const { return controls_[static_cast<int>(id)]; }
    TMaskEdit& Field() const { return *field_; }
    TCheckListBox& ByteList(int byteNumber) const;  // CheckListBox1..6
    form::TFormCore& Core() const { return *core_; }
    const std::wstring& ApplicationTitle() const { return title_; }

private:
    // form::IFormView
    void ShowField(const TMaskText& field) override;
    void ShowCheck(int byteNumber, int line, bool checked) override;
    void ShowListSelection(int byteNumber, int current, bool selected) override;
    void ScrollListIntoView(int byteNumber) override;
    void ShowMessage(const std::string& utf8) override;
    void SetClipboard(std::u32string_view text) override;
    std::u32string ClipboardText() const;
    void Announce(std::u32string_view text) override;
    void Close() override;

    static LRESULT CALLBACK Proc(HWND, UINT, WPARAM, LPARAM);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void CreateControls();
    void ApplyFonts(UINT dpi);
    void Layout();
    SIZE DesignedClientSize(int control) const;  // scaled
    // The window's one key table: every key of its controls, the character the system made of
    // it with it (0 for none), goes to the core, and Tab moves the focus; true when taken (the
    // control must not handle it as well).
    bool TakeKey(HWND from, WPARAM key, char32_t character);

    HWND handle_ = nullptr;
    std::array<HWND, std::size(formdesc::kControls)> controls_{};
    std::unique_ptr<TMaskEdit> field_;
    std::array<std::unique_ptr<TCheckListBox>, status::kByteCount> lists_;
    std::unique_ptr<form::TFormCore> core_;
    std::function<bool(HWND, WPARAM, char32_t)> takeKey_;
    TMessageBoxFn messageBox_;
    std::function<void()> onDestroyed_;
    std::wstring title_;
    HWND lastFocus_ = nullptr;
    HWND announcer_ = nullptr;  // an alert for screen readers, never seen
    std::wstring announced_;
    HFONT windowFont_ = nullptr;
    HFONT fieldFont_ = nullptr;
    formscaling::TGeometryScale scale_;
    // The least client area at that scale.
    formgeometry::TSize minimumClient_;
};

// The one instance, created by the program's entry.
extern TMainForm* MainForm;

// The program: the window, shown as `how`, until it is closed; returns the exit code. A window
// that cannot be made is reported in a box (messageBox, else an error MessageBoxW) and ends the
// program with 1.
int RunMainForm(int how, TMainForm::TMessageBoxFn messageBox = {});
