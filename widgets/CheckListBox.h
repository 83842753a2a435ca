#pragma once

#include <QListWidget>
#include <functional>

// A list whose lines carry check boxes, drawn as its owner says: the owner decides what a
// press (its press hook) and a key (an event filter) do, and sets the check states and the
// selected line; the list itself changes neither. The lines never scroll. Assistive tools see
// each line as a checkable item (TAccessibleCheckList), whose toggle action goes to the
// owner's toggle hook, and hear every change of a check state, whoever made it.
class TCheckListBox : public QListWidget {
    Q_OBJECT
    friend class TAccessibleCheckList;  // its toggle action is the user's toggle

public:
    explicit TCheckListBox(QWidget* parent = nullptr);

    void setLines(const QStringList& texts);  // replaces all lines, unticked
    bool checked(int line) const;
    void setChecked(int line, bool checked);

    // The current line, -1 for none, selected or only current.
    void setCurrentLine(int line, bool selected);
    // The width of the style's check box, and the part of a line, from its left edge, in
    // which a press toggles it.
    int checkBoxWidth() const;
    QRect checkColumn(int line) const;

    // What a user's toggle of a line (a screen reader's action) does.
    using TToggleHook = std::function<void(int line)>;
    void setOnToggle(TToggleHook hook) { onToggle_ = std::move(hook); }
    // A mouse button pressed on a line (-1 below the lines), x from the line's left edge; the
    // second press of a double click is one more press.
    using TPressHook = std::function<void(int line, int x, Qt::MouseButton button)>;
    void setOnPress(TPressHook hook) { onPress_ = std::move(hook); }

    // The entries of the list's context menu, in their order; without any there is none.
    struct TMenuCommand {
        QString text;
        std::function<void()> run;
    };
    void setMenuCommands(QList<TMenuCommand> commands) { menuCommands_ = std::move(commands); }

signals:
    void mouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos);

public:
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void announceFocusedLine();
    void press(const QMouseEvent* event);
    void toggle(int line);

    TToggleHook onToggle_;
    TPressHook onPress_;
    QList<TMenuCommand> menuCommands_;
};
