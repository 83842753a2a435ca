#pragma once

#include <span>
#include <string>
#include <string_view>

#include "FormCore.h"

// The web window's side of the form's core: the core's display calls kept as a queue of display
// events, in order, for the page to draw. A page cannot block, so a message box is shown and the
// core holds back what follows until the page reports it closed.
namespace web {

class TWebForm final : private form::IFormView {
public:
    TWebForm(std::u32string_view editMask, std::u32string_view initialText);

    form::TFormCore& Core() { return core_; }

    // A tap on a line (touch): a press in its box, wherever the finger lands.
    void ListTap(int byteNumber, int line);
    // The field's menu: whether an entry can be chosen now (the page cannot know whether the
    // clipboard holds text before it reads it).
    bool FieldMenuEnabled(form::TFieldMenuCommand command) const;

    // The display events so far, as a JSON array: up to the message box that is open, if one is.
    std::string TakeEvents();

private:
    void ShowField(const TMaskText& field) override;
    void ShowCheck(int byteNumber, int line, bool checked) override;
    void ShowListSelection(int byteNumber, int current, bool selected) override;
    void ScrollListIntoView(int byteNumber) override;
    void ShowMessage(const std::string& utf8) override;
    bool MessageBlocks() const override { return false; }
    void SetClipboard(std::u32string_view text) override;
    void Announce(std::u32string_view text) override;
    void Close() override;

    void Push(std::string json);

    std::string events_;  // JSON objects, each followed by a comma
    form::TFormCore core_;
};

}  // namespace web
