#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>

#include "CheckListBox.h"
#include "MaskEdit.h"
#include "UMain.h"

// The window as a user meets it: shown, active, with its controls found by name.
struct TFormFixture {
    explicit TFormFixture(int screenDpi = 0)
        : form(std::make_unique<TMainForm>(nullptr, screenDpi)) {
        form->show();
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }
    template <class T = QWidget>
    T* control(const char* name) const {
        T* found = form->findChild<T*>(QString::fromLatin1(name));
        if (!found) qFatal("no control %s", name);
        return found;
    }
    TMaskEdit* field() const { return control<TMaskEdit>("MaskEdit1"); }
    TCheckListBox* list(int byteNumber) const {
        return control<TCheckListBox>(QByteArray("CheckListBox" + QByteArray::number(byteNumber)));
    }
    // The 48 check states as six hex bytes, read the way the user sees them: line 0 on top.
    QString ticks() const {
        QStringList bytes;
        for (int n = 1; n <= 6; ++n) {
            int v = 0;
            for (int line = 0; line < 8; ++line) v |= list(n)->checked(line) ? 0x80 >> line : 0;
            bytes << QStringLiteral("%1").arg(v, 2, 16, QLatin1Char('0')).toUpper();
        }
        return bytes.join(QLatin1Char(' '));
    }
    std::unique_ptr<TMainForm> form;
};

// Closes every modal message box as soon as it opens, recording what it showed.
class TMessageCatcher : public QObject {
public:
    TMessageCatcher() {
        connect(&timer_, &QTimer::timeout, this, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) return;
            texts << box->text();
            titles << box->windowTitle();
            buttons << box->buttons().size();
            icons << box->icon();
            box->buttons().front()->click();
        });
        timer_.start(1);
    }
    QStringList texts, titles;
    QList<qsizetype> buttons;
    QList<QMessageBox::Icon> icons;

private:
    QTimer timer_;
};
