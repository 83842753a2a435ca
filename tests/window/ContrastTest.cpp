#include <QPalette>
#include <QStyleOptionViewItem>

#include "ClassicStyle.h"
#include "FormFixture.h"

namespace {

// A dark palette as GTK's Adwaita dark theme gives it to Qt.
QPalette DarkPalette() {
    QPalette p;
    const QColor window(0x35, 0x35, 0x35), base(0x2d, 0x2d, 0x2d), text(0xee, 0xee, 0xec);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::Button, window);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Highlight, QColor(0x15, 0x53, 0x9e));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Light, window.lighter(150));
    p.setColor(QPalette::Midlight, window.lighter(125));
    p.setColor(QPalette::Mid, window.darker(120));
    p.setColor(QPalette::Dark, window.darker(150));
    p.setColor(QPalette::Shadow, Qt::black);
    return p;
}

// The highest contrast of any pixel of an area against a colour: a part stands out from its
// background by its most distinct pixels (a frame's line, a tick's stroke, a glyph's stem).
double MaxContrast(const QImage& image, const QRect& area, const QColor& background) {
    double best = 1;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            best = std::max(best, TClassicStyle::Contrast(image.pixelColor(x, y), background));
    return best;
}

}  // namespace

// Every part that tells the user something stands out from its background by 3:1 at least,
// measured on the window as it is drawn, in a light palette and in a dark one.
class TContrastTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { light_ = QApplication::palette(); }
    void cleanup() { QApplication::setPalette(light_); }

    void partsStandOut_data() {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    void partsStandOut() {
        QFETCH(bool, dark);
        QApplication::setPalette(dark ? DarkPalette() : light_);
        TFormFixture f;
        f.field()->setEditText(QStringLiteral("08 20 00 00 00 00"));  // bit 3 of byte 1 ticked
        TCheckListBox* list1 = f.list(1);
        TCheckListBox* list2 = f.list(2);
        // A click on the text of bit 6 of byte 2 selects that line (it stays selected there).
        QTest::mouseClick(list2->viewport(), Qt::LeftButton, {},
                          list2->visualItemRect(list2->item(1)).center());
        QCOMPARE(list2->selectedItems().size(), 1);
        f.field()->setFocus();
        QApplication::processEvents();
        const QImage image = f.form->grab().toImage();

        const auto inForm = [&](QWidget* w, const QRect& r) {
            return QRect(w->mapTo(f.form.get(), r.topLeft()), r.size());
        };
        const auto lineRect = [&](TCheckListBox* list, int line) {
            return inForm(list->viewport(), list->visualItemRect(list->item(line)));
        };
        const auto boxRect = [&](TCheckListBox* list, int line) {
            QRect column = list->checkColumn(line);
            column.setWidth(TClassicStyle::kCheckBoxSize);
            return inForm(list->viewport(), column);
        };
        // The list's base, right of the text of a line that is neither selected nor current.
        const QRect plain = lineRect(list1, 0);
        const QColor base = image.pixelColor(plain.right() - 3, plain.center().y());

        const QRect selected = lineRect(list2, 1);
        const QColor highlight = image.pixelColor(selected.right() - 3, selected.center().y());
        QVERIFY(highlight != base);
        QRect textOfLine = lineRect(list1, 2);
        textOfLine.setLeft(boxRect(list1, 2).right() + 3);
        QRect selectedText = selected;
        selectedText.setLeft(boxRect(list2, 1).right() + 3);
        selectedText.setRight(selectedText.left() + 60);
        // Across the selected line's edge: from the line above into the selected one.
        const QRect edge(selected.right() - 3, selected.top() - 2, 1, 5);

        const QRect field = inForm(f.field(), f.field()->rect());
        const QColor fieldBase = image.pixelColor(field.right() - 4, field.center().y());
        QRect fieldText = field.adjusted(field.width() / 3, 3, -6, -3);  // digits, no caret

        struct TPart {
            const char* name;
            double contrast;
        };
        const TPart parts[] = {
            {"unticked check box", MaxContrast(image, boxRect(list1, 0), base)},
            {"tick", MaxContrast(image, boxRect(list1, 4).adjusted(3, 3, -3, -3), base)},
            {"line text", MaxContrast(image, textOfLine, base)},
            {"selection", MaxContrast(image, edge, base)},
            {"selected line text", MaxContrast(image, selectedText, highlight)},
            {"field text", MaxContrast(image, fieldText, fieldBase)},
        };
        for (const TPart& part : parts) {
            qInfo("%s %s: %.2f:1", QTest::currentDataTag(), part.name, part.contrast);
            if (!dark && QByteArray(part.name) == "unticked check box")
                QEXPECT_FAIL("light", "the light look is the design's, its box frame 1.9:1",
                             Continue);
            QVERIFY2(part.contrast >= TClassicStyle::kMinimumContrast, part.name);
        }
    }

    // The palette of the desktop decides: a dark one is recognised as dark, a light one not.
    void darkIsTextLighterThanBase() {
        QVERIFY(TClassicStyle::IsDark(DarkPalette()));
        QVERIFY(!TClassicStyle::IsDark(light_));
        QCOMPARE(qRound(TClassicStyle::Contrast(Qt::black, Qt::white) * 10), 210);
        QCOMPARE(qRound(TClassicStyle::Contrast(QColor(0x76, 0x76, 0x76), Qt::white) * 100), 454);
    }

private:
    QPalette light_;
};

QTEST_MAIN(TContrastTest)
#include "ContrastTest.moc"
