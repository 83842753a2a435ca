/*
 * Checks the main window and its helpers against fixed numbers and texts: captions, pixel
 * geometry, resizing, focus order, ways to close, font and size scaling, message boxes and the
 * title taken from a program path. Window tests build their own TFormFixture, which shows a fresh
 * form and finds controls by object name, so no test depends on what another left behind. The
 * scaling rule, wrapping and title tests call the functions directly, without the form. Status
 * texts and digit positions are compared with StatusLayout and the codec, which ties the window to
 * the same data the program decodes.
 */
#include <QGroupBox>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <map>

#include "EditMask.h"
#include "FormFixture.h"
#include "FormScaling.h"
#include "MessageBox.h"
#include "StatusCodec.h"
#include "StatusLayout.h"

// Qt Test runs each private slot as a test. A slot whose name ends in _data fills a table first,
// and the slot of the same name without the suffix then runs once per row. Its QFETCH names and
// types must match the addColumn calls.
class TMainFormTest : public QObject {
    Q_OBJECT

private slots:
    // Captions are checked as literals first. The group and label captions are then compared with
    // the layout's headings, so changing a heading means changing the window, the layout and this
    // test together.
    void texts() {
        TFormFixture f;
        QCOMPARE(f.form->windowTitle(), QStringLiteral("Состояние регистратора"));
        QCOMPARE(f.control<QGroupBox>("GroupBox1")->title(), QStringLiteral("Байты статуса"));
        QCOMPARE(f.control<QPushButton>("Button1")->text(), QStringLiteral("Закрыть"));
        QCOMPARE(f.control<QGroupBox>("GroupBox2")->title(), QStringLiteral("Общего назначения"));
        QCOMPARE(f.control<QLabel>("Label2")->text(), QStringLiteral("Состояние переключателей"));
        QCOMPARE(f.control<QGroupBox>("GroupBox3")->title(), QStringLiteral("Фискальная память"));
        // The headings over the lists are the status data's own.
        const std::map<int, QString> headingOf{{1, f.control<QGroupBox>("GroupBox2")->title()},
                                               {2, f.control<QGroupBox>("GroupBox2")->title()},
                                               {3, f.control<QGroupBox>("GroupBox2")->title()},
                                               {4, f.control<QLabel>("Label2")->text()},
                                               {5, f.control<QGroupBox>("GroupBox3")->title()},
                                               {6, f.control<QGroupBox>("GroupBox3")->title()}};
        for (const auto& [n, heading] : headingOf) {
            // The layout hands out UTF-8 views, so the conversion passes the size explicitly; a
            // string_view need not end in a null byte.
            const std::string_view expected = status::StatusLayout(n).heading;
            QCOMPARE(heading, QString::fromUtf8(expected.data(), expected.size()));
            // List 4 sits directly on the scrolled contents under Label2, while lists 1 to 3 share
            // GroupBox2 and lists 5 and 6 share GroupBox3. The geometry rows rely on these
            // parents, because their positions are relative to them.
            QVERIFY(f.list(n)->parentWidget() == f.control(n == 4   ? "ScrollBox1Contents"
                                                           : n <= 3 ? "GroupBox2"
                                                                    : "GroupBox3"));
        }
        QCOMPARE(f.field()->editText(), QStringLiteral("00 00 00 00 00 00"));
        for (int n = 1; n <= 6; ++n) {
            TCheckListBox* list = f.list(n);
            QCOMPARE(list->count(), 8);
            // Selection and tick are separate states: a new window must have no highlighted line
            // and, as checked below, no ticked one.
            QVERIFY(list->selectedItems().isEmpty());
            for (int line = 0; line < 8; ++line) {
                const std::string_view text = status::StatusLayout(n).lines[line];
                QCOMPARE(list->item(line)->text(), QString::fromUtf8(text.data(), text.size()));
                QVERIFY(!list->checked(line));
            }
        }
        // The loop above takes its expected text from StatusLayout, so a change there would pass
        // unnoticed. These two literals pin the exact characters independently, spelling and
        // quotation marks included.
        QCOMPARE(f.list(1)->item(5)->text(),
                 QStringLiteral("Дата и время не были установленны с момента последнего "
                                "аварийного обнуления RAM"));
        QCOMPARE(f.list(4)->item(4)->text(), QStringLiteral("Sw4 - режим \"прозрачный дисплей\""));
    }

