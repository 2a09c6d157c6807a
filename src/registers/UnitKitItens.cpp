/*
 * Edits the components of one kit. setKit must be called first: it puts the kit's code, name and
 * price into labels, and kitCode() reads the code back from there for each store call.
 * newComponent opens the entry row, checkComponent validates a product code, and confirm checks it
 * again before adding the row. reload refetches the components and computes the cost from them, so
 * list and cost come from the same rows.
 */
#include "registers/UnitKitItens.h"
#include "registers/Lookups.h"
#include "registers/RegisterRules.h"
#include "core/FieldEvents.h"
#include "core/FormatFloat.h"
#include "core/uMensagem.h"
#include "core/uMensagemWindow.h"

#include "platform/Dialogs.h"
#include "shell/UnSenha.h"
#include "ui_UnitKitItens.h"

namespace {
// A null cost leaves the cell blank, so it differs from a cost of zero.
QString money(const QVariant& v)
{
    return v.isNull() ? QString() : FormatFloat(u"0.00", decimalOf(v));
}
}

TFormKitItens::TFormKitItens(TLogon& logon, QWidget* parent)
    : QDialog(parent)
    , ui(new ::Ui::TFormKitItens)
    , m_logon(logon)
    , m_store(logon)
{
    ui->setupUi(this);
    ui->componentList->setColumns({
        {QStringLiteral("Codigo"), QStringLiteral("CODPROD"), {}},
        {QStringLiteral("Nome"), QStringLiteral("NOMEPROD"), {}},
        {QStringLiteral("QUANT"), QStringLiteral("QUANT"),
         [](const QVariant& v) { return FormatFloat(u"0.###", decimalOf(v)); }},
        {QStringLiteral("VALOR"), QStringLiteral("CUSTOPROD"), money},
    });
    // The entry row stays hidden until newComponent shows it.
    ui->entryRow->hide();
    upperCaseWhileTyping(ui->componentCodeEdit);
    connect(ui->newButton, &QPushButton::clicked, this, &TFormKitItens::newComponent);
    auto* events = new FieldEvents(this);
    events->onSignal(ui->componentCodeEdit, &QLineEdit::editingFinished, [this] { componentLeft(); });
    connect(ui->componentCodeEdit, &QLineEdit::returnPressed, ui->quantityEdit, qOverload<>(&QWidget::setFocus));
    connect(ui->quantityEdit, &QLineEdit::returnPressed, ui->confirmButton, qOverload<>(&QWidget::setFocus));
    connect(ui->lookupButton, &QPushButton::clicked, this, &TFormKitItens::lookUp);
    connect(ui->confirmButton, &QPushButton::clicked, this, &TFormKitItens::confirm);
    connect(ui->deleteButton, &QPushButton::clicked, this, &TFormKitItens::removeCurrent);
    connect(ui->returnButton, &QPushButton::clicked, this, &QDialog::accept);
}

TFormKitItens::~TFormKitItens() = default;

void TFormKitItens::setKit(const QString& code, const QString& name, const QString& price)
{
    ui->Label1->setText(code);
    ui->Label2->setText(name);
    ui->Label3->setText(price);
    ui->componentCodeEdit->clear();
    ui->componentNameEdit->clear();
    ui->quantityEdit->clear();
    // Comes after Label1 is set, as reload takes the kit code from that label.
    reload();
}

QString TFormKitItens::kitCode() const { return TrimText(ui->Label1->text()); }
QString TFormKitItens::costText() const { return ui->costEdit->text(); }

void TFormKitItens::reload()
{
    // Stays empty if the query fails, so the list is emptied and the cost is worked out from no
    // rows.
    registers::Rows rows;
    try {
        rows = m_store.components(kitCode());
    } catch (const DbError& e) {
        dialogs().errorBox(e.message());
    }
    // The cost must be computed before the next statement, which moves the rows into the list.
    ui->costEdit->setText(FormatFloat(u"0.00", kit::cost(rows)));
    ui->componentList->setRows(std::move(rows));
}

void TFormKitItens::newComponent()
{
    // Without a kit there is nothing to attach a component to.
    if (kitCode().isEmpty())
        return;
    ui->entryRow->show();
    ui->componentCodeEdit->clear();
    ui->componentNameEdit->clear();
    ui->quantityEdit->clear();
    ui->componentCodeEdit->setFocus();
}

