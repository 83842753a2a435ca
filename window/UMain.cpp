#include "UMain.h"

#include <QClipboard>
#include <QEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <algorithm>
#include <string>

#include "AccessibleNames.h"
#include "Anchors.h"
#include "Announcer.h"
#include "CheckListBox.h"
#include "ClassicStyle.h"
#include "FormFacts.h"
#include "FormPlacement.h"
#include "FormScaling.h"
#include "MaskEdit.h"
#include "MessageBox.h"
#include "WindowPlacement.h"
#include "ui_UMain.h"

namespace {

QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The designed face first, then its fallbacks.
template <std::size_t N>
QStringList FamiliesOf(const formfacts::TFontFact& font,
                       const std::array<std::string_view, N>& fallbacks) {
    QStringList families{FromUtf8(font.name)};
    for (const std::string_view fallback : fallbacks) families << FromUtf8(fallback);
    return families;
}

// Only the families this system has: asking for one it lacks costs a search of all fonts for
// a substitute, and the next family in the list is taken anyway. (QFontDatabase::hasFamily
// would ask fontconfig for aliases, which costs as much.)
QFont FontOf(const QStringList& families, int pixelHeight) {
    // The installed families do not change while the program runs: listed once, not per font.
    static const QStringList installed = QFontDatabase::families();
    QStringList present;
    for (const QString& family : families)
        if (installed.contains(family, Qt::CaseInsensitive)) present << family;
    QFont font;
    font.setFamilies(present.isEmpty() ? families : present);
    font.setPixelSize(pixelHeight);
    return font;
}

// Whether the font's own face has every character of the texts, so that no other face need be
// merged in for them.
bool FaceHasAll(const QFont& font, const QStringList& texts) {
    const QFontMetrics metrics(font);
    for (const QString& text : texts)
        for (const char32_t c : text.toUcs4())
            if (!metrics.inFontUcs4(c)) return false;
    return true;
}

QStringList LineTexts() {
    QStringList texts;
    for (int n = 1; n <= status::kByteCount; ++n)
        for (const std::string_view line : status::StatusLayout(n).lines) texts << FromUtf8(line);
    return texts;
}

// The window's one key table: the Windows virtual-key code of a Qt key, which the form's core
// takes; 0 for a key that has none (as such a key, Qt's codes of punctuation would be read as
// other keys there).
int VirtualKeyOf(int key) {
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z))
        return key;  // the same codes in both
    // A keyboard's Copy key; Sun's keyboards send it as F16.
    if (key == Qt::Key_Copy || key == Qt::Key_F16) return form::kKeyCopy;
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return 0x70 + (key - Qt::Key_F1);
    switch (key) {
        case Qt::Key_Cut:
            return form::kKeyCut;
        case Qt::Key_Paste:
            return form::kKeyPaste;
        case Qt::Key_Backspace:
            return form::kVkBack;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return 0x09;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return 0x0D;
        case Qt::Key_Escape:
            return 0x1B;
        case Qt::Key_Space:
            return 0x20;
        case Qt::Key_PageUp:
            return 0x21;
        case Qt::Key_PageDown:
            return 0x22;
        case Qt::Key_End:
            return 0x23;
        case Qt::Key_Home:
            return 0x24;
        case Qt::Key_Left:
            return 0x25;
        case Qt::Key_Up:
            return 0x26;
        case Qt::Key_Right:
            return 0x27;
        case Qt::Key_Down:
            return 0x28;
        case Qt::Key_Insert:
            return 0x2D;
        case Qt::Key_Delete:
            return form::kVkDelete;
        default:
            return 0;
    }
}

form::TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers) {
    form::TShiftState shift = 0;
    if (modifiers & Qt::ShiftModifier) shift |= form::ssShift;
    if (modifiers & Qt::AltModifier) shift |= form::ssAlt;
    if (modifiers & Qt::ControlModifier) shift |= form::ssCtrl;
    return shift;
}

form::TMouseButton MouseButtonOf(Qt::MouseButton button) {
    switch (button) {
        case Qt::RightButton:
            return form::TMouseButton::mbRight;
        case Qt::MiddleButton:
            return form::TMouseButton::mbMiddle;
        default:
            return form::TMouseButton::mbLeft;
    }
}

