#include <QGroupBox>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>

#include "FormFixture.h"
#include "FormScaling.h"
#include "MessageBox.h"
#include "StatusLayout.h"

class TMainFormTest : public QObject {
    Q_OBJECT

private slots:
    void texts() {
        TFormFixture f;
        QCOMPARE(f.form->windowTitle(), QStringLiteral("Состояние регистратора"));
        QCOMPARE(f.control<QGroupBox>("GroupBox1")->title(), QStringLiteral("Байты статуса"));
        QCOMPARE(f.control<QPushButton>("Button1")->text(), QStringLiteral("Закрыть"));
        QCOMPARE(f.control<QGroupBox>("GroupBox2")->title(), QStringLiteral("Общего назначения"));
        QCOMPARE(f.control<QLabel>("Label2")->text(), QStringLiteral("Состояние переключателей"));
        QCOMPARE(f.control<QGroupBox>("GroupBox3")->title(), QStringLiteral("Фискальная память"));
        QCOMPARE(f.field()->editText(), QStringLiteral("00 00 00 00 00 00"));
        for (int n = 1; n <= 6; ++n) {
            TCheckListBox* list = f.list(n);
            QCOMPARE(list->count(), 8);
            QVERIFY(list->selectedItems().isEmpty());
            for (int line = 0; line < 8; ++line) {
                const std::string_view text = status::StatusLayout(n).lines[line];
                QCOMPARE(list->item(line)->text(), QString::fromUtf8(text.data(), text.size()));
                QVERIFY(!list->checked(line));
            }
        }
        QCOMPARE(f.list(1)->item(5)->text(),
                 QStringLiteral("Дата и время не были установленны с момента последнего "
                                "аварийного обнуления RAM"));
        QCOMPARE(f.list(4)->item(4)->text(), QStringLiteral("Sw4 - режим \"прозрачный дисплей\""));
    }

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
        QWidget* w = name == "TMainForm" ? f.form.get() : f.control(name.toLatin1().constData());
        // The window's place is that of its frame; its size is that of its client area.
        QRect actual =
            w->isWindow() ? QRect(w->frameGeometry().topLeft(), w->size()) : w->geometry();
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
        QCOMPARE(box->verticalScrollBar()->maximum(), 737 - 365);
        QCOMPARE(box->verticalScrollBar()->singleStep(), 8);
        QTest::mouseClick(box->verticalScrollBar(), Qt::LeftButton, {},
                          QPoint(8, box->verticalScrollBar()->height() - 8));
        QCOMPARE(box->verticalScrollBar()->value(), 8);

        // At the start only the group box of bytes 1 to 3 is in view.
        box->verticalScrollBar()->setValue(0);
        const QRect view = box->viewport()->rect();
        const auto inView = [&](const char* name) {
            QWidget* w = f.control(name);
            return view.contains(QRect(w->mapTo(box->viewport(), QPoint(0, 0)), w->size()));
        };
        QVERIFY(inView("CheckListBox1") && inView("CheckListBox3"));
        QVERIFY(!inView("Label2") && !inView("CheckListBox4") && !inView("CheckListBox5"));

        f.list(5)->setFocus();
        QVERIFY(inView("CheckListBox5"));
        f.list(1)->setFocus();
        QVERIFY(inView("CheckListBox1"));
    }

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
        QCOMPARE(f.form->width() - f.control("Button1")->geometry().right() - 1, 9);
        QCOMPARE(f.control("ScrollBox1")->geometry(), QRect(4, 52, 525 + dx, 369 + dy));
        QCOMPARE(f.control("GroupBox2")->width(), 496 + dx);
        QCOMPARE(f.control("GroupBox3")->width(), 497 + dx);
        for (int n = 1; n <= 6; ++n) QCOMPARE(f.list(n)->width(), 481 + dx);
    }

    void tabOrder() {
        TFormFixture f;
        QCOMPARE(QApplication::focusWidget(), f.field());
        QCOMPARE(f.field()->selectedText(), QStringLiteral("0"));
        QCOMPARE(f.field()->selectionStart(), 0);
        const QStringList forward{"Button1",       "CheckListBox4", "CheckListBox1",
                                  "CheckListBox2", "CheckListBox3", "CheckListBox5",
                                  "CheckListBox6", "MaskEdit1"};
        for (const QString& name : forward) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(), name);
        }
        QStringList backward = forward;
        std::reverse(backward.begin(), backward.end());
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
        QVERIFY(!f.form->isVisible());
    }

    void closeButtonByClickEnterAndSpace_data() {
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

    void scaling() {
        using namespace formscaling;
        QCOMPARE(ScaledFontHeight(11, 96), 11);
        QCOMPARE(ScaledFontHeight(11, 120), 14);
        QCOMPARE(ScaledFontHeight(15, 144), 23);  // 22.5 rounds up
        QVERIFY(GeometryScale(13).IsIdentity());
        QCOMPARE(GeometryScale(16)(481), 592);
        QCOMPARE(GeometryScale(15)(13), 15);

        // A screen at 120 DPI: bigger fonts, and every place and size follows the new line.
        TFormFixture f(120);
        const int line = f.form->fontMetrics().height();
        QCOMPARE(f.form->font().pixelSize(), 14);
        QCOMPARE(f.field()->font().pixelSize(), 19);
        QVERIFY(line != 13);
        const TGeometryScale s = GeometryScale(line);
        QCOMPARE(f.control("Button1")->geometry(), QRect(s(452), s(12), s(75), s(25)));
        const QRect list4 = f.list(4)->geometry();
        QCOMPARE(QRect(list4.topLeft(), QSize(0, list4.height())), QRect(s(12), s(380), 0, s(109)));
        QCOMPARE(f.list(4)->parentWidget()->width() - list4.right() - 1, s(504) - s(12) - s(481));
        QCOMPARE(f.form->size(), QSize(s(536), s(427)));
        QCOMPARE(f.control<QScrollArea>("ScrollBox1")->widget()->height(), s(737));
        for (int row = 0; row < 8; ++row)
            QVERIFY(f.list(1)->viewport()->rect().contains(
                f.list(1)->visualItemRect(f.list(1)->item(row))));
        // The anchors keep the scaled distances.
        f.form->resize(f.form->width() + 50, f.form->height());
        QCOMPARE(f.form->width() - f.control("Button1")->geometry().right() - 1,
                 s(536) - s(452) - s(75));
    }

    void messageBox() {
        TMessageCatcher catcher;
        ShowMessage(QStringLiteral("'$G0' is not a valid integer value"));
        QCOMPARE(catcher.texts, QStringList{"'$G0' is not a valid integer value"});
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
        bool closed = false;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            QCOMPARE(box->buttons().size(), 1);
            QCOMPARE(box->buttons().front()->text(), QStringLiteral("OK"));
            const QRect screen = box->screen()->availableGeometry();
            QVERIFY(qAbs(box->frameGeometry().center().x() - screen.center().x()) <= 2);
            QVERIFY(qAbs(box->frameGeometry().center().y() - screen.center().y()) <= 2);
            if (key == 0)
                QTest::mouseClick(box->buttons().front(), Qt::LeftButton);
            else
                QTest::keyClick(box, Qt::Key(key));
            closed = true;
        });
        ShowMessage(QStringLiteral("'$ 5' is not a valid integer value"));
        QVERIFY(closed);
    }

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

QTEST_MAIN(TMainFormTest)
#include "MainFormTest.moc"
