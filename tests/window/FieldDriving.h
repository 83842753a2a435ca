#pragma once

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include "MaskEdit.h"

// Driving the status-bytes field the way the user does and reading it back as shown; shared by
// the field's tests and the behaviour table's Qt driver.

// The field as the user sees it: its text with the selection in brackets, or "|" where
// the caret stands when nothing is selected.
inline QString shown(const TMaskEdit* field) {
    QString text = field->text();
    if (text != field->editText())
        return QStringLiteral("shows \"%1\" but holds \"%2\"").arg(text, field->editText());
    if (field->hasSelectedText()) {
        const int start = field->selectionStart();
        text.insert(start + field->selectedText().size(), QLatin1Char(']'));
        text.insert(start, QLatin1Char('['));
    } else {
        text.insert(field->cursorPosition(), QLatin1Char('|'));
    }
    return text;
}

// The middle of the stretch of the field's middle row whose nearest character boundary is
// `boundary`, found through the field's own text layout.
inline QPoint boundaryPoint(TMaskEdit* field, int boundary) {
    const int y = field->height() / 2;
    int first = -1, last = -1;
    for (int x = 0; x < field->width(); ++x) {
        if (field->cursorPositionAt(QPoint(x, y)) != boundary) continue;
        if (first < 0) first = x;
        last = x;
    }
    return QPoint((first + last) / 2, y);
}

// The middle of character `cell`; the cell behind the last character is the free space at
// the field's right edge.
inline QPoint cellPoint(TMaskEdit* field, int cell) {
    if (cell >= field->text().size()) return QPoint(field->width() - 3, field->height() / 2);
    return (boundaryPoint(field, cell) + boundaryPoint(field, cell + 1)) / 2;
}

inline void drag(TMaskEdit* field, int fromCell, int toBoundary) {
    QTest::mousePress(field, Qt::LeftButton, {}, cellPoint(field, fromCell));
    const QPoint to = boundaryPoint(field, toBoundary);
    QTest::mouseMove(field, to);
    QTest::mouseRelease(field, Qt::LeftButton, {}, to);
}

// Opens the field's context menu with the mouse, notes the commands it offers and chooses
// `choice` among them (or closes the menu if there is no such command).
inline QStringList chooseFromContextMenu(TMaskEdit* field, const QString& choice) {
    QStringList offered;
    // Polls until the menu is up, so that a late menu cannot be left open to block the test.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, field, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        poll.stop();
        for (QAction* action : menu->actions()) {
            if (action->isSeparator()) continue;
            offered << action->text();
            if (action->text() == choice && action->isEnabled()) menu->setActiveAction(action);
        }
        QTest::keyClick(menu, menu->activeAction() ? Qt::Key_Return : Qt::Key_Escape);
    });
    poll.start(1);
    const QPoint pos = cellPoint(field, 4);
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, field->mapToGlobal(pos));
    QApplication::sendEvent(field, &event);
    return offered;
}
