/*
 * Plays a row's actions on a real form by sending it Qt test events, and reads the form's state
 * back as UTF-8. Open builds the form and the message catcher that the other methods use, so it
 * comes first, and Close drops both. Keys go to the widget that has the focus at that moment,
 * mouse events to the field or to a list's viewport. After sending input the methods wait in
 * Settle, so that the next action meets a window at rest.
 */
#include "QtWindowDriver.h"

#include <QClipboard>
#include <QMenu>
#include <QScrollArea>

#include "FieldDriving.h"
#include "FieldMenuText.h"
#include "FormFixture.h"

namespace {

// The length is passed along, so a zero character inside the text does not cut it short.
QString FromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string ToUtf8(const QString& text) {
    return text.toUtf8().toStdString();
}

Qt::MouseButton QtButton(behaviour::TButton button) {
    return button == behaviour::TButton::Right ? Qt::RightButton : Qt::LeftButton;
}

// The key as X11 delivers it to Qt: Shift+Tab arrives as Backtab, the keypad's Enter as Enter
// with the keypad modifier.
std::pair<Qt::Key, Qt::KeyboardModifiers> QtKey(const std::string& name, unsigned modifiers) {
    Qt::KeyboardModifiers qtModifiers;
    if (modifiers & behaviour::kShift) qtModifiers |= Qt::ShiftModifier;
    if (modifiers & behaviour::kCtrl) qtModifiers |= Qt::ControlModifier;
    if (modifiers & behaviour::kAlt) qtModifiers |= Qt::AltModifier;
    // IsKeyName has let through just A to Z as single characters, and Qt numbers these keys in
    // sequence: "C" gives Key_A + 2, which is Key_C.
    if (name.size() == 1) return {Qt::Key(Qt::Key_A + (name[0] - 'A')), qtModifiers};
    // Holds the keys that need nothing but a lookup. "Enter" is the main key, Key_Return in Qt;
    // the keypad's Enter and Tab depend on modifiers and are handled below.
    static const std::pair<const char*, Qt::Key> kKeys[]{{"Left", Qt::Key_Left},
                                                         {"Right", Qt::Key_Right},
                                                         {"Up", Qt::Key_Up},
                                                         {"Down", Qt::Key_Down},
                                                         {"Home", Qt::Key_Home},
                                                         {"End", Qt::Key_End},
                                                         {"PageUp", Qt::Key_PageUp},
                                                         {"PageDown", Qt::Key_PageDown},
                                                         {"Backspace", Qt::Key_Backspace},
                                                         {"Delete", Qt::Key_Delete},
                                                         {"Insert", Qt::Key_Insert},
                                                         {"Enter", Qt::Key_Return},
                                                         {"Escape", Qt::Key_Escape},
                                                         {"Space", Qt::Key_Space},
                                                         {"LeftBracket", Qt::Key_BracketLeft},
                                                         {"CopyKey", Qt::Key_Copy},
                                                         {"PasteKey", Qt::Key_Paste}};
    if (name == "KeypadEnter") return {Qt::Key_Enter, qtModifiers | Qt::KeypadModifier};
    if (name == "Tab")
        return {(modifiers & behaviour::kShift) ? Qt::Key_Backtab : Qt::Key_Tab, qtModifiers};
    for (const auto& [keyName, key] : kKeys)
        if (name == keyName) return {key, qtModifiers};
    // qFatal ends the program, which is why no value is returned here.
    qFatal("no Qt key for %s", name.c_str());
}

}  // namespace

TQtWindowDriver::TQtWindowDriver() = default;
TQtWindowDriver::~TQtWindowDriver() = default;

void TQtWindowDriver::Open(const std::optional<std::string>& start) {
    // Cleared before the form exists, so the new form starts with an empty clipboard.
    QGuiApplication::clipboard()->clear();
    form_ = std::make_unique<TFormFixture>();
    if (start) form_->field()->setEditText(FromUtf8(*start));
    // Made last, after the start text is in the field, so it records what the actions bring about.
    catcher_ = std::make_unique<TMessageCatcher>();
}

