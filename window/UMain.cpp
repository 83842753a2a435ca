#include "UMain.h"

#include <QClipboard>
#include <QEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScrollBar>
#include <QShortcut>
#include <string>

#include "AccessibleNames.h"
#include "Anchors.h"
#include "Announcer.h"
#include "CheckListBox.h"
#include "ClassicStyle.h"
#include "FormCore.h"
#include "FormFacts.h"
#include "FormLogic.h"
#include "FormScaling.h"
#include "MaskEdit.h"
#include "MessageBox.h"
#include "StatusReport.h"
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

// The Windows virtual-key code of a Qt key, which the form's logic takes; 0 for a key that
// has none (such a key never reaches the handler, as Qt's codes of punctuation would be read
// as other keys there).
int VirtualKeyOf(int key) {
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z))
        return key;  // the same codes in both
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return 0x70 + (key - Qt::Key_F1);
    switch (key) {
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

class TFieldAdapter final : public form::IStatusField {
public:
    explicit TFieldAdapter(TMaskEdit& edit) : edit_(edit) {}
    std::u32string PlainText() const override { return edit_.plainText().toStdU32String(); }
    void SetEditText(std::u32string_view text) override {
        edit_.setEditText(QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size())));
    }

private:
    TMaskEdit& edit_;
};

class TListAdapter final : public form::IFlagList {
public:
    TListAdapter() = default;
    explicit TListAdapter(TCheckListBox* list) : list_(list) {}
    TCheckListBox* List() const { return list_; }
    int Count() const override { return list_->count(); }
    bool Checked(int line) const override { return list_->checked(line); }
    void SetChecked(int line, bool checked) override { list_->setChecked(line, checked); }
    // The selection and the current line both go.
    void ClearSelection() override { list_->selectionModel()->clear(); }

private:
    TCheckListBox* list_ = nullptr;
};

}  // namespace

struct TMainForm::TAdapters {
    TFieldAdapter field;
    std::array<TListAdapter, status::kByteCount> lists;
};

TMainForm::TMainForm(QWidget* parent, int screenDpi)
    : QWidget(parent), ui(std::make_unique<Ui::TMainForm>()) {
    const int dpi = screenDpi > 0 ? screenDpi : logicalDpiY();
    // The window's font comes before its controls, so that each is created in it instead of
    // being laid out in the default font first and again after a change.
    setFont(FontOf(FamiliesOf(formfacts::kWindowFont, formfacts::kWindowFontFallbacks),
                   formscaling::ScaledFontHeight(formfacts::kWindowFont.PixelSize(), dpi)));
    ui->setupUi(this);
    adapters_ = std::make_unique<TAdapters>(TAdapters{TFieldAdapter(*ui->MaskEdit1), {}});
    logic_ = std::make_unique<form::TFormLogic>(
        adapters_->field, [this](const std::string& message) { showConversionError(message); });
    FormCreate();  // as soon as the controls exist: everything below reaches the lists by it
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

    fillLists();
    describeLists();
    applyFonts(dpi);
    // With the window's final size.
    placement::KeepOnScreen(*this, QPoint(formfacts::kDesignedLeft, formfacts::kDesignedTop));
    ui->Label2->adjustSize();  // a label is as wide as its caption in whatever font it got
    new TAnchors(this);
    // Only now, with the anchors taken from the designed sizes, do the scroll box's contents
    // start following its width.
    ui->ScrollBox1->setWidgetResizable(true);

    connect(ui->Button1, &QPushButton::clicked, this, &TMainForm::Button1Click);
    // Escape presses the close button unless the focused control keeps Escape for itself.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, ui->Button1,
            &QPushButton::click);
    ui->MaskEdit1->setOnKeyDown(
        [this](int& key, Qt::KeyboardModifiers shift) { MaskEdit1KeyDown(key, shift); });
    ui->MaskEdit1->setOnKeyPress([this](char32_t& key) { MaskEdit1KeyPress(key); });
    connect(ui->MaskEdit1, &TMaskEdit::changed, this, &TMainForm::MaskEdit1Change);
    QStringList listMenu;
    for (const form::TListMenuEntry& entry : form::kListMenu) listMenu << FromUtf8(entry.text);
    for (int n = 1; n <= status::kByteCount; ++n) {
        TCheckListBox* list = ByteBox(n);
        connect(list, &TCheckListBox::clickCheck, this, &TMainForm::CheckListBox1ClickCheck);
        connect(list, &TCheckListBox::clickCheck, this, &TMainForm::announceValue);
        // The lists' keys and context menu are the form's: see ListKeyCommand and kListMenu.
        list->setMenu(listMenu);
        connect(list, &TCheckListBox::menuChosen, this,
                [this](int entry) { listCommand(form::kListMenu.at(entry).command); });
        list->setOnKey([this](int key, Qt::KeyboardModifiers shift) {
            const auto command = form::ListKeyCommand(VirtualKeyOf(key), ShiftStateOf(shift));
            if (command) listCommand(*command);
            return command.has_value();
        });
    }
    // Mouse-up only on the list of byte 1: see CheckListBox1MouseUp.
    connect(ui->CheckListBox1, &TCheckListBox::mouseUp, this, &TMainForm::CheckListBox1MouseUp);

    announcer_ = new TAnnouncer(this);

    ui->MaskEdit1->setFocus();
}