QString FromUtf32(std::u32string_view text) {
    return QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

struct TMainForm::TFieldHandler final : IMaskEditHandler {
    explicit TFieldHandler(form::TFormCore& core) : core(core) {}
    void CharacterTyped(char32_t character) override { core.FieldCharacter(character); }
    void Pressed(std::span<const int> boundaries, int x) override {
        core.FieldPress(boundaries, x);
    }
    void Dragged(std::span<const int> boundaries, int x) override {
        core.FieldDragTo(boundaries, x);
    }
    void SelectRange(std::size_t start, std::size_t end) override { core.FieldSelect(start, end); }
    void SelectAll() override { core.FieldSelectAll(); }
    void PasteText(std::u32string_view text) override { core.FieldPasteText(text); }
    void BlankSelection() override { core.FieldClear(); }
    void WriteText(std::u32string_view text) override { core.WriteField(text); }

    form::TFormCore& core;
};

TMainForm::TMainForm(QWidget* parent, int screenDpi)
    : QWidget(parent), ui(std::make_unique<Ui::TMainForm>()) {
    const int dpi = screenDpi > 0 ? screenDpi : logicalDpiY();
    // The window's font comes before its controls, so that each is created in it instead of
    // being laid out in the default font first and again after a change.
    QFont windowFont =
        FontOf(FamiliesOf(formfacts::kWindowFont, formfacts::kWindowFontFallbacks),
               formscaling::ScaledFontHeight(formfacts::kWindowFont.PixelSize(), dpi));
    // The window's own texts in a face that has all their characters need no other face: a
    // font that may merge others in asks fontconfig for its fallback faces at its first use
    // for Cyrillic, in each weight (some 2.5 million instructions each, before the first paint).
    windowFont.setStyleStrategy(QFont::NoFontMerging);
    if (!FaceHasAll(windowFont, LineTexts())) windowFont.setStyleStrategy(QFont::PreferDefault);
    setFont(windowFont);
    ui->setupUi(this);
    if (font().styleStrategy() & QFont::NoFontMerging) {
        QStringList captions;
        for (const QGroupBox* box : findChildren<QGroupBox*>()) captions << box->title();
        for (const QLabel* label : findChildren<QLabel*>()) captions << label->text();
        for (const QAbstractButton* button : findChildren<QAbstractButton*>())
            captions << button->text();
        if (!FaceHasAll(font(), captions)) {
            windowFont.setStyleStrategy(QFont::PreferDefault);
            setFont(windowFont);
        }
    }
    lists_ = {ui->CheckListBox1, ui->CheckListBox2, ui->CheckListBox3,
              ui->CheckListBox4, ui->CheckListBox5, ui->CheckListBox6};
    // The core starts from the field as the form designs it.
    core_ = std::make_unique<form::TFormCore>(static_cast<form::IFormView&>(*this),
                                              ui->MaskEdit1->editMask().toStdU32String(),
                                              ui->MaskEdit1->editText().toStdU32String());
    fieldHandler_ = std::make_unique<TFieldHandler>(*core_);
    ui->MaskEdit1->setHandler(fieldHandler_.get());
    ui->MaskEdit1->showModel(core_->Field());
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);

    auto* classic = new TClassicStyle();
    classic->setParent(this);
    QScrollBar* scrollBar = ui->ScrollBox1->verticalScrollBar();
    scrollBar->setStyle(classic);
    scrollBar->setSingleStep(formfacts::kScrollStep);
    for (int n = 1; n <= status::kByteCount; ++n) {
        ByteBox(n)->setStyle(classic);
        ByteBox(n)->installEventFilter(this);
    }
    ui->Button1->installEventFilter(this);
    ui->MaskEdit1->installEventFilter(this);

    fillLists();
    describeLists();
    const formgeometry::TDesignedForm designed = designedForm();
    const formscaling::TGeometryScale scale = applyFonts(dpi);
    ui->Label2->adjustSize();  // a label is as wide as its caption in whatever font it got
    new TAnchors(this);
    // Only now, with the anchors taken from the designed sizes, do the scroll box's contents
    // start following its width.
    ui->ScrollBox1->setWidgetResizable(true);
    const formgeometry::TSize least =
        formgeometry::MinimumClientSize(designed, scale, 2 * ui->ScrollBox1->frameWidth());
    setMinimumSize(least.width, least.height);
    // With the window's final size; where the screen is smaller, the anchors lay it out as
    // for a user's resize.
    placement::KeepOnScreen(*this, QPoint(formfacts::kDesignedLeft, formfacts::kDesignedTop));

    connect(ui->Button1, &QPushButton::clicked, this, [this] { core_->Button1Click(); });
    for (int n = 1; n <= status::kByteCount; ++n) {
        TCheckListBox* list = ByteBox(n);
        list->setOnToggle([this, n](int line) { core_->LineToggled(n, line); });
        list->setOnPress([this, n, list](int line, int x, Qt::MouseButton button) {
            core_->ListPress(n, line, x, list->checkBoxWidth(), MouseButtonOf(button));
        });
        QList<TCheckListBox::TMenuCommand> commands;
        for (const form::TListMenuEntry& entry : form::kListMenu)
            commands.append({FromUtf8(entry.text), [this, n, command = entry.command] {
                                 core_->ListCommand(n, command, ClipboardText());
                             }});
        list->setMenuCommands(commands);
        connect(list, &TCheckListBox::mouseUp, this,
                [this, n](Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pos) {
                    core_->ListMouseUp(n, MouseButtonOf(button), ShiftStateOf(shift), pos.x(),
                                       pos.y());
                });
    }

    QList<TMaskEdit::TMenuCommand> fieldMenu;
    for (const form::TFieldMenuEntry& entry : form::kFieldMenu) {
        if (entry.command == form::TFieldMenuCommand::Separator) {
            fieldMenu.append(TMaskEdit::TMenuCommand{});
            continue;
        }
        const form::TFieldMenuCommand command = entry.command;
        fieldMenu.append({FromUtf8(entry.text),
                          [this, command] {
                              return core_->FieldMenuEnabled(
                                  command, form::FieldMenuReadsClipboard(command) &&
                                               !ClipboardText().empty());
                          },
                          [this, command] {
                              core_->FieldMenu(command, form::FieldMenuReadsClipboard(command)
                                                            ? ClipboardText()
                                                            : std::u32string());
                          }});
    }
    ui->MaskEdit1->setMenuCommands(fieldMenu);

    announcer_ = new TAnnouncer(this);

    ui->MaskEdit1->setFocus();
}

