/*
 * Keeps the register of delivery men: a list on one side, the fields of the chosen man on the
 * other. reloadList reads the store into m_list and fills the table in the same order, so a table
 * row is also an index into m_list. showRow copies a man into the fields and newMan empties them
 * for a new one; m_new tells saveMan which of the two is being saved. The guard is marked clean
 * after each filling, so that only later typing counts as an unsaved entry.
 */
#include "delivery/UnitEntregador.h"
#include "ui_UnitEntregador.h"

#include "core/EnterMoves.h"
#include "core/EntryGuard.h"
#include "core/FormatFloat.h"
#include "core/uMensagemWindow.h"
#include "delivery/DeliveryText.h"
#include "registers/RegisterCommon.h"

#include <QHeaderView>

TFormEntregador::TFormEntregador(TLogon& logon, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<::Ui::TFormEntregador>()), m_store(logon)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("TFormEntregador"));
    for (Field f : {Code, Name, Address, City, State, Phone})
        registers::upperCaseField(field(f));
    enterMovesTo(ui->codeEdit, ui->nameEdit);
    enterMovesTo(ui->nameEdit, ui->addressEdit);
    enterMovesTo(ui->addressEdit, ui->cityEdit);
    enterMovesTo(ui->cityEdit, ui->stateEdit);
    enterMovesTo(ui->stateEdit, ui->phoneEdit);
    enterMovesTo(ui->phoneEdit, ui->confirmButton);
    ui->menList->setColumnCount(2);
    ui->menList->setHorizontalHeaderLabels({QStringLiteral("CODIGO"), QStringLiteral("NOME")});
    ui->menList->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    ui->menList->verticalHeader()->hide();
    // The previous row is passed on because chooseRow needs it to go back when the user keeps the
    // entry.
    connect(ui->menList, &QTableWidget::currentCellChanged, this, [this](int row, int, int previous) {
        chooseRow(row, previous);
    });
    // A click on the row already chosen shows it again (back from "&Novo").
    connect(ui->menList, &QTableWidget::cellClicked, this, [this](int row) {
        // The row already current sends no currentCellChanged, hence this second way in. If the
        // user has just refused to leave an entry, chooseRow has set the list back, the rows
        // differ and the question is not asked twice.
        if (row == ui->menList->currentRow())
            chooseRow(row, row);
    });
    connect(ui->newButton, &QPushButton::clicked, this, &TFormEntregador::newMan);
    connect(ui->deleteButton, &QPushButton::clicked, this, &TFormEntregador::deleteMan);
    connect(ui->confirmButton, &QPushButton::clicked, this, &TFormEntregador::saveMan);
    // A delivery man typed or changed and not saved is the entry Esc, the close box
    // and "&Retornar" ask about.
    m_guard = new EntryGuard(this);
    m_guard->watch({ui->codeEdit, ui->nameEdit, ui->addressEdit, ui->cityEdit, ui->stateEdit, ui->phoneEdit});
    m_guard->closeWith(ui->returnButton);
    // Has to come last: it ends in showRow, which uses m_guard.
    reloadList();
}

TFormEntregador::~TFormEntregador() = default;

QLineEdit* TFormEntregador::field(Field f) const
{
    switch (f) {
    case Code: return ui->codeEdit;
    case Name: return ui->nameEdit;
    case Address: return ui->addressEdit;
    case City: return ui->cityEdit;
    case State: return ui->stateEdit;
    case Phone: return ui->phoneEdit;
    }
    return nullptr;
}

QTableWidget* TFormEntregador::list() const { return ui->menList; }