TMainForm::~TMainForm() = default;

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

void TMainForm::applyFonts(int screenDpi) {
    using namespace formscaling;
    ui->MaskEdit1->setFont(FontOf(FamiliesOf(formfacts::kFieldFont, formfacts::kFieldFontFallbacks),
                                  ScaledFontHeight(formfacts::kFieldFont.PixelSize(), screenDpi)));

    const TGeometryScale scale = GeometryScale(fontMetrics().height());
    if (scale.IsIdentity()) return;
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
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
    // A list that receives the focus is scrolled into view, however the focus came.
    if (event->type() == QEvent::FocusIn)
        if (auto* list = qobject_cast<TCheckListBox*>(watched))
            ui->ScrollBox1->ensureWidgetVisible(list, 0, 0);
    return QWidget::eventFilter(watched, event);
}

void TMainForm::showConversionError(const std::string& message) {
    ShowMessage(QString::fromStdString(message), this);
}

void TMainForm::FormCreate() {
    // The adapters are only the lists' storage; the form's one table of them is ByteBoxes.
    auto& lists = adapters_->lists;
    lists = {TListAdapter(ui->CheckListBox1), TListAdapter(ui->CheckListBox2),
             TListAdapter(ui->CheckListBox3), TListAdapter(ui->CheckListBox4),
             TListAdapter(ui->CheckListBox5), TListAdapter(ui->CheckListBox6)};
    logic_->FormCreate({&lists[0], &lists[1], &lists[2], &lists[3], &lists[4], &lists[5]});
}

TCheckListBox* TMainForm::ByteBox(int byteNumber) const {
    // Only TListAdapters are put into the table (FormCreate).
    return static_cast<TListAdapter*>(logic_->ByteBoxes()[static_cast<std::size_t>(byteNumber - 1)])
        ->List();
}

void TMainForm::Button1Click() {
    close();
}

void TMainForm::MaskEdit1KeyDown(int& key, Qt::KeyboardModifiers shift) {
    int virtualKey = VirtualKeyOf(key);
    if (virtualKey == 0) return;
    form::TFormLogic::MaskEdit1KeyDown(virtualKey, ShiftStateOf(shift));
    if (virtualKey == 0) key = 0;
}

void TMainForm::MaskEdit1KeyPress(char32_t& key) {
    form::TFormLogic::MaskEdit1KeyPress(key);
}

void TMainForm::MaskEdit1Change() {
    logic_->MaskEdit1Change();
}

void TMainForm::CheckListBox1ClickCheck() {
    logic_->CheckListBox1ClickCheck();
}

void TMainForm::copyConditions() {
    // The report fpstatus-decode prints for the value, of the text the lists were ticked from
    // (blanks as spaces, as the conversion messages quote them).
    const std::string report =
        status::TReportText().Report(ui->MaskEdit1->plainText().toStdU32String());
    QGuiApplication::clipboard()->setText(
        QString::fromUtf8(report.data(), static_cast<qsizetype>(report.size())));
}

void TMainForm::listCommand(form::TListCommand command) {
    switch (command) {
        case form::TListCommand::CopyState:
            copyConditions();
            break;
        case form::TListCommand::PasteValue:
            logic_->PasteValue(QGuiApplication::clipboard()->text().toStdU32String());
            break;
    }
}

void TMainForm::announceValue() {
    // A screen reader says "checked" for the tick; the bytes it changed are said after it.
    announcer_->announce(ui->MaskEdit1->editText());
}

void TMainForm::CheckListBox1MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift,
                                     QPoint pos) {
    // Only the list of byte 1 is connected (see the constructor).
    for (form::IFlagList* list : logic_->ByteBoxes())
        if (static_cast<TListAdapter*>(list)->List() == sender())
            form::TFormLogic::CheckListBox1MouseUp(*list, MouseButtonOf(button),
                                                   ShiftStateOf(shift), pos.x(), pos.y());
}
