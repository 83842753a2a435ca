/*
 * Drives a real window through simulated keys, mouse events, clipboard contents and input-method
 * events, and compares what comes out with tables of expected results. A test gets a fresh window
 * whose field holds a known text, sends its events, and then reads back four things: the text with
 * its caret or selection as shown() writes it, the number of changed signals, the texts of the
 * message boxes, and the bytes that the ticks in the lists spell. The change count starts from
 * zero after the start text is written, so it covers just the user's actions. The clipboard is
 * shared by the whole process, so tests that depend on it fill it before they act.
 */
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QTestEventList>

#include "FieldDriving.h"
#include "FormFixture.h"

// The status-bytes field as the user drives it: keys, mouse, clipboard, context menu and
// input method, with what the window shows afterwards.

namespace {

// QLineEdit's editing functions are not part of the field's own interface.
template <class T>
concept CanSetText = requires(T& edit) {
    // The call is checked but not run. The concept is false when the call is inaccessible, deleted
    // or missing, so hiding the function in a derived class is enough to make it false.
    edit.setText(QString());
};
template <class T>
concept CanUndo = requires(T& edit) {
    edit.undo();
};
// This is the control for the next assertion: it proves that both concepts can be true. Without
// it, a mistake in a concept would make it false for every type, and the check on TMaskEdit would
// pass for the wrong reason.
static_assert(CanSetText<QLineEdit> && CanUndo<QLineEdit>);
// Compilation stops here if either function becomes callable on a TMaskEdit. Calls through a
// QLineEdit pointer are still possible, and lineEditFunctions covers those.
static_assert(!CanSetText<TMaskEdit> && !CanUndo<TMaskEdit>);

// The twelve digits are all different, so a result such as "12 3[4]" shows at once which cell was
// reached or overwritten. In kOnes an entered digit other than 1 stands out, and kMixed differs
// from 123456789ABC in all twelve digit cells.
const QString kDigits = QStringLiteral("12 34 56 78 9A BC");
const QString kOnes = QStringLiteral("11 11 11 11 11 11");
const QString kMixed = QStringLiteral("A0 B1 C2 D3 E4 F5");

// Builds the message for one byte that cannot be read as hexadecimal. A blank cell appears in the
// message as a space although the field shows it as "_": when the first digit of "12" is blanked,
// the field shows "_2" and the expected text comes from invalid(" 2").
QString invalid(const QString& byteText) {
    return QStringLiteral("'$%1' is not a valid integer value").arg(byteText);
}

// Lists the messages in the order in which they are expected, one per byte text, and a byte that
// fails twice has to be listed twice. The texts are decoded as UTF-8 because some rows expect
// Cyrillic letters or an emoji.
QStringList failures(std::initializer_list<const char*> byteTexts) {
    QStringList texts;
    for (const char* text : byteTexts) texts << invalid(QString::fromUtf8(text));
    return texts;
}

// Keystrokes for a table row, in the order the user presses them.
void append(QTestEventList& keys, const char* text) {
    // The text is taken as Latin-1, which is enough for the ASCII strokes in the tables. Text
    // beyond that has to go through type().
    keys.addKeyClicks(QString::fromLatin1(text));
}
void append(QTestEventList& keys, Qt::Key key) {
    keys.addKeyClick(key);
}
// The combination is split because QTestEventList takes the key and its modifiers as separate
// arguments.
void append(QTestEventList& keys, QKeyCombination combination) {
    keys.addKeyClick(combination.key(), combination.keyboardModifiers());
}
// Builds the list from any mix of text, plain keys and keys with modifiers, choosing an append
// overload for each argument. The fold over the comma operator runs from left to right, so
// keys("5", paste) types the digit before it pastes. The overloads must be declared above this
// template, because argument-dependent lookup would not find them in this namespace.
template <class... TStroke>
QTestEventList keys(TStroke... strokes) {
    QTestEventList all;
    (append(all, strokes), ...);
    return all;
}

// Types text character by character; a character outside ASCII arrives with no key code,
// as from a keyboard layout that QTest does not know.
void type(QWidget* widget, const QString& text) {
    // Walks code points and not UTF-16 units, so that an emoji, which takes two units in a
    // QString, arrives as one key event with its whole text and not as two halves.
    for (const char32_t ch : text.toStdU32String()) {
        if (ch < 0x80)
            QTest::keyClick(widget, char(ch));
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown,
                                QString::fromStdU32String(std::u32string(1, ch)), {});
    }
}

// A shown window whose field starts from a text, with the field's changes and the message
// boxes recorded from then on.
struct TFieldFixture : TFormFixture {
    // The window and both recorders exist before this body runs, so the change caused by writing
    // the start text is recorded and has to be cleared. The message texts are not cleared, so a
    // start text whose bytes do not convert could leave messages that a test did not ask for; the
    // texts used here are all valid.
    explicit TFieldFixture(const QString& text) {
        field()->setEditText(text);
        changes.clear();
    }
    TMessageCatcher catcher;
    // The spy needs the field, which the base class has already built by the time members are
    // initialised.
    QSignalSpy changes{field(), &TMaskEdit::changed};
};

// Once its message boxes have closed, the window is active again and takes the keys.
void waitUntilActive(const TFormFixture& f) {
    // Polls until the window is active or the time limit passes. A failure here returns from this
    // helper and not from the test that called it, so the test runs on with the failure recorded.
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(f.form.get()));
}

