/*
 * Shows the withdrawals and top-ups of a shift range on the roll or on a page. The constructor
 * hands the form's widgets to the base dialog, which report then serves with the chosen range and
 * layout.
 */
#include "cashoffice/UnitListSang.h"
#include "ui_UnitListSang.h"

#include "cashoffice/ShiftListings.h"
#include "cashoffice/UnitListSangQui.h"
#include "printing/RoutePrintout.h"

TFormListSang::TFormListSang(TLogon& logon, QWidget* parent)
    : ShiftListingDialog(logon, parent)
    , ui(std::make_unique<::Ui::TFormListSang>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("TFormListSang"));
    wire({ui->firstShiftEdit, ui->pickFirstButton, ui->lastShiftEdit, ui->pickLastButton, ui->rollRadio, ui->pageRadio,
          ui->printButton, ui->returnButton});
}

TFormListSang::~TFormListSang() = default;

void TFormListSang::report(const QString& first, const QString& last, bool page)
{
    // The rows are read before the layout is chosen, so both branches work from the same result.
    const RowSet rows = read([&](TLogon& db) { return ShiftListings(db).withdrawals(first, last); });
    if (page)
        TFormListSangQui(m_logon, QStringLiteral("Caixas de numeros ") + first + QStringLiteral(" a ") + last).preview(rows);
    else
        RoutePreviewOnly(ShiftListings::withdrawalsRoll(rows));
}
