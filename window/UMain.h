#pragma once

#include <QWidget>
#include <array>
#include <memory>
#include <string>

#include "StatusCodec.h"

class TAnnouncer;
class TCheckListBox;

namespace Ui {
class TMainForm;
}
namespace form {
class TFormLogic;
enum class TListCommand;
}  // namespace form

// The program's one window: the six status bytes as text in MaskEdit1 and as ticked lines
// in six check lists, kept in step in both directions. The controls live in the generated
// form `ui` (ui->MaskEdit1, ui->CheckListBox4, ...), so this header needs no generated code.
// What the handlers do is the form's logic (form/FormLogic.h), shared with the Win32 window:
// the slots here only forward to it.
class TMainForm : public QWidget {
    Q_OBJECT

public:
    // screenDpi 0 takes the screen's own; another value lays the window out for that screen.
    explicit TMainForm(QWidget* parent = nullptr, int screenDpi = 0);
    ~TMainForm() override;

private slots:
    void FormCreate();
    void Button1Click();
    void MaskEdit1Change();
    void CheckListBox1ClickCheck();
    void CheckListBox1MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pos);
    void announceValue();
    // Puts the bytes and their set conditions on the clipboard, as a report for a ticket.
    void copyConditions();

private:
    // A command of a list's keys or context menu.
    void listCommand(form::TListCommand command);
    void MaskEdit1KeyDown(int& key, Qt::KeyboardModifiers shift);
    void MaskEdit1KeyPress(char32_t& key);

    // The list of status byte 1..6, read from the form's one table of its lists: ByteBoxes,
    // held by the form's logic and filled by FormCreate.
    TCheckListBox* ByteBox(int byteNumber) const;

    void applyFonts(int screenDpi);
    // Shows a conversion error in the message box, then gives the focus back to this window.
    void showConversionError(const std::string& message);
    void fillLists();
    // Names each list after its byte and heading, and describes each line by its bit, for
    // screen readers.
    void describeLists();
    bool eventFilter(QObject* watched, QEvent* event) override;

    std::unique_ptr<Ui::TMainForm> ui;
    // The field and the six lists as the form's logic sees them.
    struct TAdapters;
    std::unique_ptr<TAdapters> adapters_;
    std::unique_ptr<form::TFormLogic> logic_;
    TAnnouncer* announcer_ = nullptr;  // owned by this window
};
