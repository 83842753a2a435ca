/*
 * Drives the status form through keys, clicks and Qt's accessibility interfaces, and checks what
 * an assistive tool would be given: names, roles, states, places on screen and events. Each test
 * builds its own form, so no text, tick or focus carries over to the next. Two recorders take over
 * Qt's accessibility update handler while they live and turn events into short strings, which the
 * tests compare whole. Recorders are created after the form and after any preset text, so they
 * hear the step under test and not the setup. Accessibility must be switched on before the first
 * test, or no event reaches them.
 */
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <QAccessible>
#include <QLabel>
#include <QSignalSpy>

#include "FormFixture.h"
#include "StatusLayout.h"

namespace {

// Ends the test program when there is no interface, so callers use the result without a null
// check. Qt keeps the interface in its own cache; callers must not delete it.
QAccessibleInterface* AccessibleOf(QObject* object) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
    if (!iface) qFatal("no accessible interface");
    return iface;
}

// Bytes count from 1 and lines from 0, top line first. The size is passed along because a
// string_view need not end in a null character.
QString LineText(int byteNumber, int line) {
    const std::string_view text = status::StatusLayout(byteNumber).lines[line];
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The checked state changes announced to assistive tools, read as the AT-SPI bridge reads
// them when it passes one on: "<list name> / <line>: on|off".
class TCheckedAnnouncements {
public:
    // The pointer is set before the handler is installed, since Record uses it without a null
    // check. The handler installed before gets no events while this object lives: Record does not
    // pass them on.
    TCheckedAnnouncements() {
        instance_ = this;
        previous_ = QAccessible::installUpdateHandler(&Record);
    }
    // The reverse order of the constructor: the old handler is back before the pointer is cleared,
    // so no event can reach Record with a null instance_.
    ~TCheckedAnnouncements() {
        QAccessible::installUpdateHandler(previous_);
        instance_ = nullptr;
    }
    // Empties the record as it returns it, so each call gives what was heard since the call
    // before.
    QStringList take() { return std::exchange(heard_, {}); }

private:
    // Static because Qt takes a plain function pointer as its handler; instance_ leads back to the
    // object.
    static void Record(QAccessibleEvent* event) {
        // changedStates marks what has changed, not what is set: a line that merely gains focus or
        // selection is passed over, while both ticking and unticking are kept.
        if (event->type() != QAccessible::StateChanged ||
            !static_cast<QAccessibleStateChangeEvent*>(event)->changedStates().checked)
            return;
        // The event is about the line, not the list. The on or off written below is the state read
        // from the line at this moment, so an announcement sent before the tick was stored would
        // be recorded with the old value.
        QAccessibleInterface* line = event->accessibleInterface();
        QAccessibleInterface* list = line->parent();
        instance_->heard_ << QStringLiteral("%1 / %2: %3")
                                 .arg(list->text(QAccessible::Name))
                                 .arg(list->indexOfChild(line))
                                 .arg(line->state().checked ? "on" : "off");
    }
    // Shared by the whole class, so one recorder of this class may live at a time: a second would
    // take over the pointer and leave it null when it goes.
    static inline TCheckedAnnouncements* instance_ = nullptr;
    QAccessible::UpdateHandler previous_ = nullptr;
    QStringList heard_;
};

// What assistive tools are told besides check states, as "<event>: <what>": the focus moving
// to a line ("focus: <list> / <line>"), the caret ("caret: <offset>"), and notifications
// ("notice: <text>").
class TToldEvents {
public:
    // Takes over the same Qt handler as TCheckedAnnouncements does. With both alive, the one made
    // last would hear everything and the other nothing, so a test uses one or the other.
    TToldEvents() {
        instance_ = this;
        previous_ = QAccessible::installUpdateHandler(&Record);
    }
    ~TToldEvents() {
        QAccessible::installUpdateHandler(previous_);
        instance_ = nullptr;
    }
    QStringList take() { return std::exchange(told_, {}); }
    // Looks without emptying, for the waiting checks, which evaluate their expression again and
    // again until it holds.
    const QStringList& told() const { return told_; }

private:
    // The interface can be null, for an object that has none, hence the tests before its role is
    // asked.
    static void Record(QAccessibleEvent* event) {
        QAccessibleInterface* iface = event->accessibleInterface();
        switch (event->type()) {
            // A focused line is written with its list and its index from 0, a focused list by its
            // name alone. Focus on other roles, such as a button or the field, leaves no entry.
            case QAccessible::Focus:
                if (iface && iface->role() == QAccessible::CheckBox)
                    instance_->told_ << QStringLiteral("focus: %1 / %2")
                                            .arg(iface->parent()->text(QAccessible::Name))
                                            .arg(iface->parent()->indexOfChild(iface));
                else if (iface && iface->role() == QAccessible::List)
                    instance_->told_ << "focus: " + iface->text(QAccessible::Name);
                break;
            // The event type is what makes the cast valid: Qt sends caret moves as text cursor
            // events.
            case QAccessible::TextCaretMoved:
                instance_->told_
                    << QStringLiteral("caret: %1")
                           .arg(static_cast<QAccessibleTextCursorEvent*>(event)->cursorPosition());
                break;
            // Many widgets may be shown during a test; the role picks out the notifications.
            case QAccessible::ObjectShow:
                if (iface && iface->role() == QAccessible::Notification)
                    instance_->told_ << "notice: " + iface->text(QAccessible::Name);
                break;
            default:
                break;
        }
    }
    static inline TToldEvents* instance_ = nullptr;
    QAccessible::UpdateHandler previous_ = nullptr;
    QStringList told_;
};

// Mouse events go to the viewport, the widget that draws the lines, and the position is in its
// coordinates.
void ClickBox(TCheckListBox* list, int line) {
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->checkColumn(line).center());
}

