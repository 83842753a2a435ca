/*
 * Records how far each control with an "anchors" property lies from its parent's right and bottom
 * edges, then re-places it when that parent is resized. The constructor fills the list and watches
 * the parents; the event filter picks the resized parent's controls for place(), which combines
 * current geometry with stored gaps.
 */
#include "Anchors.h"

#include <QEvent>
#include <QWidget>
#include <algorithm>

#include "FormGeometry.h"

TAnchors::TAnchors(QWidget* root) : QObject(root) {
    for (QWidget* control : root->findChildren<QWidget*>()) {
        const QVariant anchors = control->property("anchors");
        if (!anchors.isValid() || !control->parentWidget()) continue;
        const QString letters = anchors.toString().toUpper();
        const QRect g = control->geometry();
        const QSize parentSize = control->parentWidget()->size();
        // A control at x 150, 40 wide, in a parent 200 wide stores a right gap of 200 - (150 + 40)
        // = 10.
        anchored_.push_back({control, letters.contains('L'), letters.contains('T'),
                             letters.contains('R'), letters.contains('B'),
                             parentSize.width() - (g.x() + g.width()),
                             parentSize.height() - (g.y() + g.height())});
        control->parentWidget()->installEventFilter(this);
    }
}

void TAnchors::place(const TAnchored& a) const {
    QWidget* parent = a.control->parentWidget();
    const QRect now = a.control->geometry();
    const formgeometry::TSpan x = formgeometry::Anchored({now.x(), now.width()}, a.left, a.right,
                                                         parent->width(), a.rightGap);
    const formgeometry::TSpan y = formgeometry::Anchored({now.y(), now.height()}, a.top, a.bottom,
                                                         parent->height(), a.bottomGap);
    const QRect g(x.start, y.start, x.length, y.length);
    if (g != now) a.control->setGeometry(g);
}

bool TAnchors::eventFilter(QObject* watched, QEvent* event) {
    // Resize arrives once the parent has its new size, so place() can read it.
    if (event->type() == QEvent::Resize) {
        for (const TAnchored& a : anchored_)
            if (a.control && a.control->parentWidget() == watched) place(a);
    }
    return QObject::eventFilter(watched, event);
}
