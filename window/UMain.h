#pragma once

#include <QWidget>
#include <array>

#include "StatusCodec.h"
#include "ui_UMain.h"

class TCheckListBox;

// The program's one window: the six status bytes as text in MaskEdit1 and as ticked lines
// in six check lists, kept in step in both directions.
class TMainForm : public QWidget, private Ui::TMainForm {
    Q_OBJECT

public:
    // screenDpi 0 takes the screen's own; another value lays the window out for that screen.
    explicit TMainForm(QWidget* parent = nullptr, int screenDpi = 0);

private slots:
    void FormCreate();
    void Button1Click();
    void MaskEdit1Change();
    void CheckListBox1ClickCheck();
    void CheckListBox1MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pos);

private:
    void MaskEdit1KeyDown(int& key, Qt::KeyboardModifiers shift);
    void MaskEdit1KeyPress(char32_t& key);

    // The form's six lists in status byte order.
    std::array<TCheckListBox*, status::kByteCount> byteLists() const;
    void applyFonts(int screenDpi);
    // Shows a conversion error in the message box, then gives the focus back to this window.
    status::TMessageReceiver conversionErrors();
    void fillLists();
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The list of status byte n is ByteBoxes[n - 1].
    std::array<TCheckListBox*, status::kByteCount> ByteBoxes{};
};

// The one instance, created by the program's entry.
extern TMainForm* MainForm;