// Selects the line with a click on its text (which does not toggle), then presses Space.
void SelectAndSpace(TCheckListBox* list, int line) {
    // Keys go to the list itself, unlike clicks. This way of ticking needs a list that keeps its
    // clicked line selected, so it does not suit byte 1, where Space after a click toggles
    // nothing.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(line)).center());
    QTest::keyClick(list, Qt::Key_Space);
}

// A failed QVERIFY here marks the test as failed but returns from this helper alone; the calling
// test goes on.
void ToggleAction(TCheckListBox* list, int line) {
    QAccessibleInterface* item = AccessibleOf(list)->child(line);
    QVERIFY(item->actionInterface());
    QVERIFY(item->actionInterface()->actionNames().contains(
        QAccessibleActionInterface::toggleAction()));
    item->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
}

}  // namespace

using TTick = std::function<void(TCheckListBox*, int)>;
using TEdit = std::function<void(QAccessibleEditableTextInterface*)>;
// Lets the functions travel as test data, which Qt stores in QVariant. The macro needs the alias:
// the comma inside the function type would split its argument in two.
Q_DECLARE_METATYPE(TTick)
Q_DECLARE_METATYPE(TEdit)

class TAccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    // QTest runs this once, ahead of the tests.
    void initTestCase() {
        // The offscreen platform reports accessibility as off, and Qt then passes no event to
        // an update handler; switching it on is what the arrival of a screen reader does.
        QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(true);
        // Without this check, tests that expect silence would pass simply because nothing is
        // delivered.
        QVERIFY(QAccessible::isActive());
    }

    void listsAreNamedByByteAndHeading() {
        TFormFixture f;
        const QStringList names{"Байт 1, Общего назначения", "Байт 2, Общего назначения",
                                "Байт 3, Общего назначения", "Байт 4, Состояние переключателей",
                                "Байт 5, Фискальная память", "Байт 6, Фискальная память"};
        // Bytes count from 1 and the names from 0, hence n - 1.
        for (int n = 1; n <= 6; ++n) {
            QAccessibleInterface* list = AccessibleOf(f.list(n));
            QCOMPARE(list->role(), QAccessible::List);
            QCOMPARE(list->text(QAccessible::Name), names[n - 1]);
        }
        QAccessibleInterface* field = AccessibleOf(f.field());
        QCOMPARE(field->role(), QAccessible::EditableText);
        QCOMPARE(field->text(QAccessible::Name), QStringLiteral("Байты статуса"));
    }

    void theLabelOfByte4LabelsItsList() {
        TFormFixture f;
        auto* label = f.control<QLabel>("Label2");
        QCOMPARE(label->text(), QStringLiteral("Состояние переключателей"));
        const auto labels = AccessibleOf(f.list(4))->relations(QAccessible::Label);
        // Looks for the label among all those reported, since the list may have more than one.
        QVERIFY(std::any_of(labels.begin(), labels.end(),
                            [&](const auto& r) { return r.first->object() == label; }));
        // The relation must also hold from the other side: the label names this list and nothing
        // else.
        const auto labelled = AccessibleOf(label)->relations(QAccessible::Labelled);
        QCOMPARE(labelled.size(), 1);
        QCOMPARE(labelled.front().first->object(), f.list(4));
    }

    void everyLineIsACheckBoxNamedByItsTextAndDescribedByItsBit() {
        TFormFixture f;
        f.field()->setEditText(QStringLiteral("0A 00 80 00 00 04"));
        const QList<quint8> bytes{0x0A, 0x00, 0x80, 0x00, 0x00, 0x04};
        for (int n = 1; n <= 6; ++n) {
            TCheckListBox* list = f.list(n);
            QAccessibleInterface* listIface = AccessibleOf(list);
            QCOMPARE(listIface->childCount(), 8);
            for (int line = 0; line < 8; ++line) {
                QAccessibleInterface* item = listIface->child(line);
                QVERIFY(item);
                QCOMPARE(listIface->child(line), item);  // one object per line for the reader
                QCOMPARE(listIface->indexOfChild(item), line);
                QCOMPARE(item->parent(), listIface);
                QCOMPARE(item->role(), QAccessible::CheckBox);
                QCOMPARE(item->text(QAccessible::Name), LineText(n, line));
                QCOMPARE(item->text(QAccessible::Description),
                         QStringLiteral("бит %1").arg(7 - line));
                QVERIFY(item->state().checkable);
                QCOMPARE(bool(item->state().checked), bool(bytes[n - 1] & (0x80 >> line)));
                QCOMPARE(bool(item->state().checked), list->checked(line));
                // Where the reader points is where the line is drawn.
                const QRect drawn = list->visualItemRect(list->item(line));
                // Accessibility uses screen coordinates, while the list gives its line's rectangle
                // relative to the viewport.
                QCOMPARE(item->rect(),
                         QRect(list->viewport()->mapToGlobal(drawn.topLeft()), drawn.size()));
                QCOMPARE(listIface->childAt(item->rect().center().x(), item->rect().center().y()),
                         item);
            }
        }
    }

    void aLineScrolledOutOfViewIsOffScreen() {
        TFormFixture f;
        QVERIFY(!AccessibleOf(f.list(1))->child(0)->state().offscreen);
        // The last line of the last list starts below the visible part of the form.
        QVERIFY(AccessibleOf(f.list(6))->child(7)->state().offscreen);
        f.list(6)->setFocus();  // the scroll box brings a focused list into view
        QVERIFY(!AccessibleOf(f.list(6))->child(7)->state().offscreen);
    }

    void aTickByTheUserIsAnnouncedAndRewritesTheField_data() {
        QTest::addColumn<TTick>("tick");
        QTest::addColumn<int>("byte");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("text");
        QTest::newRow("Space") << TTick(SelectAndSpace) << 3 << 2 << "00 00 20 00 00 00";
        QTest::newRow("click") << TTick(ClickBox) << 1 << 7 << "01 00 00 00 00 00";
        QTest::newRow("toggle action") << TTick(ToggleAction) << 6 << 0 << "00 00 00 00 00 80";
    }

    void aTickByTheUserIsAnnouncedAndRewritesTheField() {
        QFETCH(TTick, tick);
        QFETCH(int, byte);
        QFETCH(int, line);
        QFETCH(QString, text);
        TFormFixture f;
        TCheckListBox* list = f.list(byte);
        const QString name = AccessibleOf(list)->text(QAccessible::Name);
        QSignalSpy changes(f.field(), &TMaskEdit::changed);
        TCheckedAnnouncements heard;

        tick(list, line);
        // The whole list is compared, so a second announcement, or one for another line, fails the
        // test.
        QCOMPARE(heard.take(), QStringList{QStringLiteral("%1 / %2: on").arg(name).arg(line)});
        // One tick is one change of the field, though the text is rewritten.
        QCOMPARE(changes.count(), 1);
        QCOMPARE(f.field()->editText(), text);

        // The same action again must undo the first, back to all zeros in both the field and the
        // lists.
        tick(list, line);
        QCOMPARE(heard.take(), QStringList{QStringLiteral("%1 / %2: off").arg(name).arg(line)});
        QCOMPARE(f.field()->editText(), QStringLiteral("00 00 00 00 00 00"));
        QCOMPARE(f.ticks(), QStringLiteral("00 00 00 00 00 00"));
    }

    void aTypedByteAnnouncesTheLinesThatChanged() {
        TFormFixture f;
        TCheckedAnnouncements heard;
        QTest::keyClicks(f.field(), "a5");
        QStringList lines = heard.take();
        // Sorted so that the order of the announcements does not matter, just which lines were
        // told.
        lines.sort();
        QCOMPARE(lines,
                 (QStringList{
                     "Байт 1, Общего назначения / 0: on", "Байт 1, Общего назначения / 2: on",
                     "Байт 1, Общего назначения / 5: on", "Байт 1, Общего назначения / 7: on"}));
        QTest::keyClicks(f.field(), "0");  // over the "0" of byte 2: nothing changes
        QVERIFY(heard.take().isEmpty());
        // Back to the first digit, as the caret has moved on to byte 2.
        QTest::keyClick(f.field(), Qt::Key_Home);
        QTest::keyClicks(f.field(), "b");  // A5 becomes B5: bit 4 alone changes
        QCOMPARE(heard.take(), QStringList{"Байт 1, Общего назначения / 3: on"});
        QTest::keyClicks(f.field(), "1");  // B5 becomes B1
        QCOMPARE(heard.take(), QStringList{"Байт 1, Общего назначения / 5: off"});
    }

    void textSetThroughTheAccessibleFieldIsWrittenWhole_data() {
        QTest::addColumn<bool>("asValue");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("shown");
        QTest::newRow("whole text replaced") << false << "0A 00 80 00 00 04"
                                             << "0A 00 80 00 00 04";
        // Twelve digits without separators are spread over the six pairs.
        QTest::newRow("digits only") << false << "0A0080000004"
                                     << "0A 00 80 00 00 04";
        QTest::newRow("value set") << true << "12 34 56 78 9A BC"
                                   << "12 34 56 78 9A BC";
    }

    void textSetThroughTheAccessibleFieldIsWrittenWhole() {
        QFETCH(bool, asValue);
        QFETCH(QString, written);
        QFETCH(QString, shown);
        TFormFixture f;
        TMessageCatcher messages;
        QAccessibleInterface* field = AccessibleOf(f.field());
        QSignalSpy changes(f.field(), &TMaskEdit::changed);
        // The two ways a tool can write the field: setting its value, or replacing all its
        // characters.
        if (asValue)
            field->setText(QAccessible::Value, written);
        else
            field->editableTextInterface()->replaceText(0, field->textInterface()->characterCount(),
                                                        written);
        // Waits, because the text may arrive after the call has returned.
        QTRY_COMPARE(f.field()->editText(), shown);
        // A single change shows that the text went in as one piece. Written digit by digit, it
        // would report several.
        QCOMPARE(changes.count(), 1);
        QCOMPARE(f.ticks(), shown);
        QCOMPARE(field->text(QAccessible::Value), shown);
        // No half-written byte may be reported on the way.
        QVERIFY(messages.texts.isEmpty());
    }

    // The expected messages are listed in order. A blank position is shown as "_" in the field but
    // appears as a space in the message, so a byte with both digits blanked is reported as '$  '.
    void editsThroughTheAccessibleFieldTakeTheFieldsOwnPaths_data() {
        QTest::addColumn<TEdit>("edit");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QStringList>("reported");
        QTest::newRow("bad text written whole")
            << TEdit([](QAccessibleEditableTextInterface* field) {
                   // 17 is the whole field: six pairs of digits and five separators. Bad text is
                   // still written, with one message for the byte that is not hexadecimal.
                   field->replaceText(0, 17, QStringLiteral("G1 00 00 00 00 00"));
               })
            << "G1 00 00 00 00 00" << QStringList{"'$G1' is not a valid integer value"};
        // A paste first blanks what is selected, the caret's character at least, as
        // Shift+Insert does; what it writes follows.
        QTest::newRow("insert pastes at its place")
            << TEdit([](QAccessibleEditableTextInterface* field) {
                   // Offset 3 is the first digit of byte 2. Blanking it leaves " 0", which is
                   // reported; the 7 then makes 70, which is valid and brings no second message.
                   field->insertText(3, QStringLiteral("7"));
               })
            << "00 70 00 00 00 00" << QStringList{"'$ 0' is not a valid integer value"};
        QTest::newRow("a part replaced is pasted over")
            << TEdit([](QAccessibleEditableTextInterface* field) {
                   // The end offset is exclusive: 6 to 8 covers both digits of byte 3. Blanking
                   // them gives the first message and the lone 5 the second, as its other digit
                   // stays blank.
                   field->replaceText(6, 8, QStringLiteral("5"));
               })
            << "00 00 5_ 00 00 00"
            << QStringList{"'$  ' is not a valid integer value",
                           "'$5 ' is not a valid integer value"};
        QTest::newRow("delete blanks as a cut does")
            << TEdit([](QAccessibleEditableTextInterface* field) { field->deleteText(15, 17); })
            << "00 00 00 00 00 __" << QStringList{"'$  ' is not a valid integer value"};
    }

    void editsThroughTheAccessibleFieldTakeTheFieldsOwnPaths() {
        QFETCH(TEdit, edit);
        QFETCH(QString, shown);
        QFETCH(QStringList, reported);
        TFormFixture f;
        TMessageCatcher messages;
        edit(AccessibleOf(f.field())->editableTextInterface());
        // The final text is awaited before the messages are compared, so that those raised on the
        // way are already in the list.
        QTRY_COMPARE(f.field()->editText(), shown);
        QCOMPARE(messages.texts, reported);
    }

    void theFieldsTextIsReadWhereItIsShown() {
        TFormFixture f;
        QAccessibleTextInterface* text = AccessibleOf(f.field())->textInterface();
        QCOMPARE(text->characterCount(), 17);
        QCOMPARE(text->text(0, 17), QStringLiteral("00 00 00 00 00 00"));
        QCOMPARE(text->cursorPosition(), 0);
        QTest::keyClicks(f.field(), "12");
        QCOMPARE(text->cursorPosition(), 3);  // typing skips the separator
        // Offset 7 is the second digit of byte 3, so the f typed there makes 0F.
        text->setCursorPosition(7);
        QTest::keyClicks(f.field(), "f");
        QCOMPARE(f.field()->editText(), QStringLiteral("12 00 0F 00 00 00"));
        // Covers the separators too, as a reader may ask for the place of any character.
        for (int offset = 0; offset < 17; ++offset) {
            const QRect r = text->characterRect(offset);
            // The character's left edge is the boundary the field itself finds there.
            const QPoint left = f.field()->mapFromGlobal(r.topLeft());
            // One pixel inside the left edge, so that the position falls within the character and
            // not on its boundary.
            QCOMPARE(f.field()->cursorPositionAt(left + QPoint(1, 0)), offset);
            QVERIFY(QRect(f.field()->mapToGlobal(QPoint(0, 0)), f.field()->size()).contains(r));
            // The way back: the middle of a character's rectangle must lead to the same offset.
            QCOMPARE(text->offsetAtPoint(r.center()), offset);
        }
    }

    void enteringAListFocusesItsFirstLineWithoutSelectingIt() {
        TFormFixture f;
        TToldEvents told;
        QTest::keyClick(f.field(), Qt::Key_Tab);                    // to the close button
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);  // to the list of byte 4
        QCOMPARE(QApplication::focusWidget(), f.list(4));
        // Told of the list, then of its line: a reader reads the line (with the list around
        // it), not the list alone.
        QTRY_COMPARE(told.told().value(told.told().size() - 1),
                     QStringLiteral("focus: Байт 4, Состояние переключателей / 0"));
        const QStringList focus = told.take();
        QVERIFY(focus.contains("focus: Байт 4, Состояние переключателей"));
        // Both searches match whole entries, so the list's own entry is not mistaken for that of
        // its line, which begins with the same words.
        QVERIFY(focus.lastIndexOf("focus: Байт 4, Состояние переключателей") <
                focus.lastIndexOf("focus: Байт 4, Состояние переключателей / 0"));
        QAccessibleInterface* bit7 = AccessibleOf(f.list(4))->child(0);
        // Focus and selection are separate here: a reader is taken to the line, yet nothing is
        // selected that Space could toggle.
        QVERIFY(bit7->state().focused);
        QVERIFY(!bit7->state().selected);
        QCOMPARE(AccessibleOf(f.list(4))->focusChild(), bit7);
        // Space toggles the selected line only: none is selected yet.
        QTest::keyClick(f.list(4), Qt::Key_Space);
        QCOMPARE(f.field()->editText(), QStringLiteral("00 00 00 00 00 00"));
        // The first Down goes on to bit 6, from the line that was read.
        QTest::keyClick(f.list(4), Qt::Key_Down);
        // One event for the new line, without naming the list again, since the focus has not left
        // it.
        QCOMPARE(told.take(), QStringList{"focus: Байт 4, Состояние переключателей / 1"});
        QCOMPARE(f.list(4)->currentRow(), 1);
    }

    void aListEnteredByAClickFocusesTheClickedLine() {
        TFormFixture f;
        TToldEvents told;
        TCheckListBox* list = f.list(1);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(3)).center());
        // Asking value() for the index -1 gives an empty string, so the check can be repeated
        // safely while nothing has been told yet.
        QTRY_COMPARE(told.told().value(told.told().size() - 1),
                     QStringLiteral("focus: Байт 1, Общего назначения / 3"));
        // The list of byte 1 keeps no selected line after a click: Space toggles nothing.
        QVERIFY(list->selectedItems().isEmpty());
        QTest::keyClick(list, Qt::Key_Space);
        QCOMPARE(f.field()->editText(), QStringLiteral("00 00 00 00 00 00"));
    }

    void theCaretIsTheCaretNotASelection() {
        TFormFixture f;
        TToldEvents told;
        QAccessibleTextInterface* text = AccessibleOf(f.field())->textInterface();
        // The character under the caret must not be reported as selected, or a reader would
        // announce a selection at each move.
        QCOMPARE(text->selectionCount(), 0);
        QCOMPARE(text->cursorPosition(), 0);
        QTest::keyClick(f.field(), Qt::Key_Right);
        QTest::keyClick(f.field(), Qt::Key_Right);  // over the separator
        // The second move goes from 1 to 3, past the separator at offset 2.
        QCOMPARE(told.take(), (QStringList{"caret: 1", "caret: 3"}));
        QCOMPARE(text->selectionCount(), 0);
        QCOMPARE(text->cursorPosition(), 3);
        int start = -1, end = -1;
        // With no selection, both numbers must be set to 0; starting from -1 shows that they were
        // written.
        text->selection(0, &start, &end);
        QCOMPARE(std::pair(start, end), std::pair(0, 0));
        // A selection of the user's own is one.
        QTest::keyClick(f.field(), Qt::Key_Right, Qt::ShiftModifier);
        QCOMPARE(text->selectionCount(), 1);
        text->selection(0, &start, &end);
        QCOMPARE(text->text(start, end), f.field()->selectedText());
        // A selection made with Shift is longer than the one character that the caret covers.
        QVERIFY(end - start > 1);
        // The whole value is one run of text, so that it is read whole.
        QCOMPARE(text->attributes(5, &start, &end), QString());
        // Asked at offset 5, inside the second pair, the run must still reach from the start of
        // the field to its end.
        QCOMPARE(std::pair(start, end), std::pair(0, 17));
    }

    void theListOfByte4IsReadByItsFullName() {
        TFormFixture f;
        // Screen readers read a list by the label that labels it.
        const auto labels = AccessibleOf(f.list(4))->relations(QAccessible::Label);
        // With no labels, the loop below would check nothing and pass.
        QVERIFY(!labels.isEmpty());
        // The label shows only "Состояние переключателей" on the form; its accessible name has the
        // byte number in front.
        for (const auto& label : labels)
            QCOMPARE(label.first->text(QAccessible::Name),
                     QStringLiteral("Байт 4, Состояние переключателей"));
    }

    void aTickIsFollowedByTheNewValue_data() {
        QTest::addColumn<TTick>("tick");
        QTest::newRow("Space") << TTick(SelectAndSpace);
        QTest::newRow("click") << TTick(ClickBox);
        QTest::newRow("toggle action") << TTick(ToggleAction);
    }

    void aTickIsFollowedByTheNewValue() {
        QFETCH(TTick, tick);
        TFormFixture f;
        // Other bytes are set beforehand, so that the notice is seen to carry the whole value and
        // not just the byte ticked.
        f.field()->setEditText(QStringLiteral("0A 00 80 00 00 04"));
        TToldEvents told;
        tick(f.list(4), 2);
        QStringList notices = told.take().filter(QStringLiteral("notice: "));
        QCOMPARE(notices, QStringList{"notice: 0A 00 80 20 00 04"});
        // Typing changes the lines but says nothing more: the reader echoes what is typed.
        QTest::keyClicks(f.field(), "1");
        QVERIFY(told.take().filter(QStringLiteral("notice: ")).isEmpty());
    }

    void theMessageBoxIsAnAlertReadingTheMessage() {
        TFormFixture f;
        QAccessible::Role role = QAccessible::NoRole;
        QString read;
        QTimer poll;
        // The box is modal and waits for an answer, so it is examined and closed from a timer,
        // which keeps firing while the box is open.
        connect(&poll, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // Most ticks find no box, before it opens or after it closes; the cast then gives null
            // and the tick does nothing.
            if (!box || !box->isVisible()) return;
            QAccessibleInterface* alert = AccessibleOf(box);
            role = alert->role();
            // Read before the click below, which closes the box.
            read = alert->text(QAccessible::Value);
            box->buttons().front()->click();
        });
        // Started before the edit, so that the timer is already running when the box appears.
        poll.start(1);
        AccessibleOf(f.field())->editableTextInterface()->replaceText(0, 17, "00 00 00 00 Z0 00");
        // role starts as NoRole and is set by the timer, so this waits until the box has been
        // found. Z0 is the fifth pair, the one that cannot be read as a number.
        QTRY_COMPARE(role, QAccessible::AlertMessage);
        QCOMPARE(read, QStringLiteral("'$Z0' is not a valid integer value"));
    }
};

// Supplies main with a QApplication and runs the private slots as tests; a slot ending in _data
// feeds the test of the same name. The include after it is needed because the Q_OBJECT class is
// defined in a .cpp file.
QTEST_MAIN(TAccessibilityTest)
#include "AccessibilityTest.moc"
