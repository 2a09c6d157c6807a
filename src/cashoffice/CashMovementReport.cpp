/*
 * Builds the cash movement report of one shift at one station. gather() checks the typed shift,
 * then runs a series of readers that fill their own parts of one CashMovementFigures. compose()
 * turns that struct into text, section by section, without going back to the database, and send()
 * prints or previews the result. Two small helpers beside this path propose the shift number and
 * read a lock flag from a settings file.
 */
#include "cashoffice/CashMovementReport.h"
#include "core/WholeNumber.h"

#include "cash/CashShift.h"
#include "cash/RollText.h"
#include "db/SqlBatches.h"
#include "core/FormatFloat.h"
#include "core/Globals.h"
#include "core/LineAmount.h"
#include "core/uMensagem.h"
#include "core/uMensagemWindow.h"
#include "db/UnitLogon.h"
#include "reports/ShiftFields.h"
#include "cashoffice/ShiftRollLayout.h"
#include "platform/LineFile.h"
#include "platform/StationPaths.h"
#include "printing/RoutePrintout.h"

#include <QHash>
#include <algorithm>

namespace {

// Characters of a product code that are kept for merging and printing. Codes alike in their first
// 14 characters and in price share one line.
constexpr int kCodeWidth = 14;
const char* const kLockFile = "c:\\Miltrex\\Vavoz\\Vavoz.INI";
constexpr int kLockLine = 2;

QString S(const char* s) { return QString::fromUtf8(s); }
QString rule(const char* c) { return RepeatText(QString::fromLatin1(c), 36); }
QString money(const Decimal& v, int width = 9) { return FormatFloatLeftPadded(S("#,##0.00"), width, v); }
QString money2(const Decimal& v) { return FormatFloatLeftPadded(S("##,##0.00"), 9, v); }
// 25 columns of label and 9 of amount make 34, within the 36 of rule().
QString labelled(const QString& label, const Decimal& v) { return PadRight(label, 25) + money(v); }

// The flavour whose group a multi-flavour code ("/000012/000034/") is listed
// under: its first one, "" when no second "/" closes it.
QString groupCodeOf(const QString& code)
{
    // "/000012/000034/" leaves "000012/000034/", whose first slash ends the code "000012". The
    // closing slash must lie within these 14 characters, or the result is "".
    const QString window = code.mid(1, 14);
    const qsizetype slash = window.indexOf(QLatin1Char('/'));
    if (slash < 0)
        return QString();
    const QString raw = TrimText(window.left(slash));
    const std::optional<int> n = readInt(raw);
    // Numbers are brought to six digits, so "/12/34/" gives "000012", the form looked up in
    // PRODUTOS. Text that is no number, or a negative one, is returned as it stands.
    return n && *n >= 0 ? FormatFloat(u"000000", Decimal(*n)) : raw;
}

} // namespace

QString CashMovementReport::proposedCashText()
{
    // 0 stands for no shift at all and leaves the field empty.
    const int number = CashShift(m_logon).currentOrLastNumber();
    return number != 0 ? QString::number(number) : QString();
}

QString CashMovementReport::lockFlagFromSettings()
{
    // A missing file, an empty line and a runtime_error while reading all end in the "S" below,
    // which locks() takes as not locked.
    try {
        if (const auto file = LineFile::load(station::path(QString::fromLatin1(kLockFile)))) {
            const QString line = TrimText(file->line(kLockLine));
            if (!line.isEmpty())
                return line;
        }
    } catch (const std::runtime_error&) {
    }
    return S("S");
}

bool CashMovementReport::locks(const QString& lockFlag)
{
    // Exactly "S" and "N" leave it unlocked. Any other text locks, the empty one and a lower-case
    // "s" included.
    return lockFlag != QLatin1String("S") && lockFlag != QLatin1String("N");
}

