// The floor of start-up for any Qt window with text: one line of Cyrillic text in a label,
// with the toolkit's own font set-up and nothing else. The window has fpstatus's size, so
// both pay the same for their backing store and for putting their pixels on the screen.
#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Состояние регистратора"));
    window.resize(536, 427);
    QLabel label(QStringLiteral("Байты статуса"), &window);
    label.move(8, 8);
    window.show();
    return application.exec();
}
