#include <QClipboard>
#include <QSignalSpy>

#include "FormFixture.h"

namespace {

// As designed: 13-pixel lines, and a press within the 13-pixel check box plus 2 pixels from a
// line's left edge toggles it.
constexpr int kLineHeight = 13;
constexpr int kCheckColumnWidth = 13 + 2;

QPoint CheckBoxOf(TCheckListBox*, int line) {
    return {kCheckColumnWidth / 2, kLineHeight * line + kLineHeight / 2};
}
QPoint TextOf(TCheckListBox* list, int line) {
    const QRect r = list->visualItemRect(list->item(line));
    return {r.left() + r.width() / 2, r.center().y()};
}
// A real press and release, as the pointer gives them.
void Click(TCheckListBox* list, QPoint pos, Qt::MouseButton button = Qt::LeftButton) {
    // Item views take mouse events on their viewport, and the positions above are in its
    // coordinates.
    QTest::mouseClick(list->viewport(), button, {}, pos);
}

}  // namespace

// Each test function builds its own TFormFixture, so no ticks, text or focus carry over from one
// to the next.
class TSyncTest : public QObject {
    Q_OBJECT

private slots:
    void typingTicksTheLinesOfEveryByte() {
        TFormFixture f;
        TMessageCatcher messages;
        QTest::keyClick(f.field(), Qt::Key_8);
        QCOMPARE(f.field()->editText(), QStringLiteral("80 00 00 00 00 00"));
        QCOMPARE(f.ticks(), QStringLiteral("80 00 00 00 00 00"));
        QVERIFY(f.list(1)->checked(0));  // "резерв", bit 7
        // The 8 is already in, so the first 0 completes byte 1 and the pairs a5, f0, 0f, fc and 31
        // fill the rest. The final 2 finds no place left and changes nothing.
        QTest::keyClicks(f.field(), "0a5f00ffc312");
        QCOMPARE(f.ticks(), QStringLiteral("80 A5 F0 0F FC 31"));
        QVERIFY(messages.texts.isEmpty());
    }

    void tickingALineRewritesTheField() {
        TFormFixture f;
        TCheckListBox* list6 = f.list(6);
        Click(list6, CheckBoxOf(list6, 7));
        QCOMPARE(f.field()->editText(), QStringLiteral("00 00 00 00 00 01"));
        QVERIFY(list6->checked(7));
        Click(list6, CheckBoxOf(list6, 7));
        QCOMPARE(f.field()->editText(), QStringLiteral("00 00 00 00 00 00"));
        QCOMPARE(f.ticks(), QStringLiteral("00 00 00 00 00 00"));
    }

    // Each of the 48 lines, ticked alone, composes its own bit of its own byte and nothing else.
    void everyLineComposesItsBit() {
        TFormFixture f;
        for (int byte = 1; byte <= 6; ++byte) {
            for (int line = 0; line < 8; ++line) {
                QStringList bytes(6, QStringLiteral("00"));
                bytes[byte - 1] =
                    QStringLiteral("%1").arg(0x80 >> line, 2, 16, QLatin1Char('0')).toUpper();
                Click(f.list(byte), CheckBoxOf(f.list(byte), line));
                QCOMPARE(f.field()->editText(), bytes.join(QLatin1Char(' ')));
                // The second click takes the bit out again; the next round expects a single bit
                // and shares this form.
                Click(f.list(byte), CheckBoxOf(f.list(byte), line));
                QCOMPARE(f.field()->editText(), QStringLiteral("00 00 00 00 00 00"));
            }
        }
    }

    void aClickRewritesTheFieldOnceAndTheListsStayAsTheyWere() {
        TFormFixture f;
        f.field()->setEditText(QStringLiteral("12 34 56 78 9A BC"));
        // Created after the text is set, so that only the click's own change is counted.
        QSignalSpy changes(f.field(), &TMaskEdit::changed);
        Click(f.list(3), CheckBoxOf(f.list(3), 0));
        QCOMPARE(changes.count(), 1);
        QCOMPARE(f.field()->editText(), QStringLiteral("12 34 D6 78 9A BC"));
        QCOMPARE(f.ticks(), QStringLiteral("12 34 D6 78 9A BC"));
    }

