#pragma once

#include <string>
#include <string_view>

// The two kinds of control that the form's handlers touch, as each window shell adapts its
// toolkit's controls to them, and the key and mouse vocabulary the handlers are called with.
namespace form {

// Keys are Windows virtual-key codes, the codes the handlers were designed for; a shell whose
// toolkit numbers keys otherwise translates the keys it has. Key 0 is a swallowed key.
inline constexpr int kVkBack = 0x08;
inline constexpr int kVkDelete = 0x2E;

// The modifiers held with a key or a mouse button, as flags.
using TShiftState = unsigned;
inline constexpr TShiftState ssShift = 1;
inline constexpr TShiftState ssAlt = 2;
inline constexpr TShiftState ssCtrl = 4;

enum class TMouseButton { mbLeft, mbRight, mbMiddle };

// The status-bytes field (MaskEdit1).
class IStatusField {
public:
    virtual ~IStatusField() = default;
    // The 17 characters the field shows, a blank digit position as a space.
    virtual std::u32string PlainText() const = 0;
    // Writes the whole text: nothing at all if it equals the edit text, otherwise one change
    // (raising MaskEdit1Change), the modified flag cleared and the first digit selected.
    virtual void SetEditText(std::u32string_view text) = 0;
};

// One check list (CheckListBox1..6): eight lines, line 0 on top.
class IFlagList {
public:
    virtual ~IFlagList() = default;
    virtual int Count() const = 0;
    virtual bool Checked(int line) const = 0;
    // From code, not a user's toggle: raises no click-check.
    virtual void SetChecked(int line, bool checked) = 0;
    // No line selected and none current afterwards; the check states stay.
    virtual void ClearSelection() = 0;
};

}  // namespace form
