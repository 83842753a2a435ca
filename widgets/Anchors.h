#pragma once

#include <QObject>
#include <QPointer>
#include <vector>

class QWidget;

// Keeps controls at their designed distances from the right and bottom edges of their
// parents. A control takes part when it has the dynamic property "anchors" with the letters
// of the edges it is anchored to ("LT", "TR", "LTR", "LTRB", ...). Anchored left and right,
// it widens with its parent; anchored right only, it moves with the right edge.
class TAnchors : public QObject {
    Q_OBJECT

public:
    // Records the distances from the current geometry, so build it after the controls have
    // their designed (and scaled) places and before the first resize.
    explicit TAnchors(QWidget* root);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct TAnchored {
        QPointer<QWidget> control;
        bool left, top, right, bottom;
        int rightGap, bottomGap;
    };
    void place(const TAnchored& anchored) const;
    std::vector<TAnchored> anchored_;
};
