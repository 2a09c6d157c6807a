/*
 * Runs the customer dialog: line edits keyed by database column, a clickable customer list, a
 * photo and buttons that step through the records. The current customer lives in m_register;
 * handlers change it there and then call showCustomer to copy it back into the edits. typed() goes
 * the other way and gathers the edits for saving or for a changed code. Register calls that may
 * fail run inside registers::attempt, whose false result tells leaveCode and saveCustomer to leave
 * the typed text alone. On closing, the shown customer's code is left in the shared lookup.
 */
#include "registers/UnitCliente.h"
#include "core/FieldEvents.h"
#include "core/WholeNumber.h"

#include "core/Globals.h"
#include "core/uMensagem.h"
#include "platform/Dialogs.h"
#include "registers/RegisterCommon.h"
#include "shell/WindowRegistry.h"
#include "ui_UnitCliente.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPixmap>

TFormCliente::TFormCliente(TLogon& logon, QWidget* parent)
    : QDialog(parent)
    , ui(new ::Ui::TFormCliente)
    , m_register(logon)
{
    ui->setupUi(this);
    // Widgets are found by name: column "CODIGO" needs a line edit called "codigoEdit" in the
    // form. A column added to CustomerRegister::fields() needs its edit there first, because
    // findChild returns null for a missing one and the pointer is used at once.
    for (const auto& f : CustomerRegister::fields()) {
        auto* edit = findChild<QLineEdit*>(QString::fromLatin1(f.column).toLower() + QStringLiteral("Edit"));
        m_fields.insert(QLatin1String(f.column), edit);
        registers::limitToColumn(edit, "CLIENTES", f.column);
        if (f.lowerCase)
            registers::lowerCaseField(edit);
        else
            registers::upperCaseField(edit);
    }
    // Comes after the loop so that 11 replaces whatever length the loop gave this edit.
    field("CODIGO")->setMaxLength(11);

    // Enter moves on; a few fields jump, the last two save.
    const char* const order[] = {"CODIGO", "NOME", "ENDERECO", "CIDADE", "ESTADO", "CEP", "FONE", "FAX"};
    // Links neighbours, so eight names give seven links, from CODIGO to NOME up to FONE to FAX.
    // The i + 1 in the condition keeps order[i + 1] inside the array.
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        chainEnter(order[i], order[i + 1]);
    chainEnter("FAX", "PAGINA");
    chainEnter("PAGINA", "EMAIL");
    chainEnter("EMAIL", "CONTATO");
    chainEnter("CONTATO", "CNPJ");
    // CONTATO is entered from EMAIL or from LIMITE and goes on to CNPJ in both cases.
    chainEnter("LIMITE", "CONTATO");
    chainEnter("CNPJ", "ESTADUAL");
    chainEnter("ESTADUAL", "NASC");
    connect(field("NASC"), &QLineEdit::returnPressed, this, &TFormCliente::saveCustomer);
    connect(field("FIDELIDADE"), &QLineEdit::returnPressed, this, &TFormCliente::saveCustomer);

    auto* events = new FieldEvents(this);
    // isModified() is true only after the user has typed, since setText resets it. Leaving a code
    // that showCustomer filled in therefore starts no lookup.
    events->onSignal(field("CODIGO"), &QLineEdit::editingFinished, [this] {
        if (field("CODIGO")->isModified())
            leaveCode();
    });
    connect(ui->newButton, &QPushButton::clicked, this, &TFormCliente::newCustomer);
    connect(ui->saveButton, &QPushButton::clicked, this, &TFormCliente::saveCustomer);
    connect(ui->deleteButton, &QPushButton::clicked, this, &TFormCliente::deleteCustomer);
    connect(ui->searchButton, &QPushButton::clicked, this, &TFormCliente::search);
    connect(ui->photoButton, &QPushButton::clicked, this, &TFormCliente::changePhoto);
    connect(ui->returnButton, &QPushButton::clicked, this, &TFormCliente::returnToMenu);
    connect(ui->firstButton, &QPushButton::clicked, this, [this] { step(CustomerRegister::Step::First); });
    connect(ui->priorButton, &QPushButton::clicked, this, [this] { step(CustomerRegister::Step::Prior); });
    connect(ui->nextButton, &QPushButton::clicked, this, [this] { step(CustomerRegister::Step::Next); });
    connect(ui->lastButton, &QPushButton::clicked, this, [this] { step(CustomerRegister::Step::Last); });
    // Column 0 of the list holds the code that finds the record. If the reload fails, the move is
    // skipped, and showCustomer still brings the edits in line with the register.
    connect(ui->customerList, &QTableWidget::cellClicked, this, [this](int row, int) {
        const QString code = ui->customerList->item(row, 0)->text();
        registers::attempt([&] {
            m_register.reload();
            m_register.moveToCode(code.toLongLong());
        });
        showCustomer();
    });

    ui->customerList->setColumnCount(3);
    ui->customerList->setHorizontalHeaderLabels({QStringLiteral("CODIGO"), QStringLiteral("NOME"), QStringLiteral("FONE")});
    ui->customerList->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    ui->customerList->verticalHeader()->hide();

    // The register is opened first because both the list and the fields are read from it.
    registers::attempt([this] { m_register.open(); });
    refreshList();
    showCustomer();
}

TFormCliente::~TFormCliente() = default;

// The key is the exact upper-case column name; another spelling yields null.
QLineEdit* TFormCliente::field(const char* column) const
{
    return m_fields.value(QLatin1String(column));
}

