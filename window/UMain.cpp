#include "UMain.h"

#include <QEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QScrollBar>
#include <QShortcut>
#include <stdexcept>
#include <string>

#include "Anchors.h"
#include "CheckListBox.h"
#include "ClassicStyle.h"
#include "FormScaling.h"
#include "MaskEdit.h"
#include "MessageBox.h"
#include "StatusCodec.h"
#include "WindowPlacement.h"
#include "ui_UMain.h"

namespace {

// Fonts by their Windows names first, then Debian fonts with the same line height; the
// condensed face keeps the longest line texts inside their lists.
const QStringList kWindowFontFamilies{QStringLiteral("MS Sans Serif"),
                                      QStringLiteral("DejaVu Sans Condensed"),
                                      QStringLiteral("DejaVu Sans")};
constexpr int kWindowFontHeight = 11;  // character height in pixels: 8 pt at 96 DPI
const QStringList kFieldFontFamilies{QStringLiteral("Courier New"),
                                     QStringLiteral("Liberation Mono")};
constexpr int kFieldFontHeight = 15;  // 11 pt at 96 DPI
constexpr int kScrollStep = 8;        // pixels per click on a scroll bar arrow
// Where the window opens when the screen has room for it there; a form description gives a
// top-level widget only its size.
constexpr QPoint kDesignedPosition{338, 205};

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

}  // namespace

TMainForm::TMainForm(QWidget* parent, int screenDpi)
    : QWidget(parent), ui(std::make_unique<Ui::TMainForm>()) {
    const int dpi = screenDpi > 0 ? screenDpi : logicalDpiY();
    // The window's font comes before its controls, so that each is created in it instead of
    // being laid out in the default font first and again after a change.
    setFont(FontOf(kWindowFontFamilies, formscaling::ScaledFontHeight(kWindowFontHeight, dpi)));
    ui->setupUi(this);
    FormCreate();  // as soon as the controls exist: everything below reaches the lists by it
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);

    auto* classic = new TClassicStyle();
    classic->setParent(this);
    QScrollBar* scrollBar = ui->ScrollBox1->verticalScrollBar();
    scrollBar->setStyle(classic);
    scrollBar->setSingleStep(kScrollStep);
    for (TCheckListBox* list : ByteBoxes) {
        list->setStyle(classic);
        list->installEventFilter(this);
    }

    fillLists();
    describeLists();
    applyFonts(dpi);
    move(placement::OnScreen(*this, kDesignedPosition));  // with the window's final size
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
    for (TCheckListBox* list : ByteBoxes)
        connect(list, &TCheckListBox::clickCheck, this, &TMainForm::CheckListBox1ClickCheck);
    // Mouse-up only on the list of byte 1: see CheckListBox1MouseUp.
    connect(ui->CheckListBox1, &TCheckListBox::mouseUp, this, &TMainForm::CheckListBox1MouseUp);

    ui->MaskEdit1->setFocus();
}

TMainForm::~TMainForm() = default;

void TMainForm::fillLists() {
    for (int n = 1; n <= status::kByteCount; ++n) {
        QStringList texts;
        for (const std::string_view line : status::StatusLayout(n).lines)
            texts << QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
        ByteBoxes[static_cast<std::size_t>(n - 1)]->setLines(texts);
    }
}

void TMainForm::describeLists() {
    for (int n = 1; n <= status::kByteCount; ++n) {
        TCheckListBox* list = ByteBoxes[static_cast<std::size_t>(n - 1)];
        const std::string_view heading = status::StatusLayout(n).heading;
        list->setAccessibleName(
            QStringLiteral("Байт %1, %2")
                .arg(n)
                .arg(QString::fromUtf8(heading.data(), static_cast<qsizetype>(heading.size()))));
        for (int line = 0; line < list->count(); ++line)
            list->item(line)->setData(Qt::AccessibleDescriptionRole,
                                      QStringLiteral("бит %1").arg(status::BitOfLine(line)));
    }
}

void TMainForm::applyFonts(int screenDpi) {
    using namespace formscaling;
    ui->MaskEdit1->setFont(
        FontOf(kFieldFontFamilies, ScaledFontHeight(kFieldFontHeight, screenDpi)));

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

status::TMessageReceiver TMainForm::conversionErrors() {
    return
        [this](const std::string& message) { ShowMessage(QString::fromStdString(message), this); };
}

void TMainForm::FormCreate() {
    ByteBoxes = {ui->CheckListBox1, ui->CheckListBox2, ui->CheckListBox3,
                 ui->CheckListBox4, ui->CheckListBox5, ui->CheckListBox6};
}

TCheckListBox* TMainForm::ByteBox(int byteNumber, int line) const {
    // The codec asks only for bytes 1..6 and lines 0..7, which every list has; the check stays
    // so that a wrong index is reported like any other conversion error, never read past.
    if (byteNumber < 1 || byteNumber > status::kByteCount)
        throw std::out_of_range("Byte index out of bounds (" + std::to_string(byteNumber) + ")");
    TCheckListBox* list = ByteBoxes[static_cast<std::size_t>(byteNumber - 1)];
    if (!list || line < 0 || line >= list->count())
        throw std::out_of_range("List index out of bounds (" + std::to_string(line) + ")");
    return list;
}

bool TMainForm::Checked(int byteNumber, int line) const {
    return ByteBox(byteNumber, line)->checked(line);
}

void TMainForm::SetChecked(int byteNumber, int line, bool checked) {
    ByteBox(byteNumber, line)->setChecked(line, checked);
}

void TMainForm::Button1Click() {
    close();
}

void TMainForm::MaskEdit1KeyDown(int& key, Qt::KeyboardModifiers) {
    // The template has no position to delete: refuse the deleting keys whatever the modifiers.
    if (key == Qt::Key_Backspace || key == Qt::Key_Delete) key = 0;
}

void TMainForm::MaskEdit1KeyPress(char32_t& key) {
    // A digit is typed in upper case; any other character as 0.
    const int digit = status::HexDigitValue(key);
    key = static_cast<char32_t>(status::HexDigit(digit < 0 ? 0u : static_cast<unsigned>(digit)));
}

void TMainForm::MaskEdit1Change() {
    status::ReadStatusText(ui->MaskEdit1->plainText().toStdU32String(), *this, conversionErrors());
}

void TMainForm::CheckListBox1ClickCheck() {
    const std::u32string text = status::WriteStatusText(*this, conversionErrors());
    ui->MaskEdit1->setEditText(QString::fromStdU32String(text));
}

void TMainForm::CheckListBox1MouseUp(Qt::MouseButton, Qt::KeyboardModifiers, QPoint) {
    // Only the list of byte 1 has this handler (see the constructor): the window has always
    // behaved so, and users of lists 2 to 6 rely on Space toggling the line last clicked.
    // No line of this list stays highlighted after a click: the selection and the current
    // line both go, so the next arrow key starts from the top.
    if (auto* list = qobject_cast<QAbstractItemView*>(sender())) list->selectionModel()->clear();
}