TMainForm::~TMainForm() {
    // The field outlives the core's handler by a moment: it must not reach it.
    ui->MaskEdit1->setHandler(nullptr);
}

void TMainForm::fillLists() {
    for (int n = 1; n <= status::kByteCount; ++n) {
        QStringList texts;
        for (const std::string_view line : status::StatusLayout(n).lines)
            texts << QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
        ByteBox(n)->setLines(texts);
    }
}

void TMainForm::describeLists() {
    for (int n = 1; n <= status::kByteCount; ++n) {
        TCheckListBox* list = ByteBox(n);
        list->setAccessibleName(QString::fromStdString(form::ListAccessibleName(n)));
        for (int line = 0; line < list->count(); ++line)
            list->item(line)->setData(
                Qt::AccessibleDescriptionRole,
                QString::fromStdString(form::LineAccessibleDescription(line)));
    }
    // The caption above the list of byte 4 labels it, and a screen reader reads a list by its
    // label: the label says what the list's name says, as the group boxes' lists are read.
    ui->Label2->setAccessibleName(ui->CheckListBox4->accessibleName());
}

formgeometry::TDesignedForm TMainForm::designedForm() const {
    const auto rect = [](const QWidget* control) {
        const QRect g = control->geometry();
        return formgeometry::TRect{g.x(), g.y(), g.width(), g.height()};
    };
    int tallestList = 0;
    for (const TCheckListBox* list : lists_) tallestList = std::max(tallestList, list->height());
    return {{width(), height()},
            rect(ui->GroupBox1),
            rect(ui->Button1),
            rect(ui->ScrollBox1),
            tallestList};
}

