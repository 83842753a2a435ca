// The cost of what the user does in the window, measured in-process on the offscreen
// platform: one keystroke in the field, one tick in a list, and pastes of growing length.
// Each figure is the median of its repetitions, in microseconds per operation; the event's
// whole handling is timed (field, codec, six lists), and separately the repaint it causes.
// A paste first blanks the character at the caret, and the window reports that blank byte in
// a message box (its fixed behaviour); the box is part of the paste's path here, closed as
// soon as it is shown.
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

#include "CheckListBox.h"
#include "MaskEdit.h"
#include "UMain.h"

namespace {

struct TCost {
    double handling = 0;  // µs, the event sent and handled
    double repaint = 0;   // µs, the posted updates painted afterwards
};

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Runs prepare (untimed), then act (timed), then the paint it caused (timed apart).
TCost Measure(int repetitions, const std::function<void(int)>& prepare,
              const std::function<void(int)>& act) {
    std::vector<double> handling, repaint;
    for (int i = 0; i < repetitions; ++i) {
        prepare(i);
        QApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        act(i);
        const qint64 handled = timer.nsecsElapsed();
        QApplication::processEvents();
        handling.push_back(handled / 1000.0);
        repaint.push_back((timer.nsecsElapsed() - handled) / 1000.0);
    }
    return {Median(handling), Median(repaint)};
}

// Closes each message box as soon as it is shown, as a user's Enter would.
class TBoxCloser : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show)
            if (auto* box = qobject_cast<QMessageBox*>(watched))
                QTimer::singleShot(0, box, &QDialog::accept);
        return false;
    }
};

void Print(const char* what, const TCost& cost) {
    std::printf("  %-34s %10.1f µs  (+ %8.1f µs repaint)\n", what, cost.handling, cost.repaint);
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    TBoxCloser closer;
    application.installEventFilter(&closer);
    TMainForm form;
    form.show();
    form.activateWindow();
    if (!QTest::qWaitForWindowActive(&form)) return 1;
    auto* field = form.findChild<TMaskEdit*>(QStringLiteral("MaskEdit1"));
    auto* list = form.findChild<TCheckListBox*>(QStringLiteral("CheckListBox1"));
    if (!field || !list) return 1;

    std::printf("Operations (offscreen, median per operation):\n");
    // Twelve digits fill the field; Home before each round puts the caret back on the first.
    // Rounds alternate between two digits so that every keystroke changes a byte.
    const TCost key = Measure(
        2400,
        [&](int i) {
            if (i % 12 == 0) QTest::keyClick(field, Qt::Key_Home);
        },
        [&](int i) { QTest::keyClick(field, (i / 12) % 2 ? Qt::Key_A : Qt::Key_5); });
    Print("keystroke in the field", key);

    const QPoint box = list->checkColumn(3).center();
    const TCost tick = Measure(
        2000, [](int) {},
        [&](int) { QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, box); });
    Print("tick of a line", tick);

    // A least-squares line through the four sizes: its slope is the cost of a pasted
    // character, its intercept what every paste costs (the message box included).
    std::vector<std::pair<double, double>> points;
    for (const int length : {1000, 10000, 100000, 1000000}) {
        QString clip;
        clip.reserve(length);
        for (int i = 0; i < length; ++i) clip += QLatin1Char("0123456789ABCDEF"[i % 16]);
        const TCost paste = Measure(
            length >= 1000000  ? 21
            : length >= 100000 ? 51
                               : 201,
            [&](int i) {
                // Each paste changes the text: the clipboard's first digit differs each time.
                clip[0] = QLatin1Char("0123456789ABCDEF"[i % 16]);
                QGuiApplication::clipboard()->setText(clip);
                QTest::keyClick(field, Qt::Key_Home);
            },
            [&](int) { QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier); });
        char what[64];
        std::snprintf(what, sizeof what, "paste of %d characters", length);
        Print(what, paste);
        points.emplace_back(length, paste.handling);
    }
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (const auto& [x, y] : points) {
        sx += x;
        sy += y;
        sxx += x * x;
        sxy += x * y;
    }
    const double n = static_cast<double>(points.size());
    const double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
    const double intercept = (sy - slope * sx) / n;
    std::printf("  paste fitted as %.0f µs + %.2f ns per character; off the line by", intercept,
                slope * 1000.0);
    for (const auto& [x, y] : points) std::printf(" %+.0f", y - (intercept + slope * x));
    std::printf(" µs\n");
    return 0;
}