// Selects the man with keepCode, or the first row when it is 0 or not found. If the read fails,
// m_list keeps its former content and the table is filled from that.
void TFormEntregador::reloadList(qint64 keepCode)
{
    registers::attempt([this] { m_list = m_store.list(); });
    // Without this, filling the table and setting its current cell would run chooseRow, which may
    // ask about an unsaved entry.
    const QSignalBlocker quiet(ui->menList);
    ui->menList->setRowCount(int(m_list.size()));
    int current = 0;
    for (int i = 0; i < int(m_list.size()); ++i) {
        const DeliveryMan& m = m_list[size_t(i)];
        ui->menList->setItem(i, 0, new QTableWidgetItem(FormatFloat(u"000000", Decimal(m.codigo))));
        ui->menList->setItem(i, 1, new QTableWidgetItem(m.nome));
        if (keepCode && m.codigo == keepCode)
            current = i;
    }
    // With no men there is no row to show, and the fields stay as they are.
    if (m_list.empty())
        return;
    // The signals are blocked, so the fields are filled by calling showRow directly.
    ui->menList->setCurrentCell(current, 0);
    showRow(current);
}

void TFormEntregador::chooseRow(int row, int previous)
{
    // Another delivery man shown drops the one typed and not saved: asked first, and
    // "Não" keeps the list on the row being typed.
    if (m_guard->mayDrop()) {
        showRow(row);
        return;
    }
    // Setting the row back would otherwise call chooseRow again and repeat the question.
    const QSignalBlocker quiet(ui->menList);
    ui->menList->setCurrentCell(previous, 0);
}

// Also ends a new entry, since the fields now hold a stored man. A row of -1, as the table reports
// when nothing is current, is ignored.
void TFormEntregador::showRow(int row)
{
    if (row < 0 || row >= int(m_list.size()))
        return;
    const DeliveryMan& m = m_list[size_t(row)];
    m_new = false;
    ui->codeEdit->setText(FormatFloat(u"000000", Decimal(m.codigo)));
    ui->nameEdit->setText(m.nome);
    ui->addressEdit->setText(m.endereco);
    ui->cityEdit->setText(m.cidade);
    ui->stateEdit->setText(m.estado);
    ui->phoneEdit->setText(m.fone);
    // Comes after the fields are set, so that filling them does not count as typing.
    m_guard->markClean();
}

void TFormEntregador::newMan()
{
    for (Field f : {Code, Name, Address, City, State, Phone})
        field(f)->clear();
    // 1 stays as the proposed code when the next one cannot be read.
    qint64 next = 1;
    registers::attempt([&] { next = m_store.nextCode(); });
    ui->codeEdit->setText(FormatFloat(u"000000", Decimal(next)));
    m_new = true;
    m_guard->markClean();   // a new delivery man begun: typing him is the entry
    ui->nameEdit->setFocus();
}

// Returns what the store reports, or false when there is no code or the save fails.
bool TFormEntregador::saveMan()
{
    const qint64 code = DeliveryMen::codeOf(ui->codeEdit->text());
    if (code == 0) {
        ui->codeEdit->setText(QStringLiteral("0"));   // nothing is saved under no code
        return false;
    }
    bool saved = false;
    if (!registers::attempt([&] {
            saved = m_store.save(ui->codeEdit->text(), ui->nameEdit->text(), ui->addressEdit->text(),
                                 ui->cityEdit->text(), ui->stateEdit->text(), ui->phoneEdit->text(), m_new);
        }))
        return false;   // the fields keep what was typed (and a new one stays new)
    // Selects the man under the code just used; showRow then shows him as stored and clears m_new.
    reloadList(code);
    return saved;
}

// Deletes only after the answer "S" and with a valid row; an empty list gives row -1. The list is
// read again after either answer and goes to the first row, since no code is given to keep.
void TFormEntregador::deleteMan()
{
    const int row = ui->menList->currentRow();
    if (ShowMessageWindow(deliverytext::attention, deliverytext::askDelete, QStringLiteral("2")) == QLatin1String("S")
        && row >= 0 && row < int(m_list.size())) {
        // The store removes by the record's id, not by the code shown in the list.
        const qint64 id = m_list[size_t(row)].id;
        registers::attempt([&] { m_store.remove(id); });
    }
    reloadList();
}
