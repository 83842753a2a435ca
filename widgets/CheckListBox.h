#pragma once

#include <QListWidget>
#include <functional>

// A list whose lines carry check boxes that only the user toggles: a press of the left
// button in a line's check-box column or Space on the selected line toggles it (through the
// owner's toggle hook, when it has one) and raises clickCheck(); setting a state from code
// raises nothing. The lines never scroll. Assistive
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

    // What a user's toggle of a line does; without a hook the line's box changes.
    using TToggleHook = std::function<void(int line)>;
    void setOnToggle(TToggleHook hook) { onToggle_ = std::move(hook); }

    // The entries of the list's context menu, in their order; without any there is none.
    struct TMenuCommand {
        QString text;
        std::function<void()> run;
    };
    void setMenuCommands(QList<TMenuCommand> commands) { menuCommands_ = std::move(commands); }

signals:
    void clickCheck();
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

    TToggleHook onToggle_;
    QList<TMenuCommand> menuCommands_;
};
