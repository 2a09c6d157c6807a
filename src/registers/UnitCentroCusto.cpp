/*
 * Edits the expense cost centres: a table shows them, two fields hold the one being worked on, and
 * CostCentreStore does the reading and writing. m_list mirrors the table row by row and is
 * reloaded after a confirm or a deletion. m_newCode carries the state between the buttons:
 * newCentre sets it to the proposed code, confirmCentre passes it to the store, and showing a
 * stored centre returns it to 0. Database calls go through registers::attempt.
 */
#include "registers/UnitCentroCusto.h"
#include "core/WholeNumber.h"

#include "registers/RegisterCommon.h"
#include "ui_UnitCentroCusto.h"

#include <QHeaderView>

TFormCentroCusto::TFormCentroCusto(TLogon& logon, QWidget* parent)
    : QDialog(parent)
    , ui(new ::Ui::TFormCentroCusto)
    , m_store(logon)
{
    ui->setupUi(this);
    ui->codeEdit->setMaxLength(11);
    registers::limitToColumn(ui->nameEdit, "CENTROCUSTO", "NOME");
    registers::upperCaseField(ui->codeEdit);
    registers::upperCaseField(ui->nameEdit);
    connect(ui->codeEdit, &QLineEdit::returnPressed, this, [this] { ui->nameEdit->setFocus(); });
    connect(ui->nameEdit, &QLineEdit::returnPressed, this, [this] { ui->confirmButton->setFocus(); });
    connect(ui->newButton, &QPushButton::clicked, this, &TFormCentroCusto::newCentre);
    connect(ui->confirmButton, &QPushButton::clicked, this, &TFormCentroCusto::confirmCentre);
    connect(ui->deleteButton, &QPushButton::clicked, this, &TFormCentroCusto::deleteCentre);
    connect(ui->returnButton, &QPushButton::clicked, this, &QDialog::accept);

    ui->centreList->setColumnCount(2);
    ui->centreList->setHorizontalHeaderLabels({QStringLiteral("CODIGO"), QStringLiteral("CENTRO DE CUSTO")});
    ui->centreList->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    ui->centreList->verticalHeader()->hide();

    reloadList();
    // Opens on the first centre; with an empty table the fields stay blank.
    if (!m_list.empty())
        showCode(m_list.front().codigo);
}

TFormCentroCusto::~TFormCentroCusto() = default;

QLineEdit* TFormCentroCusto::codeField() const { return ui->codeEdit; }
QLineEdit* TFormCentroCusto::nameField() const { return ui->nameEdit; }

void TFormCentroCusto::reloadList()
{
    // The list is assigned only once the store has returned, so a failed read leaves the former
    // one to be shown again.
    registers::attempt([this] { m_list = m_store.list(); });
    ui->centreList->setRowCount(int(m_list.size()));
    for (int i = 0; i < int(m_list.size()); ++i) {
        // The table widget takes ownership of each item and deletes the one it replaces, so
        // reloading does not pile them up.
        ui->centreList->setItem(i, 0, new QTableWidgetItem(QString::number(m_list[size_t(i)].codigo)));
        ui->centreList->setItem(i, 1, new QTableWidgetItem(m_list[size_t(i)].nome));
    }
}

// Looks the code up in m_list, so the list must be current; a code not found there changes neither
// fields nor selection.
void TFormCentroCusto::showCode(qint64 code)
{
    for (int i = 0; i < int(m_list.size()); ++i) {
        if (m_list[size_t(i)].codigo == code) {
            ui->centreList->setCurrentCell(i, 0);
            // Moving to a stored centre ends a pending new one; a leftover code would make the
            // next confirm count as new.
            m_newCode = 0;
            ui->codeEdit->setText(QString::number(code));
            ui->nameEdit->setText(m_list[size_t(i)].nome);
            return;
        }
    }
}

void TFormCentroCusto::newCentre()
{
    ui->codeEdit->clear();
    // The proposal stays 1 if the next code cannot be read.
    int next = 1;
    registers::attempt([&] { next = m_store.nextCode(); });
    ui->codeEdit->setText(QString::number(next));
    ui->nameEdit->clear();
    // Remembered apart from the field, because the user may still change the code before
    // confirming.
    m_newCode = next;
    ui->codeEdit->setFocus();
}

bool TFormCentroCusto::confirmCentre()
{
    // A code that does not read as an integer becomes "0" in the field itself, so the user sees
    // what is handed to the store.
    if (!readInt(ui->codeEdit->text()))
        ui->codeEdit->setText(QStringLiteral("0"));
    bool written = false;
    // Two outcomes are kept apart: a failed call leaves at once, while a call that went through
    // without writing still reloads the list and returns false.
    if (!registers::attempt([&] { written = m_store.confirm(ui->codeEdit->text(), ui->nameEdit->text(), m_newCode); }))
        return false;   // the fields keep what was typed (and a new centre stays new)
    if (written)
        m_newCode = 0;
    reloadList();
    // The code is taken through confirmedCode and shown after the reload, since a centre just
    // inserted is not in the old list.
    if (written)
        showCode(CostCentreStore::confirmedCode(ui->codeEdit->text()));
    return written;
}

void TFormCentroCusto::deleteCentre()
{
    bool removed = false;
    registers::attempt([&] { removed = m_store.remove(ui->codeEdit->text()); });
    // Without a removal the fields and the selection stay as they are.
    if (removed) {
        reloadList();
        if (!m_list.empty())
            showCode(m_list.front().codigo);
        else {
            // With no centre left showCode is not called, so the reset it would do is done here.
            m_newCode = 0;
            ui->codeEdit->clear();
            ui->nameEdit->clear();
        }
    }
}
