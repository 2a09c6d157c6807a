/*
 * Turns a tab's pending kitchen items into numbered tickets and sends them. print() reads the
 * settings into a Plan, claims the items and composes the tickets inside one database action, and
 * hands the result to sendAll(), which talks to the printers after that action has ended. The
 * Ticket carries what is needed to print as well as what is needed to undo the claim, so sendAll()
 * can give a failed ticket's items back in an action of its own. The order of these steps matters:
 * a slow or dead printer must not keep the tab held.
 */
#include "sales/KitchenOrder.h"
#include "core/WholeNumber.h"

#include "db/SqlBatches.h"
#include "platform/Printout.h"
#include "tabs/TabVoucher.h"
#include "core/FormatFloat.h"
#include "core/uMensagem.h"
#include "db/Historico.h"
#include "db/UnitLogon.h"
#include "platform/LineFile.h"
#include "platform/Win1252.h"
#include "platform/StationPaths.h"
#include "printing/RoutePrintout.h"
#include "printing/SetComSettings.h"
#include "registers/RegisterRules.h"
#include "sales/ItemEntry.h"

#include <QDateTime>
#include <map>

namespace {

QStringList upper(const QStringList& names)
{
    // The monitor summary is built from upper-case names so that it reads like the complement
    // lines of the paper ticket, which are also put in upper case.
    QStringList u;
    for (const QString& n : names)
        u << n.toUpper();
    return u;
}

} // namespace

QString kitchenOrderKey(const QString& typed)
{
    return registers::sixDigitCode(typed);
}

QStringList composeKitchenOrder(const TicketData& head, const std::vector<KitchenItem>& items, int feedLines)
{
    // The order number comes from the head, so the caller must set head.orderNumber before each
    // call. An empty item list would still give a header and the feed lines.
    QStringList lines = composeKitchenHeader(head, QString::number(head.orderNumber), 20, true);
    for (const KitchenItem& item : items) {
        // a long name continues on lines of its own, nothing of it lost
        const QStringList name = kitchenNameLines(item.name);
        // The quantity shares its line with the first piece of the name, so front() relies on
        // kitchenNameLines giving at least one piece, even for a blank name. The remaining pieces
        // follow without a quantity; a one-piece name adds nothing there.
        lines << kitchenQuantityText(item.quantity) + u' ' + name.front();
        lines << name.mid(1);
        for (const QString& c : item.complements)
            lines << QStringLiteral(" > ") + c.toUpper().left(18);
        lines << kKitchenItemRule;
    }
    feedPaper(lines, feedLines);
    return lines;
}

// One kitchen's share of the order. The item ids and monitorRows stay with the printout because
// sendAll() needs both to undo the claim when the printout fails.
struct KitchenOrder::Ticket {
    int kitchen = 0;
    std::vector<KitchenItem> items;
    Printout printout;
    std::vector<PrinterSlot> printSlots;
    std::vector<qint64> monitorRows;   // written with the ticket
};

// The single point where a job leaves for a printer. It is virtual so a derived class can take the
// jobs instead; an override must report failure by throwing, because sendAll() counts a normal
// return as printed.
void KitchenOrder::send(const Printout& ticket, PrinterSlot slot, const RouteOptions& options)
{
    RoutePrintout(ticket, slot, options);
}