// Ticks a line of a list the way the user does, then clicks back into the field.
void toggleLineAndReturn(const TFormFixture& f, const QString& how) {
    // Any other value of how takes the mouse path. The two paths touch different bytes: Down moves
    // to the second line of list 2, which is bit 6 of byte 2, so 11 becomes 51, while the press
    // hits the first line of list 1, which is bit 7 of byte 1, so 51 becomes D1.
    if (how == QLatin1String("space")) {
        TCheckListBox* list = f.list(2);
        list->setFocus(Qt::TabFocusReason);
        QTest::keyClick(list, Qt::Key_Down);  // Space ticks only a selected line
        QTest::keyClick(list, Qt::Key_Space);
    } else {
        TCheckListBox* list = f.list(1);
        const QPoint box(7, 6);  // in the check box of the first line
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, box);
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, box);
    }
    // The click gives the keyboard focus back to the field; otherwise the Escape that follows
    // would not test the field's own handling.
    QTest::mouseClick(f.field(), Qt::LeftButton, {}, cellPoint(f.field(), 0));
}

}  // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data fills the table for the
// slot of the same name without that ending, which then runs once per row. A row's window is built
// inside the test body, so no text, caret or tick carries over from one row to the next.
class TFieldTest : public QObject {
    Q_OBJECT

private slots:
    // Characters and keys from the keyboard, starting with the first digit selected.
    void keyboard_data() {
        // The characters in "typed" are sent before the keys in "pressed", and rows such as Insert
        // depend on that order. The "changes" column counts changed signals, one for each
        // character that is entered.
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QTestEventList>("pressed");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("changes");
        const QTestEventList none;

        // After the twelfth digit the caret stands behind the text with nothing selected. In the
        // next row the thirteenth character finds no cell there, so it is dropped without a change
        // and the count stays at 12.
        QTest::newRow("twelve digits")
            << kMixed << "123456789ABC" << none << "12 34 56 78 9A BC|" << 12;
        QTest::newRow("thirteenth character")
            << kMixed << "123456789ABCD" << none << "12 34 56 78 9A BC|" << 12;
        // The second digit goes into cell 1, and the caret then passes over the separator in cell
        // 2 to select the digit in cell 3.
        QTest::newRow("caret skips a separator")
            << kMixed << "12" << none << "12 [B]1 C2 D3 E4 F5" << 2;
        QTest::newRow("f") << kOnes << "f" << none << "F[1] 11 11 11 11 11" << 1;
        // Small letters are entered as capitals. The rows after this one show the other half of
        // the filter: a character that is not a hexadecimal digit is not refused but enters "0"
        // and moves the caret on, which counts as one change.
        QTest::newRow("a to e") << kOnes << "abcde" << none << "AB CD E[1] 11 11 11" << 5;
        QTest::newRow("G") << kOnes << "G" << none << "0[1] 11 11 11 11 11" << 1;
        QTest::newRow("x") << kOnes << "x" << none << "0[1] 11 11 11 11 11" << 1;
        QTest::newRow("hyphen") << kOnes << "-" << none << "0[1] 11 11 11 11 11" << 1;
        QTest::newRow("at sign") << kOnes << "@" << none << "0[1] 11 11 11 11 11" << 1;
        QTest::newRow("Cyrillic capital") << kOnes << "Ж" << none << "0[1] 11 11 11 11 11" << 1;
        QTest::newRow("Cyrillic small") << kOnes << "ж" << none << "0[1] 11 11 11 11 11" << 1;
        // Letters that look like hexadecimal digits but are not.
        QTest::newRow("Cyrillic a") << kOnes << "а" << none << "0[1] 11 11 11 11 11" << 1;
        QTest::newRow("Cyrillic capital Es") << kOnes << "С" << none << "0[1] 11 11 11 11 11" << 1;
        QTest::newRow("fullwidth digit") << kOnes << "５" << none << "0[1] 11 11 11 11 11" << 1;
        QTest::newRow("Arabic-Indic digit") << kOnes << "٣" << none << "0[1] 11 11 11 11 11" << 1;
        QTest::newRow("e acute") << kOnes << "é" << none << "0[1] 11 11 11 11 11" << 1;
        QTest::newRow("emoji") << kOnes << "😀" << none << "0[1] 11 11 11 11 11" << 1;

        // Backspace does not step back or erase. It enters "0" in the selected cell and moves on,
        // so "[1]2" becomes "0[2]".
        QTest::newRow("Backspace")
            << kDigits << "" << keys(Qt::Key_Backspace) << "0[2] 34 56 78 9A BC" << 1;
        QTest::newRow("Ctrl+Backspace")
            << kOnes << "" << keys(Qt::ControlModifier | Qt::Key_Backspace) << "0[1] 11 11 11 11 11"
            << 1;
        // Delete leaves text and caret alone and reports no change, with or without Shift or Ctrl.
        // The Delete command of the context menu behaves differently and blanks the selection; see
        // contextMenu_data.
        QTest::newRow("Delete") << kDigits << "" << keys(Qt::Key_Delete) << "[1]2 34 56 78 9A BC"
                                << 0;
        QTest::newRow("Shift+Delete") << kDigits << "" << keys(Qt::ShiftModifier | Qt::Key_Delete)
                                      << "[1]2 34 56 78 9A BC" << 0;
        QTest::newRow("Ctrl+Delete") << kDigits << "" << keys(Qt::ControlModifier | Qt::Key_Delete)
                                     << "[1]2 34 56 78 9A BC" << 0;
        QTest::newRow("Delete in the middle")
            << kDigits << "" << keys(Qt::Key_Right, Qt::Key_Right, Qt::Key_Delete, Qt::Key_Delete)
            << "12 [3]4 56 78 9A BC" << 0;
        // Enter is taken as a character and becomes "0". The test body also checks that the window
        // is still open and the field still has the focus, so the key must not reach a button of
        // the window.
        QTest::newRow("Enter") << kOnes << "" << keys(Qt::Key_Return) << "0[1] 11 11 11 11 11" << 1;
        QTest::newRow("keypad Enter") << kOnes << "" << keys(Qt::KeypadModifier | Qt::Key_Enter)
                                      << "0[1] 11 11 11 11 11" << 1;
        QTest::newRow("Space") << kOnes << "" << keys(Qt::Key_Space) << "0[1] 11 11 11 11 11" << 1;
        // Like any control character, Ctrl+A enters "0"; it selects nothing.
        QTest::newRow("Ctrl+A") << kOnes << "" << keys(Qt::ControlModifier | Qt::Key_A)
                                << "0[1] 11 11 11 11 11" << 1;
        // There is no insert mode: after Insert, typing still overwrites.
        QTest::newRow("Insert") << kDigits << "5" << keys(Qt::Key_Insert, Qt::Key_Left, "7")
                                << "7[2] 34 56 78 9A BC" << 2;
        // The field keeps no undo history: the typed digit stays and no "0" is entered.
        QTest::newRow("Ctrl+Z") << kDigits << "5" << keys(Qt::ControlModifier | Qt::Key_Z)
                                << "5[2] 34 56 78 9A BC" << 1;
    }

