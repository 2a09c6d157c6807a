/*
 * Maintains the payment methods with a table and four edits for code, name, BX and DAV. m_list
 * mirrors the table row for row: reloadList fills both, and chooseRow uses the row number as an
 * index to fill the edits and remember the choice in m_row. Leaving a typed code looks the method
 * up in the store, not in the list. Code that moves or refills the table blocks its signals, since
 * these would lead back into chooseRow.
 */
#include "registers/UnitFPaga.h"
#include "core/FieldEvents.h"
#include "core/WholeNumber.h"

#include "registers/RegisterCommon.h"
#include "ui_UnitFPaga.h"

#include <QHeaderView>
#include <QSignalBlocker>

TFormFPaga::TFormFPaga(TLogon& logon, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , ui(new ::Ui::TFormFPaga)
    , m_store(logon)
{
    ui->setupUi(this);
    ui->codeEdit->setMaxLength(11);
    registers::limitToColumn(ui->nameEdit, "FORMAPAGA", "NOME");
    registers::limitToColumn(ui->bxEdit, "FORMAPAGA", "BX");
    registers::limitToColumn(ui->davEdit, "FORMAPAGA", "DAV");
    for (QLineEdit* e : {ui->codeEdit, ui->nameEdit, ui->bxEdit, ui->davEdit})
        registers::upperCaseField(e);
    connect(ui->codeEdit, &QLineEdit::returnPressed, this, [this] { ui->nameEdit->setFocus(); });
    connect(ui->nameEdit, &QLineEdit::returnPressed, this, [this] { ui->bxEdit->setFocus(); });
    connect(ui->bxEdit, &QLineEdit::returnPressed, this, [this] { ui->davEdit->setFocus(); });
    connect(ui->davEdit, &QLineEdit::returnPressed, this, [this] { ui->confirmButton->setFocus(); });
    auto* events = new FieldEvents(this);
    // Only a code changed by typing is looked up; setText resets the modified flag, so codes
    // filled in by showMethod do not start a search.
    events->onSignal(ui->codeEdit, &QLineEdit::editingFinished, [this] {
        if (ui->codeEdit->isModified())
            leaveCode();
    });
    connect(ui->newButton, &QPushButton::clicked, this, &TFormFPaga::newMethod);
    connect(ui->confirmButton, &QPushButton::clicked, this, &TFormFPaga::confirmMethod);
    connect(ui->deleteButton, &QPushButton::clicked, this, &TFormFPaga::deleteMethod);
    connect(ui->returnButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->methodList, &QTableWidget::cellClicked, this, [this](int row, int) { chooseRow(row); });
    // Keyboard moves arrive here. A change of column alone keeps the row and is ignored, as is row
    // -1, which Qt reports when no cell is current.
    connect(ui->methodList, &QTableWidget::currentCellChanged, this, [this](int row, int, int previous, int) {
        if (row >= 0 && row != previous)
            chooseRow(row);
    });

    ui->methodList->setColumnCount(4);
    ui->methodList->setHorizontalHeaderLabels({QStringLiteral("CD"), QStringLiteral("NOME"), QStringLiteral("BX"), QStringLiteral("DAV")});
    ui->methodList->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    ui->methodList->verticalHeader()->hide();

    reloadList();
    // reloadList is silent, so the first row is selected by hand; with an empty list this does
    // nothing.
    chooseRow(0);
}

TFormFPaga::~TFormFPaga() = default;

QLineEdit* TFormFPaga::codeField() const { return ui->codeEdit; }
QLineEdit* TFormFPaga::nameField() const { return ui->nameEdit; }
QLineEdit* TFormFPaga::bxField() const { return ui->bxEdit; }
QLineEdit* TFormFPaga::davField() const { return ui->davEdit; }

void TFormFPaga::reloadList()
{
    // If the query fails, m_list keeps its earlier contents and the table is rebuilt from those,
    // so the two still match.
    registers::attempt([this] { m_list = m_store.list(); });
    // Changing the row count can move the current cell; unblocked, that would run chooseRow and
    // overwrite what is in the edits.
    const QSignalBlocker quiet(ui->methodList);
    ui->methodList->setRowCount(int(m_list.size()));
    for (int i = 0; i < int(m_list.size()); ++i) {
        const PaymentMethod& m = m_list[size_t(i)];
        ui->methodList->setItem(i, 0, new QTableWidgetItem(registers::paddedCode(m.cd, 2)));
        ui->methodList->setItem(i, 1, new QTableWidgetItem(m.nome));
        ui->methodList->setItem(i, 2, new QTableWidgetItem(m.bx));
        ui->methodList->setItem(i, 3, new QTableWidgetItem(m.dav));
    }
}

void TFormFPaga::showMethod(const PaymentMethod& m)
{
    // Shows the plain number, so method 3 appears as "3" here, while the list column uses
    // paddedCode.
    ui->codeEdit->setText(QString::number(m.cd));
    ui->nameEdit->setText(m.nome);
    ui->bxEdit->setText(m.bx);
    ui->davEdit->setText(m.dav);
}

void TFormFPaga::chooseRow(int row)
{
    // Makes chooseRow(0) valid on an empty list: the edits and m_row simply stay unchanged.
    if (row < 0 || row >= int(m_list.size()))
        return;
    m_row = row;
    // setCurrentCell would otherwise emit currentCellChanged and enter this method a second time.
    const QSignalBlocker quietList(ui->methodList);
    ui->methodList->setCurrentCell(row, 0);
    showMethod(m_list[size_t(row)]);
}

void TFormFPaga::leaveCode()
{
    // Keeps the text as typed, because the next line replaces it with its display form and the
    // lookup reads the original.
    const QString typed = ui->codeEdit->text();
    ui->codeEdit->setText(PaymentMethodStore::shownCode(typed));
    std::optional<PaymentMethod> found;
    if (const auto code = readInt(typed))
        registers::attempt([&] { found = m_store.find(*code); });
    // A code that is not a number, not stored or not readable from the store leaves found empty,
    // which blanks the other three edits for a new method.
    ui->nameEdit->setText(found ? found->nome : QString());
    ui->bxEdit->setText(found ? found->bx : QString());
    ui->davEdit->setText(found ? found->dav : QString());
}

void TFormFPaga::newMethod()
{
    ui->codeEdit->clear();
    ui->nameEdit->clear();
    reloadList();
    // Used as the proposed code if nextCode fails.
    int next = 1;
    registers::attempt([&] { next = m_store.nextCode(); });
    ui->codeEdit->setText(registers::paddedCode(next, 2));
    ui->codeEdit->setFocus();
    // Called directly because setText does not emit editingFinished. For a code not yet stored it
    // also blanks BX and DAV, which were not cleared above.
    leaveCode();
}

bool TFormFPaga::confirmMethod()
{
    // The store is given "0" in place of a code that is no whole number, and the field shows that
    // too.
    if (!readInt(ui->codeEdit->text()))
        ui->codeEdit->setText(QStringLiteral("0"));
    const bool done = registers::attempt([this] {
        m_store.confirm(ui->codeEdit->text(), ui->nameEdit->text(), ui->bxEdit->text(), ui->davEdit->text());
    });
    // Runs after a failure as well; the edits keep what was typed because the refill is silent,
    // and the result tells the caller whether the store accepted it.
    reloadList();
    return done;
}

void TFormFPaga::deleteMethod()
{
    if (m_row >= 0 && m_row < int(m_list.size())) {
        // A copy, so the method passed to the store does not depend on m_list, which is refilled
        // afterwards.
        const PaymentMethod m = m_list[size_t(m_row)];
        registers::attempt([&] { m_store.remove(m); });
    } else {
        // With no valid row, the store still gets the call, with a default-constructed method.
        registers::attempt([&] { m_store.remove(PaymentMethod{}); });
    }
    reloadList();
    chooseRow(0);
}
