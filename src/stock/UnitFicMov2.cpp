/*
 * Prints one product's movement card on the shared StockReportWindow. contents() describes the
 * form, while codeLeft and lookUpProduct keep the code and name fields in step. makeReport does
 * not rely on the name shown: it reads the product again by its code, together with the card.
 */
#include "stock/UnitFicMov2.h"

#include "core/FieldEvents.h"
#include "registers/Lookups.h"
#include "reports/PageHeader.h"
#include "stock/MovementCard.h"
#include "stock/StockProducts.h"
#include "stock/StockReports.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

StockReportWindow::Contents contents()
{
    namespace T = movementcard::text;
    StockReportWindow::Contents p;
    p.className = QStringLiteral("TFormFicMov2");
    p.caption = T::caption;
    p.heading = T::heading;
    p.codeCaption = T::codeCaption;
    p.nameCaption = T::nameCaption;
    p.period = true;
    p.progress = false;
    p.returnCaption = QStringLiteral("&Sair");
    p.staysOpen = true;
    return p;
}

} // namespace

TFormFicMov2::TFormFicMov2(TLogon& logon, QWidget* parent)
    : StockReportWindow(logon, contents(), parent)
{
    auto* events = new FieldEvents(this);
    events->onLeave(codeEdit(), [this] { codeLeft(); });
    connect(lookupButton(), &QPushButton::clicked, this, &TFormFicMov2::lookUpProduct);
}

QString TFormFicMov2::productName() const { return nameEdit()->text(); }

void TFormFicMov2::codeLeft()
{
    // The old name goes before the product is read, so it does not stand beside a code it does not
    // belong to.
    nameEdit()->clear();
    const stock::ProductCard p = stock::productLeft(logon(), codeEdit());
    nameEdit()->setText(p.name);
}

void TFormFicMov2::lookUpProduct()
{
    const QString chosen = chooseProduct(logon());
    stock::ProductCard p;
    // The lookup answers "0" when nothing was chosen; p then stays empty, and both fields are
    // cleared below.
    if (chosen != QLatin1String("0"))
        stock::attempt([&] { p = stock::readProduct(logon(), chosen); });
    codeEdit()->setText(p.code);
    nameEdit()->setText(p.name);
    stock::focusOn(field(QStringLiteral("first")));
}

void TFormFicMov2::makeReport()
{
    using namespace movementcard;
    // The code is written back in the form codeOf gives it, so the field shows the code that the
    // report uses.
    codeEdit()->setText(MovementCard::codeOf(codeEdit()->text()));
    const QString code = codeEdit()->text();
    const stock::Period p = period();
    struct Read {
        RowSet company;
        stock::ProductCard product;
        Card card;
    };
    // An empty code skips the product read and leaves the name empty, but the card is still
    // requested.
    const Read got = read([&](TLogon& db) {
        return Read{report::companyRow(db), code.isEmpty() ? stock::ProductCard() : stock::readProduct(db, code),
                    MovementCard(db).card(code, p.from, p.to)};
    });
    const stock::ProductCard& product = got.product;
    const Card& card = got.card;
    showReport(MovementCard::report(got.company, stockreports::printedAt(), product.name, p.from, p.to,
                              card.opening),
         card.rows);
}