bool TFormKitItens::componentLeft() { return checkComponent(true); }

// Returns true only for an existing product that is not itself a kit. The code field is rewritten
// in its six-digit form; on a refusal after the lookup the focus returns to it. tell decides
// whether the reason is shown, not whether the code is refused.
bool TFormKitItens::checkComponent(bool tell)
{
    const QString code = registers::sixDigitCode(ui->componentCodeEdit->text());
    ui->componentCodeEdit->setText(code);
    if (code.isEmpty())
        return false;
    registers::Rows p;
    try {
        p = m_store.product(code);
    } catch (const DbError&) {
        // a code the database cannot compare is no product
    }
    // Also reached when the query threw: p is then still empty and the code counts as not found.
    if (!p.next()) {
        ui->componentNameEdit->clear();
        if (tell)
            ShowMessageWindow(QStringLiteral("ATENÇÃO"), kit::text::notFound);
        ui->componentCodeEdit->setFocus();
        return false;
    }
    ui->componentNameEdit->setText(p.text(u"NOME"));
    ui->componentNameEdit->setCursorPosition(0);   // the name from its beginning
    // "S" in COMPOSICAO marks a kit. Both fields are cleared, so a kit cannot stay behind as a
    // component.
    if (TrimText(p.text(u"COMPOSICAO")) == QLatin1String("S")) {
        if (tell)
            ShowMessageWindow(QStringLiteral("ATENÇÃO"), kit::text::kitAsComponent);
        ui->componentCodeEdit->clear();
        ui->componentNameEdit->clear();
        ui->componentCodeEdit->setFocus();
        return false;
    }
    return true;
}

void TFormKitItens::lookUp()
{
    const QString code = chooseProduct(m_logon);
    // "0" means nothing was chosen. Another result goes through the same check as a typed code.
    if (code == QLatin1String("0"))
        return;   // an empty list chose nothing: the fields stay as they were
    ui->componentCodeEdit->setText(code);
    componentLeft();
}

void TFormKitItens::confirm()
{
    ui->entryRow->hide();
    const QString code = TrimText(ui->componentCodeEdit->text());
    // A quantity of -1 or one too large to hold is refused, and the entry row comes back with its
    // contents. Blank or unreadable text passes this test and is replaced by a default Decimal
    // below.
    registers::Number qty = registers::readNumber(ui->quantityEdit->text());
    if (qty.kind == registers::Number::TooLarge || (qty.ok() && qty.value.isNegative())) {
        ShowMessageWindow(QStringLiteral("ATENÇÃO"), kit::text::badQuantity);
        ui->entryRow->show();
        ui->quantityEdit->setFocus();
        return;
    }
    const Decimal quantity = qty.ok() ? qty.value : Decimal();
    // A blank code adds nothing; the entry is just closed and cleared.
    if (!code.isEmpty()) {
        // The code is checked again: a kit or an unknown code never becomes a row.
        const bool told = ui->componentNameEdit->text().isEmpty();
        // An empty name means an earlier check already refused the code and gave its message, so
        // this check runs silently. With a name present, a refusal is new to the user and is
        // shown.
        if (!checkComponent(!told)) {
            ui->entryRow->show();
            return;
        }
        try {
            m_store.add(kitCode(), code, ui->componentNameEdit->text(), quantity);
        } catch (const DbError& e) {
            dialogs().errorBox(e.message());
        }
    }
    // Reads the list back from the store, so it shows what was really saved, even after a failed
    // add.
    reload();
    ui->componentCodeEdit->clear();
    ui->componentNameEdit->clear();
    ui->quantityEdit->clear();
}

void TFormKitItens::removeCurrent()
{
    // The deletion needs the answer "S" and a current row; the list is reloaded whatever the
    // outcome.
    if (ShowMessageWindow(QStringLiteral("ATENÇÃO"), kit::text::confirmDelete, QStringLiteral("2")) == QLatin1String("S")
        && ui->componentList->currentRowIndex() >= 0) {
        try {
            m_store.remove(ui->componentList->currentValue(u"ID").toLongLong());
        } catch (const DbError& e) {
            dialogs().errorBox(e.message());
        }
    }
    reload();
}
