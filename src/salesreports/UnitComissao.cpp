/*
 * Reads one waiter's service fees for a range of cash shifts and shows them on a page or on the
 * roll. The base dialog gets the shift fields, the two format radios and the buttons through
 * wire(); this class adds the waiter list and report(), which reads the rows.
 */
#include "salesreports/UnitComissao.h"
#include "ui_UnitComissao.h"

#include "reports/ReportWindow.h"
#include "cashoffice/ShiftListings.h"
#include "salesreports/UnitComissaoQui.h"
#include "printing/RoutePrintout.h"

TFormComissao::TFormComissao(TLogon& logon, QWidget* parent)
    : ShiftListingDialog(logon, parent)
    , ui(std::make_unique<::Ui::TFormComissao>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("TFormComissao"));
    wire({ui->firstShiftEdit, ui->pickFirstButton, ui->lastShiftEdit, ui->pickLastButton, ui->rollRadio, ui->pageRadio,
          ui->printButton, ui->returnButton});
    reportwindow::enterMovesFromList(ui->waiterCombo, ui->printButton);
    reportwindow::run([&] { ui->waiterCombo->addItems(ShiftListings(logon).waiterItems()); });
}

TFormComissao::~TFormComissao() = default;

QStringList TFormComissao::waiters() const { return reportwindow::items(ui->waiterCombo); }
void TFormComissao::chooseWaiter(int index) { ui->waiterCombo->setCurrentIndex(index); }

void TFormComissao::report(const QString& first, const QString& last, bool page)
{
    const QString waiter = ui->waiterCombo->currentText();
    // Read once, before the format is looked at, so page and roll are made from the same rows. The
    // waiter goes along as the list's full text.
    const RowSet rows = read([&](TLogon& db) { return ShiftListings(db).serviceFees(first, last, waiter); });
    if (page)
        TFormcomissaoQui(m_logon, QStringLiteral("Caixa do periodo de:") + first + QStringLiteral(" a ") + last, waiter)
            .preview(rows);
    else
        RoutePreviewOnly(ShiftListings::serviceFeesRoll(rows, waiter));
}