    void failingBytesAreReportedInOrderAndTheOthersApplied() {
        TFormFixture f;
        // With every line ticked beforehand, a byte that fails shows up as a remaining FF, while
        // an applied one takes its new value.
        f.field()->setEditText(QStringLiteral("FF FF FF FF FF FF"));
        TMessageCatcher messages;
        f.field()->setEditText(QStringLiteral("G1 02 x3 04 Ж5 06"));
        QCOMPARE(messages.texts, (QStringList{"'$G1' is not a valid integer value",
                                              "'$x3' is not a valid integer value",
                                              "'$Ж5' is not a valid integer value"}));
        QCOMPARE(f.ticks(), QStringLiteral("FF 02 FF 04 FF 06"));
    }

    void typingGoesOnAfterAMessageBox() {
        TFormFixture f;
        TMessageCatcher messages;
        QApplication::clipboard()->setText(QStringLiteral("G"));
        QTest::keyClick(f.field(), Qt::Key_Insert, Qt::ShiftModifier);
        // The paste passes through two texts, and each is converted: first the digit is blanked,
        // giving " 0", then the G is put in, giving "G0".
        QCOMPARE(messages.texts, QStringList{"'$ 0' is not a valid integer value"} +
                                     QStringList{"'$G0' is not a valid integer value"});
        // Focus may come back only once events have been processed, so this polls. The 5 then goes
        // to whichever widget holds the focus and must land just after the G.
        QTRY_COMPARE(QApplication::focusWidget(), f.field());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_5);
        QCOMPARE(f.field()->editText(), QStringLiteral("G5 00 00 00 00 00"));
    }

    void aTickReplacesTheTextOfAFailedByte() {
        TFormFixture f;
        f.field()->setEditText(QStringLiteral("12 00 00 00 00 00"));
        TMessageCatcher messages;
        f.field()->setEditText(QStringLiteral("12 G0 00 00 00 00"));
        QCOMPARE(messages.texts, QStringList{"'$G0' is not a valid integer value"});
        Click(f.list(4), CheckBoxOf(f.list(4), 7));
        // The field is composed from the lists, and list 2 still holds 00 because G0 was never
        // applied. The new text is valid in every byte, so no second message follows.
        QCOMPARE(f.field()->editText(), QStringLiteral("12 00 00 01 00 00"));
        QCOMPARE(messages.texts.size(), 1);
    }

    void aDoubleClickOnABoxTogglesTwice() {
        TFormFixture f;
        TCheckListBox* list = f.list(2);
        QSignalSpy changes(f.field(), &TMaskEdit::changed);
        const QPoint box = CheckBoxOf(list, 3);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, box);
        // Qt delivers the second press of a double click as its own event type, which has to
        // toggle like a plain press: ticked by the first, unticked by this one.
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, box);
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, box);
        QCOMPARE(changes.count(), 2);
        QVERIFY(!list->checked(3));
        QCOMPARE(f.field()->editText(), QStringLiteral("00 00 00 00 00 00"));
    }

    void aPressOnTheTextOnlySelects() {
        TFormFixture f;
        TCheckListBox* list = f.list(3);
        QSignalSpy changes(f.field(), &TMaskEdit::changed);
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, TextOf(list, 2));
        QCOMPARE(list->selectedItems(), QList<QListWidgetItem*>{list->item(2)});
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, TextOf(list, 2));
        QCOMPARE(changes.count(), 0);
        QCOMPARE(f.ticks(), QStringLiteral("00 00 00 00 00 00"));
    }

    void theBoxTogglesOnThePressAndOnlyInsideItsColumn() {
        TFormFixture f;
        TCheckListBox* list = f.list(2);
        // Covers x from 0 to 14, as QRect::right() is the last pixel inside. So right() is the
        // outermost x that toggles and right() + 1, which is 15, already belongs to the text.
        const QRect column(0, kLineHeight * 4, kCheckColumnWidth, kLineHeight);
        QCOMPARE(list->visualItemRect(list->item(4)).topLeft(), column.topLeft());

        QTest::mousePress(list->viewport(), Qt::LeftButton, {},
                          QPoint(column.right(), column.center().y()));
        QVERIFY(list->checked(4));  // before the release
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {},
                            QPoint(column.right(), column.center().y()));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          QPoint(column.right() + 1, column.center().y()));
        QVERIFY(list->checked(4));
        QTest::mouseClick(list->viewport(), Qt::RightButton, {}, column.center());
        QVERIFY(list->checked(4));
        QCOMPARE(f.field()->editText(), QStringLiteral("00 08 00 00 00 00"));
    }

    void spaceAfterAClick_data() {
        QTest::addColumn<int>("byte");
        QTest::addColumn<bool>("toggles");
        QTest::newRow("byte 1") << 1 << false;
        for (int n = 2; n <= 6; ++n)
            QTest::newRow(qPrintable(QStringLiteral("byte %1").arg(n))) << n << true;
    }

    void spaceAfterAClick() {
        QFETCH(int, byte);
        QFETCH(bool, toggles);
        TFormFixture f;
        TCheckListBox* list = f.list(byte);
        Click(list, CheckBoxOf(list, 3));
        QCOMPARE(QApplication::focusWidget(), list);
        QVERIFY(list->checked(3));
        // In the first list no line stays highlighted after a click.
        QCOMPARE(list->selectedItems().isEmpty(), !toggles);
        QTest::keyClick(list, Qt::Key_Space);
        QCOMPARE(list->checked(3), !toggles);
        // Catches a Space that toggles some line other than the clicked one.
        for (int line = 0; line < 8; ++line)
            if (line != 3) QVERIFY(!list->checked(line));
    }

    void inTheFirstListAnArrowKeySelectsBeforeSpaceToggles() {
        TFormFixture f;
        TCheckListBox* list = f.list(1);
        Click(list, TextOf(list, 5));
        QVERIFY(list->selectedItems().isEmpty());
        QTest::keyClick(list, Qt::Key_Space);
        QCOMPARE(f.ticks(), QStringLiteral("00 00 00 00 00 00"));
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(list->selectedItems(), QList<QListWidgetItem*>{list->item(0)});
        QTest::keyClick(list, Qt::Key_Space);
        QCOMPARE(f.field()->editText(), QStringLiteral("80 00 00 00 00 00"));
    }

    void anyButtonReleasedOverTheFirstListClearsItsSelection() {
        TFormFixture f;
        TCheckListBox* list = f.list(1);
        // Focus is set directly because a click would clear the selection this test needs to begin
        // with.
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(list->selectedItems().size(), 1);
        Click(list, TextOf(list, 2), Qt::RightButton);
        QVERIFY(list->selectedItems().isEmpty());
        QCOMPARE(f.ticks(), QStringLiteral("00 00 00 00 00 00"));
    }

    void escapeAfterATickClosesFromTheField() {
        TFormFixture f;
        QTest::keyClick(f.field(), Qt::Key_1);
        Click(f.list(2), CheckBoxOf(f.list(2), 0));
        QCOMPARE(f.field()->editText(), QStringLiteral("10 80 00 00 00 00"));
        // The click moved the focus to list 2, so it is handed back before Escape is pressed.
        f.field()->setFocus();
        QTest::keyClick(f.field(), Qt::Key_Escape);
        QVERIFY(!f.form->isVisible());
    }

    void aFocusedListOutOfViewIsScrolledIn() {
        TFormFixture f;
        TCheckListBox* list = f.list(6);
        QWidget* viewport = list->parentWidget()->parentWidget()->parentWidget();
        // The whole list must lie inside the ancestor's area; a list cut off at an edge counts as
        // out of view.
        const auto visible = [&] {
            return viewport->rect().contains(QRect(list->mapTo(viewport, QPoint()), list->size()));
        };
        // Without this the final check would also pass on a form where nothing needs scrolling.
        QVERIFY(!visible());
        // Each Tab goes to the widget focused at that moment. The count depends on the tab order,
        // so another stop before list 6 would change it.
        for (int i = 0; i < 7; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), list);
        QVERIFY(visible());
    }
};

QTEST_MAIN(TSyncTest)
#include "SyncTest.moc"