    // The field's template has a digit pair exactly where the codec reads each byte, and it
    // starts with the text that six unticked lists compose.
    void fieldTemplateMatchesTheCodec() {
        TFormFixture f;
        const TEditMask mask(f.field()->editMask().toStdU32String());
        // Six digit pairs and five separators: 6 * 2 + 5 = 17 characters.
        QCOMPARE(mask.Length(), std::size_t(17));
        for (std::size_t pos = 0; pos < mask.Length(); ++pos) {
            bool digit = false;
            // A position counts as a digit if it is the high or low digit of some byte. The
            // comparison works in both directions: a missing digit place fails, and so does an
            // extra one on a separator.
            for (int n = 1; n <= status::kByteCount; ++n) {
                const auto high = static_cast<std::size_t>(status::HighDigitPos(n));
                digit = digit || pos == high || pos == high + 1;
            }
            QCOMPARE(mask.IsDigit(pos), digit);
        }
        // Minimal flag source that reports each line of each list as unticked. The writer only
        // reads from it here, so SetChecked has nothing to store.
        struct TUnticked : status::IStatusFlags {
            bool Checked(int, int) const override { return false; }
            void SetChecked(int, int, bool) override {}
        } unticked;
        const std::u32string neutral = status::WriteStatusText(unticked, {});
        QCOMPARE(f.field()->editText(), QString::fromStdU32String(neutral));
    }

