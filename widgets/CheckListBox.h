#pragma once

#include <QListWidget>
#include <functional>
#include <utility>

// A list whose lines carry check boxes that only the user toggles: a press of the left
// button in a line's check-box column or Space on the selected line toggles it and raises
// clickCheck(); setting a state from code raises nothing. The lines never scroll. Assistive
// tools see each line as a checkable item (TAccessibleCheckList) and hear every change of a
// check state, whoever made it.
class TCheckListBox : public QListWidget {
    Q_OBJECT
    friend class TAccessibleCheckList;  // its toggle action is the user's toggle

public:
    explicit TCheckListBox(QWidget* parent = nullptr);

    void setLines(const QStringList& texts);  // replaces all lines, unticked
    bool checked(int line) const;
    void setChecked(int line, bool checked);

    // The part of a line, from its left edge, in which a press toggles the check box.
    QRect checkColumn(int line) const;

    // Gives the list a context menu with these entries, in order: choosing one raises
    // menuChosen(its index); what it does is the owner's. Without entries (the default) there
    // is no context menu.
    void setMenu(const QStringList& entries) { menuEntries_ = entries; }
    // Keys the owner takes before the list: `onKey` returns true for a key it took.
    void setOnKey(std::function<bool(int key, Qt::KeyboardModifiers modifiers)> onKey) {
        onKey_ = std::move(onKey);
    }

signals:
    void clickCheck();
    void menuChosen(int entry);
    void mouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos);

public:
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void announceFocusedLine();
    int checkColumnLineAt(const QMouseEvent* event) const;  // -1 outside the column
    void toggle(int line);

    QStringList menuEntries_;
    std::function<bool(int, Qt::KeyboardModifiers)> onKey_;
};
