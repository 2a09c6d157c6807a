/*
 * Maintains the product groups through a list, a few fields and a picture. The current list row
 * drives the rest: chooseRow copies it into the fields, and refreshPicture finds the picture from
 * the code shown. Confirming and deleting go to the store and then through reload, which reads the
 * list again and refills the fields. m_newCode ties the steps together: newGroup sets it, confirm
 * hands it to the store and choosing a row puts it back to 0.
 */
#include "registers/UnitTipos.h"
#include "core/WholeNumber.h"

#include "core/FieldEvents.h"
#include "core/uMensagem.h"
#include "core/uMensagemWindow.h"
#include "platform/Dialogs.h"
#include "platform/StationPaths.h"
#include "registers/PickList.h"
#include "registers/RegisterCommon.h"
#include "registers/RegisterRules.h"
#include "ui_UnitTipos.h"

#include <QImageReader>
#include <QPixmap>

namespace T = groups::text;

TFormTipos::TFormTipos(TLogon& logon, QWidget* parent)
    : QDialog(parent)
    , ui(new ::Ui::TFormTipos)
    , m_store(logon)
{
    ui->setupUi(this);
    registers::upperCaseField(ui->codeEdit);
    registers::upperCaseField(ui->nameEdit);
    ui->nameEdit->setMaxLength(groups::GroupStore::kNameLength);
    ui->activeYes->setChecked(true);
    ui->groupList->setColumns({{QStringLiteral("CODIGO"), QStringLiteral("CODIGO"), {}},
                               {QStringLiteral("NOME"), QStringLiteral("NOME"), {}},
                               {QStringLiteral("ATIVO"), QStringLiteral("ATIVO"), {}}});
    auto* events = new FieldEvents(this);
    events->chain({ui->codeEdit, ui->nameEdit, ui->confirmButton});
    connect(ui->groupList, &PickList::userMoved, this, &TFormTipos::chooseRow);
    connect(ui->groupList, &PickList::chosen, this, &TFormTipos::chooseRow);
    connect(ui->newButton, &QPushButton::clicked, this, &TFormTipos::newGroup);
    connect(ui->deleteButton, &QPushButton::clicked, this, &TFormTipos::deleteGroup);
    connect(ui->returnButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->confirmButton, &QPushButton::clicked, this, &TFormTipos::confirm);
    connect(ui->pictureButton, &QPushButton::clicked, this, &TFormTipos::changePicture);
    reload();
}

TFormTipos::~TFormTipos() = default;

QLineEdit* TFormTipos::codeField() const { return ui->codeEdit; }
QLineEdit* TFormTipos::nameField() const { return ui->nameEdit; }
PickList* TFormTipos::groupList() const { return ui->groupList; }
bool TFormTipos::activeShown() const { return ui->activeYes->isChecked(); }
bool TFormTipos::pictureShown() const { return !ui->pictureLabel->pixmap().isNull(); }

void TFormTipos::setActive(bool active)
{
    (active ? ui->activeYes : ui->activeNo)->setChecked(true);
}

// Reads the groups again and, given a code, returns to its row. When the read fails, rows stays
// empty and so does the list. The code is searched for as a plain number: 000012 is read as 12 and
// looked up as "12", while text that is not a number skips the move.
void TFormTipos::reload(const QString& code)
{
    registers::Rows rows;
    registers::attempt([&] { rows = m_store.list(); });
    ui->groupList->setRows(std::move(rows));
    if (const auto number = readInt(code))
        ui->groupList->moveTo(u"CODIGO", QString::number(*number));
    chooseRow();
}

void TFormTipos::chooseRow()
{
    const PickList* l = ui->groupList;
    // Choosing a row gives up a proposed new code, so a later confirm passes 0 to the store.
    m_newCode = 0;
    ui->codeEdit->setText(l->currentText(u"CODIGO"));
    ui->nameEdit->setText(l->currentText(u"NOME"));
    // Only N counts as inactive; an empty flag is shown as active.
    setActive(TrimText(l->currentText(u"ATIVO")) != QLatin1String("N"));
    refreshPicture();
}

void TFormTipos::refreshPicture()
{
    // Cleared first, so each early return below leaves no picture of the group shown before.
    ui->pictureLabel->clear();
    if (TrimText(ui->codeEdit->text()).isEmpty())
        return;
    // The box itself is rewritten, so the picture name here and the code read by a later confirm
    // come from the same text.
    ui->codeEdit->setText(registers::sixDigitCode(ui->codeEdit->text()));
    const QString name = groups::GroupStore::pictureName(ui->codeEdit->text());
    if (name.isEmpty() || !station::exists(name))
        return;
    const QImage picture = QImageReader(station::path(name)).read();   // unreadable: nothing shown
    if (!picture.isNull())
        ui->pictureLabel->setPixmap(QPixmap::fromImage(picture));
}

void TFormTipos::newGroup()
{
    // Stays 1 when the next code cannot be read, so a code is proposed even then.
    qint64 next = 1;
    registers::attempt([&] { next = m_store.nextCode(); });
    ui->codeEdit->setText(QString::number(next));
    ui->nameEdit->clear();
    // The number is kept apart from the box, because the user may still change the text there
    // before confirming.
    m_newCode = next;
    refreshPicture();
    ui->codeEdit->setFocus();
}

bool TFormTipos::confirm()
{
    const QString code = ui->codeEdit->text();
    if (!registers::attempt([&] { m_store.confirm(code, ui->nameEdit->text(), activeShown(), m_newCode); }))
        return false;   // the fields keep what was typed (and a new group stays new)
    reload(code);
    return true;
}

void TFormTipos::deleteGroup()
{
    const QVariant id = ui->groupList->currentValue(u"ID");
    // The ID is tested first, so the question is not asked when there is nothing to delete. Only
    // the answer S removes the group; the list is read again whatever the answer.
    if (!id.isNull() && ShowMessageWindow(QStringLiteral("ATENÇÃO"), T::askDelete, QStringLiteral("2")) == QLatin1String("S"))
        registers::attempt([&] { m_store.remove(id.toLongLong()); });
    reload();
    ui->codeEdit->setFocus();
}

void TFormTipos::changePicture()
{
    const QString chosen = dialogs().openPictureFile();
    if (chosen.isEmpty())
        return;
    // The result is the error text, and an empty one means the picture was replaced. The picture
    // is redrawn in both cases.
    const QString failure = groups::GroupStore::replacePicture(ui->codeEdit->text(), chosen);
    if (!failure.isEmpty())
        dialogs().errorBox(failure);   // the old picture stays
    refreshPicture();
}