namespace {

// Expenses, withdrawals and top-ups of the shift at the station.
void readExpensesAndWithdrawals(TLogon& logon, const Params& shift, CashMovementFigures& f)
{
    RowSet rs = logon.run(S("select historico, valor from Desploja where caixa = ? and terminal = ? order by id"), shift);
    while (rs.next())
        f.expenses.push_back({rs.text(u"HISTORICO"), rs.decimal(u"VALOR")});
    rs = logon.run(S("select dc, sum(valor) as total from Sangria where caixa = ? and terminal = ? group by dc"), shift);
    // Whatever is not "1" counts as a top-up, an empty DC too. The totals are added, not assigned,
    // because several DC groups can end up in the same figure.
    while (rs.next())
        (TrimText(rs.text(u"DC")) == QLatin1String("1") ? f.withdrawals : f.topUps) += rs.decimal(u"TOTAL");
}

// Product lines: sale rows that carry a sale number (kit components and flavours
// do not), one line per product and unit price to the cent, by group then name.
void readProducts(TLogon& logon, const Params& shift, CashMovementFigures& f)
{
    // Rows come in id order, so the first sale of a product supplies the name, price and group of
    // its merged line. Adding 0 to nfiscal and id keeps Firebird from using their indexes for the
    // filter and the order.
    RowSet rs = logon.run(S("select e.codigo, e.historico, e.valor, e.saida, "
                            "(select first 1 p.nome from produtos p where p.codigo = e.codigo) as pnome, "
                            "(select first 1 coalesce(p.classe, 0) from produtos p where p.codigo = e.codigo) as pclasse "
                            "from estfic e where e.caixa = ? and e.nfiscal + 0 > 0 and e.terminal = ? and e.vend is null "
                            "order by e.id + 0"),
                          shift);
    QHash<QString, size_t> byKey;
    std::vector<QString> groupCodes;   // per line: the flavour whose group it takes, or ""
    QStringList flavours;
    while (rs.next()) {
        const QString code = rs.text(u"CODIGO");
        // A row without a code is identified by its description instead, so such rows merge when
        // the first 14 characters of the description and the price agree.
        const QString keyText = TrimText(code).isEmpty() ? rs.text(u"HISTORICO") : code;
        const Decimal price = rs.decimal(u"VALOR");
        // Code "000012" at 3.50 gives the key "000012|350". A price of 3.501 gives the same key,
        // and the line then keeps the price that came first.
        const QString key = keyText.left(kCodeWidth) + QLatin1Char('|') + FormatFloat(u"0", price * Decimal(100));
        if (auto it = byKey.find(key); it != byKey.end()) {
            f.products[*it].quantity += rs.decimal(u"SAIDA");
            continue;
        }
        CashProductLine line;
        line.code = keyText.left(kCodeWidth);
        const QString productName = TrimText(code).isEmpty() ? QString() : rs.text(u"PNOME");
        // The sale row's own description stands in when there is no code, no such product, or a
        // product with a blank name.
        line.name = TrimText(productName).isEmpty() ? rs.text(u"HISTORICO") : productName;
        line.quantity = rs.decimal(u"SAIDA");
        line.price = price;
        // The group: none for a row without a code; the first flavour's for a
        // multi-flavour code; otherwise the product's own.
        QString flavour;
        if (!TrimText(code).isEmpty()) {
            line.group = int(rs.integer(u"PCLASSE"));
            if (code.startsWith(QLatin1Char('/')))
                flavour = groupCodeOf(code);
            // Kept free of duplicates so that a flavour is asked for once, however many lines need
            // its group.
            if (!flavour.isEmpty() && !flavours.contains(flavour))
                flavours << flavour;
        }
        // The size before push_back is the index the new line will get, so this has to come first.
        byKey.insert(key, f.products.size());
        f.products.push_back(line);
        // Pushed for lines without a flavour too: groupCodes and f.products must match index by
        // index for the loop that assigns the groups below.
        groupCodes.push_back(flavour);
    }
    QHash<QString, int> flavourGroup;
    // The flavours are looked up in batches after the main read, not one query per line. If a code
    // comes back twice, the first row returned is kept.
    sqlbatch::forEachBatch(flavours, [&](const Params& p) {
        RowSet g = logon.run(S("select codigo, classe from produtos where codigo in ") + sqlbatch::inPlaces(), p);
        while (g.next())
            if (!flavourGroup.contains(g.text(u"CODIGO")))
                flavourGroup.insert(g.text(u"CODIGO"), int(g.integer(u"CLASSE")));
    });
    // Has to run before the sort, which moves the products but not groupCodes. A flavour not found
    // in PRODUTOS puts its line in group 0.
    for (size_t i = 0; i < f.products.size(); ++i)
        if (!groupCodes[i].isEmpty())
            f.products[i].group = flavourGroup.value(groupCodes[i], 0);
    // productLines() needs the lines of a group side by side to give it one heading and one
    // sub-total. The stable sort keeps lines of equal group and name, such as one product at two
    // prices, in the order of their first sale.
    std::stable_sort(f.products.begin(), f.products.end(), [](const CashProductLine& a, const CashProductLine& b) {
        return a.group != b.group ? a.group < b.group : a.name < b.name;
    });
}

void readGroupNames(TLogon& logon, CashMovementFigures& f)
{
    RowSet rs = logon.run(S("select codigo, nome from tipos order by id"));
    // If a group code appears twice, the name of the row with the lower id is kept.
    while (rs.next())
        f.groupNames.try_emplace(int(rs.integer(u"CODIGO")), rs.text(u"NOME"));
}

// The shift's opening row; without it, the date of its first stock row.
void readOpening(const CashShift::Opening& opening, CashMovementFigures& f)
{
    f.date = opening.date.toString(S("dd/MM/yy"));
    f.opening = opening.openingFloat;
    f.operatorName = opening.operatorName;
}

// Charges: delivery fees of every station under the shift; service and cover here.
void readCharges(TLogon& logon, int cash, const Params& shift, CashMovementFigures& f)
{
    // The sum over no rows is null, which coalesce turns into 0.
    f.deliveryFees = decimalOf(logon.scalar(S("select coalesce(sum(delytaxa), 0) from fatura "
                                              "where delyentrega > 0 and caixa = ?"),
                                            {cash}));
    RowSet rs = logon.run(S("select tipo, sum(valor) as total from Servico where caixa = ? and terminal = ? "
                            "and tipo in (1, 2) group by tipo"),
                          shift);
    // The filter lets only types 1 and 2 through, so whatever is not 1 is the cover charge. Type 6
    // of the same table is read by readDiscounts().
    while (rs.next())
        (rs.integer(u"TIPO") == 1 ? f.service : f.cover) += rs.decimal(u"TOTAL");
}

// Sales by kind: a sale without a kind counts with the tabs.
void readSalesByKind(TLogon& logon, const Params& shift, CashMovementFigures& f)
{
    // Grouping by the coalesced kind puts sales with no kind and those of kind 1 in a single row.
    // The loop assigns the figures, so with two separate rows the second would overwrite the
    // first.
    RowSet rs = logon.run(S("select coalesce(tipo, 1) as kind, count(*) as tg, sum(valor) as ttl from fatura "
                            "where caixa = ? and terminal = ? group by 1"),
                          shift);
    while (rs.next()) {
        const qint64 kind = rs.integer(u"KIND");
        // Sales of a kind other than 1, 2 or 3 are passed over and do not enter the report's
        // totals by kind.
        CashMovementFigures::Kind* k = kind == 1 ? &f.tabs : kind == 2 ? &f.counter : kind == 3 ? &f.delivery : nullptr;
        if (k) {
            k->count = int(rs.integer(u"TG"));
            k->value = rs.decimal(u"TTL");
        }
    }
}

// Receipts per payment method: the list in the reverse of the table's order, cash
// apart, codes no method has last.
void readReceipts(TLogon& logon, const Params& shift, CashMovementFigures& f)
{
    struct Method { QString code; int cd; QString name; Decimal value; };
    std::vector<Method> methods;
    RowSet rs = logon.run(S("select cd, nome from FormaPaga order by id desc"));
    while (rs.next())
        methods.push_back({QString(), int(rs.integer(u"CD")), rs.text(u"NOME"), Decimal()});
    // Groups by the first two characters of the trimmed DUPLICATA and counts interest as received.
    // A null amount or interest counts as 0, where it would otherwise make the whole sum of that
    // row null.
    rs = logon.run(S("select substring(trim(duplicata) from 1 for 2) as cd, "
                     "sum(coalesce(valor, 0) + coalesce(juros, 0)) as total from RecArq "
                     "where caixa = ? and terminal = ? group by 1 order by 1"),
                   shift);
    std::vector<Method> unknown;
    while (rs.next()) {
        const QString code = rs.text(u"CD");
        const Decimal total = rs.decimal(u"TOTAL");
        const std::optional<int> cd = readInt(code);
        // Code 1 is cash. The total is added because "1" and "01" are separate groups in the query
        // but the same number here.
        if (cd && *cd == 1) {
            f.cashReceived += total;
            continue;
        }
        // A code that is no number matches no method and goes to the unknown ones. If two methods
        // share a code, the one with the higher id comes first in the list and takes the amount.
        auto known = std::find_if(methods.begin(), methods.end(), [&](const Method& m) { return cd && m.cd == *cd; });
        if (known != methods.end())
            known->value += total;
        else
            unknown.push_back({code, 0, code + S(" Não Localizado"), total});
    }
    // Method 1 is left out because its amount is already in cashReceived. Methods with nothing
    // received are still handed over; receiptLines() does not print them.
    for (const Method& m : methods)
        if (m.cd != 1)
            f.methods.push_back({m.name, m.value});
    for (const Method& m : unknown)
        f.methods.push_back({m.name, m.value});
}

// Discounts given on the shift's sales at the station.
void readDiscounts(TLogon& logon, const Params& shift, CashMovementFigures& f)
{
    RowSet rs = logon.run(S("select controle, valor from Servico where caixa = ? and terminal = ? and tipo = 6 "
                            "order by id"),
                          shift);
    while (rs.next())
        f.discounts.push_back({rs.text(u"CONTROLE"), rs.decimal(u"VALOR")});
}

// Account payments received under the shift, every station's.
void readSettled(TLogon& logon, int cash, CashMovementFigures& f)
{
    // Selects by the shift in CAIXABAIXA, where readReceipts() goes by CAIXA.
    RowSet rs = logon.run(S("select r.valor, r.valor3, r.juros, r.emissao, "
                            "(select first 1 c.nome from clientes c where c.codigo = r.codigo) as cnome "
                            "from RecArq r where r.caixabaixa = ? order by r.id"),
                          {cash});
    while (rs.next()) {
        const Decimal v3 = rs.decimal(u"VALOR3");
        // VALOR3 replaces VALOR unless it is zero, and interest is added in both cases. With VALOR
        // 100 and JUROS 5, a VALOR3 of 0 gives 105 and one of 80 gives 85.
        const Decimal amount = (v3.isZero() ? rs.decimal(u"VALOR") : v3) + rs.decimal(u"JUROS");
        f.settled.push_back({rs.text(u"CNOME"), rs.date(u"EMISSAO").toString(S("dd/MM/yy")), amount});
    }
}

void readCancellations(TLogon& logon, int cash, CashMovementFigures& f)
{
    RowSet rs = logon.run(S("select operador, acao from LOG where caixa = ?"), {cash});
    while (rs.next())
        f.log.push_back({rs.text(u"OPERADOR"), rs.text(u"ACAO")});
}

} // namespace