namespace {

// The head of a tab's tickets: its key, its waiter, a delivery tab's customer, the
// word for a table (the company's, when the tab is gone).
TicketData ticketHead(TLogon& logon, const QString& key, const QDateTime& now)
{
    TicketData head;
    // The lowest id wins when a key has several cabmesa rows. Waiter and customer names come from
    // subqueries, so a missing waiter or customer leaves a name empty but does not lose the tab
    // row.
    RowSet tab = logon.run(QStringLiteral(
        "select first 1 c.mesa, c.vendedor, c.edely, c.cliente, (select first 1 titulo from empresa) as titulo, "
        "(select first 1 nome from clientes where codigo = c.cliente) as cliente_nome, "
        "(select first 1 nome from vendedor where codigo = coalesce(c.vendedor, 0) order by id) as garcom "
        "from cabmesa c where c.mesa = ? order by c.id"), {key});
    qint64 waiter = 0;
    if (tab.first()) {
        head.tabKey = tab.text(u"MESA");
        waiter = tab.integer(u"VENDEDOR");
        head.waiterName = tab.text(u"GARCOM");
        head.tableWord = tab.text(u"TITULO");
        if (TrimText(tab.text(u"EDELY")) == QLatin1String("S"))
            head.customer = tab.text(u"CLIENTE_NOME");
    } else {
        // Without a tab row the key and the names stay empty and the waiter code becomes "0".
        head.tableWord = textOf(logon.scalar(QStringLiteral("select first 1 titulo from empresa")));
    }
    head.waiterCode = QString::number(waiter);
    head.when = now;
    return head;
}

// The pending items, claimed: marked sent and read back in one statement; by
// kitchen number, each with its complements.
std::map<int, std::vector<KitchenItem>> claimPending(TLogon& logon, const QString& key)
{
    std::map<int, std::vector<KitchenItem>> byKitchen;
    QStringList ids;
    // The update repeats the COZINHA value just read, so a row changed in between gives row_count
    // 0 and is not returned. The block returns the kitchen number from before the update: an item
    // waiting with '3' is stored as '0' but comes back as 3, and that is how it still finds its
    // ticket.
    RowSet claimed = logon.run(QStringLiteral(
        "execute block (K varchar(30) = ?) "
        "returns (ID type of column MESA.ID, QUANT type of column MESA.QUANT, NOMEP type of column MESA.NOMEP, "
        "COZINHA type of column MESA.COZINHA) as "
        "begin "
        "  for select ID, COZINHA from MESA where MESA = :K and COZINHA in ('1', '2', '3', '4', '5') order by ID "
        "      into :ID, :COZINHA do "
        "  begin "
        "    update MESA set COZINHA = '0' where ID = :ID and COZINHA = :COZINHA returning QUANT, NOMEP "
        "      into :QUANT, :NOMEP; "
        "    if (row_count > 0) then suspend; "
        "  end "
        "end"), {key});
    while (claimed.next()) {
        // The map keeps the kitchens in ascending order and push_back keeps the block's id order,
        // so tickets and their items come out in a fixed sequence.
        byKitchen[int(claimed.integer(u"COZINHA"))].push_back(
            KitchenItem{claimed.integer(u"ID"), claimed.decimal(u"QUANT"), claimed.text(u"NOMEP").left(120), {}});
        ids << QString::number(claimed.integer(u"ID"));
    }
    // Complements are fetched for the claimed ids in batches, not with a query per item, and
    // grouped by CODIGO as text. That is why the item id is turned into a string for the lookup;
    // an item that is not found keeps its empty list.
    std::map<QString, QStringList> complements;
    sqlbatch::forEachBatch(ids, [&](const Params& p) {
        RowSet c = logon.run(QStringLiteral("select CODIGO, PRODUTO from ACOMPMESA where CODIGO in ")
                                 + sqlbatch::inPlaces() + QStringLiteral(" order by ID"), p);
        while (c.next())
            complements[c.text(u"CODIGO")] << c.text(u"PRODUTO");
    });
    for (auto& [kitchen, items] : byKitchen)
        for (KitchenItem& item : items) {
            const auto c = complements.find(QString::number(item.id));
            if (c != complements.end())
                item.complements = c->second;
        }
    return byKitchen;
}

// A kitchen-monitor row per item and per monitor slot of its kitchen; their ids.
std::vector<qint64> writeMonitorRows(TLogon& logon, const TicketData& head, const std::vector<KitchenItem>& items,
                                     int monitorSlots, int cashShift, const QString& hora)
{
    // Three items on a kitchen with two monitor slots give 2 x 3 = 6 rows; with no monitor slot
    // the outer loop does not run and the result is empty.
    std::vector<qint64> rows;
    for (int s = 0; s < monitorSlots; ++s)
        for (const KitchenItem& item : items)
            rows.push_back(writeKitchenMonitorRow(logon, {hora, head.tabKey, head.waiterCode, cashShift, item.name,
                                                          item.quantity, complementSummary(upper(item.complements)),
                                                          std::nullopt, std::nullopt}));
    return rows;
}

} // namespace

// The settings of one order, read once before the database action so that all its tickets agree on
// time, look and destinations.
struct KitchenOrder::Plan {
    std::map<int, std::vector<PrinterSlot>> printSlots;
    std::map<int, int> monitorSlots;
    int feed = 0;
    int fontSize = 0;
    int firstNumber = 1;
    QDateTime now;
};

KitchenOrder::Plan KitchenOrder::plan()
{
    Plan p;
    // Where each kitchen's ticket goes, as the settings say now.
    for (int kitchen = 1; kitchen <= 5; ++kitchen)
        for (PrinterSlot slot : kitchenSlots(kitchen)) {
            // A slot pointing at the monitor is only counted, since its rows need no printer;
            // another slot is kept for printing. One kitchen can have both kinds.
            if (TrimText(SlotDestination(slot)) == SetComSettings::kitchenMonitor())
                ++p.monitorSlots[kitchen];
            else
                p.printSlots[kitchen].push_back(slot);
        }
    p.feed = SetComSettings::feedLines();
    p.fontSize = SetComSettings::kitchenFontSize();
    // This only reads the number. sendAll() stores the advanced one once it knows how many tickets
    // there are.
    p.firstNumber = nextKitchenOrderNumber();
    p.now = QDateTime::currentDateTime();
    return p;
}

