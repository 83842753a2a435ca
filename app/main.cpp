#include <QApplication>
#include <QIcon>

#include "UMain.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationVersion(QStringLiteral(FPSTATUS_VERSION));
    TMainForm form;
    // With the window built, every plugin it uses (platform, input method, theme, the styles
    // of the window and of its lists) is loaded. Without plugin paths from here on, reading a
    // PNG (the icon below; Fusion draws a group box frame from one) no longer loads every
    // image format plugin, libQt6Svg and libjpeg to probe it.
    QCoreApplication::setLibraryPaths({});
    // PNGs rather than the SVG, in the sizes that X11 renders a scalable icon at.
    QIcon icon;
    for (const int size : {16, 32, 64, 128})
        icon.addFile(QStringLiteral(":/icons/%1x%1/fpstatus.png").arg(size));
    QApplication::setWindowIcon(icon);

    form.show();
    return application.exec();
}