void TQtWindowDriver::Close() {
    // Undoes Open in reverse order. Methods that use form_ or catcher_ need a new Open after this.
    catcher_.reset();
    form_.reset();
}

void TQtWindowDriver::Settle() {
    // A window that stays inactive shows in the row's focus and field; no need to fail here.
    (void)QTest::qWaitFor(
        [this] {
            // Settled means that no modal box is up and the form is active. A form that is no
            // longer visible counts as settled too; otherwise an action that closes the window
            // would wait the full five seconds.
            return !QApplication::activeModalWidget() &&
                   (!form_->form->isVisible() || QApplication::activeWindow() == form_->form.get());
        },
        5000);
}

void TQtWindowDriver::TypeText(const std::string& text) {
    // Goes through whole code points, so a character that takes two UTF-16 units is still typed as
    // one key.
    for (const char32_t ch : FromUtf8(text).toStdU32String()) {
        // Looked up again for each character, because the one before may have moved the focus.
        // With no focused widget the form itself gets the key.
        QWidget* target = QApplication::focusWidget();
        if (!target) target = form_->form.get();
        // A character outside ASCII arrives with no key code, as from a keyboard layout that
        // QTest does not know.
        if (ch < 0x80)
            QTest::keyClick(target, char(ch));
        else
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown,
                                QString::fromStdU32String(std::u32string(1, ch)), {});
        // Waiting inside the loop lets a message box opened by one character go away before the
        // next is typed.
        Settle();
    }
}

void TQtWindowDriver::Key(const std::string& name, unsigned modifiers) {
    QWidget* target = QApplication::focusWidget();
    if (!target) target = form_->form.get();
    const auto [key, qtModifiers] = QtKey(name, modifiers);
    // Shift+Tab has become Key_Backtab by now, with Shift still among the modifiers.
    if (key == Qt::Key_Copy || key == Qt::Key_Paste)  // keys without a text, unknown to keyClick
        QTest::sendKeyEvent(QTest::Click, target, key, QString(), qtModifiers);
    else
        QTest::keyClick(target, key, qtModifiers);
    Settle();
}

void TQtWindowDriver::ClickFieldCell(int cell) {
    TMaskEdit* field = form_->field();
    QTest::mouseClick(field, Qt::LeftButton, {}, cellPoint(field, cell));
    Settle();
}

void TQtWindowDriver::DragInField(int fromCell, int toBoundary) {
    drag(form_->field(), fromCell, toBoundary);
    Settle();
}

// A user scrolls a list into view before clicking it.
static TCheckListBox* ShownList(const TFormFixture& form, int byteNumber) {
    TCheckListBox* list = form.list(byteNumber);
    form.control<QScrollArea>("ScrollBox1")->ensureWidgetVisible(list, 0, 0);
    return list;
}

void TQtWindowDriver::ClickLineBox(int byteNumber, int line, behaviour::TButton button) {
    TCheckListBox* list = ShownList(*form_, byteNumber);
    // A list view receives its mouse events through its viewport, so the click goes there and not
    // to the list itself.
    QTest::mouseClick(list->viewport(), QtButton(button), {}, list->checkColumn(line).center());
    Settle();
}

void TQtWindowDriver::ClickLineText(int byteNumber, int line, behaviour::TButton button) {
    TCheckListBox* list = ShownList(*form_, byteNumber);
    // The rectangle is in the viewport's coordinates, like the click below, which aims at its
    // middle.
    const QRect r = list->visualItemRect(list->item(line));
    QTest::mouseClick(list->viewport(), QtButton(button), {},
                      QPoint(r.left() + r.width() / 2, r.center().y()));
    Settle();
}

void TQtWindowDriver::DoubleClickLineBox(int byteNumber, int line) {
    TCheckListBox* list = ShownList(*form_, byteNumber);
    const QPoint box = list->checkColumn(line).center();
    // The pointer's double click: a press and release, then the second press, which Qt
    // delivers as the double click, and its release.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, box);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, box);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, box);
    Settle();
}

void TQtWindowDriver::SetClipboard(const std::string& text) {
    // Nothing is sent to the window, so there is no need to wait for it.
    QGuiApplication::clipboard()->setText(FromUtf8(text));
}

