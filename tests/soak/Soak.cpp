#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <QWheelEvent>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "CheckListBox.h"
#include "FormCore.h"
#include "MaskEdit.h"
#include "Random.h"
#include "UMain.h"

// A seeded random walk of user events over the real window (offscreen): keys, mouse, wheel,
// clipboard, context menu, resizes and Escape. After every event the field must keep its
// shape, every byte that reads as hex must show as its list's ticks, and every message box
// must be one that the field's changes called for, in byte order (or the one box of a paste
// in a list that was refused).
//
//   fpstatus_soak [--seed N] [--events N] [--trace]
//
// The same seed and event count replay the same events exactly; --trace prints each one
// before it is sent, so a failure can be followed up to the event that caused it.
namespace {

constexpr int kByteCount = 6;
constexpr int kFieldLength = 17;
// An event changes the field at most twice (a selection blanked, then a character or a paste
// written), and each change reports each of the six bytes at most once.
constexpr int kMaxChangesPerEvent = 2;

bool IsControl(char32_t ch) {
    return ch < 0x20 || (ch >= 0x7F && ch <= 0x9F);
}

bool IsHex(char32_t ch) {
    return (ch >= U'0' && ch <= U'9') || (ch >= U'A' && ch <= U'F') || (ch >= U'a' && ch <= U'f');
}

int HexValue(char32_t ch) {
    if (ch <= U'9') return static_cast<int>(ch - U'0');
    return static_cast<int>((ch | 0x20) - U'a') + 10;
}

QString Printable(const QString& text, int limit = 40) {
    QString shown;
    for (const char32_t ch : text.left(limit).toStdU32String()) {
        if (ch < 0x20 || (ch >= 0x7F && ch <= 0x9F) || (ch >= 0xD800 && ch <= 0xDFFF))
            shown +=
                QStringLiteral("\\u%1").arg(static_cast<unsigned>(ch), 4, 16, QLatin1Char('0'));
        else
            shown += QString::fromStdU32String(std::u32string(1, ch));
    }
    if (text.size() > limit) shown += QStringLiteral("... (%1 UTF-16 units)").arg(text.size());
    return shown;
}

QString Expected(const std::u32string& byteText) {
    return QStringLiteral("'$%1' is not a valid integer value")
        .arg(QString::fromStdU32String(byteText));
}

class TSoak : public QObject {
public:
    TSoak(std::uint64_t seed, int events, bool trace)
        : random_(seed), seed_(seed), events_(events), trace_(trace) {}

