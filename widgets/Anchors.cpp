#include "Anchors.h"

#include <QEvent>
#include <QWidget>
#include <algorithm>

TAnchors::TAnchors(QWidget* root) : QObject(root) {
    for (QWidget* control : root->findChildren<QWidget*>()) {
        const QVariant anchors = control->property("anchors");
        if (!anchors.isValid() || !control->parentWidget()) continue;
        const QString letters = anchors.toString().toUpper();
        const QRect g = control->geometry();
        const QSize parentSize = control->parentWidget()->size();
        anchored_.push_back({control, letters.contains('L'), letters.contains('T'),
                             letters.contains('R'), letters.contains('B'),
                             parentSize.width() - (g.x() + g.width()),
                             parentSize.height() - (g.y() + g.height())});
        control->parentWidget()->installEventFilter(this);
    }
}

void TAnchors::place(const TAnchored& a) const {
    QWidget* parent = a.control->parentWidget();
    QRect g = a.control->geometry();
    if (a.right) {
        const int right = parent->width() - a.rightGap;
        if (a.left)
            g.setWidth(std::max(0, right - g.x()));
        else
            g.moveLeft(right - g.width());
    }
    if (a.bottom) {
        const int bottom = parent->height() - a.bottomGap;
        if (a.top)
            g.setHeight(std::max(0, bottom - g.y()));
        else
            g.moveTop(bottom - g.height());
    }
    if (g != a.control->geometry()) a.control->setGeometry(g);
}

bool TAnchors::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize) {
        for (const TAnchored& a : anchored_)
            if (a.control && a.control->parentWidget() == watched) place(a);
    }
    return QObject::eventFilter(watched, event);
}
