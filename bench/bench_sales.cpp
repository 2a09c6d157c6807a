// Sales-screen benchmark, embedded and (with SABREL22_TEST_SERVER) on the server,
// on a database holding 20,000 products and 200 open tabs:
//  - confirming one item with two complements and its kitchen ticket written to a
//    port file: time per confirmation and its round trips
//  - one raw round trip (a one-row SELECT) in the same run, for scale
//  - opening the sales screen (offscreen): the window, its table buttons and state
//
//   bench_sales
#include "BenchClock.h"
#include "BenchOffscreen.h"
#include "core/Globals.h"
#include "upkeep/NewDatabase.h"
#include "db/UnitLogon.h"
#include "platform/LineFile.h"
#include "platform/StationPaths.h"
#include "printing/RawPrinterPort.h"
#include "sales/ItemConfirmation.h"
#include "sales/TabOpening.h"
#include "sales/UnitBalcao.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

// The monotonic clock does not jump when the system date is set, so differences between two calls
// are true durations.
double nowMs()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Fills in what the confirmations refer to. Product codes are padded to six digits, as in 000123,
// and prices run from 10,00 to 59,99 in a cycle: product 777 gets 1000 + 777 cents, the 17,77 used
// in the draft. The waiter's code 3 and the cash number 5 must also agree with what run() passes.
void seed(TLogon& logon)
{
    logon.action([&] {
        for (int i = 1; i <= 20000; ++i)
            logon.run(QStringLiteral("insert into produtos (id, codigo, nome, valor, clas, classe, unidade) values (?,?,?,?,?,?,'UN')"),
                      {i, QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')), QStringLiteral("PRODUTO %1").arg(i),
                       Decimal::fromCents(1000 + i % 5000), QStringLiteral("1"), i % 40});
        for (int t = 1; t <= 200; ++t)
            logon.run(QStringLiteral("insert into cabmesa (mesa, cliente, taxa, couver, hora, data, status) "
                                     "values (?, 0, 'N', 'N', current_time, current_date, 0)"),
                      {QStringLiteral("%1").arg(t, 6, 10, QLatin1Char('0'))});
        logon.run(QStringLiteral("insert into vendedor (id, codigo, nome) values (1, 3, 'JOAO')"));
        // Emptied first so that the row inserted next is the only one.
        logon.run(QStringLiteral("delete from contcaixa"));
        logon.run(QStringLiteral("insert into contcaixa (caixa, numedador) values (5, 5)"));
        logon.run(QStringLiteral("insert into contdata (id, caixa, data, abertura) values (1, 5, current_date, 0)"));
    });
}

