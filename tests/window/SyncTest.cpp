#include "FormFixture.h"

class TSyncTest : public QObject {
    Q_OBJECT
};

QTEST_MAIN(TSyncTest)
#include "SyncTest.moc"
