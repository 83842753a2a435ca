// The window's own controls and nothing of fpstatus: the toolkit's plain line edit, push
// button, group boxes, label, scroll area and six check lists of the 48 lines, in the form's
// places and sizes, with the toolkit's own font. What fpstatus costs beyond this is its own
// (its fonts and their checks, its controls' behaviour, the form's core); what this costs
// beyond floor.cpp is the toolkit's for these controls, the floor of any window that shows them.
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QWidget>

#include "StatusLayout.h"

namespace {

QListWidget* List(int byteNumber, QWidget* parent, QRect place) {
    auto* list = new QListWidget(parent);
    list->setGeometry(place);
    for (const std::string_view line : status::StatusLayout(byteNumber).lines) {
        auto* item = new QListWidgetItem(
            QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size())), list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    return list;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Состояние регистратора"));
    window.resize(536, 427);
    auto* fieldBox = new QGroupBox(QStringLiteral("Байты статуса"), &window);
    fieldBox->setGeometry(4, 4, 177, 45);
    auto* field = new QLineEdit(QStringLiteral("00 00 00 00 00 00"), fieldBox);
    field->setGeometry(8, 16, 161, 21);
    auto* button = new QPushButton(QStringLiteral("Закрыть"), &window);
    button->setGeometry(452, 12, 75, 25);
    auto* box = new QScrollArea(&window);
    box->setGeometry(4, 52, 525, 369);
    auto* contents = new QWidget;
    contents->resize(504, 737);
    auto* general = new QGroupBox(QStringLiteral("Общего назначения"), contents);
    general->setGeometry(5, 8, 496, 355);
    List(1, general, {8, 16, 481, 108});
    List(2, general, {8, 128, 481, 109});
    List(3, general, {8, 240, 481, 109});
    auto* label = new QLabel(QStringLiteral("Состояние переключателей"), contents);
    label->move(8, 364);
    List(4, contents, {12, 380, 481, 109});
    auto* memory = new QGroupBox(QStringLiteral("Фискальная память"), contents);
    memory->setGeometry(4, 492, 497, 245);
    List(5, memory, {8, 16, 481, 109});
    List(6, memory, {8, 128, 481, 109});
    box->setWidget(contents);
    field->setFocus();
    window.show();
    return application.exec();
}
