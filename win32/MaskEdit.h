#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "FormControls.h"
#include "MaskText.h"

// Drops the character that TranslateMessage made of a key already handled.
void DropTranslatedCharacter(HWND window);

// The status-bytes field: the platform's EDIT control, subclassed so that every key, click
// and clipboard command (its own context menu's included) goes through the mask rules of
// TMaskText. The control only shows the model's text and selection.
class TMaskEdit : public form::IStatusField {
public:
    // See the Qt field: KeyDown sees every key and may swallow it (key 0), KeyPress every
    // character a key produces and may change it.
    using TKeyDownHook = std::function<void(int& key, form::TShiftState shift)>;
    using TKeyPressHook = std::function<void(char32_t& key)>;
    // Keys the window takes before the field (Tab, Escape); true when taken.
    using TFormKeyHook = std::function<bool(HWND from, WPARAM key)>;

    TMaskEdit(HWND parent, std::u32string_view mask, std::u32string_view text);
    ~TMaskEdit() override;
    TMaskEdit(const TMaskEdit&) = delete;
    TMaskEdit& operator=(const TMaskEdit&) = delete;

    HWND Handle() const { return handle_; }
    std::u32string EditText() const { return model_.EditText(); }
    std::u32string PlainText() const override { return model_.PlainText(); }
    bool Modified() const { return model_.Modified(); }
    std::size_t SelStart() const { return model_.SelStart(); }
    std::size_t SelLength() const { return model_.SelLength(); }
    void SetEditText(std::u32string_view text) override;
    // The name screen readers give the field.
    void SetAccessibleName(std::wstring name) { accessibleName_ = std::move(name); }

    void SetOnKeyDown(TKeyDownHook hook) { onKeyDown_ = std::move(hook); }
    void SetOnKeyPress(TKeyPressHook hook) { onKeyPress_ = std::move(hook); }
    void SetOnChange(std::function<void()> hook) { onChange_ = std::move(hook); }
    void SetOnFormKey(TFormKeyHook hook) { onFormKey_ = std::move(hook); }

    void CutToClipboard();
    void CopyToClipboard() const;
    void PasteFromClipboard();

private:
    static LRESULT CALLBACK Proc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Default(UINT message, WPARAM wParam, LPARAM lParam);
    bool HandleKey(WPARAM key, form::TShiftState shift);
    void TypeCharacter(char32_t ch);
    void ShowModel();
    void ReportChange();
    std::vector<int> Boundaries();
    std::size_t CharacterAt(int x);  // the character cell under the point (behind: the length)
    std::size_t BoundaryAt(int x);   // the character boundary nearest the point
    std::size_t ToCharacters(std::size_t utf16) const;
    std::size_t ToUtf16(std::size_t characters) const;

    HWND handle_ = nullptr;
    TMaskText model_;
    TKeyDownHook onKeyDown_;
    TKeyPressHook onKeyPress_;
    std::function<void()> onChange_;
    TFormKeyHook onFormKey_;
    std::wstring accessibleName_;
    bool dragging_ = false;
    wchar_t highSurrogate_ = 0;
};
