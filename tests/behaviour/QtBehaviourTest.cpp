/*
 * Gives QTest one data row per table row, carrying only its index, then runs that row through a
 * new driver and joins the differences it returns into one failure text.
 */
#include <QApplication>
#include <QTest>

#include "BehaviourTable.h"
#include "QtWindowDriver.h"

// Every row of the behaviour table against the Qt window; a row for the Win32 window alone
// shows as skipped, with its reason.
class TBehaviourTest : public QObject {
    Q_OBJECT

private slots:
    void rows_data() {
        QTest::addColumn<int>("index");
        for (std::size_t i = 0; i < table().rows.size(); ++i)
            QTest::newRow(table().rows[i].name.c_str()) << static_cast<int>(i);
    }

    void rows() {
        QFETCH(int, index);
        const behaviour::TRow& row = table().rows.at(static_cast<std::size_t>(index));
        if (!behaviour::AppliesTo(row, behaviour::TPlatform::Qt))
            QSKIP(("for the Win32 window only: " + row.reason).c_str());
        TQtWindowDriver driver;
        std::string report;
        for (const std::string& difference : behaviour::RunRow(row, table().caption, driver))
            report += "\n  " + difference;
        // Tested after the loop, so a failing row reports all its differences together, not just
        // the first.
        QVERIFY2(report.empty(),
                 ("behaviour.table line " + std::to_string(row.lineNumber) + report).c_str());
    }

private:
    static const behaviour::TTable& table() {
        // Loaded once, on first use, so the index stored by rows_data finds the same row in rows.
        static const behaviour::TTable loaded = behaviour::LoadTable(FPSTATUS_BEHAVIOUR_TABLE);
        return loaded;
    }
};

QTEST_MAIN(TBehaviourTest)
#include "QtBehaviourTest.moc"
