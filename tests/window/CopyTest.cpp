#include <QClipboard>
#include <QKeyEvent>
#include <QMenu>
#include <QProcess>
#include <QSignalSpy>

#include "FormFixture.h"

namespace {

// What fpstatus-decode prints for a value, without the empty line that it puts after each
// value to part it from the next.
QString Decoded(const QString& value) {
    QProcess decode;
    decode.start(QStringLiteral(FPSTATUS_DECODE), {value});
    if (!decode.waitForFinished(10000) || decode.exitCode() != 0) return QStringLiteral("failed");
    QString printed = QString::fromUtf8(decode.readAllStandardOutput());
    if (printed.endsWith(QLatin1String("\n\n"))) printed.chop(1);
    return printed;
}

using TCopy = std::function<void(TCheckListBox*)>;

void CtrlC(TCheckListBox* list) {
    QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
}

void CtrlInsert(TCheckListBox* list) {
    QTest::keyClick(list, Qt::Key_Insert, Qt::ControlModifier);
}

// The Copy key of keyboards that have one, which the platform binds to copying.
void CopyKey(TCheckListBox* list) {
    // QTest types only keys with a character; this one has none.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Copy, Qt::NoModifier);
    QApplication::sendEvent(list, &press);
}

// The context menu as the keyboard opens it; its entries are recorded, the first is chosen.
QStringList menuEntries;
void ContextMenu(TCheckListBox* list) {
    menuEntries.clear();
    QTimer::singleShot(50, [] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        for (QAction* action : menu->actions()) menuEntries << action->text();
        menu->actions().front()->trigger();
        menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Keyboard, list->viewport()->rect().center(),
                            list->viewport()->mapToGlobal(list->viewport()->rect().center()));
    QApplication::sendEvent(list->viewport(), &event);
}

}  // namespace

Q_DECLARE_METATYPE(TCopy)

class TCopyTest : public QObject {
    Q_OBJECT

private slots:
    void copiesWhatTheDecoderPrints_data() {
        QTest::addColumn<TCopy>("copy");
        QTest::addColumn<int>("byte");
        QTest::addColumn<QString>("value");
        QTest::newRow("Ctrl+C") << TCopy(CtrlC) << 4 << "0A 00 80 20 00 04";
        QTest::newRow("Ctrl+Insert") << TCopy(CtrlInsert) << 1 << "FF 00 00 00 00 01";
        QTest::newRow("Copy key") << TCopy(CopyKey) << 2 << "12 34 56 78 9A BC";
        QTest::newRow("context menu") << TCopy(ContextMenu) << 6 << "00 00 00 00 00 00";
    }

    void copiesWhatTheDecoderPrints() {
        QFETCH(TCopy, copy);
        QFETCH(int, byte);
        QFETCH(QString, value);
        TFormFixture f;
        f.field()->setEditText(value);
        TCheckListBox* list = f.list(byte);
        list->setFocus();
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        QSignalSpy changes(f.field(), &TMaskEdit::changed);

        copy(list);
        QTRY_COMPARE(QGuiApplication::clipboard()->text(), Decoded(value));
        QVERIFY(QGuiApplication::clipboard()->text().startsWith(value + "\n"));
        // Copying changes nothing: no tick, no edit, no selected line.
        QCOMPARE(changes.count(), 0);
        QCOMPARE(f.field()->editText(), value);
        QCOMPARE(f.ticks(), value);
        QVERIFY(list->selectedItems().isEmpty());
    }

    void theContextMenuHasItsCommands() {
        TFormFixture f;
        ContextMenu(f.list(3));
        QTRY_COMPARE(menuEntries, (QStringList{"Копировать состояние", "Вставить значение"}));
    }

    // A byte that failed to convert is copied as it stands, with the message it was shown with.
    void aByteThatFailedIsCopiedWithItsMessage() {
        TFormFixture f;
        TMessageCatcher messages;
        f.field()->setEditText(QStringLiteral("0A G0 80 00 00 04"));
        QTRY_COMPARE(messages.texts, QStringList{"'$G0' is not a valid integer value"});
        f.list(1)->setFocus();
        CtrlC(f.list(1));
        const QStringList copied = QGuiApplication::clipboard()->text().split('\n');
        QCOMPARE(copied.value(0), QStringLiteral("0A G0 80 00 00 04"));
        const qsizetype byte2 = copied.indexOf(QStringLiteral("Байт 2. Общего назначения: G0"));
        QVERIFY2(byte2 > 0, qPrintable(copied.join('\n')));
        QCOMPARE(copied.value(byte2 + 1), QStringLiteral("  '$G0' is not a valid integer value"));
        // The bytes that converted read as the decoder reads them.
        const QStringList decoded = Decoded(QStringLiteral("0A 00 80 00 00 04")).split('\n');
        for (const QString& line : decoded.mid(1))
            if (!line.isEmpty()) QVERIFY2(copied.contains(line), qPrintable(line));
        QCOMPARE(messages.texts.size(), 1);  // copying shows no message
    }

    // The field keeps its own copy: Ctrl+C there copies the character at the caret.
    void theFieldKeepsItsOwnCopy() {
        TFormFixture f;
        f.field()->setEditText(QStringLiteral("0A 00 80 20 00 04"));
        QTest::keyClick(f.field(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("0"));
    }
};

QTEST_MAIN(TCopyTest)
#include "CopyTest.moc"