void TQtWindowDriver::ContextMenu(behaviour::TMenuCommand command) {
    // The view's length is not passed on: fromUtf8 reads up to a terminating zero, so the texts in
    // the menu table have to end in one.
    const QString item = QString::fromUtf8(behaviour::FieldMenuText(command).data());
    chooseFromContextMenu(form_->field(), item);
    // A window manager gives the window back its activation, and the field its focus, when
    // the menu closes; offscreen there is none.
    if (form_->form->isVisible() && QApplication::activeWindow() != form_->form.get())
        form_->form->activateWindow();
    Settle();
}

void TQtWindowDriver::ListContextMenu(int byteNumber, behaviour::TListMenuCommand command) {
    TCheckListBox* list = ShownList(*form_, byteNumber);
    const QString item = command == behaviour::TListMenuCommand::CopyState
                             ? QStringLiteral("Копировать состояние")
                             : QStringLiteral("Вставить значение");
    // Polls until the menu is up, so that a late menu cannot be left open to block the test.
    QTimer poll;
    // The lambda refers to poll and item by reference. Both live until this method returns, which
    // is after Settle, and the connection ends with poll.
    QObject::connect(&poll, &QTimer::timeout, list, [&poll, &item] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // The menu is not up yet; the next tick looks again.
        if (!menu) return;
        // Stopped before a key is sent, so the lambda does not run a second time while the chosen
        // command is at work.
        poll.stop();
        // A disabled or missing item is not made active. The menu is then closed with Escape if
        // nothing else is active, and the row's expectations show that the command did nothing.
        for (QAction* action : menu->actions())
            if (action->text() == item && action->isEnabled()) menu->setActiveAction(action);
        QTest::keyClick(menu, menu->activeAction() ? Qt::Key_Return : Qt::Key_Escape);
    });
    // Started before the events below are sent: a menu that runs its own event loop would hold up
    // sendEvent until something closes it, and the timer still fires inside that loop.
    poll.start(1);
    const QRect line = list->visualItemRect(list->item(0));
    const QPoint pos(line.left() + line.width() / 2, line.center().y());
    // The right button's click, then the menu that the platform opens for it.
    QTest::mouseClick(list->viewport(), Qt::RightButton, {}, pos);
    // The event needs the position twice, within the viewport and on the screen.
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, list->viewport()->mapToGlobal(pos));
    QApplication::sendEvent(list->viewport(), &event);
    if (form_->form->isVisible() && QApplication::activeWindow() != form_->form.get())
        form_->form->activateWindow();
    // The activation asked for just above is what this waits for; without it a form left inactive
    // by the menu would use up the whole waiting time.
    Settle();
}

bool TQtWindowDriver::IsOpen() {
    // A closed form is hidden but exists until Close, so it can still be asked.
    return form_->form->isVisible();
}

std::string TQtWindowDriver::FieldShown() {
    return ToUtf8(shown(form_->field()));
}

std::string TQtWindowDriver::FieldText() {
    return ToUtf8(form_->field()->editText());
}

unsigned TQtWindowDriver::Ticks(int byteNumber) {
    unsigned value = 0;
    for (int line = 0; line < 8; ++line)
        if (form_->list(byteNumber)->checked(line)) value |= 0x80u >> line;
    return value;
}

std::string TQtWindowDriver::FocusName() {
    const QWidget* focused = QApplication::focusWidget();
    // The table's focus column holds object names, so renaming a control in the form breaks its
    // rows. A focused widget without a name gives an empty text, just as no focus does.
    return focused ? ToUtf8(focused->objectName()) : std::string();
}

std::vector<behaviour::TMessage> TQtWindowDriver::Messages() {
    std::vector<behaviour::TMessage> messages;
    // texts and titles run in parallel: entry i of both belongs to the same box. They can be read
    // after the window has closed, as the catcher stays until Close.
    for (qsizetype i = 0; i < catcher_->texts.size(); ++i)
        messages.push_back({ToUtf8(catcher_->texts[i]), ToUtf8(catcher_->titles[i])});
    return messages;
}

std::string TQtWindowDriver::Clipboard() {
    return ToUtf8(QGuiApplication::clipboard()->text());
}