    int Run() {
        qApp->installEventFilter(this);
        BuildWindow();
        QElapsedTimer clock;
        clock.start();
        for (event_ = 1; event_ <= events_; ++event_) {
            description_.clear();
            changes_ = 0;
            maxChanges_ = 0;
            typing_ = false;
            listPaste_ = false;
            before_ = field_->editText().toStdU32String();
            SendRandomEvent();
            Check();
            if (!form_->isVisible()) {
                ++windowsClosed_;
                BuildWindow();
            }
            // Let the window paint and delete what it has let go of now and then, at points
            // fixed by the event count so that a replay does the same.
            if (event_ % 256 == 0) QCoreApplication::processEvents();
        }
        const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
        std::printf(
            "soak: seed %llu, %d events in %.1f s (%.0f events/s), %d field changes, %d message "
            "boxes, %d windows closed by Escape\n",
            static_cast<unsigned long long>(seed_), events_, seconds, events_ / seconds,
            totalChanges_, totalBoxes_, windowsClosed_);
        return 0;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show) return false;
        if (auto* box = qobject_cast<QMessageBox*>(watched)) {
            pendingBoxes_ << box->text();
            ++totalBoxes_;
            if (box->buttons().size() != 1)
                Fail(QStringLiteral("a message box with %1 buttons").arg(box->buttons().size()));
            // Closed from the box's own event loop: closing it before exec() has started it
            // would leave exec() waiting for ever.
            QMetaObject::invokeMethod(
                box, [box] { box->buttons().front()->click(); }, Qt::QueuedConnection);
        } else if (auto* menu = qobject_cast<QMenu*>(watched)) {
            const QString choice = menuChoice_;
            QMetaObject::invokeMethod(
                menu,
                [menu, choice] {
                    for (QAction* action : menu->actions())
                        if (action->text() == choice && action->isEnabled())
                            menu->setActiveAction(action);
                    QTest::keyClick(menu, menu->activeAction() ? Qt::Key_Return : Qt::Key_Escape);
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    void BuildWindow() {
        form_.reset();
        form_ = std::make_unique<TMainForm>();
        field_ = form_->findChild<TMaskEdit*>(QStringLiteral("MaskEdit1"));
        for (int n = 1; n <= kByteCount; ++n)
            lists_[n - 1] =
                form_->findChild<TCheckListBox*>(QStringLiteral("CheckListBox%1").arg(n));
        if (!field_ || std::count(lists_.begin(), lists_.end(), nullptr) > 0)
            Fail(QStringLiteral("the window lacks its field or a list"));
        // Connected after the window's own handler, so it runs once that handler has shown its
        // message boxes for the change.
        connect(field_, &TMaskEdit::changed, this, [this] { ChangeDone(); });
        form_->show();
        Activate();
    }

    void Activate() {
        // The platform reports the activation as an event of its own; handling it at once spares
        // the polling wait of qWaitForWindowActive, which dwarfs a soak event.
        form_->activateWindow();
        QCoreApplication::processEvents();
        if (QApplication::activeWindow() != form_.get() &&
            !QTest::qWaitForWindowActive(form_.get()))
            Fail(QStringLiteral("the window is not active"));
    }

    // The boxes shown during one change: one per byte that is not hex, in byte order, each
    // naming the byte's two characters.
    void ChangeDone() {
        ++changes_;
        ++totalChanges_;
        const std::u32string text = field_->plainText().toStdU32String();
        QStringList expected;
        for (int n = 0; n < kByteCount && 3 * n + 1 < static_cast<int>(text.size()); ++n) {
            const std::u32string byteText = text.substr(3 * static_cast<std::size_t>(n), 2);
            if (!IsHex(byteText[0]) || !IsHex(byteText[1])) expected << Expected(byteText);
        }
        if (pendingBoxes_ != expected)
            Fail(QStringLiteral(
                     "after a change to \"%1\" the message boxes said [%2], expected [%3]")
                     .arg(Printable(field_->editText()), Printable(pendingBoxes_.join(" | "), 400),
                          Printable(expected.join(" | "), 400)));
        pendingBoxes_.clear();
    }

    void Check() {
        // A paste in a list writes one value as a whole (a change without boxes) or refuses
        // the text in one box of its own and changes nothing.
        if (listPaste_ && changes_ == 0 && pendingBoxes_.size() == 1 &&
            pendingBoxes_.front().startsWith(QStringLiteral("Значение не вставлено: "))) {
            if (field_->editText().toStdU32String() != before_)
                Fail(QStringLiteral("a refused paste in a list changed the field to \"%1\"")
                         .arg(Printable(field_->editText())));
            pendingBoxes_.clear();
        }
        if (!pendingBoxes_.isEmpty())
            Fail(QStringLiteral("%1 message boxes without a change: %2")
                     .arg(pendingBoxes_.size())
                     .arg(Printable(pendingBoxes_.join(" | "), 400)));
        if (changes_ > maxChanges_)
            Fail(QStringLiteral("%1 changes of the field, at most %2 expected")
                     .arg(changes_)
                     .arg(maxChanges_));
        const QString shown = field_->text();
        const std::u32string text = field_->editText().toStdU32String();
        if (shown != field_->editText())
            Fail(QStringLiteral("the field shows \"%1\" but holds \"%2\"")
                     .arg(Printable(shown), Printable(field_->editText())));
        if (text.size() != kFieldLength)
            Fail(QStringLiteral("the field holds %1 characters: \"%2\"")
                     .arg(text.size())
                     .arg(Printable(field_->editText())));
        for (int pos = 0; pos < kFieldLength; ++pos) {
            const char32_t ch = text[static_cast<std::size_t>(pos)];
            if (IsControl(ch))
                Fail(QStringLiteral("control character U+%1 at %2 in the field")
                         .arg(static_cast<unsigned>(ch), 4, 16, QLatin1Char('0'))
                         .arg(pos));
            if (typing_ && before_.size() == text.size() &&
                ch != before_[static_cast<std::size_t>(pos)] && ch != U'_' &&
                !(IsHex(ch) && !(ch >= U'a' && ch <= U'f')))
                Fail(QStringLiteral("a key entered \"%1\" at %2 of the field")
                         .arg(Printable(QString::fromStdU32String(std::u32string(1, ch))))
                         .arg(pos));
        }
        for (int pos = 2; pos < kFieldLength; pos += 3)
            if (text[static_cast<std::size_t>(pos)] != U' ')
                Fail(QStringLiteral("no separator at %1 in \"%2\"")
                         .arg(pos)
                         .arg(Printable(field_->editText())));
        for (int n = 0; n < kByteCount; ++n) {
            const char32_t high = text[3 * static_cast<std::size_t>(n)];
            const char32_t low = text[3 * static_cast<std::size_t>(n) + 1];
            if (!IsHex(high) || !IsHex(low)) continue;
            const int value = HexValue(high) * 16 + HexValue(low);
            for (int line = 0; line < 8; ++line) {
                const bool bit = (value >> (7 - line)) & 1;
                if (lists_[n]->checked(line) != bit)
                    Fail(QStringLiteral("byte %1 reads %2 but line %3 of its list is %4")
                             .arg(n + 1)
                             .arg(Printable(field_->editText().mid(3 * n, 2)))
                             .arg(line)
                             .arg(bit ? "unticked" : "ticked"));
            }
        }
    }

    [[noreturn]] void Fail(const QString& what) {
        std::fprintf(stderr,
                     "soak: FAILED at event %d (%s): %s\n"
                     "replay: fpstatus_soak --seed %llu --events %d --trace\n",
                     event_, qPrintable(description_), qPrintable(what),
                     static_cast<unsigned long long>(seed_), event_);
        std::fflush(stderr);
        std::_Exit(1);
    }

    void Describe(const QString& text) {
        description_ = text;
        if (trace_) {
            std::printf("#%d %s\n", event_, qPrintable(text));
            std::fflush(stdout);
        }
    }

    // Where keys go: the focused control of the window, as the keyboard would send them.
    QWidget* KeyTarget() {
        if (QApplication::activeWindow() != form_.get()) Activate();
        QWidget* focused = QApplication::focusWidget();
        if (focused && focused->window() == form_.get()) return focused;
        return form_->focusWidget() ? form_->focusWidget() : field_;
    }

    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& text,
             const QString& name) {
        Describe(QStringLiteral("key %1").arg(name));
        maxChanges_ = kMaxChangesPerEvent;
        // A key other than a paste key can only type, and the window lets only hex through.
        const bool paste = (key == Qt::Key_Insert && (modifiers & Qt::ShiftModifier)) ||
                           (key == Qt::Key_V && (modifiers & Qt::ControlModifier) &&
                            !(modifiers & Qt::AltModifier));
        typing_ = !paste;
        QWidget* target = KeyTarget();
        listPaste_ = qobject_cast<TCheckListBox*>(target) &&
                     ((key == Qt::Key_V && modifiers == Qt::ControlModifier) ||
                      (key == Qt::Key_Insert && modifiers == Qt::ShiftModifier));
        QTest::sendKeyEvent(QTest::Press, target, key, text, modifiers);
        // The press may have closed the window or moved the focus; the release goes where the
        // keyboard's focus now is.
        if (form_->isVisible())
            QTest::sendKeyEvent(QTest::Release, KeyTarget(), key, text, modifiers);
    }

    void RandomKey() {
        struct TNamedKey {
            Qt::Key key;
            const char* name;
        };
        static constexpr std::array<TNamedKey, 19> kControlKeys{{
            {Qt::Key_Backspace, "Backspace"},
            {Qt::Key_Delete, "Delete"},
            {Qt::Key_Return, "Return"},
            {Qt::Key_Enter, "Enter"},
            {Qt::Key_Escape, "Escape"},
            {Qt::Key_Left, "Left"},
            {Qt::Key_Right, "Right"},
            {Qt::Key_Home, "Home"},
            {Qt::Key_End, "End"},
            {Qt::Key_Up, "Up"},
            {Qt::Key_Down, "Down"},
            {Qt::Key_PageUp, "PageUp"},
            {Qt::Key_PageDown, "PageDown"},
            {Qt::Key_Insert, "Insert"},
            {Qt::Key_Space, "Space"},
            {Qt::Key_Tab, "Tab"},
            {Qt::Key_Backtab, "Backtab"},
            {Qt::Key_Menu, "Menu"},
            {Qt::Key_F1, "F1"},
        }};
        const int kind = random_.Below(100);
        if (kind < 35) {
            const char ch = "0123456789ABCDEFabcdef"[random_.Below(22)];
            const Qt::Key key = ch <= '9' ? Qt::Key(Qt::Key_0 + (ch - '0'))
                                          : Qt::Key(Qt::Key_A + ((ch | 0x20) - 'a'));
            Key(key, ch >= 'A' && ch <= 'F' ? Qt::ShiftModifier : Qt::NoModifier,
                QString(QChar(ch)), QString(QChar(ch)));
        } else if (kind < 45) {
            const char ch = static_cast<char>(random_.Between(0x20, 0x7E));
            Key(Qt::Key_unknown, {}, QString(QChar(ch)), QStringLiteral("'%1'").arg(QChar(ch)));
        } else if (kind < 55) {
            const QString text =
                QString(QChar(static_cast<char16_t>(random_.Between(0x410, 0x44F))));
            Key(Qt::Key_unknown, {}, text, text);
        } else if (kind < 90) {
            const TNamedKey& named = random_.Pick(kControlKeys);
            Qt::KeyboardModifiers modifiers;
            if (random_.Percent(25)) modifiers |= Qt::ShiftModifier;
            if (random_.Percent(10)) modifiers |= Qt::ControlModifier;
            if (random_.Percent(5)) modifiers |= Qt::AltModifier;
            const bool tab = named.key == Qt::Key_Tab || named.key == Qt::Key_Backtab;
            Key(named.key, modifiers,
                named.key == Qt::Key_Space ? QStringLiteral(" ")
                : tab                      ? QStringLiteral("\t")
                                           : QString(),
                QStringLiteral("%1%2%3%4")
                    .arg(modifiers & Qt::ControlModifier ? "Ctrl+" : "",
                         modifiers & Qt::AltModifier ? "Alt+" : "",
                         modifiers & Qt::ShiftModifier ? "Shift+" : "", named.name));
        } else {
            // Ctrl with a letter: the clipboard keys, select-all and the rest.
            const char letter = "ACVXZVCXQW"[random_.Below(10)];
            const bool alt = random_.Percent(5);
            Key(Qt::Key(Qt::Key_A + (letter - 'A')),
                Qt::ControlModifier | (alt ? Qt::AltModifier : Qt::NoModifier),
                QString(QChar(letter - 'A' + 1)),
                QStringLiteral("Ctrl+%1%2").arg(alt ? "Alt+" : "").arg(QChar(letter)));
        }
    }

    void Paste() {
        const QString clip = RandomText<QString>(random_);
        const bool shiftInsert = random_.Percent(50);
        QGuiApplication::clipboard()->setText(clip);
        Key(shiftInsert ? Qt::Key_Insert : Qt::Key_V,
            shiftInsert ? Qt::ShiftModifier : Qt::ControlModifier, QString(),
            QStringLiteral("%1 of \"%2\"")
                .arg(shiftInsert ? "Shift+Insert" : "Ctrl+V", Printable(clip)));
    }

    struct TPoint {
        QWidget* widget;
        QPoint pos;
        QString name;
    };

    // A point of the field or of a list, in the check-box column now and then, so that lines
    // get ticked often.
    TPoint RandomPoint() {
        const int which = random_.Below(kByteCount + 2);
        if (which >= kByteCount) {
            const QPoint pos(random_.Below(field_->width()), random_.Below(field_->height()));
            return {field_, pos, QStringLiteral("field (%1,%2)").arg(pos.x()).arg(pos.y())};
        }
        TCheckListBox* list = lists_[which];
        QWidget* viewport = list->viewport();
        QPoint pos(random_.Below(viewport->width()), random_.Below(viewport->height()));
        if (random_.Percent(60)) {
            const QRect column = list->checkColumn(random_.Below(8));
            pos = QPoint(column.left() + random_.Below(column.width()),
                         column.top() + random_.Below(column.height()));
        }
        return {viewport, pos,
                QStringLiteral("list %1 (%2,%3)").arg(which + 1).arg(pos.x()).arg(pos.y())};
    }

    void Mouse(QWidget* widget, QEvent::Type type, QPoint pos, Qt::MouseButton button,
               Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
        QMouseEvent event(type, pos, widget->mapToGlobal(pos), button, buttons, modifiers);
        QSpontaneKeyEvent::setSpontaneous(&event);
        QApplication::instance()->notify(widget, &event);
    }

    void RandomMouse() {
        static constexpr std::array<Qt::MouseButton, 4> kButtons{Qt::LeftButton, Qt::LeftButton,
                                                                 Qt::RightButton, Qt::MiddleButton};
        const TPoint at = RandomPoint();
        const Qt::MouseButton button = random_.Pick(kButtons);
        const Qt::KeyboardModifiers modifiers =
            random_.Percent(15) ? Qt::ShiftModifier : Qt::NoModifier;
        const char* buttonName = button == Qt::LeftButton    ? "left"
                                 : button == Qt::RightButton ? "right"
                                                             : "middle";
        maxChanges_ = kMaxChangesPerEvent;
        switch (random_.Below(6)) {
            case 0:
            case 1:
                Describe(QStringLiteral("click %1 on %2").arg(buttonName, at.name));
                Mouse(at.widget, QEvent::MouseButtonPress, at.pos, button, button, modifiers);
                Mouse(at.widget, QEvent::MouseButtonRelease, at.pos, button, {}, modifiers);
                break;
            case 2:
                Describe(QStringLiteral("press %1 on %2").arg(buttonName, at.name));
                Mouse(at.widget, QEvent::MouseButtonPress, at.pos, button, button, modifiers);
                break;
            case 3:
                Describe(QStringLiteral("release %1 on %2").arg(buttonName, at.name));
                Mouse(at.widget, QEvent::MouseButtonRelease, at.pos, button, {}, modifiers);
                break;
            case 4: {
                // A real double click: press, release, then the second press as a double click.
                Describe(QStringLiteral("double click %1 on %2").arg(buttonName, at.name));
                Mouse(at.widget, QEvent::MouseButtonPress, at.pos, button, button, modifiers);
                Mouse(at.widget, QEvent::MouseButtonRelease, at.pos, button, {}, modifiers);
                Mouse(at.widget, QEvent::MouseButtonDblClick, at.pos, button, button, modifiers);
                Mouse(at.widget, QEvent::MouseButtonRelease, at.pos, button, {}, modifiers);
                break;
            }
            default: {
                const QPoint to(random_.Below(at.widget->width()),
                                random_.Below(at.widget->height()));
                Describe(
                    QStringLiteral("drag from %1 to (%2,%3)").arg(at.name).arg(to.x()).arg(to.y()));
                Mouse(at.widget, QEvent::MouseButtonPress, at.pos, Qt::LeftButton, Qt::LeftButton,
                      modifiers);
                Mouse(at.widget, QEvent::MouseMove, (at.pos + to) / 2, Qt::NoButton, Qt::LeftButton,
                      modifiers);
                Mouse(at.widget, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton, modifiers);
                Mouse(at.widget, QEvent::MouseButtonRelease, to, Qt::LeftButton, {}, modifiers);
                break;
            }
        }
    }

    void Wheel() {
        const TPoint at = RandomPoint();
        const int steps = random_.Between(-3, 3);
        Describe(QStringLiteral("wheel %1 over %2").arg(steps).arg(at.name));
        QWheelEvent event(at.pos, at.widget->mapToGlobal(at.pos), QPoint(), QPoint(0, 120 * steps),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QSpontaneKeyEvent::setSpontaneous(&event);
        QApplication::instance()->notify(at.widget, &event);
    }

    void ContextMenu() {
        // Undo, Cut, Copy, Paste, Delete, Select all, or the menu closed with Escape.
        using form::TFieldMenuCommand;
        static constexpr std::array<std::pair<const char*, TFieldMenuCommand>, 7> kChoices{{
            {"undo", TFieldMenuCommand::Undo},
            {"cut", TFieldMenuCommand::Cut},
            {"copy", TFieldMenuCommand::Copy},
            {"paste", TFieldMenuCommand::Paste},
            {"delete", TFieldMenuCommand::Delete},
            {"select all", TFieldMenuCommand::SelectAll},
            {"nothing", TFieldMenuCommand::Separator},
        }};
        const auto& [name, command] = kChoices[static_cast<std::size_t>(random_.Below(7))];
        menuChoice_.clear();
        for (const form::TFieldMenuEntry& entry : form::kFieldMenu)
            if (entry.command == command && command != TFieldMenuCommand::Separator)
                menuChoice_ = QString::fromUtf8(entry.text.data(), qsizetype(entry.text.size()));
        const bool withClip = command == TFieldMenuCommand::Paste && random_.Percent(70);
        const QString clip = withClip ? RandomText<QString>(random_) : QString();
        const QPoint pos(random_.Below(field_->width()), random_.Below(field_->height()));
        const bool byKey = random_.Percent(30);
        Describe(
            QStringLiteral("context menu by %1 at (%2,%3): %4%5")
                .arg(byKey ? "key" : "mouse")
                .arg(pos.x())
                .arg(pos.y())
                .arg(name)
                .arg(withClip ? QStringLiteral(" of \"%1\"").arg(Printable(clip)) : QString()));
        if (withClip) QGuiApplication::clipboard()->setText(clip);
        maxChanges_ = kMaxChangesPerEvent;
        QContextMenuEvent event(byKey ? QContextMenuEvent::Keyboard : QContextMenuEvent::Mouse, pos,
                                field_->mapToGlobal(pos));
        QApplication::sendEvent(field_, &event);
    }

    void Resize() {
        const QSize size(random_.Between(120, 1400), random_.Between(100, 1000));
        Describe(QStringLiteral("resize to %1x%2").arg(size.width()).arg(size.height()));
        form_->resize(size);
    }

    void SendRandomEvent() {
        const int kind = random_.Below(100);
        if (kind < 47)
            RandomKey();
        else if (kind < 57)
            Paste();
        else if (kind < 88)
            RandomMouse();
        else if (kind < 93)
            Wheel();
        else if (kind < 96)
            ContextMenu();
        else if (kind < 99)
            Resize();
        else
            Key(Qt::Key_Escape, {}, QString(), QStringLiteral("Escape"));
    }

    TRandom random_;
    const std::uint64_t seed_;
    const int events_;
    const bool trace_;
    std::unique_ptr<TMainForm> form_;
    TMaskEdit* field_ = nullptr;
    std::array<TCheckListBox*, kByteCount> lists_{};
    int event_ = 0;
    QString description_;
    QStringList pendingBoxes_;  // texts of the boxes shown since the last change
    QString menuChoice_;        // the text of the entry to choose; none closes the menu
    int changes_ = 0, maxChanges_ = 0;
    bool typing_ = false;     // the event is a key that can only type
    bool listPaste_ = false;  // the event is a paste key in a list
    std::u32string before_;   // the field's text before the event
    int totalChanges_ = 0, totalBoxes_ = 0, windowsClosed_ = 0;
};

// QtTest warns about every synthetic event a widget leaves unaccepted; for random events
// that is most of them, and says nothing.
void QuietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg &&
        (message.contains(QLatin1String("not accepted by receiving widget")) ||
         message.contains(QLatin1String("propagateSizeHints")) ||
         message.startsWith(QLatin1String("This plugin does not support")) ||
         message.contains(QLatin1String("OpenType support missing"))))
        return;
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

}  // namespace

int main(int argc, char* argv[]) {
    std::uint64_t seed = 1;
    int events = 2000;
    bool trace = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--seed") && i + 1 < argc) {
            seed = std::strtoull(argv[++i], nullptr, 10);
        } else if (!std::strcmp(argv[i], "--events") && i + 1 < argc) {
            events = std::atoi(argv[++i]);
        } else if (!std::strcmp(argv[i], "--trace")) {
            trace = true;
        } else {
            std::fprintf(stderr, "usage: %s [--seed N] [--events N] [--trace]\n", argv[0]);
            return 2;
        }
    }
    // Offscreen unless told otherwise, so that the replay line of a failure runs as printed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(QuietHandler);
    QApplication application(argc, argv);
    TSoak soak(seed, events, trace);
    return soak.Run();
}
