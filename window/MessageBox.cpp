#include "MessageBox.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

QString ApplicationTitle(const QString& programPath) {
    QString name = QFileInfo(programPath).fileName();
    if (const int dot = name.indexOf(QLatin1Char('.')); dot >= 0) name.truncate(dot);
    return name.left(1) + name.mid(1).toLower();
}

void ShowMessage(const QString& text, QWidget* window) {
    // Without a parent the box is application-modal and centred on the screen.
    QMessageBox box;
    box.setWindowTitle(ApplicationTitle(QCoreApplication::applicationFilePath()));
    box.setIcon(QMessageBox::NoIcon);
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
        label->setWordWrap(true);
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            label->setMaximumWidth(screen->availableGeometry().width() / 2);
    }
    const QPointer<QWidget> owner = window;
    box.exec();
    // Typing goes on where it was, even where no window manager hands the focus back.
    if (owner && owner->isVisible()) owner->activateWindow();
}