CashMovementFigures CashMovementReport::gather(const QString& cashText, const QString& terminalText,
                                                const CashMovementOptions& options)
{
    const std::optional<int> cash = readInt(cashText);
    if (!cash)
        throw ShiftFieldRefused(shiftfields::invalidCash);
    // A number no shift ever had (0 with the cash closed, a typing slip) has nothing
    // to print: said, and nothing read.
    const std::optional<CashShift::Opening> opening = CashShift(m_logon).opening(*cash);
    if (!opening)
        throw ShiftFieldRefused(cashshift::msg::noSuchShift);
    CashMovementFigures f;
    f.cash = *cash;
    // A terminal field that is no whole number is replaced by this station's number, which is then
    // also the one printed in the heading. If that cannot be read either, the queries run with
    // terminal 0.
    f.terminalText = readInt(terminalText) ? terminalText : ctx::station().TerminalNumber;
    const int terminal = readInt(f.terminalText).value_or(0);
    // Shift first, station second: the readers given this pair must keep their two placeholders in
    // that order.
    const Params shift{*cash, terminal};

    readExpensesAndWithdrawals(m_logon, shift, f);
    readProducts(m_logon, shift, f);
    if (options.complete)
        readGroupNames(m_logon, f);
    readOpening(*opening, f);
    readCharges(m_logon, *cash, shift, f);
    readSalesByKind(m_logon, shift, f);
    readReceipts(m_logon, shift, f);
    readDiscounts(m_logon, shift, f);
    readSettled(m_logon, *cash, f);
    if (options.cancellations)
        readCancellations(m_logon, *cash, f);
    return f;
}

