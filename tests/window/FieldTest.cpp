#include "FormFixture.h"

class TFieldTest : public QObject {
    Q_OBJECT
};

QTEST_MAIN(TFieldTest)
#include "FieldTest.moc"
