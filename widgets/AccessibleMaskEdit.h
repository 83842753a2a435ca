#pragma once

#include <QAccessibleWidget>

class TMaskEdit;

// What assistive tools see of a TMaskEdit: an editable text whose edits take the field's own
// paths. Text set as a whole (AT-SPI's SetTextContents arrives as a replacement of the whole
// text) is written as the field's edit text: one change; a part replaced or inserted is pasted
// over it, a part deleted is blanked as a cut blanks it. Qt's line edit interface would set
// the shown text behind the field's back.
class TAccessibleMaskEdit : public QAccessibleWidget,
                            public QAccessibleTextInterface,
                            public QAccessibleEditableTextInterface {
public:
    explicit TAccessibleMaskEdit(TMaskEdit* field);

    // A QAccessible::InterfaceFactory for TMaskEdit.
    static QAccessibleInterface* create(const QString& className, QObject* object);

    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString& text) override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString& text) override;
    void replaceText(int startOffset, int endOffset, const QString& text) override;

protected:
    ~TAccessibleMaskEdit() override = default;  // the accessibility cache deletes interfaces

private:
    TMaskEdit* field() const;
    bool hasSelection() const;
    void writeWhole(const QString& text) const;
};
