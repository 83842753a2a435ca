#pragma once

#include <QWidget>
#include <array>
#include <memory>
#include <string>

#include "FormCore.h"
#include "FormPlacement.h"
#include "StatusCodec.h"

class TAnnouncer;
class TCheckListBox;

namespace Ui {
class TMainForm;
}
namespace form {
class TFormCore;
}

// The program's one window: the six status bytes as text in MaskEdit1 and as ticked lines
// in six check lists, kept in step in both directions. The controls live in the generated
// form `ui` (ui->MaskEdit1, ui->CheckListBox4, ...), so this header needs no generated code.
// The window is a view over the form's core (form/FormCore.h), shared with the Win32 window:
// the core holds the field's text and the ticks and decides what every key, click and command
// does; this class draws what the core tells it and forwards the controls' events to it.
class TMainForm : public QWidget, private form::IFormView {
    Q_OBJECT

public:
    // screenDpi 0 takes the screen's own; another value lays the window out for that screen.
    explicit TMainForm(QWidget* parent = nullptr, int screenDpi = 0);
    ~TMainForm() override;

private:
    // IFormView.
    void ShowField(const TMaskText& field) override;
    void FieldChanged() override;
    void ShowCheck(int byteNumber, int line, bool checked) override;
    void ShowListSelection(int byteNumber, int current, bool selected) override;
    void ScrollListIntoView(int byteNumber) override;
    void ShowMessage(const std::string& utf8) override;
    void SetClipboard(std::u32string_view text) override;
    std::u32string ClipboardText() const;
    void Announce(std::u32string_view text) override;
    void Close() override;

    // The list of status byte 1..6.
    TCheckListBox* ByteBox(int byteNumber) const;
    // Which list a control is, 0 for none.
    int ByteNumberOf(const QObject* control) const;

    // The controls that the window's least size keeps apart, as the form description places
    // them (before applyFonts scales them).
    formgeometry::TDesignedForm designedForm() const;
    // Returns the scale it laid the window out with.
    formscaling::TGeometryScale applyFonts(int screenDpi);
    void fillLists();
    // Names each list after its byte and heading, and describes each line by its bit, for
    // screen readers.
    void describeLists();
    bool eventFilter(QObject* watched, QEvent* event) override;

    std::unique_ptr<Ui::TMainForm> ui;
    std::array<TCheckListBox*, status::kByteCount> lists_{};
    std::unique_ptr<form::TFormCore> core_;
    // The field's events, as the core's commands.
    struct TFieldHandler;
    std::unique_ptr<TFieldHandler> fieldHandler_;
    TAnnouncer* announcer_ = nullptr;  // owned by this window
};