// The target edit is also the connection's context object, so the link ends when that edit is
// destroyed.
void TFormCliente::chainEnter(const char* from, const char* to)
{
    QLineEdit* next = field(to);
    connect(field(from), &QLineEdit::returnPressed, next, [next] { next->setFocus(); });
}

// The id comes from the register's current record and not from an edit, which ties the typed
// values to the customer being shown. Call it before the register moves to another record.
Customer TFormCliente::typed() const
{
    Customer c;
    c.id = m_register.shown().id;
    for (auto it = m_fields.begin(); it != m_fields.end(); ++it)
        c.values[it.key()] = it.value()->text();
    return c;
}

// A column missing from the record gives an empty string, so its edit is cleared and keeps nothing
// of the previous customer. setText also resets the modified flag that guards leaveCode.
void TFormCliente::showCustomer()
{
    const Customer& c = m_register.shown();
    for (auto it = m_fields.begin(); it != m_fields.end(); ++it)
        it.value()->setText(c.values.value(it.key()));
    refreshPhoto();
}

void TFormCliente::refreshList()
{
    registers::attempt([this] {
        // Fetched before the table is touched: if this fails, the old rows stay. setItem hands
        // each item to the table, which deletes the one it replaces.
        const auto rows = m_register.list();
        ui->customerList->setRowCount(int(rows.size()));
        for (int i = 0; i < int(rows.size()); ++i) {
            ui->customerList->setItem(i, 0, new QTableWidgetItem(rows[size_t(i)].code));
            ui->customerList->setItem(i, 1, new QTableWidgetItem(rows[size_t(i)].name));
            ui->customerList->setItem(i, 2, new QTableWidgetItem(rows[size_t(i)].phone));
        }
    });
    ui->customerList->resizeColumnToContents(0);
}

void TFormCliente::refreshPhoto()
{
    const QImage img = m_register.photo();
    // Fits the picture inside 193 x 237 without distortion: 386 x 200 becomes 193 x 100. A null
    // image sets an empty pixmap, which removes the previous customer's photo.
    ui->photoLabel->setPixmap(img.isNull() ? QPixmap() : QPixmap::fromImage(img.scaled(193, 237, Qt::KeepAspectRatio)));
}

void TFormCliente::newCustomer()
{
    registers::attempt([this] { m_register.beginNew(); });
    showCustomer();
    field("CODIGO")->setFocus();
}

void TFormCliente::leaveCode()
{
    QLineEdit* code = field("CODIGO");
    // A blank code looks nothing up; the register and the other edits stay as they are.
    if (TrimText(code->text()).isEmpty()) {
        refreshPhoto();
        return;
    }
    QString shown;
    // Taken before codeLeft, which may change the current record, so that the edits still carry
    // the id they were typed under.
    const Customer edits = typed();
    // On failure the typed code stays and still counts as modified, so leaving the field again
    // repeats the attempt.
    if (!registers::attempt([&] { shown = m_register.codeLeft(code->text(), edits); }))
        return;
    // showCustomer writes the record's own code into the field, so the text returned by codeLeft
    // has to be set after it.
    showCustomer();
    code->setText(shown);
    code->setModified(false);
}

bool TFormCliente::saveCustomer()
{
    const Customer edits = typed();
    if (!registers::attempt([&] { m_register.save(edits); }))
        return false;   // the fields keep what was typed
    refreshList();
    showCustomer();
    return true;
}

void TFormCliente::deleteCustomer()
{
    // Stays false when remove() fails as well as when it reports nothing removed; the list is
    // rebuilt only after a real removal, while the fields are shown again either way.
    bool removed = false;
    registers::attempt([&] { removed = m_register.remove(); });
    if (removed)
        refreshList();
    showCustomer();
}

void TFormCliente::search()
{
    registers::attempt([this] { m_register.reload(); });
    windows::open(QStringLiteral("TFormBusca"));
    // The search window hands its choice back through the shared LookupCode, so it is read after
    // open() returns. A blank or non-numeric choice leaves the register where the reload put it.
    const QString chosen = TrimText(ctx::lookup().LookupCode);
    if (!chosen.isEmpty()) {
        if (const auto code = readInt(chosen))
            registers::attempt([&] { m_register.moveToCode(*code); });
    }
    showCustomer();
}

void TFormCliente::changePhoto()
{
    // A photo is taken only while the code field is filled; a cancelled file choice also ends here
    // without a change.
    if (TrimText(field("CODIGO")->text()).isEmpty())
        return;
    const QString picked = dialogs().openPictureFile();
    if (picked.isEmpty())
        return;
    registers::attempt([&] { m_register.setPhoto(picked); });
    refreshPhoto();
}

void TFormCliente::step(CustomerRegister::Step s)
{
    registers::attempt([&] { m_register.step(s); });
    showCustomer();
}

void TFormCliente::returnToMenu()
{
    // Must precede accept(), which ends in done(), where the shown record is read.
    registers::attempt([this] { m_register.reload(); });
    showCustomer();
    accept();
}

// accept() and reject() both end here, so the lookup code is set whichever way the dialog closes.
// It is written before QDialog::done, so code waiting for the dialog finds it ready; without a
// shown record (id 0) it becomes empty.
void TFormCliente::done(int result)
{
    ctx::lookup().LookupCode = m_register.shown().id ? m_register.shownCodeNumber() : QString();
    QDialog::done(result);
}
