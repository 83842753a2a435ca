#include "MessageBox.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

#include "FormCore.h"

namespace {

// QMessageBox fixes its final size only while it is being shown, after Qt has placed it, so
// it is centred again at that point, before it appears.
class TCentredMessageBox : public QMessageBox {
protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        QRect frame = frameGeometry();
        frame.moveCenter(screen()->availableGeometry().center());
        move(frame.topLeft());
    }
};

}  // namespace

bool WrapMessageText(QMessageBox& box, int maxWidth) {
    // QMessageBox has no setting for the width at which its text wraps; its text sits in a
    // label of its own that Qt names "qt_msgbox_label".
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (!label) return false;
    label->setWordWrap(true);
    label->setMaximumWidth(maxWidth);
    return true;
}

QString ApplicationTitle(const QString& programPath) {
    return QString::fromStdU32String(form::ApplicationTitle(
        QFileInfo(programPath).fileName().toStdU32String(), [](const std::u32string& text) {
            return QString::fromStdU32String(text).toLower().toStdU32String();
        }));
}

void ShowMessage(const QString& text, QWidget* window) {
    // Without a parent the box is application-modal; it opens on the window's screen.
    TCentredMessageBox box;
    if (window) box.setScreen(window->screen());
    box.setWindowTitle(ApplicationTitle(QCoreApplication::applicationFilePath()));
    box.setIcon(QMessageBox::NoIcon);
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    // Without the label (a Qt that renamed it) the box still shows the text, wrapped at Qt's own
    // width; the window tests catch that.
    WrapMessageText(box, box.screen()->availableGeometry().width() / 2);
    const QPointer<QWidget> owner = window;
    box.exec();
    // Typing goes on where it was, even where no window manager hands the focus back.
    if (owner && owner->isVisible()) owner->activateWindow();
}
