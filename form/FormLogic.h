#pragma once

#include <array>
#include <string>
#include <string_view>

#include "FormControls.h"
#include "StatusCodec.h"

namespace form {

// What the window's handlers do, once for every shell: the field's key filters and the sync
// between the field and the six lists. A shell builds its controls, adapts them to
// IStatusField and IFlagList, calls FormCreate once they exist, and forwards each control's
// event to the handler of the same name. Conversion errors go to `showMessage`, which returns
// once the user has closed the box.
class TFormLogic : private status::IStatusFlags {
public:
    TFormLogic(IStatusField& field, status::TMessageReceiver showMessage);

    // The lists of status bytes 1..6, in that order (CheckListBox1..6). Touches no control.
    void FormCreate(const std::array<IFlagList*, status::kByteCount>& lists);

    // Re-ticks all six lists from the field's text, one message per byte that fails.
    void MaskEdit1Change();
    // Refuses Backspace and Delete (sets key to 0), whatever the modifiers.
    static void MaskEdit1KeyDown(int& key, TShiftState shift);
    // Upper-cases a to z; any character that is then not a hex digit becomes "0".
    static void MaskEdit1KeyPress(char32_t& key);
    // Writes the six lists into the field as a whole; the sender does not matter.
    void CheckListBox1ClickCheck();
    // Clears the selection of the list released over (byte 1's only, by the shell's wiring).
    static void CheckListBox1MouseUp(IFlagList& sender, TMouseButton button, TShiftState shift,
                                     int x, int y);
    // "Вставить значение": reads the clipboard's text as fpstatus-decode reads its input.
    // Exactly one value is written into the field as a whole, as a tick writes it; anything
    // else changes nothing and shows one message, the decoder's explanation of why.
    void PasteValue(std::u32string_view clipboardText);

    // The list of status byte n is ByteBoxes[n - 1]; empty before FormCreate.
    const std::array<IFlagList*, status::kByteCount>& ByteBoxes() const { return byteBoxes_; }

private:
    bool Checked(int byteNumber, int line) const override;
    void SetChecked(int byteNumber, int line, bool checked) override;
    IFlagList& ByteBox(int byteNumber, int line) const;

    IStatusField& field_;
    status::TMessageReceiver showMessage_;
    std::array<IFlagList*, status::kByteCount> byteBoxes_{};
};

}  // namespace form
