#include "MaskEdit.h"

#include <QAccessible>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>

#include "AccessibleMaskEdit.h"

namespace {

// The character that a key produces, as a desktop edit control receives it: control
// characters for Backspace, Enter, Escape and Ctrl+letter, nothing for Alt combinations,
// Delete, Insert and keys without text.
char32_t CharacterOf(const QKeyEvent* event) {
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (modifiers & Qt::AltModifier) return 0;
    switch (event->key()) {
        case Qt::Key_Backspace:
            return (modifiers & Qt::ControlModifier) ? 0x7F : 0x08;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return 0x0D;
        case Qt::Key_Escape:
            return 0x1B;
        case Qt::Key_Delete:
        case Qt::Key_Insert:
            return 0;
        default:
            break;
    }
    if (modifiers & Qt::ControlModifier) {
        const int key = event->key();
        return key >= Qt::Key_A && key <= Qt::Key_Z ? char32_t(key - Qt::Key_A + 1) : 0;
    }
    const std::u32string text = event->text().toStdU32String();
    if (text.empty() || text[0] < 0x20 || text[0] == 0x7F) return 0;
    return text[0];
}

}  // namespace

TMaskEdit::TMaskEdit(QWidget* parent) : QLineEdit(parent), model_(TEditMask(U""), U"") {
    QAccessible::installFactory(&TAccessibleMaskEdit::create);  // once; later calls do nothing
    setDragEnabled(false);
    setAcceptDrops(false);
    connect(this, &QLineEdit::textChanged, this, &TMaskEdit::takeOutsideChange);
}

void TMaskEdit::takeOutsideChange() {
    // The field shows the model's text, so a difference can only come from QLineEdit's own
    // editing functions, called past this class.
    const QString shown = QLineEdit::text();
    if (shown == editText()) return;
    model_.WriteEditText(shown.toStdU32String(), [this] { reportChange(); });
    // Written again even when it is the same text: that also empties QLineEdit's undo history,
    // which would otherwise bring an old text back past the mask. (This call comes back here
    // with equal texts.)
    QLineEdit::setText(editText());
    showModel();
}

void TMaskEdit::setEditMask(const QString& mask) {
    editMask_ = mask;
    model_ = TMaskText(TEditMask(mask.toStdU32String()), model_.EditText());
    showModel();
}

QString TMaskEdit::editText() const {
    return QString::fromStdU32String(model_.EditText());
}

void TMaskEdit::setEditText(const QString& text) {
    model_.WriteEditText(text.toStdU32String(), [this] { reportChange(); });
}

QString TMaskEdit::plainText() const {
    return QString::fromStdU32String(model_.PlainText());
}

void TMaskEdit::cutToClipboard() {
    if (model_.SelLength() == 0) return;
    copyToClipboard();
    model_.Cut([this] { reportChange(); });
    showModel();
}

void TMaskEdit::copyToClipboard() const {
    const std::u32string selected = model_.SelectedText();
    if (!selected.empty())
        QGuiApplication::clipboard()->setText(QString::fromStdU32String(selected));
}

void TMaskEdit::pasteFromClipboard() {
    pasteText(QGuiApplication::clipboard()->text());
}

void TMaskEdit::selectRange(int start, int end) {
    model_.ClickAt(toCharacters(start));
    if (end > start) model_.DragTo(toCharacters(end));
    showModel();
}

void TMaskEdit::pasteText(const QString& text) {
    model_.Paste(text.toStdU32String(), [this] { reportChange(); });
    showModel();
}

void TMaskEdit::blankSelection() {
    model_.Cut([this] { reportChange(); });
    showModel();
}

bool TMaskEdit::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        // Escape belongs to the window (its cancel button) until the user has edited here.
        event->setAccepted(model_.Modified());
        return true;
    }
    return QLineEdit::event(event);
}

void TMaskEdit::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && !model_.Modified()) {
        event->ignore();  // let the window have it
        return;
    }
    int key = event->key();
    if (onKeyDown_) onKeyDown_(key, event->modifiers());
    // Like a desktop edit control, a key refused on its way down still produces its
    // character (Backspace gives code 8); only a handled key produces none.
    if (key == 0 || !handleKey(key, event->modifiers())) {
        if (const char32_t ch = CharacterOf(event)) typeCharacter(ch);
    }
    event->accept();
}