    // Designed rectangles, relative to each control's parent. The contents are 737 pixels high
    // because GroupBox3 starts at 492 and is 245 high; moving or resizing it also changes the
    // numbers in scrollBox().
    void geometry_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("rect");
        QTest::newRow("form") << "TMainForm" << QRect(338, 205, 536, 427);
        QTest::newRow("GroupBox1") << "GroupBox1" << QRect(4, 4, 177, 45);
        QTest::newRow("MaskEdit1") << "MaskEdit1" << QRect(8, 16, 161, 21);
        QTest::newRow("Button1") << "Button1" << QRect(452, 12, 75, 25);
        QTest::newRow("ScrollBox1") << "ScrollBox1" << QRect(4, 52, 525, 369);
        QTest::newRow("GroupBox2") << "GroupBox2" << QRect(5, 8, 496, 355);
        QTest::newRow("CheckListBox1") << "CheckListBox1" << QRect(8, 16, 481, 108);
        QTest::newRow("CheckListBox2") << "CheckListBox2" << QRect(8, 128, 481, 109);
        QTest::newRow("CheckListBox3") << "CheckListBox3" << QRect(8, 240, 481, 109);
        // Width 0 marks a row whose width is not fixed by the design; geometry() then checks the
        // width against the caption instead.
        QTest::newRow("Label2 place") << "Label2" << QRect(8, 364, 0, 13);
        QTest::newRow("CheckListBox4") << "CheckListBox4" << QRect(12, 380, 481, 109);
        QTest::newRow("GroupBox3") << "GroupBox3" << QRect(4, 492, 497, 245);
        QTest::newRow("CheckListBox5") << "CheckListBox5" << QRect(8, 16, 481, 109);
        QTest::newRow("CheckListBox6") << "CheckListBox6" << QRect(8, 128, 481, 109);
    }

    void geometry() {
        QFETCH(QString, name);
        QFETCH(QRect, rect);
        TFormFixture f;
        // "TMainForm" is a marker for the form itself; other names are looked up as children. The
        // temporary Latin-1 array lives until the end of the full expression, so its pointer stays
        // valid during the lookup.
        QWidget* w = name == "TMainForm" ? f.form.get() : f.control(name.toLatin1().constData());
        // The window's place is that of its frame; its size is that of its client area.
        QRect actual =
            w->isWindow() ? QRect(w->frameGeometry().topLeft(), w->size()) : w->geometry();
        // The branch casts the widget to QLabel without a check, so a zero width may be used only
        // in rows for labels.
        if (rect.width() == 0) {
            // A label is as wide as its caption, so only its place and height are designed.
            QVERIFY(actual.width() >=
                    w->fontMetrics().horizontalAdvance(static_cast<QLabel*>(w)->text()));
            actual.setWidth(0);
        }
        QCOMPARE(actual, rect);
    }

    void listsShowAllLinesWithoutScrolling() {
        TFormFixture f;
        for (int n = 1; n <= 6; ++n) {
            TCheckListBox* list = f.list(n);
            // The frame takes 4 pixels of height: list 1 is 108 high and leaves 104, exactly 8
            // lines of 13. The others are 109 high and have one pixel to spare.
            QCOMPARE(list->viewport()->height(), n == 1 ? 104 : 105);
            for (int line = 0; line < 8; ++line) {
                QCOMPARE(list->visualItemRect(list->item(line)),
                         QRect(0, 13 * line, list->viewport()->width(), 13));
            }
            QVERIFY(!list->verticalScrollBar()->isVisible());
            QVERIFY(!list->horizontalScrollBar()->isVisible());
        }
    }

    void scrollBox() {
        TFormFixture f;
        auto* box = f.control<QScrollArea>("ScrollBox1");
        QCOMPARE(box->viewport()->size(), QSize(504, 365));
        QCOMPARE(box->widget()->height(), 737);
        QVERIFY(box->verticalScrollBar()->isVisible());
        QVERIFY(!box->horizontalScrollBar()->isVisible());
        // The scroll range is the part of the contents that does not fit: 737 - 365 = 372.
        QCOMPARE(box->verticalScrollBar()->maximum(), 737 - 365);
        QCOMPARE(box->verticalScrollBar()->singleStep(), 8);
        // The click lands 8 pixels above the bar's lower end, on the down arrow. A value of 8
        // afterwards proves a single step; a click in the groove would have moved by a page.
        QTest::mouseClick(box->verticalScrollBar(), Qt::LeftButton, {},
                          QPoint(8, box->verticalScrollBar()->height() - 8));
        QCOMPARE(box->verticalScrollBar()->value(), 8);

        // At the start only the group box of bytes 1 to 3 is in view.
        box->verticalScrollBar()->setValue(0);
        const QRect view = box->viewport()->rect();
        // Maps the control into viewport coordinates and demands that it fit completely. Label2
        // starts at 364 in a viewport of 365 rows, so its top row shows, yet it counts as out of
        // view.
        const auto inView = [&](const char* name) {
            QWidget* w = f.control(name);
            return view.contains(QRect(w->mapTo(box->viewport(), QPoint(0, 0)), w->size()));
        };
        QVERIFY(inView("CheckListBox1") && inView("CheckListBox3"));
        QVERIFY(!inView("Label2") && !inView("CheckListBox4") && !inView("CheckListBox5"));

        // Focus alone has to scroll. List 5 spans 508 to 617 in the contents (492 + 16, then 109
        // high), so the scroll value must reach at least 252; for list 1, which starts at 24, it
        // must come back to 24 or less.
        f.list(5)->setFocus();
        QVERIFY(inView("CheckListBox5"));
        f.list(1)->setFocus();
        QVERIFY(inView("CheckListBox1"));
    }

    // Changes to the form's size, growing and shrinking. Even the tallest row leaves the 737-pixel
    // contents higher than the viewport, so the vertical bar stays and widths depend on the
    // horizontal change alone.
    void anchors_data() {
        QTest::addColumn<QSize>("delta");
        QTest::newRow("wider") << QSize(150, 0);
        QTest::newRow("narrower") << QSize(-100, 0);
        QTest::newRow("taller") << QSize(0, 120);
        QTest::newRow("both") << QSize(60, -40);
    }

    void anchors() {
        QFETCH(QSize, delta);
        TFormFixture f;
        f.form->resize(f.form->size() + delta);
        const int dx = delta.width(), dy = delta.height();
        QCOMPARE(f.field()->geometry(), QRect(8, 16, 161, 21));
        QCOMPARE(f.control("GroupBox1")->geometry(), QRect(4, 4, 177, 45));
        QCOMPARE(f.control("Button1")->geometry(), QRect(452 + dx, 12, 75, 25));
        // QRect::right() is left + width - 1, hence the extra 1: at the designed size 536 - 526 -
        // 1 = 9. The button keeps this distance from the right edge, while the scroll box, the
        // group boxes and the lists stretch.
        QCOMPARE(f.form->width() - f.control("Button1")->geometry().right() - 1, 9);
        QCOMPARE(f.control("ScrollBox1")->geometry(), QRect(4, 52, 525 + dx, 369 + dy));
        QCOMPARE(f.control("GroupBox2")->width(), 496 + dx);
        QCOMPARE(f.control("GroupBox3")->width(), 497 + dx);
        for (int n = 1; n <= 6; ++n) QCOMPARE(f.list(n)->width(), 481 + dx);
    }

    void tabOrder() {
        TFormFixture f;
        QCOMPARE(QApplication::focusWidget(), f.field());
        // The field opens with just its first character selected, not the whole text.
        QCOMPARE(f.field()->selectedText(), QStringLiteral("0"));
        QCOMPARE(f.field()->selectionStart(), 0);
        // List 4 comes before list 1, so the order is not the one seen from top to bottom. The
        // round ends at the field where it began.
        const QStringList forward{"Button1",       "CheckListBox4", "CheckListBox1",
                                  "CheckListBox2", "CheckListBox3", "CheckListBox5",
                                  "CheckListBox6", "MaskEdit1"};
        for (const QString& name : forward) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(), name);
        }
        QStringList backward = forward;
        std::reverse(backward.begin(), backward.end());
        // Focus already rests on the field after the forward round, so the reversed list drops it
        // from the front and expects it at the end: list 6 comes first, then Button1 last before
        // the field.
        backward.removeFirst();
        backward << "MaskEdit1";
        for (const QString& name : backward) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            QCOMPARE(QApplication::focusWidget()->objectName(), name);
        }
        // Entering the field does not select its whole text.
        QCOMPARE(f.field()->selectedText(), QStringLiteral("0"));
    }

    void escapeCloses_data() {
        QTest::addColumn<QString>("focus");
        QTest::newRow("field untouched") << "MaskEdit1";
        QTest::newRow("close button") << "Button1";
        QTest::newRow("list of byte 1") << "CheckListBox1";
        QTest::newRow("list of byte 6") << "CheckListBox6";
    }

    void escapeCloses() {
        QFETCH(QString, focus);
        TFormFixture f;
        QWidget* target = f.control(focus.toLatin1().constData());
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Escape);
        // Closing must hide the form, not delete it: the fixture's unique_ptr still owns it, and
        // this line reads it afterwards.
        QVERIFY(!f.form->isVisible());
    }

    void closeButtonByClickEnterAndSpace_data() {
        // Key 0 stands for a mouse click; other values are sent as key presses.
        QTest::addColumn<int>("key");
        QTest::newRow("click") << 0;
        QTest::newRow("enter") << int(Qt::Key_Return);
        QTest::newRow("space") << int(Qt::Key_Space);
    }

    void closeButtonByClickEnterAndSpace() {
        QFETCH(int, key);
        TFormFixture f;
        auto* button = f.control<QPushButton>("Button1");
        button->setFocus();
        if (key == 0)
            QTest::mouseClick(button, Qt::LeftButton);
        else
            QTest::keyClick(button, Qt::Key(key));
        QVERIFY(!f.form->isVisible());
    }

    // The scaling rule alone, on fixed numbers: fonts follow the screen's pixels per inch, then
    // places and sizes follow the font's line height, rounded half away from zero.
    void scalingRule_data() {
        // The expected font is designed * screenDpi / 96, rounded: 15 * 144 / 96 = 22.5 gives 23,
        // and 11 * 72 / 96 = 8.25 gives 8.
        QTest::addColumn<int>("designed");
        QTest::addColumn<int>("screenDpi");
        QTest::addColumn<int>("font");
        QTest::newRow("window font at 96") << 11 << 96 << 11;
        QTest::newRow("window font at 120") << 11 << 120 << 14;  // 13.75
        QTest::newRow("field font at 120") << 15 << 120 << 19;   // 18.75
        QTest::newRow("field font at 144") << 15 << 144 << 23;   // 22.5 rounds up
        QTest::newRow("window font at 72") << 11 << 72 << 8;     // 8.25
        QTest::newRow("window font at 192") << 11 << 192 << 22;
    }

    void scalingRule() {
        QFETCH(int, designed);
        QFETCH(int, screenDpi);
        QFETCH(int, font);
        QCOMPARE(formscaling::ScaledFontHeight(designed, screenDpi), font);
    }

    // The expected value is designed * lineHeight / 13, rounded, 13 being the line height of the
    // design: 481 * 16 / 13 = 592. A line height of 0 leaves sizes unchanged.
    void geometryRule_data() {
        QTest::addColumn<int>("lineHeight");
        QTest::addColumn<int>("designed");
        QTest::addColumn<int>("scaled");
        QTest::newRow("designed line") << 13 << 481 << 481;
        QTest::newRow("no line height") << 0 << 481 << 481;
        QTest::newRow("16-pixel line") << 16 << 481 << 592;
        QTest::newRow("16-pixel line, half up") << 16 << 427 << 526;  // 525.54
        QTest::newRow("15-pixel line") << 15 << 13 << 15;
        QTest::newRow("double line") << 26 << 7 << 14;
    }

    void geometryRule() {
        QFETCH(int, lineHeight);
        QFETCH(int, designed);
        QFETCH(int, scaled);
        QCOMPARE(formscaling::GeometryScale(lineHeight)(designed), scaled);
        // This check infers identity from an unchanged number, so a new row with another line
        // height needs a value that really changes. With a 14-pixel line, 1 would round back to 1
        // and fail here although the scale is no identity.
        QCOMPARE(formscaling::GeometryScale(lineHeight).IsIdentity(), designed == scaled);
    }

    // A screen at 120 DPI: bigger fonts, and every place and size follows the new 16-pixel line
    // (x 16/13).
    void scaledWindow() {
        TFormFixture f(120);
        QCOMPARE(f.form->font().pixelSize(), 14);
        QCOMPARE(f.field()->font().pixelSize(), 19);
        QCOMPARE(f.form->fontMetrics().height(), 16);
        // Each number is scaled and rounded by itself: 452 gives 556.3, 12 gives 14.8, 75 gives
        // 92.3 and 25 gives 30.8.
        QCOMPARE(f.control("Button1")->geometry(), QRect(556, 15, 92, 31));
        const QRect list4 = f.list(4)->geometry();
        // The width is blanked out here and covered by the next check, through the right margin:
        // 504 scales to 620 and 481 to 592, which leaves 620 - 15 - 592 = 13.
        QCOMPARE(QRect(list4.topLeft(), QSize(0, list4.height())), QRect(15, 468, 0, 134));
        QCOMPARE(f.list(4)->parentWidget()->width() - list4.right() - 1, 620 - 15 - 592);
        QCOMPARE(f.form->size(), QSize(660, 526));
        QCOMPARE(f.control<QScrollArea>("ScrollBox1")->widget()->height(), 907);
        for (int row = 0; row < 8; ++row)
            QVERIFY(f.list(1)->viewport()->rect().contains(
                f.list(1)->visualItemRect(f.list(1)->item(row))));
        // The anchors keep the scaled distances.
        f.form->resize(f.form->width() + 50, f.form->height());
        // The expected gap is 12, from the rounded parts, and not the designed 9 scaled as a
        // whole, which would give 11.
        QCOMPARE(f.form->width() - f.control("Button1")->geometry().right() - 1, 660 - 556 - 92);
    }

    void messageBox() {
        // The catcher must exist before ShowMessage, which returns only once the box has closed;
        // its timer fires while the box is open and clicks the button.
        TMessageCatcher catcher;
        ShowMessage(QStringLiteral("'$G0' is not a valid integer value"));
        QCOMPARE(catcher.texts, QStringList{"'$G0' is not a valid integer value"});
        // The expected title is this test program's own name, so renaming the executable means
        // changing it here.
        QCOMPARE(catcher.titles, QStringList{"window_tests"});
        QCOMPARE(catcher.buttons, QList<qsizetype>{1});
        QCOMPARE(catcher.icons, QList<QMessageBox::Icon>{QMessageBox::NoIcon});
    }

    void messageBoxLooksAndKeys_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("enter") << int(Qt::Key_Return);
        QTest::newRow("escape") << int(Qt::Key_Escape);
        QTest::newRow("click") << 0;
    }

    void messageBoxLooksAndKeys() {
        QFETCH(int, key);
        // Notes what the box shows and closes it first; the checks come after it has closed,
        // so a failing check cannot leave the box open.
        QStringList buttons;
        // A start value far off centre makes the position check fail if the box was never
        // measured.
        QPoint offCentre(-1000, -1000);
        // The shot is queued before ShowMessage and runs in the event loop that the open box
        // spins. It captures locals by reference, which works because they outlive that call.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            for (QAbstractButton* button : box->buttons()) buttons << button->text();
            offCentre = box->frameGeometry().center() - box->screen()->availableGeometry().center();
            if (key == 0)
                QTest::mouseClick(box->buttons().front(), Qt::LeftButton);
            else
                QTest::keyClick(box, Qt::Key(key));
        });
        ShowMessage(QStringLiteral("'$ 5' is not a valid integer value"));
        QCOMPARE(buttons, QStringList{QStringLiteral("OK")});
        // Two pixels of tolerance on each axis; the measured offset is printed on failure.
        QVERIFY2(
            qAbs(offCentre.x()) <= 2 && qAbs(offCentre.y()) <= 2,
            qPrintable(
                QStringLiteral("%1, %2 from the centre").arg(offCentre.x()).arg(offCentre.y())));
    }

    // A long message wraps at half the screen's width. QMessageBox has no setting for that, so
    // the program reaches Qt's own label; if a Qt version renames it, this fails.
    void longMessageWrapsAtHalfTheScreen() {
        QMessageBox box;
        box.setText(QStringLiteral("'$%1' is not a valid integer value").arg(QString(400, 'x')));
        // The limit is passed in, so 300 holds on a screen of whatever width. A true result means
        // the label was found and set up.
        QVERIFY(WrapMessageText(box, 300));
        QLabel* shown = nullptr;
        // Finds the label by the text it shows, not by its object name, so this check does not
        // repeat the lookup it is testing.
        for (QLabel* label : box.findChildren<QLabel*>())
            if (label->text() == box.text()) shown = label;
        QVERIFY(shown);
        QVERIFY(shown->wordWrap());
        QCOMPARE(shown->maximumWidth(), 300);
    }

    // Directories and everything from the first dot are cut off. The first letter keeps its case
    // and the rest become lower case, so "fpstatus" stays as it is and "FpStatus.v2.exe" gives
    // "Fpstatus". The Cyrillic row shows that lowering is not limited to ASCII.
    void applicationTitle_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");
        QTest::newRow("plain") << "/usr/bin/fpstatus"
                               << "fpstatus";
        QTest::newRow("extension") << "/opt/FPSTATUS.EXE"
                                   << "Fpstatus";
        QTest::newRow("first dot") << "/opt/FpStatus.v2.exe"
                                   << "Fpstatus";
        QTest::newRow("cyrillic") << "/opt/СТАТУС.exe"
                                  << "Статус";
    }

    void applicationTitle() {
        QFETCH(QString, path);
        QFETCH(QString, title);
        QCOMPARE(ApplicationTitle(path), title);
    }
};

// Supplies main() with a QApplication, which the widgets need. The class with Q_OBJECT is defined
// in a .cpp file, so its moc output has to be included after it.
QTEST_MAIN(TMainFormTest)
#include "MainFormTest.moc"