namespace {

QStringList headerLines(const CashMovementFigures& f, const CashMovementOptions& options)
{
    QStringList t;
    t << shiftroll::header(ctx::station().CondensedOnCode + S("MOVIMENTO DO CAIXA"), 32, S("  term:") + f.terminalText);
    t << S("Cx.:") + FormatFloatLeftPadded(S("0000000"), 7, Decimal(f.cash)) + S(" Data..:") + f.date
      << S("Operador:") + f.operatorName << rule("-");
    if (options.twoLines)
        t << S("Codigo/Produtos                   ") << S("        Qtd      Valor       Total");
    else
        t << S("Produtos               Qtd   Total");
    t << rule("-");
    return t;
}

// A product's lines in the complete report: in two lines (code and name, then
// quantity x price x amount), else name, quantity and amount in one.
QStringList productLine(const CashProductLine& line, const Decimal& amount, bool twoLines)
{
    QStringList t;
    if (twoLines) {
        // Trimming drops the leading blank that an empty code would leave.
        QString text = (line.code + QLatin1Char(' ') + line.name).trimmed();
        // The text is cut from the first "#" on. One at the very start is kept, as cutting there
        // would leave nothing.
        if (const qsizetype hash = text.indexOf(QLatin1Char('#')); hash > 0)
            text = text.left(hash);
        t << text.left(36);
        if (text.size() > 38)
            t << text.mid(36, 36);
        if (text.size() > 75)
            t << text.mid(72, 36);
        // 4 blanks, three numbers of 8 and two separators of 3 make 34 columns, the same width as
        // the one-line form below with 18, 8 and 8.
        t << S("    ") + FormatFloatLeftPadded(S("0.0##"), 8, line.quantity) + S(" x ")
                 + FormatFloatLeftPadded(S("0.00"), 8, line.price) + S(" x ")
                 + FormatFloatLeftPadded(S("0.00"), 8, amount)
          << S(" ");
    } else {
        t << PadRight(line.name, 18) + FormatFloatLeftPadded(S("0.0##"), 8, line.quantity)
                 + FormatFloatLeftPadded(S("0.00"), 8, amount);
    }
    return t;
}

// The products (every line by group with sub-totals in the complete report) and
// their total; gives the total in `productsTotal`.
QStringList productLines(const CashMovementFigures& f, const CashMovementOptions& options, Decimal& productsTotal)
{
    QStringList t;
    Decimal groupTotal;
    int group = 0;
    auto subTotal = [&] {
        t << PadRight(S(" "), 15) + PadRight(S("sub-total  "), 11) + FormatFloatLeftPadded(S("0.00"), 8, groupTotal)
          << S(" ");
    };
    for (const CashProductLine& line : f.products) {
        // Worked out from the merged quantity, so a product sold in several rows is multiplied
        // once and not row by row.
        const Decimal amount = lineAmount(line.quantity, line.price);
        if (options.complete) {
            // The group starts at 0, so products of group 0 at the head of the list get no
            // heading. A group with another number but no name in TIPOS is headed "Grupo nao
            // informado".
            if (line.group != group) {
                // Zero before the first group, so no sub-total is written ahead of it. A group
                // that adds up to zero gets none either.
                if (!groupTotal.isZero()) {
                    subTotal();
                    groupTotal = Decimal();
                }
                group = line.group;
                auto name = f.groupNames.find(group);
                t << (name == f.groupNames.end() ? S("Grupo nao informado") : name->second);
            }
            t << productLine(line, amount, options.twoLines);
        }
        // Adds to what the caller passes in, so the variable must arrive as zero.
        productsTotal += amount;
        groupTotal += amount;
    }
    // Closes the last group, which no change of group follows. In the short report the groups are
    // never split, so this one sub-total equals the total below it.
    if (!groupTotal.isZero())
        subTotal();
    if (options.complete)
        t << rule("-");
    t << labelled(S("Total"), productsTotal) << QString();
    return t;
}

QStringList chargeLines(const CashMovementFigures& f, const Decimal& productsTotal)
{
    // With products of 100, service 10, cover 5 and delivery fees 3, "Total taxas" is 18 and
    // "Total geral" 118.
    const Decimal charges = f.service + f.cover + f.deliveryFees;
    return {labelled(S("Ttl Taxa Entrega "), f.deliveryFees), labelled(S("Ttl Taxa Servico "), f.service),
            labelled(S("Ttl Couver/Show  "), f.cover), PadRight(QString(), 24) + S("------------"),
            labelled(S("Total taxas"), charges), labelled(S("Total geral"), productsTotal + charges), QString()};
}

QStringList salesByKindLines(const CashMovementFigures& f)
{
    QStringList t;
    auto kind = [&](const QString& label, int count, const Decimal& value) {
        t << PadRight(label, 15) + FormatFloatLeftPadded(S("0"), 7, Decimal(count)) + S("   ") + money(value);
    };
    // Service and cover are taken out of the tabs' value: 120 with 10 of service and 5 of cover
    // shows 105. Delivery fees are not deducted from the delivery sales.
    const Decimal tabsValue = f.tabs.value - f.service - f.cover;
    t << S("Informações de Atendimento") << rule("-");
    kind(S("Comandas"), f.tabs.count, tabsValue);
    kind(S("Balcão"), f.counter.count, f.counter.value);
    kind(S("Delivery"), f.delivery.count, f.delivery.value);
    t << rule("-");
    // Rounded before adding, so that the total matches the lines printed above it: three values of
    // 1.004 show as 1.00 and total 3.00, where the unrounded sum would show 3.01.
    kind(S("Totais"), f.tabs.count + f.counter.count + f.delivery.count,
         tabsValue.roundTo(2) + f.counter.value.roundTo(2) + f.delivery.value.roundTo(2));
    t << S(" ");
    return t;
}

QStringList receiptLines(const CashMovementFigures& f)
{
    QStringList t;
    Decimal others;
    t << S("Recebimentos") << rule("-");
    for (const CashMethodLine& m : f.methods) {
        // Zero and negative amounts get no line, but a negative one still lowers the total below.
        if (m.value > Decimal())
            t << labelled(m.name, m.value);
        others += m.value;
    }
    t << labelled(S("Dinheiro "), f.cashReceived) << PadRight(QString(), 24) + S("------------")
      << labelled(S("Total"), others + f.cashReceived) << QString();
    return t;
}

Decimal expensesTotalOf(const CashMovementFigures& f)
{
    // Worked out once in compose() and passed to both the cash closing and the expenses section,
    // so the two show the same figure.
    Decimal total;
    for (const auto& e : f.expenses)
        total += e.second;
    return total;
}

QStringList cashClosingLines(const CashMovementFigures& f, const Decimal& expensesTotal)
{
    QStringList t;
    t << S("Fechamento do Caixa") << labelled(S("Rec vendas dinheiro"), f.cashReceived);
    if (f.topUps > Decimal())
        t << labelled(S("Reforço Caixa(+)"), f.topUps);
    if (expensesTotal > Decimal())
        t << labelled(S("Despesas(-)"), expensesTotal);
    if (f.withdrawals > Decimal())
        t << labelled(S("Sangria Caixa(-)"), f.withdrawals);
    t << labelled(S("Fundo de Caixa(+) "), f.opening)
      << labelled(S("Total c/Reserva"), f.cashReceived - expensesTotal + f.topUps - f.withdrawals + f.opening)
      << QString() << QString();
    return t;
}

QStringList discountLines(const CashMovementFigures& f)
{
    QStringList t;
    Decimal discounts;
    // Headings and total are printed even when there are no discounts.
    t << PadRight(S("Descontos"), 25) << rule("=") << PadRight(S("notas"), 25) + S("Valor") << rule("=");
    for (const auto& d : f.discounts) {
        t << PadRight(d.first, 25) + money2(d.second);
        discounts += d.second;
    }
    t << rule("=") << PadRight(S("Total"), 25) + money2(discounts) << QString();
    return t;
}

QStringList expenseLines(const CashMovementFigures& f, const Decimal& expensesTotal)
{
    QStringList t;
    t << PadRight(S("Desp Gerais"), 25) << rule("=") << PadRight(S("Historico"), 25) + S("Valor") << rule("=");
    for (const auto& e : f.expenses)
        t << PadRight(e.first, 25) + money2(e.second);
    t << rule("=") << PadRight(S("Ttl das Despesas"), 25) + money2(expensesTotal) << QString();
    return t;
}

// The receivables settled in the shift.
QStringList settledLines(const CashMovementFigures& f)
{
    QStringList t;
    Decimal settled;
    t << S("Duplicata      Vencim       Valor") << rule("=");
    for (const CashMovementFigures::Settled& s : f.settled) {
        // Name 12, separator 3, date 8 and amount 11 make 34 columns, so the amounts end in the
        // same column as the total, which takes 25 and 9.
        t << PadRight(s.name, 12) + S(" - ") + s.issued + money(s.amount, 11);
        settled += s.amount;
    }
    t << rule("=") << PadRight(QString(), 25) + money(settled);
    return t;
}

QStringList cancellationLines(const CashMovementFigures& f)
{
    QStringList t;
    t << S(" ") << S("Cancelamentos ") << rule("=");
    // Two lines per entry: the operator, then the action cut to the 36 columns of the rule.
    for (const auto& l : f.log)
        t << l.first << l.second.left(36);
    t << rule("=");
    return t;
}

} // namespace

