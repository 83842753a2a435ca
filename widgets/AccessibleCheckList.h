#pragma once

#include <QAccessibleWidget>
#include <QList>

class TCheckListBox;

// What assistive tools see of a TCheckListBox: a list of check boxes, one per line, named by
// the line's text, described by its Qt::AccessibleDescriptionRole data, and ticked by their
// toggle action as Space ticks them. Qt's own list interface reports a line as checkable only
// when the view's delegate may toggle it, and its toggle action merely selects.
class TAccessibleCheckList : public QAccessibleWidget {
public:
    explicit TAccessibleCheckList(TCheckListBox* list);

    // A QAccessible::InterfaceFactory for TCheckListBox.
    static QAccessibleInterface* create(const QString& className, QObject* object);

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

    // The user's toggle of a line, done for the user by an assistive tool.
    static void toggle(TCheckListBox* list, int line);

protected:
    ~TAccessibleCheckList() override;  // the accessibility cache deletes interfaces

private:
    TCheckListBox* list() const;

    // The lines' interfaces handed out so far; the accessibility cache owns them, this list
    // deletes them when it goes, or one by one when its line has gone.
    mutable QList<QAccessible::Id> lines_;
};