    void keyboard() {
        QFETCH(QString, start);
        QFETCH(QString, typed);
        QFETCH(QTestEventList, pressed);
        QFETCH(QString, result);
        QFETCH(int, changes);
        TFieldFixture f(start);
        TMaskEdit* field = f.field();

        type(field, typed);
        pressed.simulate(field);

        QCOMPARE(shown(field), result);
        QCOMPARE(f.changes.count(), changes);
        // The results in this table are all made of valid bytes, so the lists must spell exactly
        // what the field holds, and no message may have appeared.
        QCOMPARE(f.ticks(), field->editText());
        QCOMPARE(f.catcher.texts, QStringList());
        QVERIFY(f.form->isVisible());
        QCOMPARE(QApplication::focusWidget(), field);
    }

    void caretKeys_data() {
        QTest::addColumn<QTestEventList>("pressed");
        QTest::addColumn<QString>("result");

        QTest::newRow("Right") << keys(Qt::Key_Right) << "1[2] 34 56 78 9A BC";
        QTest::newRow("Right over a separator")
            << keys(Qt::Key_Right, Qt::Key_Right) << "12 [3]4 56 78 9A BC";
        QTest::newRow("Left on the first digit") << keys(Qt::Key_Left) << "[1]2 34 56 78 9A BC";
        QTest::newRow("Left over a separator")
            << keys(Qt::Key_Right, Qt::Key_Right, Qt::Key_Left) << "1[2] 34 56 78 9A BC";
        QTest::newRow("Right from the last digit")
            << keys(Qt::Key_End, Qt::Key_Left, Qt::Key_Right) << "12 34 56 78 9A BC|";
        QTest::newRow("Right behind the end")
            << keys(Qt::Key_End, Qt::Key_Right) << "12 34 56 78 9A BC|";
        QTest::newRow("End") << keys(Qt::Key_End) << "12 34 56 78 9A BC|";
        QTest::newRow("Left from behind the end")
            << keys(Qt::Key_End, Qt::Key_Left) << "12 34 56 78 9A B[C]";
        QTest::newRow("Home") << keys(Qt::Key_End, Qt::Key_Left, Qt::Key_Home)
                              << "[1]2 34 56 78 9A BC";
        QTest::newRow("Up and Down")
            << keys(Qt::Key_Right, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_Up)
            << "12 [3]4 56 78 9A BC";
        QTest::newRow("Page Up and Page Down")
            << keys(Qt::Key_Right, Qt::Key_PageUp, Qt::Key_PageDown) << "1[2] 34 56 78 9A BC";
        // The first digit is already selected, so three presses add three cells and the selection
        // covers four: "1", "2", the separator and "3". While a selection is being extended, a
        // separator counts as a cell, unlike when the caret moves.
        QTest::newRow("Shift+Right three times")
            << keys(Qt::ShiftModifier | Qt::Key_Right, Qt::ShiftModifier | Qt::Key_Right,
                    Qt::ShiftModifier | Qt::Key_Right)
            << "[12 3]4 56 78 9A BC";
        // Two Rights select the "3" in cell 3. Extending to the left keeps that starting character
        // and adds the separator before it, which gives "[ 3]".
        QTest::newRow("Shift+Left")
            << keys(Qt::Key_Right, Qt::Key_Right, Qt::ShiftModifier | Qt::Key_Left)
            << "12[ 3]4 56 78 9A BC";
        QTest::newRow("Shift+End")
            << keys(Qt::ShiftModifier | Qt::Key_End) << "[12 34 56 78 9A BC]";
        QTest::newRow("Shift+Home")
            << keys(Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::ShiftModifier | Qt::Key_Home)
            << "[12 34] 56 78 9A BC";
        // Without Shift, the arrow does not move on from the selection but ends it. With "[12 3]"
        // selected, Left goes to its first cell and Right, in the next row, to the first cell
        // behind it, which is the "4".
        QTest::newRow("Left ends a selection at its start")
            << keys(Qt::ShiftModifier | Qt::Key_Right, Qt::ShiftModifier | Qt::Key_Right,
                    Qt::ShiftModifier | Qt::Key_Right, Qt::Key_Left)
            << "[1]2 34 56 78 9A BC";
        QTest::newRow("Right ends a selection behind it")
            << keys(Qt::ShiftModifier | Qt::Key_Right, Qt::ShiftModifier | Qt::Key_Right,
                    Qt::ShiftModifier | Qt::Key_Right, Qt::Key_Right)
            << "12 3[4] 56 78 9A BC";
    }

