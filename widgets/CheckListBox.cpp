#include "CheckListBox.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QStyledItemDelegate>

#include "AccessibleCheckList.h"
#include "FormFacts.h"

namespace {

// A line is exactly one line of text high, so that a list sized for its lines never scrolls.
class TLineDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(option.fontMetrics.height());
        return size;
    }
};

}  // namespace

TCheckListBox::TCheckListBox(QWidget* parent) : QListWidget(parent) {
    QAccessible::installFactory(&TAccessibleCheckList::create);  // once; later calls do nothing
    setItemDelegate(new TLineDelegate(this));
    setSelectionMode(SingleSelection);
    setEditTriggers(NoEditTriggers);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTextElideMode(Qt::ElideNone);  // the texts are shown as they stand, never shortened
    setUniformItemSizes(true);
    setAutoScroll(false);
}

void TCheckListBox::setLines(const QStringList& texts) {
    clear();
    for (const QString& text : texts) {
        auto* item = new QListWidgetItem(text, this);
        // Not user-checkable: the delegate would toggle on release; this list toggles on press.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        item->setCheckState(Qt::Unchecked);
    }
}

bool TCheckListBox::checked(int line) const {
    const QListWidgetItem* it = item(line);
    return it && it->checkState() == Qt::Checked;
}

void TCheckListBox::setChecked(int line, bool checked) {
    QListWidgetItem* it = item(line);
    const Qt::CheckState state = checked ? Qt::Checked : Qt::Unchecked;
    if (!it || it->checkState() == state) return;
    it->setCheckState(state);
    if (QAccessible::isActive()) {
        QAccessible::State changed;
        changed.checked = true;
        QAccessibleStateChangeEvent event(this, changed);
        event.setChild(line);
        QAccessible::updateAccessibility(&event);
    }
}

void TCheckListBox::setCurrentLine(int line, bool selected) {
    if (line < 0 || line >= count()) {
        selectionModel()->clear();  // the current line goes with the selection
        return;
    }
    selectionModel()->setCurrentIndex(
        model()->index(line, 0),
        selected ? QItemSelectionModel::ClearAndSelect : QItemSelectionModel::Clear);
}

int TCheckListBox::checkBoxWidth() const {
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = count() > 0 ? visualItemRect(item(0)) : viewport()->rect();
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    return style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, this).width();
}

QRect TCheckListBox::checkColumn(int line) const {
    const QListWidgetItem* it = item(line);
    if (!it) return {};
    QRect column = visualItemRect(it);
    column.setWidth(formfacts::CheckColumnWidth(checkBoxWidth()));
    return column;
}

void TCheckListBox::toggle(int line) {
    if (onToggle_) onToggle_(line);
}

void TCheckListBox::scrollTo(const QModelIndex&, ScrollHint) {
    // All lines are always in view; the surrounding scroll box does the scrolling.
}

void TCheckListBox::press(const QMouseEvent* event) {
    if (!onPress_) return;
    const QPoint pos = event->position().toPoint();
    const QListWidgetItem* it = itemAt(pos);
    const int line = it ? row(it) : -1;
    const int x = it ? pos.x() - visualItemRect(it).left() : pos.x();
    onPress_(line, x, event->button());
}

void TCheckListBox::mousePressEvent(QMouseEvent* event) {
    // The owner selects and toggles; Qt's own handling would select on its own terms.
    press(event);
    event->accept();
}

void TCheckListBox::mouseDoubleClickEvent(QMouseEvent* event) {
    press(event);
    event->accept();
}

void TCheckListBox::mouseMoveEvent(QMouseEvent* event) {
    event->accept();  // no drag selection
}

void TCheckListBox::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    emit mouseUp(event->button(), event->modifiers(), event->position().toPoint());
}

void TCheckListBox::announceFocusedLine() {
    const int line = currentRow();
    if (!hasFocus() || line < 0 || !QAccessible::isActive()) return;
    QAccessibleEvent event(this, QAccessible::Focus);
    event.setChild(line);
    QAccessible::updateAccessibility(&event);
}

void TCheckListBox::focusInEvent(QFocusEvent* event) {
    // Qt makes the first line current (not selected) when the focus comes by keyboard, but
    // tells assistive tools only of the list: the line is told of once the list has been, so
    // that a screen reader reads the line (and the first Down moves on from a line it read).
    QListWidget::focusInEvent(event);
    QMetaObject::invokeMethod(this, &TCheckListBox::announceFocusedLine, Qt::QueuedConnection);
}

void TCheckListBox::contextMenuEvent(QContextMenuEvent* event) {
    if (menuCommands_.isEmpty()) {
        QListWidget::contextMenuEvent(event);
        return;
    }
    QMenu menu(this);
    for (const TMenuCommand& command : std::as_const(menuCommands_))
        connect(menu.addAction(command.text), &QAction::triggered, this, command.run);
    menu.exec(event->globalPos());
    event->accept();
}

void TCheckListBox::keyPressEvent(QKeyEvent* event) {
    event->accept();  // the owner's (its event filter): Qt's own would move the selection
}