bool TMaskEdit::handleKey(int key, Qt::KeyboardModifiers modifiers) {
    const bool shift = modifiers & Qt::ShiftModifier;
    const bool ctrl = modifiers & Qt::ControlModifier;
    switch (key) {
        case Qt::Key_Left:
            model_.Left(shift);
            break;
        case Qt::Key_Right:
            model_.Right(shift);
            break;
        case Qt::Key_Home:
            model_.Home(shift);
            break;
        case Qt::Key_End:
            model_.End(shift);
            break;
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            return true;
        case Qt::Key_Insert:
            if (shift)
                pasteFromClipboard();
            else if (ctrl)
                copyToClipboard();
            return true;
        case Qt::Key_C:
        case Qt::Key_V:
        case Qt::Key_X:
        case Qt::Key_Z:
            if (!ctrl || (modifiers & Qt::AltModifier)) return false;
            if (key == Qt::Key_C) copyToClipboard();
            if (key == Qt::Key_V) pasteFromClipboard();
            if (key == Qt::Key_X) cutToClipboard();
            return true;  // Ctrl+Z: the field keeps no undo history
        default:
            return false;
    }
    showModel();
    return true;
}

void TMaskEdit::typeCharacter(char32_t ch) {
    if (onKeyPress_) onKeyPress_(ch);
    if (ch == 0) return;
    model_.Type(ch, [this] { reportChange(); });
    showModel();
}

void TMaskEdit::inputMethodEvent(QInputMethodEvent* event) {
    // Text composed by an input method arrives here instead of as key presses.
    for (const char32_t ch : event->commitString().toStdU32String()) typeCharacter(ch);
    event->accept();
}

void TMaskEdit::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        model_.ClickAt(characterAt(event->position().toPoint()));
        dragging_ = true;
        showModel();
    }
    event->accept();
}

void TMaskEdit::mouseDoubleClickEvent(QMouseEvent* event) {
    mousePressEvent(event);
}

void TMaskEdit::mouseMoveEvent(QMouseEvent* event) {
    if (dragging_ && (event->buttons() & Qt::LeftButton)) {
        model_.DragTo(boundaryAt(event->position().toPoint()));
        showModel();
    }
    event->accept();
}

void TMaskEdit::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) dragging_ = false;
    event->accept();
}

void TMaskEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    showModel();  // entering the field keeps the selection it had: no select-all
}

void TMaskEdit::contextMenuEvent(QContextMenuEvent* event) {
    const bool hasSelection = !model_.SelectedText().empty();
    QMenu menu(this);
    menu.addAction(tr("Вырезать"), this, &TMaskEdit::cutToClipboard)->setEnabled(hasSelection);
    menu.addAction(tr("Копировать"), this, &TMaskEdit::copyToClipboard)->setEnabled(hasSelection);
    menu.addAction(tr("Вставить"), this, &TMaskEdit::pasteFromClipboard)
        ->setEnabled(!QGuiApplication::clipboard()->text().isEmpty());
    menu.addSeparator();
    menu.addAction(tr("Выделить всё"), this, [this] {
        model_.SelectAll();
        showModel();
    });
    menu.exec(event->globalPos());
}

void TMaskEdit::showModel() {
    const QString text = editText();
    if (QLineEdit::text() != text) QLineEdit::setText(text);
    const int start = toUtf16(model_.SelStart());
    const int end = toUtf16(model_.SelStart() + model_.SelLength());
    if (end > start) {
        setSelection(start, end - start);
    } else {
        deselect();
        setCursorPosition(start);
    }
}

void TMaskEdit::reportChange() {
    showModel();
    emit changed();
}

std::size_t TMaskEdit::characterAt(QPoint pos) {
    // The boundary nearest to a point half a cell to the left is the start of the cell
    // under the pointer.
    const int halfCell = fontMetrics().horizontalAdvance(QLatin1Char('0')) / 2;
    return toCharacters(cursorPositionAt(pos - QPoint(halfCell, 0)));
}

std::size_t TMaskEdit::boundaryAt(QPoint pos) {
    return toCharacters(cursorPositionAt(pos));
}

std::size_t TMaskEdit::toCharacters(int utf16) const {
    const std::u32string& text = model_.EditText();
    std::size_t characters = 0;
    for (int units = 0; characters < text.size() && units < utf16; ++characters)
        units += text[characters] > 0xFFFF ? 2 : 1;
    return characters;
}

int TMaskEdit::toUtf16(std::size_t characters) const {
    const std::u32string& text = model_.EditText();
    int units = 0;
    for (std::size_t i = 0; i < characters && i < text.size(); ++i)
        units += text[i] > 0xFFFF ? 2 : 1;
    return units;
}