void run(const char* where, const QString& db, const QString& root)
{
    TLogon logon;
    if (!connected(logon, db))
        return;
    Logon = &logon;
    seed(logon);

    const QString portFile = QDir(root).filePath(QStringLiteral("cozinha.txt"));
    // The temporary QFile creates the file empty and closes it at the end of the statement, so the
    // port's target exists before the first ticket.
    QFile(portFile).open(QIODevice::WriteOnly | QIODevice::Truncate);
    LineFile::save(station::pathForWriting(u"c:\\Miltrex\\vavoz\\dispositivos.INI"), {QStringLiteral("LPT1=") + portFile});
    QStringList setup;
    // The entries must exist before positions 4, 5 and 13 can be assigned.
    for (int i = 0; i < 23; ++i)
        setup << QString();
    setup[4] = QStringLiteral("S");
    setup[5] = QStringLiteral("S");
    setup[13] = QStringLiteral("Informa porta");
    LineFile::save(station::pathForWriting(u"c:\\Miltrex\\vavoz\\setup.INI"), setup);

    // one raw round trip
    std::vector<double> raw;
    // Nine batches of 200 queries; each entry is a batch's mean time per query, which evens out
    // the jitter of a single very short call before the median is taken.
    for (int k = 0; k < 9; ++k) {
        const double t = nowMs();
        for (int i = 0; i < 200; ++i)
            logon.run(QStringLiteral("select first 1 codigo from produtos where codigo = ?"), {QStringLiteral("000123")});
        raw.push_back((nowMs() - t) / 200);
    }
    // Counted on one extra query outside the timed batches. The same statement has already run
    // 1800 times, so work done only on a first execution does not show up in the count.
    const qint64 r0 = logon.roundTrips();
    logon.run(QStringLiteral("select first 1 codigo from produtos where codigo = ?"), {QStringLiteral("000123")});
    const qint64 rawTrips = logon.roundTrips() - r0;

    ItemDraft d;
    d.waiter = QStringLiteral("3");
    d.quantity = QStringLiteral("2");
    d.kitchen = QStringLiteral("1");
    d.name = QStringLiteral("PRODUTO 777");
    d.price = QStringLiteral("17,77");
    // One complement without a price and one at 2,50, whose amount is given both in the text and
    // as 250 cents.
    d.complements = {{QString(), QStringLiteral("BEM PASSADA"), Decimal(0), 0},
                     {QString(), QStringLiteral("FAROFA 2,50"), Decimal::fromCents(250), 3}};
    std::vector<double> times;
    qint64 trips = 0;
    int n = 0;
    // Nine batches of 30 make 270 confirmations. n keeps counting across batches, so each one
    // moves on to another tab and product instead of repeating the first 30.
    for (int k = 0; k < 9; ++k) {
        const double t = nowMs();
        for (int i = 0; i < 30; ++i, ++n) {
            // Tabs go round from 1 to 200 and start again at n = 200, so tabs 1 to 70 receive two
            // items and the others one.
            d.tabKey = QString::number(1 + n % 200);
            // Steps of 37 spread the products: 1, 38, 75 and so on up to 9954 at n = 269. The
            // remainder keeps the code among the 20,000 seeded ones if the loop counts are raised.
            d.code = QString::number(1 + (n * 37) % 20000);
            const qint64 before = logon.roundTrips();
            const ConfirmResult r = ItemConfirmation(logon, 0, 5).confirm(d);
            trips += logon.roundTrips() - before;
            // A confirmation that stored nothing or produced no ticket would do less work and make
            // the figures look better, so anything but a stored item with exactly one ticket job
            // ends this database's run without results.
            if (r.status != ConfirmResult::Status::Stored || r.ticketJobs != 1) {
                std::fprintf(stderr, "confirmação falhou: %s\n", qPrintable(r.printError));
                return;
            }
        }
        times.push_back((nowMs() - t) / 30);
    }
    // Done after the last batch, so closing the port is not charged to the items.
    ClosePrinterPort();

    std::vector<double> opens;
    qint64 openTrips = 0;
    for (int k = 0; k < 5; ++k) {
        const qint64 before = logon.roundTrips();
        const double t = nowMs();
        {
            // The inner block destroys the window before the clock is read: the time covers
            // construction, the pending events and the teardown.
            TFormBalcao w(logon);
            QCoreApplication::processEvents();
        }
        opens.push_back(nowMs() - t);
        // Overwritten at each pass, so the count printed is that of the fifth opening, while the
        // time is the median of all five.
        openTrips = logon.roundTrips() - before;
    }
    Logon = nullptr;

    std::printf("%s\n", where);
    std::printf("  ida e volta crua (SELECT de uma linha): %.3f ms (%lld idas e voltas)\n", median(raw), rawTrips);
    // The two figures are averaged differently: the time is the median of nine batch means, the
    // round trips the plain mean over all 270 confirmations.
    std::printf("  confirmar item com 2 complementos e ticket na porta: %.3f ms por item, %.1f idas e voltas\n",
                median(times), double(trips) / n);
    std::printf("  abrir a tela de vendas com 200 mesas abertas: %.1f ms, %lld idas e voltas\n", median(opens), openTrips);
}

} // namespace

int main(int argc, char* argv[])
{
    return runOffscreen(argc, argv, QStringLiteral("bench-sales.fdb"),
                        [](const char* where, const QString& db, const QString& root) { run(where, db, root); });
}