// Expects the options that gather() was given. Group names and log entries are read only on
// request, so asking for the complete report here alone would leave the group headings without
// names.
Printout CashMovementReport::compose(const CashMovementFigures& f, const CashMovementOptions& options)
{
    Printout p = roll::newPrintout();
    QStringList& t = p.lines;
    Decimal productsTotal;
    const Decimal expensesTotal = expensesTotalOf(f);
    t << headerLines(f, options);
    // Must come before chargeLines(), as it fills productsTotal; in the other order "Total geral"
    // would hold the charges alone.
    t << productLines(f, options, productsTotal);
    t << chargeLines(f, productsTotal);
    t << salesByKindLines(f);
    t << receiptLines(f);
    t << cashClosingLines(f, expensesTotal);
    t << discountLines(f);
    t << expenseLines(f, expensesTotal);
    t << settledLines(f);
    if (options.cancellations && !f.log.empty())
        t << cancellationLines(f);
    return p;
}

bool CashMovementReport::send(const Printout& text, bool forcePreview)
{
    RouteOptions options;
    options.controlByte = true;
    options.forcePreview = forcePreview;
    // A runtime_error from printing is shown to the user and returned as false. Exceptions of
    // other kinds pass on to the caller.
    try {
        RoutePrintout(text, PrinterSlot::Closing, options);
        return true;
    } catch (const std::runtime_error&) {
        ShowMessageWindow(cashreportmsg::title, cashreportmsg::printError);
        return false;
    }
}
