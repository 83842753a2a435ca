#include <QApplication>
#include <QIcon>

#include "UMain.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationVersion(QStringLiteral(FPSTATUS_VERSION));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/fpstatus.svg")));

    TMainForm form;
    MainForm = &form;
    form.show();
    const int result = application.exec();
    MainForm = nullptr;
    return result;
}
