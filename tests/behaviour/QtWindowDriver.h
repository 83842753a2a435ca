#pragma once

#include <memory>

#include "BehaviourTable.h"

struct TFormFixture;
class TMessageCatcher;

// The Qt window (TMainForm) driven as the user drives it, with QTest's key and mouse events
// sent to the control that has the focus, offscreen.
class TQtWindowDriver final : public behaviour::IWindowDriver {
public:
    TQtWindowDriver();
    ~TQtWindowDriver() override;

    void Open(const std::optional<std::string>& start) override;
    void Close() override;

    void TypeText(const std::string& text) override;
    void Key(const std::string& name, unsigned modifiers) override;
    void ClickFieldCell(int cell) override;
    void DragInField(int fromCell, int toBoundary) override;
    void ClickLineBox(int byteNumber, int line, behaviour::TButton button) override;
    void ClickLineText(int byteNumber, int line, behaviour::TButton button) override;
    void DoubleClickLineBox(int byteNumber, int line) override;
    void SetClipboard(const std::string& text) override;
    void ContextMenu(behaviour::TMenuCommand command) override;
    void ListContextMenu(int byteNumber, behaviour::TListMenuCommand command) override;

    bool IsOpen() override;
    std::string FieldShown() override;
    std::string FieldText() override;
    unsigned Ticks(int byteNumber) override;
    std::string FocusName() override;
    std::vector<behaviour::TMessage> Messages() override;
    std::string Clipboard() override;

private:
    // Returns once the message boxes an action opened are closed and the window is active again.
    void Settle();

    std::unique_ptr<TFormFixture> form_;
    std::unique_ptr<TMessageCatcher> catcher_;
};