std::vector<KitchenOrder::Ticket> KitchenOrder::claim(const QString& key, const Plan& plan)
{
    std::vector<Ticket> out;
    // The tab first, as every writer of its items: a second F4 waits, then finds nothing pending.
    tabs::holdTabs(m_logon, {key});
    // The head is read after the tab is held, so it belongs to the same state of the tab as the
    // items claimed next.
    TicketData head = ticketHead(m_logon, key, plan.now);
    const std::map<int, std::vector<KitchenItem>> byKitchen = claimPending(m_logon, key);
    const QString hora = historicoTime(plan.now).left(20);
    for (const auto& [kitchen, items] : byKitchen) {
        Ticket t;
        t.kitchen = kitchen;
        t.items = items;
        // out.size() is the count of tickets already made, so with a first number of 41 the first
        // ticket gets 41 and the second 42. Kitchens without pending items use up no number.
        head.orderNumber = plan.firstNumber + int(out.size());
        t.printout.fontSize = plan.fontSize;
        t.printout.lines = composeKitchenOrder(head, t.items, plan.feed);
        // A kitchen shown only on the monitor gets an empty list here; sendAll() then has no job
        // to send and counts its items as done.
        t.printSlots = plan.printSlots.count(kitchen) ? plan.printSlots.at(kitchen) : std::vector<PrinterSlot>{};
        t.monitorRows = writeMonitorRows(m_logon, head, t.items,
                                         plan.monitorSlots.count(kitchen) ? plan.monitorSlots.at(kitchen) : 0,
                                         m_cashShift, hora);
        out.push_back(std::move(t));
    }
    return out;
}

void KitchenOrder::sendAll(const QString& key, const std::vector<Ticket>& tickets, int firstOrderNumber,
                           KitchenOrderResult& r)
{
    r.tickets = int(tickets.size());
    QStringList problems;
    try {
        // The next number is stored before printing: 41 with two tickets stores 43. A ticket that
        // fails afterwards does not free its number, and a failure to store it is reported but
        // does not stop the tickets.
        saveKitchenOrderNumber(firstOrderNumber + r.tickets);
    } catch (const std::exception& e) {
        problems << QString::fromUtf8(e.what());
    }
    RouteOptions options;
    options.controlByte = true;
    options.monitorTest = true;
    std::vector<KitchenClaim> back;
    std::vector<qint64> backRows;
    QStringList failedKitchens;
    QString why;
    for (const Ticket& t : tickets) {
        bool printed = true;
        for (PrinterSlot slot : t.printSlots) {
            try {
                send(t.printout, slot, options);
                ++r.jobs;
            } catch (const std::exception& e) {
                printed = false;
                why = QString::fromUtf8(e.what());
                // One failed slot fails the whole ticket and its remaining slots are skipped. Jobs
                // that went out before it stay counted in r.jobs.
                break;
            }
        }
        if (printed) {
            r.marked += int(t.items.size());
            r.monitorRows += int(t.monitorRows.size());
            continue;
        }
        failedKitchens << QString::number(t.kitchen);
        // The item now holds '0' in the database, so the kitchen number it had must be taken from
        // the ticket to make it pending again.
        for (const KitchenItem& item : t.items)
            back.push_back({item.id, QString::number(t.kitchen)});
        // The ticket's monitor rows go back with its items, because the next order will write them
        // anew.
        backRows.insert(backRows.end(), t.monitorRows.begin(), t.monitorRows.end());
    }
    if (!back.empty()) {
        try {
            // The failed tickets are given back together in one call. If that fails too, its
            // message joins the printer's, since the user must know about both.
            giveBackToKitchen(m_logon, key, back, backRows);
        } catch (const DbError& e) {
            why += QLatin1Char('\n') + e.message();
        }
        // Tickets that did not print are named before a numbering problem. The list has each
        // failed kitchen, while the reason is the last one caught.
        problems.prepend(notPrintedText(failedKitchens, why));
    }
    r.error = problems.join(QLatin1Char('\n'));
}

KitchenOrderResult KitchenOrder::print(const QString& tabField)
{
    KitchenOrderResult r;
    const QString key = kitchenOrderKey(tabField);
    if (key.isEmpty()) {
        r.noTab = true;
        return r;
    }
    // The claim block takes the key as varchar(30), so a longer or unencodable text is turned away
    // before it reaches the database and gives an empty result without an error.
    if (key.size() > 30 || !fitsWin1252(key))
        return r;   // no tab has such a key
    const Plan p = plan();
    const std::vector<Ticket> tickets = m_logon.action([&] { return claim(key, p); });
    if (tickets.empty())
        return r;
    sendAll(key, tickets, p.firstNumber, r);
    return r;
}