formscaling::TGeometryScale TMainForm::applyFonts(int screenDpi) {
    using namespace formscaling;
    QFont fieldFont = FontOf(FamiliesOf(formfacts::kFieldFont, formfacts::kFieldFontFallbacks),
                             ScaledFontHeight(formfacts::kFieldFont.PixelSize(), screenDpi));
    // Any text may be pasted into the field: it keeps other faces for what its own lacks.
    fieldFont.setStyleStrategy(QFont::PreferDefault);
    ui->MaskEdit1->setFont(fieldFont);

    const TGeometryScale scale = GeometryScale(fontMetrics().height());
    if (scale.IsIdentity()) return scale;
    const auto scaled = [scale](const QRect& r) {
        return QRect(scale(r.x()), scale(r.y()), scale(r.width()), scale(r.height()));
    };
    for (QWidget* control : findChildren<QWidget*>())
        if (control->property("anchors").isValid())
            control->setGeometry(scaled(control->geometry()));
    ui->ScrollBox1Contents->setMinimumHeight(scale(ui->ScrollBox1Contents->minimumHeight()));
    ui->ScrollBox1Contents->resize(scale(ui->ScrollBox1Contents->width()),
                                   scale(ui->ScrollBox1Contents->height()));
    resize(scale(width()), scale(height()));
    return scale;
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
    const int byteNumber = ByteNumberOf(watched);
    if (event->type() == QEvent::FocusIn && byteNumber > 0) core_->ListFocused(byteNumber);
    if (event->type() == QEvent::KeyPress) {
        // Every control's keys go to the core before the control has them.
        const auto* key = static_cast<QKeyEvent*>(event);
        const form::TFocus focus = byteNumber > 0             ? form::TFocus::List
                                   : watched == ui->MaskEdit1 ? form::TFocus::Field
                                                              : form::TFocus::Button;
        const std::u32string text = key->text().toStdU32String();
        const form::TKeyOutcome outcome =
            core_->Key(focus, byteNumber, VirtualKeyOf(key->key()), ShiftStateOf(key->modifiers()),
                       text.empty() ? 0 : text.front());
        if (outcome == form::TKeyOutcome::PasteWanted)
            core_->Paste(focus, byteNumber, ClipboardText());
        if (outcome != form::TKeyOutcome::Ignored) return true;
    }
    return QWidget::eventFilter(watched, event);
}

TCheckListBox* TMainForm::ByteBox(int byteNumber) const {
    return lists_.at(static_cast<std::size_t>(byteNumber - 1));
}

int TMainForm::ByteNumberOf(const QObject* control) const {
    for (int n = 1; n <= status::kByteCount; ++n)
        if (ByteBox(n) == control) return n;
    return 0;
}

void TMainForm::ShowField(const TMaskText& field) {
    ui->MaskEdit1->showModel(field);
}

void TMainForm::FieldChanged() {
    ui->MaskEdit1->reportChange();
}

void TMainForm::ShowCheck(int byteNumber, int line, bool checked) {
    ByteBox(byteNumber)->setChecked(line, checked);
}

void TMainForm::ShowListSelection(int byteNumber, int current, bool selected) {
    ByteBox(byteNumber)->setCurrentLine(current, selected);
}

void TMainForm::ScrollListIntoView(int byteNumber) {
    ui->ScrollBox1->ensureWidgetVisible(ByteBox(byteNumber), 0, 0);
}

void TMainForm::ShowMessage(const std::string& utf8) {
    // Gives the focus back to this window once the box is closed.
    ::ShowMessage(QString::fromStdString(utf8), this);
}

void TMainForm::SetClipboard(std::u32string_view text) {
    QGuiApplication::clipboard()->setText(FromUtf32(text));
}

std::u32string TMainForm::ClipboardText() const {
    return QGuiApplication::clipboard()->text().toStdU32String();
}

void TMainForm::Announce(std::u32string_view text) {
    announcer_->announce(FromUtf32(text));
}

void TMainForm::Close() {
    close();
}
