#include <QGroupBox>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include "FormFixture.h"
#include "FormScaling.h"

// The window on one screen (the offscreen platform's, given by ctest with QT_SCALE_FACTOR),
// laid out for 96, 144 and 192 dots per inch: it opens wholly on the screen's available area,
// as large as designed where that fits and as large as fits where not; it cannot be made so
// small that Закрыть covers the field or no whole list shows; and its scroll bar shows only
// while the lists are taller than the box.
class TScreenSizesTest : public QObject {
    Q_OBJECT

    static void dpiRows() {
        QTest::addColumn<int>("dpi");
        for (const int dpi : {96, 144, 192})
            QTest::newRow(qPrintable(QString("%1dpi").arg(dpi))) << dpi;
    }

    static QString describe(const QRect& r) {
        return QString("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    }

    // A control's rectangle in the window's coordinates.
    static QRect inWindow(const TFormFixture& f, const char* name) {
        const QWidget* w = f.control(name);
        return QRect(w->mapTo(f.form.get(), QPoint(0, 0)), w->size());
    }

    static QScrollArea* box(const TFormFixture& f) { return f.control<QScrollArea>("ScrollBox1"); }

    // The bar shows exactly while the contents are taller than the box's view (the scroll
    // area shows or hides it on an event it posts itself).
    static void checkBar(const TFormFixture& f, const char* when) {
        QScrollArea* area = box(f);
        const auto taller = [area] {
            return area->widget()->minimumHeight() > area->viewport()->height();
        };
        QTRY_VERIFY2(
            area->verticalScrollBar()->isVisible() == taller(),
            qPrintable(QString("%1: view %2 high, contents %3, bar %4")
                           .arg(when)
                           .arg(area->viewport()->height())
                           .arg(area->widget()->minimumHeight())
                           .arg(area->verticalScrollBar()->isVisible() ? "shown" : "hidden")));
        QVERIFY(!area->horizontalScrollBar()->isVisible());
    }

private slots:
    void opensWhollyOnScreen_data() { dpiRows(); }
    void opensWhollyOnScreen() {
        QFETCH(int, dpi);
        TFormFixture f(dpi);
        const QRect available = f.form->screen()->availableGeometry();
        const QRect frame = f.form->frameGeometry();
        qInfo("%s at %g: %d dpi: frame %s, client %dx%d", qPrintable(describe(available)),
              f.form->devicePixelRatioF(), dpi, qPrintable(describe(frame)), f.form->width(),
              f.form->height());
        QVERIFY2(available.contains(frame), qPrintable(describe(frame)));

        // The designed size, scaled as the window is.
        const formscaling::TGeometryScale scale =
            formscaling::GeometryScale(f.form->fontMetrics().height());
        const QSize margins = frame.size() - f.form->size();
        const QSize designed(scale(536), scale(427));
        const QPoint place(338, 205);
        // Along each axis: as designed and at the designed place where that fits; the whole
        // area where the designed size does not fit; otherwise moved just onto the area.
        const auto checkAxis = [](const char* axis, int start, int length, int designedStart,
                                  int designedLength, int areaStart, int areaLength) {
            const QString what = QString("%1: %2+%3 on %4+%5")
                                     .arg(axis)
                                     .arg(start)
                                     .arg(length)
                                     .arg(areaStart)
                                     .arg(areaLength);
            if (designedLength > areaLength) {
                QVERIFY2(start == areaStart && length == areaLength, qPrintable(what));
            } else if (designedStart + designedLength <= areaStart + areaLength) {
                QVERIFY2(start == designedStart && length == designedLength, qPrintable(what));
            } else {
                QVERIFY2(start + length == areaStart + areaLength && length == designedLength,
                         qPrintable(what));
            }
        };
        checkAxis("x", frame.x(), frame.width(), place.x(), designed.width() + margins.width(),
                  available.x(), available.width());
        if (QTest::currentTestFailed()) return;
        checkAxis("y", frame.y(), frame.height(), place.y(), designed.height() + margins.height(),
                  available.y(), available.height());
        if (QTest::currentTestFailed()) return;
        QVERIFY(f.form->width() >= f.form->minimumWidth());
        QVERIFY(f.form->height() >= f.form->minimumHeight());

        // Made smaller to fit, the window is laid out as when the user makes it smaller: the
        // scroll box takes the difference and the button keeps to the right edge.
        const QRect scrollBox = f.control("ScrollBox1")->geometry();
        QCOMPARE(f.form->width() - (scrollBox.x() + scrollBox.width()),
                 designed.width() - (scale(4) + scale(525)));
        QCOMPARE(f.form->height() - (scrollBox.y() + scrollBox.height()),
                 designed.height() - (scale(52) + scale(369)));
        const QRect button = f.control("Button1")->geometry();
        QCOMPARE(f.form->width() - (button.x() + button.width()),
                 designed.width() - (scale(452) + scale(75)));
        checkBar(f, "as opened");
    }

    void leastSize_data() { dpiRows(); }
    void leastSize() {
        QFETCH(int, dpi);
        TFormFixture f(dpi);
        f.form->resize(1, 1);
        QCoreApplication::processEvents();
        QCOMPARE(f.form->size(), f.form->minimumSize());
        qInfo("%d dpi: least client %dx%d", dpi, f.form->width(), f.form->height());
        // Закрыть stands clear of the field's box, wholly inside the window.
        const QRect field = inWindow(f, "GroupBox1");
        const QRect button = inWindow(f, "Button1");
        QVERIFY2(!field.intersects(button), qPrintable(describe(field) + " / " + describe(button)));
        QVERIFY(f.form->rect().contains(button));
        QVERIFY(f.form->rect().contains(inWindow(f, "ScrollBox1")));
        // Whichever list has the focus is scrolled wholly into view.
        QScrollArea* area = box(f);
        for (int n = 1; n <= 6; ++n) {
            f.list(n)->setFocus();
            const QRect list(f.list(n)->mapTo(area->viewport(), QPoint(0, 0)), f.list(n)->size());
            QVERIFY2(area->viewport()->rect().contains(list),
                     qPrintable(QString("list %1 at %2 in a view %3 high")
                                    .arg(n)
                                    .arg(describe(list))
                                    .arg(area->viewport()->height())));
        }
        checkBar(f, "at the least size");
    }

    void scrollBarOnlyWhenNeeded_data() { dpiRows(); }
    void scrollBarOnlyWhenNeeded() {
        QFETCH(int, dpi);
        TFormFixture f(dpi);
        QScrollArea* area = box(f);
        const int contents = area->widget()->minimumHeight();
        // The window as tall as makes the view exactly the contents' height, and one pixel
        // less.
        const int exact = f.form->height() + contents - area->viewport()->height();
        f.form->resize(f.form->width(), exact);
        QCoreApplication::processEvents();
        checkBar(f, "exactly as tall as the contents");
        QVERIFY(!area->verticalScrollBar()->isVisible());
        // Without the bar the lists widen into its place.
        QCOMPARE(area->widget()->width(), area->viewport()->width());
        f.form->resize(f.form->width(), exact - 1);
        QCoreApplication::processEvents();
        checkBar(f, "one pixel less");
        QVERIFY(area->verticalScrollBar()->isVisible());
        QCOMPARE(area->widget()->width(), area->viewport()->width());

        const QSize normal = f.form->size();
        f.form->showMaximized();
        // The whole available area, but for the rounding of a scaled frame.
        const QRect available = f.form->screen()->availableGeometry();
        const auto fills = [&] {
            const QRect frame = f.form->frameGeometry();
            return qAbs(frame.width() - available.width()) <= 1 &&
                   qAbs(frame.height() - available.height()) <= 1;
        };
        QTRY_VERIFY(fills());
        qInfo("%d dpi: maximised, the view %d high for contents %d", dpi,
              area->viewport()->height(), contents);
        checkBar(f, "maximised");
        f.form->showNormal();
        QTRY_COMPARE(f.form->size(), normal);
        checkBar(f, "restored");
        QVERIFY(area->verticalScrollBar()->isVisible());
    }
};

QTEST_MAIN(TScreenSizesTest)
#include "ScreenSizesTest.moc"
