#include "AccessibleMaskEdit.h"

#include <QFontMetrics>
#include <utility>

#include "MaskEdit.h"

namespace {

// An edit arrives while the assistive tool waits for its answer. A message box opened by the
// change would keep it waiting until the user closes the box, the box it should be reading
// out; so the tool gets its answer first and the edit is made right after.
template <class TEdit>
void EditLater(TMaskEdit* field, TEdit edit) {
    QMetaObject::invokeMethod(field, std::move(edit), Qt::QueuedConnection);
}

}  // namespace

TAccessibleMaskEdit::TAccessibleMaskEdit(TMaskEdit* field)
    : QAccessibleWidget(field, QAccessible::EditableText) {}

QAccessibleInterface* TAccessibleMaskEdit::create(const QString& className, QObject* object) {
    if (className == QLatin1String(TMaskEdit::staticMetaObject.className()))
        if (auto* field = qobject_cast<TMaskEdit*>(object))
            return new TAccessibleMaskEdit(field);  // owned by the accessibility cache
    return nullptr;
}

TMaskEdit* TAccessibleMaskEdit::field() const {
    return static_cast<TMaskEdit*>(widget());
}

QString TAccessibleMaskEdit::text(QAccessible::Text t) const {
    return t == QAccessible::Value ? field()->text() : QAccessibleWidget::text(t);
}

void TAccessibleMaskEdit::setText(QAccessible::Text t, const QString& text) {
    if (t == QAccessible::Value)
        writeWhole(text);
    else
        QAccessibleWidget::setText(t, text);
}

QAccessible::State TAccessibleMaskEdit::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = true;
    state.selectableText = true;
    return state;
}

void* TAccessibleMaskEdit::interface_cast(QAccessible::InterfaceType type) {
    switch (type) {
        case QAccessible::TextInterface:
            return static_cast<QAccessibleTextInterface*>(this);
        case QAccessible::EditableTextInterface:
            return static_cast<QAccessibleEditableTextInterface*>(this);
        default:
            return QAccessibleWidget::interface_cast(type);
    }
}

bool TAccessibleMaskEdit::hasSelection() const {
    // One character selected is the caret, shown so; a selection has at least two.
    return field()->selectionLength() > 1;
}

void TAccessibleMaskEdit::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
    if (selectionIndex != 0 || !hasSelection()) return;
    *startOffset = field()->selectionStart();
    *endOffset = field()->selectionEnd();
}

int TAccessibleMaskEdit::selectionCount() const {
    return hasSelection() ? 1 : 0;
}

void TAccessibleMaskEdit::addSelection(int startOffset, int endOffset) {
    setSelection(0, startOffset, endOffset);
}

void TAccessibleMaskEdit::removeSelection(int selectionIndex) {
    if (selectionIndex == 0) setCursorPosition(cursorPosition());
}

void TAccessibleMaskEdit::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (selectionIndex == 0) field()->selectRange(startOffset, endOffset);
}

int TAccessibleMaskEdit::cursorPosition() const {
    // The caret is shown as the one character it stands on, selected.
    return field()->selectionLength() == 1 ? field()->selectionStart() : field()->cursorPosition();
}

void TAccessibleMaskEdit::setCursorPosition(int position) {
    field()->selectRange(position, position);
}

QString TAccessibleMaskEdit::text(int startOffset, int endOffset) const {
    return field()->text().mid(startOffset, endOffset - startOffset);
}

int TAccessibleMaskEdit::characterCount() const {
    return static_cast<int>(field()->text().size());
}

QRect TAccessibleMaskEdit::characterRect(int offset) const {
    const QString shown = field()->text();
    if (offset < 0 || offset >= shown.size()) return {};
    // Measured from the caret, whose place the field knows with its margins and scrolling;
    // the caret stands in the middle of the rectangle the field gives for it.
    const QFontMetrics metrics = field()->fontMetrics();
    const QRect caret = field()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const int x = qRound(QRectF(caret).center().x()) +
                  metrics.horizontalAdvance(shown.left(offset)) -
                  metrics.horizontalAdvance(shown.left(field()->cursorPosition()));
    const QRect character(x, caret.y(), metrics.horizontalAdvance(shown.mid(offset, 1)),
                          caret.height());
    return character.translated(field()->mapToGlobal(QPoint(0, 0)));
}

int TAccessibleMaskEdit::offsetAtPoint(const QPoint& point) const {
    for (int offset = 0; offset < characterCount(); ++offset)
        if (characterRect(offset).contains(point)) return offset;
    return -1;
}

void TAccessibleMaskEdit::scrollToSubstring(int, int) {
    // The field always shows its whole text.
}

QString TAccessibleMaskEdit::attributes(int offset, int* startOffset, int* endOffset) const {
    // The whole text is one run without attributes: a reader that reads the text run by run
    // (Orca does) reads all of it.
    const int count = characterCount();
    if (offset < 0 || offset > count) {
        *startOffset = *endOffset = -1;
        return {};
    }
    *startOffset = 0;
    *endOffset = count;
    return {};
}

void TAccessibleMaskEdit::deleteText(int startOffset, int endOffset) {
    TMaskEdit* edit = field();
    EditLater(edit, [edit, startOffset, endOffset] {
        edit->selectRange(startOffset, endOffset);
        edit->blankSelection();
    });
}

void TAccessibleMaskEdit::insertText(int offset, const QString& text) {
    TMaskEdit* edit = field();
    EditLater(edit, [edit, offset, text] {
        edit->selectRange(offset, offset);
        edit->pasteText(text);
    });
}

void TAccessibleMaskEdit::replaceText(int startOffset, int endOffset, const QString& text) {
    if (startOffset <= 0 && endOffset >= characterCount()) {
        writeWhole(text);
    } else if (text.isEmpty()) {
        deleteText(startOffset, endOffset);
    } else {
        TMaskEdit* edit = field();
        EditLater(edit, [edit, startOffset, endOffset, text] {
            edit->selectRange(startOffset, endOffset);
            edit->pasteText(text);
        });
    }
}

void TAccessibleMaskEdit::writeWhole(const QString& text) const {
    TMaskEdit* edit = field();
    EditLater(edit, [edit, text] { edit->setEditText(text); });
}
