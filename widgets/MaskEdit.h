#pragma once

#include <QLineEdit>
#include <functional>

#include "MaskText.h"

// A single-line field with an edit mask: a fixed template that typing overwrites
// character by character, with its own key, mouse and clipboard handling around TMaskText.
// Qt's inputMask is not used: it deletes on Backspace, drops blanks from text() and cannot
// take any character per position. Assistive tools edit it through TAccessibleMaskEdit.
class TMaskEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(QString editMask READ editMask WRITE setEditMask)
    Q_PROPERTY(QString editText READ editText WRITE setEditText)

public:
    // Hooks that see a key before the field does and may change it; a key set to 0 is
    // swallowed. KeyDown gets every key, KeyPress every character that a key produces.
    using TKeyDownHook = std::function<void(int& key, Qt::KeyboardModifiers shift)>;
    using TKeyPressHook = std::function<void(char32_t& key)>;

    explicit TMaskEdit(QWidget* parent = nullptr);

    QString editMask() const { return editMask_; }
    void setEditMask(const QString& mask);

    // The text as shown, blanks as the mask's blank character.
    QString editText() const;
    // Replaces the whole text: nothing at all if equal, otherwise one change, the modified
    // flag cleared and the first digit selected.
    void setEditText(const QString& text);
    // The edit text with blanks as spaces; always as long as the template.
    QString plainText() const;
    // Set by typing and cutting, cleared when the text is written as a whole or pasted.
    bool modified() const { return model_.Modified(); }

    void setOnKeyDown(TKeyDownHook hook) { onKeyDown_ = std::move(hook); }
    void setOnKeyPress(TKeyPressHook hook) { onKeyPress_ = std::move(hook); }

    void cutToClipboard();
    void copyToClipboard() const;
    void pasteFromClipboard();

    // Edits on behalf of an assistive tool (TAccessibleMaskEdit), in positions of text().
    // Selects [start, end) as a press on start dragged to end does; the caret on start when
    // the range is empty.
    void selectRange(int start, int end);
    // Writes text over the selection as a paste of it does.
    void pasteText(const QString& text);
    // Blanks the selection as a cut does, leaving the clipboard alone.
    void blankSelection();

signals:
    // Once per change of the text, while the code that made the change still runs.
    void changed();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // QLineEdit's own ways of changing the text would go past the mask: they are not part of
    // this class's interface. A change made through them all the same (by a QLineEdit
    // pointer, or by name through the meta-object) is written through the mask as a whole,
    // as setEditText writes it: see takeOutsideChange.
    using QLineEdit::backspace;
    using QLineEdit::clear;
    using QLineEdit::cut;
    using QLineEdit::del;
    using QLineEdit::insert;
    using QLineEdit::paste;
    using QLineEdit::redo;
    using QLineEdit::setText;
    using QLineEdit::undo;
    void takeOutsideChange();

    bool handleKey(int key, Qt::KeyboardModifiers modifiers);
    void typeCharacter(char32_t ch);
    void showModel();                     // puts the model's text and selection on screen
    void reportChange();                  // shows the change, then tells the listeners
    std::size_t characterAt(QPoint pos);  // the character under the pointer
    std::size_t boundaryAt(QPoint pos);   // the character boundary nearest the pointer
    std::size_t toCharacters(int utf16) const;
    int toUtf16(std::size_t characters) const;

    QString editMask_;
    TMaskText model_;
    TKeyDownHook onKeyDown_;
    TKeyPressHook onKeyPress_;
    bool dragging_ = false;
};