    void caretKeys() {
        QFETCH(QTestEventList, pressed);
        QFETCH(QString, result);
        TFieldFixture f(kDigits);
        pressed.simulate(f.field());
        QCOMPARE(shown(f.field()), result);
        QCOMPARE(f.changes.count(), 0);
        QCOMPARE(f.catcher.texts, QStringList());
    }

    // A click puts the caret on the character under the pointer, separators included;
    // dragging selects from the clicked character to the pointer.
    void mouse_data() {
        // Cells are counted with the separators: the 17 characters of the text are cells 0 to 16,
        // so cell 4 is the digit "4", cell 2 a separator and cell 17 the free space behind the
        // text.
        QTest::addColumn<int>("cell");
        QTest::addColumn<int>("dragTo");  // a character boundary, or -1 for a plain click
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("changes");

        QTest::newRow("digit") << 4 << -1 << ""
                               << "12 3[4] 56 78 9A BC" << 0;
        QTest::newRow("last digit") << 16 << -1 << ""
                                    << "12 34 56 78 9A B[C]" << 0;
        QTest::newRow("separator") << 2 << -1 << ""
                                   << "12[ ]34 56 78 9A BC" << 0;
        QTest::newRow("behind the text") << 17 << -1 << ""
                                         << "12 34 56 78 9A BC|" << 0;
        // Cell 5 is a separator. The typed "7" is not entered, but the caret moves to the next
        // digit, so the result is "[5]6" with no change reported.
        QTest::newRow("typing on a separator loses the character") << 5 << -1 << "7"
                                                                   << "12 34 [5]6 78 9A BC" << 0;
        QTest::newRow("typing after the click") << 7 << -1 << "F"
                                                << "12 34 5F [7]8 9A BC" << 1;
        QTest::newRow("drag to the right") << 3 << 8 << ""
                                           << "12 [34 56] 78 9A BC" << 0;
        // Dragging from cell 7 back to boundary 3 includes the clicked character itself, so it
        // selects the same cells 3 to 7 as the drag to the right from cell 3 to boundary 8.
        QTest::newRow("drag to the left") << 7 << 3 << ""
                                          << "12 [34 56] 78 9A BC" << 0;
        // The two changes are the blanking of "34 56" and the entry of "E" in the first cell of
        // the selection. The separator between the two bytes survives the blanking.
        QTest::newRow("drag and type") << 3 << 8 << "E"
                                       << "12 E[_] __ 78 9A BC" << 2;
    }

    void mouse() {
        QFETCH(int, cell);
        QFETCH(int, dragTo);
        QFETCH(QString, typed);
        QFETCH(QString, result);
        QFETCH(int, changes);
        TFieldFixture f(kDigits);
        TMaskEdit* field = f.field();
        if (dragTo < 0)
            QTest::mouseClick(field, Qt::LeftButton, {}, cellPoint(field, cell));
        else
            drag(field, cell, dragTo);
        type(field, typed);
        QCOMPARE(shown(field), result);
        QCOMPARE(f.changes.count(), changes);
    }

    void mouseClickFocusesTheField() {
        TFormFixture f;
        f.control("Button1")->setFocus();
        // Cell 9 is the first digit of the fourth byte. The click has to do both jobs at once,
        // take the focus from the button and place the caret on that digit.
        QTest::mouseClick(f.field(), Qt::LeftButton, {}, cellPoint(f.field(), 9));
        QCOMPARE(QApplication::focusWidget(), f.field());
        QCOMPARE(shown(f.field()), QStringLiteral("00 00 00 [0]0 00 00"));
    }

