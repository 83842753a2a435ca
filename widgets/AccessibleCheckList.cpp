/*
 * Presents a TCheckListBox to assistive tools as a list whose children are check boxes. Qt gets
 * the list's interface from create; child makes the interface of a line when it is first asked
 * for, registers it with Qt's accessibility cache and keeps its id in lines_, and childAt and
 * focusChild go through child as well. A line's interface reads its data from the model on each
 * call, so it stores no text or tick that could grow old. A toggle action runs the other way,
 * through the static toggle into the list's own.
 */
#include "AccessibleCheckList.h"

#include <QPersistentModelIndex>
#include <QPointer>
#include <QWindow>

#include "CheckListBox.h"

namespace {

// One line of the list. It follows its line through the model and turns invalid when the
// line is removed.
class TAccessibleCheckLine : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    TAccessibleCheckLine(TCheckListBox* list, const QModelIndex& index)
        : list_(list), index_(index) {}

    const TCheckListBox* list() const { return list_; }
    const QPersistentModelIndex& index() const { return index_; }

    // Both parts can go while a tool still holds this interface: the QPointer turns null with the
    // list, the persistent index turns invalid with its line. Other methods ask here before they
    // touch either.
    bool isValid() const override { return list_ && index_.isValid(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return list_ ? list_->window()->windowHandle() : nullptr; }

    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(list_);
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override {
        if (!isValid()) return {};
        switch (t) {
            case QAccessible::Name: {
                // Text given for assistive tools comes first; the displayed text is the fallback
                // when there is none.
                const QString name = index_.data(Qt::AccessibleTextRole).toString();
                return name.isEmpty() ? index_.data(Qt::DisplayRole).toString() : name;
            }
            case QAccessible::Description:
                return index_.data(Qt::AccessibleDescriptionRole).toString();
            default:
                return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override {
        if (!isValid()) return {};
        // visualRect is in viewport coordinates, while accessibility wants the screen's, so the
        // corner is mapped and the size kept.
        const QRect line = list_->visualRect(index_);
        return {list_->viewport()->mapToGlobal(line.topLeft()), line.size()};
    }

    // A check box rather than a checkable list item: Qt 6.4's AT-SPI bridge passes no
    // checkable state on, so only the role tells a screen reader to say "not checked".
    QAccessible::Role role() const override { return QAccessible::CheckBox; }

    QAccessible::State state() const override {
        QAccessible::State state;
        // Must come first: everything below uses list_, which may be null here.
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        state.disabled = !list_->isEnabled();
        state.invisible = !list_->isVisible();
        // A line outside the part of the list that its parents let show is off screen.
        state.offscreen = !list_->viewport()->visibleRegion().intersects(list_->visualRect(index_));
        state.focusable = list_->focusPolicy() != Qt::NoFocus;
        // The keyboard focus belongs to the list as a whole; the current line stands for it only
        // while the list has it.
        state.focused = list_->hasFocus() && list_->currentIndex() == index_;
        state.selectable = list_->selectionMode() != QAbstractItemView::NoSelection;
        state.selected = list_->selectionModel()->isSelected(index_);
        const QVariant check = index_.data(Qt::CheckStateRole);
        // A line without check state data is not checkable, and actionNames and doAction then
        // offer and do nothing for it.
        state.checkable = check.isValid();
        state.checked = check.value<Qt::CheckState>() == Qt::Checked;
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        // The cast is needed because the action interface is a second base class, whose address
        // differs from that of the object; a plain this turned into void* would point to the wrong
        // part.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    QStringList actionNames() const override {
        if (!state().checkable) return {};
        return {toggleAction()};
    }
    void doAction(const QString& name) override {
        // An invalid line has no checkable state, so this condition also keeps a line that is gone
        // from being toggled.
        if (name == toggleAction() && state().checkable)
            TAccessibleCheckList::toggle(list_, index_.row());
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<TCheckListBox> list_;
    QPersistentModelIndex index_;
};

}  // namespace

TAccessibleCheckList::TAccessibleCheckList(TCheckListBox* list)
    : QAccessibleWidget(list, QAccessible::List) {}

// Deleting by id goes through the cache, which owns the line interfaces; deleting the objects
// directly would leave their ids registered there.
TAccessibleCheckList::~TAccessibleCheckList() {
    for (const QAccessible::Id id : std::as_const(lines_))
        QAccessible::deleteAccessibleInterface(id);
}

QAccessibleInterface* TAccessibleCheckList::create(const QString& className, QObject* object) {
    // Qt may ask with the name of a base class too, so the exact name is compared. A null answer
    // lets Qt go on to other factories.
    if (className == QLatin1String(TCheckListBox::staticMetaObject.className()))
        if (auto* list = qobject_cast<TCheckListBox*>(object))
            return new TAccessibleCheckList(list);  // owned by the accessibility cache
    return nullptr;
}

TCheckListBox* TAccessibleCheckList::list() const {
    return static_cast<TCheckListBox*>(widget());
}

void TAccessibleCheckList::toggle(TCheckListBox* list, int line) {
    // The line number comes from outside the list and is checked against its present count.
    if (list && line >= 0 && line < list->count()) list->toggle(line);
}

int TAccessibleCheckList::childCount() const {
    return list()->count();
}

// Finds the line's interface or makes it, so that a tool asking twice for a line gets the same
// object.
QAccessibleInterface* TAccessibleCheckList::child(int index) const {
    if (index < 0 || index >= list()->count()) return nullptr;
    const QModelIndex wanted = list()->model()->index(index, 0);
    QAccessibleInterface* found = nullptr;
    // One pass does two jobs: it looks for the wanted line and drops the interfaces of lines that
    // are gone. It therefore runs to the end even after a match.
    lines_.removeIf([&](QAccessible::Id id) {
        // The static cast holds because only ids of TAccessibleCheckLine objects are put into
        // lines_, a few lines below.
        auto* line = static_cast<TAccessibleCheckLine*>(QAccessible::accessibleInterface(id));
        if (line && line->isValid()) {
            if (line->index() == wanted) found = line;
            return false;
        }
        QAccessible::deleteAccessibleInterface(id);
        return true;
    });
    if (found) return found;
    auto* line = new TAccessibleCheckLine(list(), wanted);  // owned by the accessibility cache
    lines_ << QAccessible::registerAccessibleInterface(line);
    return line;
}

int TAccessibleCheckList::indexOfChild(const QAccessibleInterface* child) const {
    // Any interface may be passed in, null included; the dynamic cast turns a foreign one into
    // null, which gives -1, as does a line of another list.
    const auto* line = dynamic_cast<const TAccessibleCheckLine*>(child);
    return line && line->isValid() && line->list() == list() ? line->index().row() : -1;
}

QAccessibleInterface* TAccessibleCheckList::childAt(int x, int y) const {
    const QPoint pos = list()->viewport()->mapFromGlobal(QPoint(x, y));
    // A point outside the viewport belongs to no line, even if a line scrolled out of view would
    // lie there.
    if (!list()->viewport()->rect().contains(pos)) return nullptr;
    const QModelIndex index = list()->indexAt(pos);
    return index.isValid() ? child(index.row()) : nullptr;
}

QAccessibleInterface* TAccessibleCheckList::focusChild() const {
    const QModelIndex current = list()->currentIndex();
    // The current line outlives the loss of focus, so both are asked; otherwise a list without
    // focus would report a focused child.
    return list()->hasFocus() && current.isValid() ? child(current.row()) : nullptr;
}
