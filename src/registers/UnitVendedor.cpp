/*
 * Edits the staff held by a StaffRegister, which owns the rows and knows the current one. Text
 * typed in a field goes straight into the register, so confirmStaff has nothing to collect before
 * saving. The other way round, showRow copies the current row into the fields. The list, the code
 * box and the buttons act on the register first and redraw from it afterwards.
 */
#include "registers/UnitVendedor.h"

#include "registers/RegisterCommon.h"
#include "shell/Credentials.h"
#include "ui_UnitVendedor.h"

#include "core/FieldEvents.h"

#include <QHeaderView>
#include <QSignalBlocker>

TFormVendedor::TFormVendedor(TLogon& logon, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , ui(new ::Ui::TFormVendedor)
    , m_staff(logon)
{
    ui->setupUi(this);
    ui->codeEdit->setMaxLength(11);
    // Enter in one box moves to the next: each pass links the box before it to the new one,
    // starting at the code box and following the order of fields().
    QLineEdit* previous = ui->codeEdit;
    for (const auto& f : StaffRegister::fields()) {
        // The box is found by its object name, the column in lower case plus "Edit": NOME needs a
        // box called nomeEdit. A column added to fields() therefore needs its box in the form as
        // well.
        auto* edit = findChild<QLineEdit*>(QString::fromLatin1(f.column).toLower() + QStringLiteral("Edit"));
        const QString column = QString::fromLatin1(f.column);
        m_fields.insert(column, edit);
        registers::limitToColumn(edit, "VENDEDOR", f.column);
        registers::upperCaseField(edit);
        connect(previous, &QLineEdit::returnPressed, edit, [edit] { edit->setFocus(); });
        connect(edit, &QLineEdit::textChanged, this, [this, col = f.column](const QString& text) {
            if (!m_filling)
                m_staff.setValue(col, text);
        });
        previous = edit;
    }
    ui->admissaoEdit->setMaxLength(10);
    ui->afastaEdit->setMaxLength(10);
    // the column keeps a digest: what may be typed is the password's own length
    field("CEP")->setMaxLength(passwords::kTypedMaxLength);
    connect(ui->afastaEdit, &QLineEdit::returnPressed, this, &TFormVendedor::confirmStaff);
    auto* events = new FieldEvents(this);
    events->onSignal(ui->codeEdit, &QLineEdit::editingFinished, [this] {
        // editingFinished also comes when the box is left untouched; only a code changed since the
        // last handling is looked up.
        if (ui->codeEdit->isModified())
            leaveCode();
    });
    connect(ui->newButton, &QPushButton::clicked, this, &TFormVendedor::newStaff);
    connect(ui->confirmButton, &QPushButton::clicked, this, &TFormVendedor::confirmStaff);
    connect(ui->deleteButton, &QPushButton::clicked, this, &TFormVendedor::deleteStaff);
    connect(ui->returnButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->staffList, &QTableWidget::cellClicked, this, [this](int row, int) { chooseRow(row); });
    // This covers moves made with the keyboard. Row -1 means no current cell, and a move between
    // the two columns of one row changes nothing.
    connect(ui->staffList, &QTableWidget::currentCellChanged, this, [this](int row, int, int previous, int) {
        if (row >= 0 && row != previous)
            chooseRow(row);
    });

    ui->staffList->setColumnCount(2);
    ui->staffList->setHorizontalHeaderLabels({QStringLiteral("CODIGO"), QStringLiteral("NOME")});
    ui->staffList->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    ui->staffList->verticalHeader()->hide();

    registers::attempt([this] { m_staff.load(); });
    refreshList();
    showRow();
    if (const StaffRow* r = m_staff.currentRow())
        ui->codeEdit->setText(registers::paddedCode(r->value("CODIGO").toLongLong(), 6));
}

TFormVendedor::~TFormVendedor() = default;

QLineEdit* TFormVendedor::codeField() const { return ui->codeEdit; }
// Gives a null pointer for a column that is not among the register's fields.
QLineEdit* TFormVendedor::field(const char* column) const { return m_fields.value(QLatin1String(column)); }

void TFormVendedor::showRow()
{
    // While this is set, the textChanged handlers ignore the texts written below. Without it,
    // filling the boxes would write them back into the register as if they had been typed.
    m_filling = true;
    const StaffRow* r = m_staff.currentRow();
    for (auto it = m_fields.begin(); it != m_fields.end(); ++it)
        it.value()->setText(r ? r->values.value(it.key()) : QString());
    // A placeholder is visible only while the box is empty, so the hint disappears as soon as a
    // new password is typed.
    field("CEP")->setPlaceholderText(r && StaffRegister::hasStoredPassword(*r) ? passwords::keptHint : QString());
    m_filling = false;
    if (m_staff.current() >= 0) {
        // Setting the current cell would otherwise emit currentCellChanged and come back here
        // through chooseRow.
        const QSignalBlocker quietList(ui->staffList);
        ui->staffList->setCurrentCell(m_staff.current(), 0);
    }
}

void TFormVendedor::refreshList()
{
    const auto& rows = m_staff.rows();
    // Changing the row count can move the current cell, which must not select another row in the
    // register. Callers run showRow afterwards to put the cursor on the current row.
    const QSignalBlocker quiet(ui->staffList);
    ui->staffList->setRowCount(int(rows.size()));
    for (int i = 0; i < int(rows.size()); ++i) {
        ui->staffList->setItem(i, 0, new QTableWidgetItem(rows[size_t(i)].value("CODIGO")));
        ui->staffList->setItem(i, 1, new QTableWidgetItem(rows[size_t(i)].value("NOME")));
    }
}

void TFormVendedor::chooseRow(int row)
{
    // The table row serves directly as the register's index, which holds because refreshList fills
    // the table in the order of rows().
    m_staff.select(row);
    showRow();
    if (const StaffRow* r = m_staff.currentRow())
        ui->codeEdit->setText(registers::paddedCode(r->value("CODIGO").toLongLong(), 6));
}

void TFormVendedor::newStaff()
{
    ui->codeEdit->clear();
    ui->codeEdit->setText(m_staff.nextCodeText());
    // setText resets the modified flag. Without setting it again, leaving the box would skip
    // leaveCode and the proposed code would never reach the register.
    ui->codeEdit->setModified(true);
    ui->codeEdit->setFocus();
}

void TFormVendedor::leaveCode()
{
    // Reset before the lookup, so the second editingFinished, sent when the focus moves on after
    // Enter, does not handle the same code twice.
    ui->codeEdit->setModified(false);
    StaffRegister::CodeOutcome outcome = StaffRegister::CodeOutcome::Cleared;
    if (!registers::attempt([&] { outcome = m_staff.codeLeft(ui->codeEdit->text()); }))
        return;
    switch (outcome) {
    case StaffRegister::CodeOutcome::CloseWindow:
        reject();
        return;
    case StaffRegister::CodeOutcome::Cleared:
        ui->codeEdit->clear();
        ui->codeEdit->setFocus();
        return;
    case StaffRegister::CodeOutcome::Moved:
    case StaffRegister::CodeOutcome::Added:
        refreshList();
        showRow();
        // Both outcomes must leave the register on a row, since the current row is read here
        // without a test.
        ui->codeEdit->setText(m_staff.currentRow()->value("CODIGO"));
        field("NOME")->setFocus();
        return;
    }
}

bool TFormVendedor::confirmStaff()
{
    const bool done = registers::attempt([this] { m_staff.confirm(); });
    // The redraw follows a failed save too, so the boxes then show what the register holds.
    refreshList();
    showRow();
    return done;
}

void TFormVendedor::deleteStaff()
{
    registers::attempt([this] { m_staff.remove(); });
    refreshList();
    showRow();
    if (const StaffRow* r = m_staff.currentRow())
        ui->codeEdit->setText(r->value("CODIGO"));
    ui->codeEdit->setFocus();
}