    // Typing over a selection blanks it (every byte fails once), then enters the character
    // (the bytes are read again); the lists keep what they had.
    void typingOverTheWholeText_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("Shift+End from Home") << "keys";
        QTest::newRow("mouse drag") << "drag";
        QTest::newRow("context menu") << "menu";
    }

    void typingOverTheWholeText() {
        QFETCH(QString, how);
        TFieldFixture f(kDigits);
        TMaskEdit* field = f.field();
        // The three ways must lead to the same selection, which is checked before the digit is
        // typed, so a failure there points to selecting and not to typing.
        if (how == QLatin1String("keys")) {
            QTest::keyClick(field, Qt::Key_End);
            QTest::keyClick(field, Qt::Key_Home);
            QTest::keyClick(field, Qt::Key_End, Qt::ShiftModifier);
        } else if (how == QLatin1String("drag")) {
            drag(field, 0, 17);
        } else {
            chooseFromContextMenu(field, QStringLiteral("Выделить всё"));
        }
        QCOMPARE(shown(field), QStringLiteral("[12 34 56 78 9A BC]"));

        QTest::keyClick(field, '5');

        QCOMPARE(shown(field), QStringLiteral("5[_] __ __ __ __ __"));
        QCOMPARE(f.changes.count(), 2);
        // The first six messages come from the blanking, when all bytes are empty. The other six
        // come from reading the text again after the digit, when the first byte is "5 " and the
        // rest are still blank. No byte converts in either pass, so the ticks keep the old value.
        QCOMPARE(f.catcher.texts, failures({"  ", "  ", "  ", "  ", "  ", "  ",  //
                                            "5 ", "  ", "  ", "  ", "  ", "  "}));
        QCOMPARE(f.ticks(), kDigits);
    }

    // Escape belongs to the field only while it holds the user's own edits; otherwise it
    // closes the window.
    void escape_data() {
        // When the field keeps Escape for itself, it treats it like any other control character
        // and enters "0". In the "typed" row "5" gives "5[1]", and Escape then gives "50 [1]1".
        // The result column is compared just for rows whose window stays open.
        QTest::addColumn<QTestEventList>("before");
        QTest::addColumn<QString>("toggle");   // "", "space" (list 2) or "press" (list 1)
        QTest::addColumn<QString>("toggled");  // the field's text after the tick
        QTest::addColumn<bool>("closes");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QStringList>("messages");
        const QTestEventList none;
        const QStringList quiet;
        const QKeyCombination paste = Qt::ShiftModifier | Qt::Key_Insert;

        QTest::newRow("nothing typed") << none << ""
                                       << "" << true << "" << quiet;
        QTest::newRow("caret moved only") << keys(Qt::Key_Right, Qt::Key_End) << ""
                                          << "" << true << "" << quiet;
        QTest::newRow("Delete pressed") << keys(Qt::Key_Delete) << ""
                                        << "" << true << "" << quiet;
        QTest::newRow("typed") << keys("5") << ""
                               << "" << false << "50 [1]1 11 11 11 11" << quiet;
        QTest::newRow("Backspace") << keys(Qt::Key_Backspace) << ""
                                   << "" << false << "00 [1]1 11 11 11 11" << quiet;
        QTest::newRow("cut") << keys(Qt::ControlModifier | Qt::Key_X) << ""
                             << "" << false << "0[1] 11 11 11 11 11" << failures({" 1"});
        // A paste ends the user's edit, so Escape closes the window although a digit was typed
        // before. In the next row the order is reversed and the typed digit starts a new edit, so
        // Escape enters "0" again.
        QTest::newRow("typed, then pasted") << keys("5", paste) << ""
                                            << "" << true << "" << failures({"5 "});
        QTest::newRow("pasted, then typed")
            << keys(paste, "5") << ""
            << "" << false << "75 0[1] 11 11 11 11" << failures({" 1"});
        // A tick in a list also writes the field's text and ends the edit, so the earlier "5" no
        // longer keeps Escape from closing the window.
        QTest::newRow("typed, then Space in a list") << keys("5") << "space"
                                                     << "51 51 11 11 11 11" << true << "" << quiet;
        QTest::newRow("typed, then a press on a check box")
            << keys("5") << "press"
            << "D1 11 11 11 11 11" << true << "" << quiet;
    }

    void escape() {
        QFETCH(QTestEventList, before);
        QFETCH(QString, toggle);
        QFETCH(QString, toggled);
        QFETCH(bool, closes);
        QFETCH(QString, result);
        QFETCH(QStringList, messages);
        // The paste rows insert this one character: in "typed, then pasted" the cell after the "5"
        // is blanked, which fails as "5 ", and then receives the "7".
        QGuiApplication::clipboard()->setText(QStringLiteral("7"));
        TFieldFixture f(kOnes);
        TMaskEdit* field = f.field();
        before.simulate(field);
        // Cut and paste rows raise message boxes, and the keys that follow need an active window.
        waitUntilActive(f);
        if (!toggle.isEmpty()) {
            toggleLineAndReturn(f, toggle);
            QCOMPARE(field->editText(), toggled);
            QCOMPARE(f.ticks(), toggled);
        }
        QCOMPARE(QApplication::focusWidget(), field);

        QTest::keyClick(field, Qt::Key_Escape);

        QCOMPARE(f.form->isVisible(), !closes);
        if (!closes) QCOMPARE(shown(field), result);
        QCOMPARE(f.catcher.texts, messages);
    }

    // Pasting blanks the selection (one change), then writes the clipboard text from there
    // on (another change). The field starts with its first digit selected.
    void paste_data() {
        QTest::addColumn<QString>("clip");
        QTest::addColumn<QTestEventList>("pressed");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("ticks");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<int>("changes");
        const QKeyCombination shiftInsert = Qt::ShiftModifier | Qt::Key_Insert;
        const QKeyCombination ctrlV = Qt::ControlModifier | Qt::Key_V;

        // Blanking the selected "A" leaves " 0", which fails and gives the one message. Writing
        // 1234 then fills two bytes that both convert, and the caret ends on the digit behind
        // them.
        QTest::newRow("1234, Shift+Insert") << "1234" << keys(shiftInsert) << "12 34 [C]2 D3 E4 F5"
                                            << "12 34 C2 D3 E4 F5" << failures({" 0"}) << 2;
        // The space in the clipboard falls on the separator and is used up there, so the result is
        // the same as for 1234.
        QTest::newRow("12 34, Shift+Insert")
            << "12 34" << keys(shiftInsert) << "12 34 [C]2 D3 E4 F5"
            << "12 34 C2 D3 E4 F5" << failures({" 0"}) << 2;
        QTest::newRow("1234, Ctrl+V") << "1234" << keys(ctrlV) << "12 34 [C]2 D3 E4 F5"
                                      << "12 34 C2 D3 E4 F5" << failures({" 0"}) << 2;
        QTest::newRow("12 34, Ctrl+V") << "12 34" << keys(ctrlV) << "12 34 [C]2 D3 E4 F5"
                                       << "12 34 C2 D3 E4 F5" << failures({" 0"}) << 2;
        QTest::newRow("letters") << "ab" << keys(shiftInsert) << "AB [B]1 C2 D3 E4 F5"
                                 << "AB B1 C2 D3 E4 F5" << failures({" 0"}) << 2;
        // Pasted letters are put into upper case but not replaced by "0" as typed ones are. The
        // byte therefore fails as it stands, and its list keeps A0.
        QTest::newRow("Cyrillic") << "жы" << keys(shiftInsert) << "ЖЫ [B]1 C2 D3 E4 F5" << kMixed
                                  << failures({" 0", "ЖЫ"}) << 2;
        // The space lands in cell 1, a digit cell, and stays there. The "2" then passes over the
        // separator into cell 3, so the bytes read "1 " and "21": the first fails and keeps its
        // ticks A0, the second converts.
        QTest::newRow("a space stays a space")
            << "1 2" << keys(shiftInsert) << "1  2[1] C2 D3 E4 F5"
            << "A0 21 C2 D3 E4 F5" << failures({" 0", "1 "}) << 2;
        // The selection covers "A0" and the separator. Blanking it gives one failure for the empty
        // byte, and writing the "9" gives another for "9 ".
        QTest::newRow("over a selection")
            << "9"
            << keys(Qt::ShiftModifier | Qt::Key_Right, Qt::ShiftModifier | Qt::Key_Right, ctrlV)
            << "9[_] B1 C2 D3 E4 F5" << kMixed << failures({"  ", "9 "}) << 2;
        // The paste starts in the last cell, so the "6" fits and "789" has nowhere to go. The text
        // does not grow and the caret ends behind it.
        QTest::newRow("beyond the end is dropped")
            << "6789" << keys(Qt::Key_End, Qt::Key_Left, shiftInsert) << "A0 B1 C2 D3 E4 F6|"
            << "A0 B1 C2 D3 E4 F6" << failures({"F "}) << 2;
        // With nothing to paste, the selection is not blanked either, so two attempts leave no
        // change and no message.
        QTest::newRow("empty clipboard") << "" << keys(shiftInsert, ctrlV) << "[A]0 B1 C2 D3 E4 F5"
                                         << kMixed << QStringList() << 0;
    }

    void paste() {
        QFETCH(QString, clip);
        QFETCH(QTestEventList, pressed);
        QFETCH(QString, result);
        QFETCH(QString, ticks);
        QFETCH(QStringList, messages);
        QFETCH(int, changes);
        QGuiApplication::clipboard()->setText(clip);
        TFieldFixture f(kMixed);
        TMaskEdit* field = f.field();

        pressed.simulate(field);

        QCOMPARE(shown(field), result);
        QCOMPARE(f.ticks(), ticks);
        QCOMPARE(f.catcher.texts, messages);
        QCOMPARE(f.changes.count(), changes);
        QCOMPARE(QGuiApplication::clipboard()->text(), clip);
    }

    // Whatever the clipboard holds, the field keeps its template: one character per cell,
    // control characters as spaces, letters in upper case.
    void pasteOfAnyText() {
        // The long run of one letter checks that surplus text is dropped. The three control
        // characters after the emoji become spaces, and the middle one falls on a separator, so
        // the letter after them lands in cell 7 and the second byte reads as the emoji and a
        // space.
        const QString clip = QStringLiteral("жё😀\t\u0001\nабвéы") + QString(5000, QChar(0x44B)) +
                             QStringLiteral("\u0000🙂\r\n");
        QGuiApplication::clipboard()->setText(clip);
        TFieldFixture f(kMixed);
        TMaskEdit* field = f.field();

        QTest::keyClick(field, Qt::Key_Insert, Qt::ShiftModifier);

        const QString expected = QStringLiteral("ЖЁ 😀   А БВ ÉЫ ЫЫ");
        QCOMPARE(shown(field), expected + QLatin1Char('|'));
        QCOMPARE(field->plainText(), expected);
        // The count is made in code points because the emoji takes two units in a QString, so the
        // plain size would be 18.
        QCOMPARE(field->plainText().toStdU32String().size(), std::size_t(17));  // one per cell
        QCOMPARE(f.changes.count(), 2);
        // The first message belongs to the blanking of the selected "A". The other six are the
        // bytes of the pasted text, none of which converts, so the ticks stay as they were.
        QCOMPARE(f.catcher.texts, failures({" 0", "ЖЁ", "😀 ", " А", "БВ", "ÉЫ", "ЫЫ"}));
        QCOMPARE(f.ticks(), kMixed);

        // The caret still walks the cells one character at a time, emoji included.
        QTest::keyClick(field, Qt::Key_Home);
        // The first Right goes to cell 1 and the second passes over the separator to the emoji.
        // Copying it must yield the whole character and not half of its pair of units.
        QTest::keyClick(field, Qt::Key_Right);
        QTest::keyClick(field, Qt::Key_Right);
        QCOMPARE(shown(field), QStringLiteral("ЖЁ [😀]   А БВ ÉЫ ЫЫ"));
        QTest::keyClick(field, Qt::Key_Insert, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("😀"));
    }

    // Copying leaves the field alone; cutting copies, then blanks the selection's digits.
    void copyAndCut_data() {
        QTest::addColumn<QTestEventList>("pressed");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("modified");
        const QKeyCombination ctrlInsert = Qt::ControlModifier | Qt::Key_Insert;
        const QKeyCombination ctrlC = Qt::ControlModifier | Qt::Key_C;
        const QKeyCombination ctrlX = Qt::ControlModifier | Qt::Key_X;
        const QKeyCombination shiftRight = Qt::ShiftModifier | Qt::Key_Right;

        // A caret on a character counts as a selection of that one character, so copying takes
        // "1". With the caret behind the end there is nothing to copy, and the clipboard keeps
        // "old".
        QTest::newRow("Ctrl+Insert, caret") << keys(ctrlInsert) << "1"
                                            << "[1]2 34 56 78 9A BC" << QStringList() << false;
        QTest::newRow("Ctrl+C, caret") << keys(ctrlC) << "1"
                                       << "[1]2 34 56 78 9A BC" << QStringList() << false;
        QTest::newRow("Ctrl+Insert, whole text")
            << keys(Qt::ShiftModifier | Qt::Key_End, ctrlInsert) << kDigits << "[12 34 56 78 9A BC]"
            << QStringList() << false;
        QTest::newRow("Ctrl+C, over a separator")
            << keys(shiftRight, shiftRight, shiftRight, ctrlC) << "12 3"
            << "[12 3]4 56 78 9A BC" << QStringList() << false;
        QTest::newRow("Ctrl+Insert, nothing selected")
            << keys(Qt::Key_End, ctrlInsert) << "old"
            << "12 34 56 78 9A BC|" << QStringList() << false;
        QTest::newRow("Ctrl+X, caret") << keys(ctrlX) << "1"
                                       << "[_]2 34 56 78 9A BC" << failures({" 2"}) << true;
        // The clipboard gets the separator along with the digits, but the field keeps its own.
        // Both bytes touched by the cut are left incomplete, and each gives a message.
        QTest::newRow("Ctrl+X, over a separator")
            << keys(shiftRight, shiftRight, shiftRight, ctrlX) << "12 3"
            << "[_]_ _4 56 78 9A BC" << failures({"  ", " 4"}) << true;
        QTest::newRow("Ctrl+X, nothing selected") << keys(Qt::Key_End, ctrlX) << "old"
                                                  << "12 34 56 78 9A BC|" << QStringList() << false;
    }

    void copyAndCut() {
        QFETCH(QTestEventList, pressed);
        QFETCH(QString, clipboard);
        QFETCH(QString, result);
        QFETCH(QStringList, messages);
        QFETCH(bool, modified);
        QGuiApplication::clipboard()->setText(QStringLiteral("old"));
        TFieldFixture f(kDigits);
        TMaskEdit* field = f.field();

        pressed.simulate(field);

        QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
        QCOMPARE(shown(field), result);
        QCOMPARE(f.catcher.texts, messages);
        // In this table a cut that blanks something also makes at least one byte fail, so the
        // presence of messages tells whether one change is expected or none.
        QCOMPARE(f.changes.count(), messages.isEmpty() ? 0 : 1);
        QCOMPARE(field->modified(), modified);
        QCOMPARE(f.ticks(), kDigits);

        // Leaving a field with blanks in it is never refused.
        waitUntilActive(f);
        // Tab must move on to the button even while the field has blanks, and leaving must not
        // raise the messages a second time.
        QTest::keyClick(field, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Button1"));
        QCOMPARE(f.catcher.texts, messages);
    }

    // The menu offers the clipboard commands, which act as their keys do, and the paste of one
    // value read as the decoder reads it.
    void contextMenu_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<int>("changes");

        QTest::newRow("Cut") << "Вырезать"
                             << "1"
                             << "[_]2 34 56 78 9A BC" << failures({" 2"}) << 1;
        QTest::newRow("Copy") << "Копировать"
                              << "1"
                              << "[1]2 34 56 78 9A BC" << QStringList() << 0;
        // The command works like the paste key: blanking the "1" leaves " 2", and writing "7 7"
        // gives the bytes "7 " and "74", of which the first fails.
        QTest::newRow("Paste") << "Вставить"
                               << "7 7"
                               << "7  7[4] 56 78 9A BC" << failures({" 2", "7 "}) << 2;
        // The clipboard keeps its text, which sets this command apart from Cut.
        QTest::newRow("Delete") << "Удалить"
                                << "7 7"
                                << "[_]2 34 56 78 9A BC" << failures({" 2"}) << 1;
        QTest::newRow("Undo, which has nothing to undo")
            << "Отменить"
            << "7 7"
            << "[1]2 34 56 78 9A BC" << QStringList() << 0;
    }

    void contextMenu() {
        QFETCH(QString, command);
        QFETCH(QString, clipboard);
        QFETCH(QString, result);
        QFETCH(QStringList, messages);
        QFETCH(int, changes);
        // This text differs from the "1" that Cut and Copy put there, so the clipboard check can
        // tell whether a command wrote to it.
        QGuiApplication::clipboard()->setText(QStringLiteral("7 7"));
        TFieldFixture f(kDigits);
        TMaskEdit* field = f.field();

        const QStringList offered = chooseFromContextMenu(field, command);

        // A desktop edit control's menu, then the lists' paste of one value.
        QCOMPARE(offered, (QStringList{QStringLiteral("Отменить"), QStringLiteral("Вырезать"),
                                       QStringLiteral("Копировать"), QStringLiteral("Вставить"),
                                       QStringLiteral("Удалить"), QStringLiteral("Выделить всё"),
                                       QStringLiteral("Вставить значение")}));
        QCOMPARE(shown(field), result);
        QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
        QCOMPARE(f.catcher.texts, messages);
        QCOMPARE(f.changes.count(), changes);
    }

    // Writing the text as a whole reports a change only when the text differs; a real
    // change also ends the user's edit, so Escape closes the window again.
    void writingTheWholeText_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::addColumn<int>("changes");
        QTest::addColumn<QString>("result");
        QTest::addColumn<bool>("escapeCloses");

        QTest::newRow("same text") << ""
                                   << "00 00 00 00 00 00" << 0 << "[0]0 00 00 00 00 00" << true;
        // Typing "5" already made the text equal to what is written. The write then does nothing:
        // the caret stays on the second digit and the edit stays open, so Escape still belongs to
        // the field.
        QTest::newRow("same text after typing")
            << "5"
            << "50 00 00 00 00 00" << 0 << "5[0] 00 00 00 00 00" << false;
        QTest::newRow("other text") << "" << kDigits << 1 << "[1]2 34 56 78 9A BC" << true;
        // The typed text "5A 70 00 00 00 00" is replaced in a single change, and the caret returns
        // to the first digit.
        QTest::newRow("other text after typing")
            << "5A7" << kDigits << 1 << "[1]2 34 56 78 9A BC" << true;
    }

    void writingTheWholeText() {
        QFETCH(QString, typed);
        QFETCH(QString, written);
        QFETCH(int, changes);
        QFETCH(QString, result);
        QFETCH(bool, escapeCloses);
        TFieldFixture f(QStringLiteral("00 00 00 00 00 00"));
        TMaskEdit* field = f.field();
        type(field, typed);
        // Typing has reported its own changes, which must not count towards those of the write
        // below.
        f.changes.clear();

        field->setEditText(written);

        QCOMPARE(f.changes.count(), changes);
        QCOMPARE(shown(field), result);
        QCOMPARE(f.ticks(), field->editText());
        // The flag is read before Escape is pressed, because that key is itself an edit when the
        // field keeps it.
        QCOMPARE(field->modified(), !escapeCloses);
        QTest::keyClick(field, Qt::Key_Escape);
        QCOMPARE(f.form->isVisible(), !escapeCloses);
        QCOMPARE(f.catcher.texts, QStringList());
    }

    // QLineEdit's own editing functions, reached past TMaskEdit (by a QLineEdit pointer or
    // by name), change the text only as writing it as a whole through the mask does.
    void lineEditFunctions_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("ticks");
        QTest::addColumn<QStringList>("messages");

        const QString value = QStringLiteral("0A 00 80 00 00 04");
        const QString seven = QStringLiteral("70 00 00 00 00 00");
        QTest::newRow("setText") << "setText"
                                 << "[0]A 00 80 00 00 04" << value << QStringList();
        QTest::newRow("setText by name") << "invoke setText"
                                         << "[0]A 00 80 00 00 04" << value << QStringList();
        // The selected "0" is replaced without being blanked first, so no message appears. The
        // caret returns to the first digit and does not move on as it does after typing, which
        // shows that the text was written as a whole.
        QTest::newRow("insert over the selection")
            << "insert"
            << "[7]0 00 00 00 00 00" << seven << QStringList();
        // The field keeps no undo history, QLineEdit's included.
        QTest::newRow("undo after insert") << "insert undo"
                                           << "[7]0 00 00 00 00 00" << seven << QStringList();
        // Clearing blanks the digits and keeps the separators. All six bytes fail, and the lists
        // keep their zeros.
        QTest::newRow("clear") << "clear"
                               << "[_]_ __ __ __ __ __" << QStringLiteral("00 00 00 00 00 00")
                               << failures({"  ", "  ", "  ", "  ", "  ", "  "});
    }

    void lineEditFunctions() {
        QFETCH(QString, how);
        QFETCH(QString, result);
        QFETCH(QString, ticks);
        QFETCH(QStringList, messages);
        TFieldFixture f(QStringLiteral("00 00 00 00 00 00"));
        // The base class pointer makes the functions callable that TMaskEdit does not offer by
        // itself.
        QLineEdit* edit = f.field();
        const QString value = QStringLiteral("0A 00 80 00 00 04");
        if (how == QLatin1String("setText")) edit->setText(value);
        if (how == QLatin1String("invoke setText"))
            QVERIFY(QMetaObject::invokeMethod(edit, "setText", Q_ARG(QString, value)));
        // The names are matched by their beginning and end, so "insert undo" runs both steps in
        // this order. The change count of 1 below then proves that undo changed nothing.
        if (how.startsWith(QLatin1String("insert"))) edit->insert(QStringLiteral("7"));
        if (how.endsWith(QLatin1String("undo"))) edit->undo();
        if (how == QLatin1String("clear")) edit->clear();

        QCOMPARE(shown(f.field()), result);
        QCOMPARE(f.changes.count(), 1);
        QCOMPARE(f.ticks(), ticks);
        QTRY_COMPARE(f.catcher.texts, messages);
    }

    // The window's construction is silent: no change is reported, no list is ticked.
    void quietStart() {
        // The catcher is created before the window here, unlike in TFieldFixture, so that a
        // message raised during construction would be caught too.
        TMessageCatcher catcher;
        TFormFixture f;
        QCOMPARE(catcher.texts, QStringList());
        QCOMPARE(f.ticks(), QStringLiteral("00 00 00 00 00 00"));
        QCOMPARE(shown(f.field()), QStringLiteral("[0]0 00 00 00 00 00"));
        QVERIFY(!f.field()->modified());
    }

    // Text composed by an input method goes through the same filter as typed characters.
    void inputMethod_data() {
        QTest::addColumn<QString>("preedit");
        QTest::addColumn<QString>("commit");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("changes");

        QTest::newRow("a") << ""
                           << "a"
                           << "A[1] 11 11 11 11 11" << 1;
        // Committed text is entered character by character, with one change for each, just as if
        // it had been typed. Text still being composed, as in the last row, leaves the field
        // alone.
        QTest::newRow("two characters") << ""
                                        << "f9"
                                        << "F9 [1]1 11 11 11 11" << 2;
        QTest::newRow("Cyrillic") << ""
                                  << "ж"
                                  << "0[1] 11 11 11 11 11" << 1;
        QTest::newRow("composing only") << "a"
                                        << ""
                                        << "[1]1 11 11 11 11 11" << 0;
    }

    void inputMethod() {
        QFETCH(QString, preedit);
        QFETCH(QString, commit);
        QFETCH(QString, result);
        QFETCH(int, changes);
        TFieldFixture f(kOnes);
        TMaskEdit* field = f.field();
        // The event below is sent straight to the field and would arrive even without this
        // attribute, so the attribute needs a check of its own: input methods rely on it to work
        // with the widget.
        QVERIFY(field->testAttribute(Qt::WA_InputMethodEnabled));

        QInputMethodEvent event(preedit, {});
        event.setCommitString(commit);
        QApplication::sendEvent(field, &event);

        QCOMPARE(shown(field), result);
        QCOMPARE(f.changes.count(), changes);
        QCOMPARE(f.ticks(), field->editText());
        QCOMPARE(f.catcher.texts, QStringList());
    }
};

// Supplies main() with a QApplication, which the widgets need before any of them is created, and
// runs the tests of the class.
QTEST_MAIN(TFieldTest)
#include "FieldTest.moc"
