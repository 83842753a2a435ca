#pragma once

#include <QWidget>
#include <array>
#include <memory>

#include "StatusCodec.h"

class TCheckListBox;

namespace Ui {
class TMainForm;
}

// The program's one window: the six status bytes as text in MaskEdit1 and as ticked lines
// in six check lists, kept in step in both directions. The controls live in the generated
// form `ui` (ui->MaskEdit1, ui->CheckListBox4, ...), so this header needs no generated code.
class TMainForm : public QWidget, private status::IStatusFlags {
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

private:
    void MaskEdit1KeyDown(int& key, Qt::KeyboardModifiers shift);
    void MaskEdit1KeyPress(char32_t& key);

    // The codec reaches the lists through ByteBoxes, line by line.
    bool Checked(int byteNumber, int line) const override;
    void SetChecked(int byteNumber, int line, bool checked) override;
    TCheckListBox* ByteBox(int byteNumber, int line) const;

    void applyFonts(int screenDpi);
    // Shows a conversion error in the message box, then gives the focus back to this window.
    status::TMessageReceiver conversionErrors();
    void fillLists();
    // Names each list after its byte and heading, and describes each line by its bit, for
    // screen readers.
    void describeLists();
    bool eventFilter(QObject* watched, QEvent* event) override;

    std::unique_ptr<Ui::TMainForm> ui;
    // The list of status byte n is ByteBoxes[n - 1]: the form's one table of its lists, filled
    // by FormCreate.
    std::array<TCheckListBox*, status::kByteCount> ByteBoxes{};
};
