#include <QScreen>

#include "FormFixture.h"

// The window on an 800 x 800 screen: its designed place (338, 205) leaves no room for its
// frame, which the offscreen platform draws 2 pixels wide all round.
class TSmallScreenTest : public QObject {
    Q_OBJECT

private slots:
    void theWholeFrameIsOnTheScreenMovedTheLeast() {
        TFormFixture f;
        const QRect available = f.form->screen()->availableGeometry();
        QCOMPARE(available, QRect(0, 0, 800, 800));
        const QRect frame = f.form->frameGeometry();
        QVERIFY2(frame.width() > f.form->width(), "the platform draws a frame");
        QVERIFY2(available.contains(frame), qPrintable(QStringLiteral("frame %1,%2 %3x%4")
                                                           .arg(frame.x())
                                                           .arg(frame.y())
                                                           .arg(frame.width())
                                                           .arg(frame.height())));
        // Right edge on the screen's edge; the top stays where it was designed.
        QCOMPARE(frame.right(), available.right());
        QCOMPARE(frame.top(), 205);
        QCOMPARE(f.form->size(), QSize(536, 427));
    }

    void aMoveByTheUserStays() {
        TFormFixture f;
        f.form->move(700, 100);  // partly off the screen, as a user may drag it
        QCoreApplication::processEvents();
        QCOMPARE(f.form->frameGeometry().topLeft(), QPoint(700, 100));
        f.form->hide();
        f.form->show();
        QCoreApplication::processEvents();
        QCOMPARE(f.form->frameGeometry().topLeft(), QPoint(700, 100));
    }
};

QTEST_MAIN(TSmallScreenTest)
#include "SmallScreenTest.moc"
