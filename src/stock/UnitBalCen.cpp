/*
 * Asks for a period and a cost centre and previews the outflow report for them. The constructor
 * fills the list of cost centres; print() checks the dates, reads the rows under m_progress and
 * hands them to TFormBalCenQui. The window keeps handling events during the read, so print() turns
 * away a second call while a run is under way.
 */
#include "stock/UnitBalCen.h"
#include "core/DateReader.h"
#include "ui_UnitBalCen.h"

#include "core/uMensagem.h"
#include "core/uMensagemWindow.h"
#include "db/DbError.h"
#include "platform/Dialogs.h"
#include "reports/ReportWindow.h"
#include "stock/UnitBalCenQui.h"

namespace {

std::optional<QDate> dateOf(const QString& text)
{
    const TypedDate d = readDate(text);
    return d.isDate() ? std::optional<QDate>(d.date) : std::nullopt;
}

QString lines(const QString& hint)
{
    // Turns the carriage returns of a hint into line feeds for the tooltip, working on a copy
    // because replace() changes the string it is called on.
    return QString(hint).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

} // namespace

TFormBalCen::TFormBalCen(TLogon& logon, QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<::Ui::TFormBalCen>())
    , m_logon(logon)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("TFormBalCen"));
    ui->printButton->setToolTip(lines(outflowtext::printHint));
    ui->firstDateEdit->setToolTip(lines(outflowtext::dateHint));
    ui->lastDateEdit->setToolTip(lines(outflowtext::dateHint));
    // The bar in "Progresso" is shown and never moved; the window answers while the rows are read.
    m_progress = new report::ReportProgress(this, ui->progressBar, nullptr, report::BarRule::Still);
    connect(ui->printButton, &QPushButton::clicked, this, &TFormBalCen::print);
    connect(ui->returnButton, &QPushButton::clicked, this, &QDialog::reject);
    // Enter moves from field to field and reaches "Imprimir" (the window's order: core/EnterMoves).
    try {
        // A database error here is shown and the window still opens, with whatever the list holds,
        // possibly nothing.
        ui->costCentreCombo->addItems(CostCentreOutflow(m_logon).costCentres());
    } catch (const DbError& e) {
        dialogs().errorBox(e.message());
    }
    // With an empty list the index is -1, no selection, and currentText() is then an empty string.
    ui->costCentreCombo->setCurrentIndex(ui->costCentreCombo->count() > 0 ? 0 : -1);
}

TFormBalCen::~TFormBalCen() = default;

void TFormBalCen::setPeriod(const QString& first, const QString& last)
{
    ui->firstDateEdit->setText(first);
    ui->lastDateEdit->setText(last);
}

QStringList TFormBalCen::costCentres() const
{
    QStringList list;
    for (int i = 0; i < ui->costCentreCombo->count(); ++i)
        list << ui->costCentreCombo->itemText(i);
    return list;
}

void TFormBalCen::chooseCostCentre(int index) { ui->costCentreCombo->setCurrentIndex(index); }
bool TFormBalCen::printEnabled() const { return ui->printButton->isEnabled(); }

void TFormBalCen::print()
{
    if (m_progress->running())
        return;
    const std::optional<QDate> first = dateOf(ui->firstDateEdit->text());
    const std::optional<QDate> last = dateOf(ui->lastDateEdit->text());
    // This check comes before the button is disabled, so a mistyped date can be corrected and
    // printed again.
    if (!first || !last) {
        ShowMessageWindow(outflowtext::attention, outflowtext::badPeriod);
        return;
    }
    // One report per opening of the window.
    ui->printButton->setEnabled(false);
    const QString centre = ui->costCentreCombo->currentText();
    const QString period = QStringLiteral("Periodo de ") + ui->firstDateEdit->text() + QStringLiteral(" a ")
        + ui->lastDateEdit->text();
    // Both lambdas capture the dates, the centre and the period by reference, so they are valid
    // only until print() returns.
    m_progress->run(
        [&] {
            const RowSet rows = m_progress->readWalking(m_logon, [&](TLogon& db, const report::RowWalk& walked) {
                // The query uses the db passed in by readWalking, not m_logon, and passes walked
                // on so that the progress object can follow the rows.
                return CostCentreOutflow(db).lines(*first, *last, centre, walked);
            });
            TFormBalCenQui(m_logon, period, centre).preview(rows);
        },
        reportwindow::attempt());
}
