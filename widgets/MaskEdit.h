#pragma once

#include <QLineEdit>
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "MaskText.h"

// The owner of what a TMaskEdit shows: it holds the text, caret and selection (a TMaskText),
// takes the field's events as commands and decides what each does; the field only draws the
// model it is given (showModel) and turns Qt's events into these calls. Positions are
// characters of the edit text.
class IMaskEditHandler {
public:
    virtual ~IMaskEditHandler() = default;
    // A character that comes without a key (an input method).
    virtual void CharacterTyped(char32_t character) = 0;
    // A press and a drag of the left button at x, with the x of every boundary between the
    // text's UTF-16 units as the field lays them out.
    virtual void Pressed(std::span<const int> boundaries, int x) = 0;
    virtual void Dragged(std::span<const int> boundaries, int x) = 0;
    // Selects [start, end) as a press on start dragged to end does; the caret on start when
    // the range is empty.
    virtual void SelectRange(std::size_t start, std::size_t end) = 0;
    virtual void SelectAll() = 0;
    // Writes text over the selection as a paste of it does.
    virtual void PasteText(std::u32string_view text) = 0;
    // Blanks the selection as a cut does, the clipboard left alone.
    virtual void BlankSelection() = 0;
    // Replaces the whole text: nothing at all if equal, otherwise one change.
    virtual void WriteText(std::u32string_view text) = 0;
};

// A single-line field with an edit mask: a fixed template that typing overwrites character by
// character. What it shows is its handler's model; until it has one it only keeps the mask and
// text it is designed with. Its keys are its owner's (an event filter): the field itself
// handles none, so that QLineEdit's own editing never sees one. Qt's inputMask is not used: it
// deletes on Backspace, drops blanks from text() and cannot take any character per position.
// Assistive tools edit it through TAccessibleMaskEdit.
class TMaskEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(QString editMask READ editMask WRITE setEditMask)
    Q_PROPERTY(QString editText READ editText WRITE setEditText)

public:
    explicit TMaskEdit(QWidget* parent = nullptr);

    QString editMask() const { return editMask_; }
    // The designed mask; read by the owner before it takes the field.
    void setEditMask(const QString& mask);

    // From now on the field gives the handler every edit.
    void setHandler(IMaskEditHandler* handler) { handler_ = handler; }

    // The text as shown, blanks as the mask's blank character.
    QString editText() const;
    // Replaces the whole text: nothing at all if equal, otherwise one change, the modified
    // flag cleared and the first digit selected.
    void setEditText(const QString& text);
    // The edit text with blanks as spaces; always as long as the template.
    QString plainText() const;
    // Set by typing and cutting, cleared when the text is written as a whole or pasted.
    bool modified() const { return shown_ && shown_->Modified(); }

    // The entries of the field's context menu, in their order; an entry without a text is a
    // separator.
    struct TMenuCommand {
        QString text;
        std::function<bool()> enabled;
        std::function<void()> run;
    };
    void setMenuCommands(QList<TMenuCommand> commands) { menuCommands_ = std::move(commands); }

    // Edits on behalf of an assistive tool (TAccessibleMaskEdit), in positions of text().
    // Selects [start, end) as a press on start dragged to end does; the caret on start when
    // the range is empty.
    void selectRange(int start, int end);
    // Writes text over the selection as a paste of it does.
    void pasteText(const QString& text);
    // Blanks the selection as a cut does, leaving the clipboard alone.
    void blankSelection();

    // Called by the handler: puts the model's text and selection on screen, and keeps it as
    // what the field shows.
    void showModel(const TMaskText& model);
    // Called by the handler once per change of the text, after it has handled the change.
    void reportChange() { emit changed(); }

signals:
    // Once per change of the text, while the code that made the change still runs.
    void changed();

protected:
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

    // Where each UTF-16 unit of the text starts, and where the last one ends.
    std::vector<int> boundaries() const;
    // Positions of text() as the model's characters, and back.
    std::size_t toCharacters(int utf16) const;
    int toUtf16(std::size_t characters) const;

    QString editMask_;
    QString designedText_;  // the text until there is a handler
    IMaskEditHandler* handler_ = nullptr;
    std::optional<TMaskText> shown_;
    QList<TMenuCommand> menuCommands_;
    bool dragging_ = false;
    int reportedCaret_ = -1;  // where assistive tools were last told the caret stands
};
