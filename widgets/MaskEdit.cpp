#include "MaskEdit.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>

#include "AccessibleMaskEdit.h"

TMaskEdit::TMaskEdit(QWidget* parent) : QLineEdit(parent) {
    QAccessible::installFactory(&TAccessibleMaskEdit::create);  // once; later calls do nothing
    setDragEnabled(false);
    setAcceptDrops(false);
    connect(this, &QLineEdit::textChanged, this, &TMaskEdit::takeOutsideChange);
}

void TMaskEdit::takeOutsideChange() {
    // The field shows the model's text, so a difference can only come from QLineEdit's own
    // editing functions, called past this class.
    if (!handler_) return;
    const QString shown = QLineEdit::text();
    if (shown == editText()) return;
    handler_->WriteText(shown.toStdU32String());
    // Written again even when it is the same text: that also empties QLineEdit's undo history,
    // which would otherwise bring an old text back past the mask. (This call comes back here
    // with equal texts.)
    QLineEdit::setText(editText());
    if (shown_) showModel(*shown_);
}

void TMaskEdit::setEditMask(const QString& mask) {
    editMask_ = mask;
}

QString TMaskEdit::editText() const {
    return shown_ ? QString::fromStdU32String(shown_->EditText()) : designedText_;
}

void TMaskEdit::setEditText(const QString& text) {
    if (!handler_) {
        designedText_ = text;
        return;
    }
    handler_->WriteText(text.toStdU32String());
}

QString TMaskEdit::plainText() const {
    return shown_ ? QString::fromStdU32String(shown_->PlainText()) : QString();
}

void TMaskEdit::selectRange(int start, int end) {
    if (handler_) handler_->SelectRange(toCharacters(start), toCharacters(end));
}

void TMaskEdit::pasteText(const QString& text) {
    if (handler_) handler_->PasteText(text.toStdU32String());
}

void TMaskEdit::blankSelection() {
    if (handler_) handler_->BlankSelection();
}

void TMaskEdit::keyPressEvent(QKeyEvent* event) {
    event->accept();  // the owner's; never QLineEdit's own editing
}

void TMaskEdit::inputMethodEvent(QInputMethodEvent* event) {
    // Text composed by an input method arrives here instead of as key presses.
    if (handler_)
        for (const char32_t ch : event->commitString().toStdU32String())
            handler_->CharacterTyped(ch);
    event->accept();
}

void TMaskEdit::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && handler_) {
        dragging_ = true;
        handler_->Pressed(boundaries(), event->position().toPoint().x());
    }
    event->accept();
}

void TMaskEdit::mouseDoubleClickEvent(QMouseEvent* event) {
    mousePressEvent(event);
}

void TMaskEdit::mouseMoveEvent(QMouseEvent* event) {
    if (dragging_ && (event->buttons() & Qt::LeftButton) && handler_)
        handler_->Dragged(boundaries(), event->position().toPoint().x());
    event->accept();
}

void TMaskEdit::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) dragging_ = false;
    event->accept();
}

void TMaskEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    if (shown_) showModel(*shown_);  // entering the field keeps the selection it had
}

void TMaskEdit::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
    if (!handler_ || menuCommands_.isEmpty()) return;
    QMenu menu(this);
    for (const TMenuCommand& command : std::as_const(menuCommands_)) {
        if (command.text.isEmpty()) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(command.text);
        action->setEnabled(!command.enabled || command.enabled());
        connect(action, &QAction::triggered, this, command.run);
    }
    menu.exec(event->globalPos());
}

void TMaskEdit::showModel(const TMaskText& model) {
    if (!shown_ || &model != &*shown_) shown_ = model;
    const QString text = editText();
    if (QLineEdit::text() != text) QLineEdit::setText(text);
    const int start = toUtf16(model.SelStart());
    const int end = toUtf16(model.SelStart() + model.SelLength());
    if (end > start) {
        setSelection(start, end - start);
    } else {
        deselect();
        setCursorPosition(start);
    }
    // The caret is shown as its character selected, and for that Qt tells assistive tools of
    // a selection only; they hear of the caret here, where it stands (TAccessibleMaskEdit
    // reports the one character as the caret, not as a selection).
    const int caret = model.SelLength() == 1 ? start : -1;
    if (caret >= 0 && caret != reportedCaret_ && QAccessible::isActive()) {
        QAccessibleTextCursorEvent event(this, caret);
        QAccessible::updateAccessibility(&event);
    }
    reportedCaret_ = caret;
}

std::vector<int> TMaskEdit::boundaries() const {
    // As QLineEdit lays the text out: inside the style's contents and the text margins, a
    // margin of 2 pixels, and no scrolling, since the text is never wider than the field.
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect contents =
        style()->subElementRect(QStyle::SE_LineEditContents, &option, this) - textMargins();
    constexpr int kHorizontalMargin = 2;
    const int left = contents.left() + kHorizontalMargin;
    const QString text = QLineEdit::text();
    const QFontMetrics metrics = fontMetrics();
    std::vector<int> x;
    x.reserve(static_cast<std::size_t>(text.size()) + 1);
    for (qsizetype i = 0; i <= text.size(); ++i)
        x.push_back(left + metrics.horizontalAdvance(text.left(i)));
    return x;
}

std::size_t TMaskEdit::toCharacters(int utf16) const {
    if (!shown_) return 0;
    return shown_->ToCharacters(static_cast<std::size_t>(std::max(utf16, 0)));
}

int TMaskEdit::toUtf16(std::size_t characters) const {
    return shown_ ? static_cast<int>(shown_->ToUtf16(characters)) : 0;
}
