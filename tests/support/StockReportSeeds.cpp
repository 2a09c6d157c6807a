/*
 * Fills a test station's database with two stock situations whose figures are known beforehand.
 * The first goes through two constant tables, products and then ledger rows, after the company,
 * groups and supplier; blank text and absent optionals become NULL on the way. The second writes
 * one product's rows in date order and folds the ledger into the kept totals at a chosen point
 * among them, so that a reader can meet folded and waiting rows together. Both write through the
 * station's own logon, which must be connected.
 */
#include "StockReportSeeds.h"

#include "RegisterSeeds.h"
#include "SeedValues.h"
#include "ShiftReportSeeds.h"
#include "StockSeeds.h"
#include "TestStation.h"
#include "db/LedgerTotals.h"

#include <optional>

namespace seeds {

namespace {

// Amounts are text with a decimal comma, turned into numbers by D, so 5,555 never passes through a
// floating-point value on its way to the database.
struct Product {
    const char* code;
    const char* name;
    std::optional<int> group;
    const char* price;
    const char* cost;
    const char* minimum;   // "": none
    QDate validity;
    bool kit = false;
    const char* stored = nullptr;   // ESTGERAL; none: null
};

struct Row {
    const char* code;
    QDate date;
    const char* in;     // "": not named
    const char* out;
    const char* history;
    std::optional<int> invoice = std::nullopt, sale = std::nullopt;
    const char* value = "";
};

// Keeps "nothing written" apart from zero: "" becomes NULL, while "0" is stored as 0. The two
// manual rows of 000002 rely on it, since they name both quantities (2 and 0, 0 and 3) where a
// sale leaves ENTRADA NULL. `text` must not be null, as its first character is read.
SqlValue optional(const char* text)
{
    return *text ? SqlValue(D(text)) : SqlValue(nullptr);
}

} // namespace

void stockReportStore(TestStation& st)
{
    TLogon& l = st.logon();
    setCompany(st, QStringLiteral("BAR DO ZE"), QStringLiteral("RUA A, 10"), QStringLiteral("RECIFE"),
               QStringLiteral("PE"), QStringLiteral("12.345.678/0001-90"));
    addGroup(l, 1, QStringLiteral("BEBIDAS"));
    addGroup(l, 7, QStringLiteral("LANCHES"));
    addGroup(l, 12, QStringLiteral("PORÇÕES"));
    addSupplier(l, 3, QStringLiteral("DISTRIBUIDORA SUL"));

    const Product products[] = {
        {"000001", "CERVEJA LATA", 1, "8", "4", "10", QDate(2026, 3, 15)},
        {"000002", "AGUA MINERAL", 1, "3,5", "1,25", "24", QDate(2026, 3, 16)},
        {"000003", "HAMBURGUER 180G", 7, "12", "6,3", "10", QDate(1999, 12, 30)},
        {"000004", "BATATA FRITA", 12, "18,9", "5,555", "", QDate(2026, 1, 10)},
        {"000005", "SEM GRUPO", std::nullopt, "2", "0,5", "5", QDate(2026, 2, 1)},
        {"000006", "GRUPO FANTASMA", 99, "10", "5", "3", QDate(2026, 3, 1), false, "5"},
        {"000008", "COPO DESCARTAVEL", 1, "1", "0,1", "1", QDate(2026, 3, 1), false, "0"},
        {"000009", "GUARDANAPO", 7, "0,5", "0,2", "", QDate(2099, 12, 30)},
        {"000010", "X-BURGUER", 7, "29,9", "0", "", QDate(2026, 3, 1), true},
    };
    for (const Product& p : products) {
        const QString code = QString::fromLatin1(p.code);
        addProduct(l, code, QString::fromUtf8(p.name), D(p.price), D(p.cost), p.kit);
        // These columns are set in a second statement because the addProduct call above does not
        // take them. Supplier 3 goes to 000001 alone; the other products keep a NULL FORNECEDOR.
        l.run(QStringLiteral("update PRODUTOS set CLASSE = ?, MINIMO = ?, VALIDADE = ?, FORNECEDOR = ?, ESTGERAL = ? "
                             "where CODIGO = ?"),
              {p.group ? SqlValue(*p.group) : SqlValue(nullptr), optional(p.minimum), p.validity,
               code == QLatin1String("000001") ? SqlValue(3) : SqlValue(nullptr),
               p.stored ? SqlValue(D(p.stored)) : SqlValue(nullptr), code});
    }

    // IDs come from a generator as the rows are inserted, so this order also decides the order of
    // rows on the same day, such as the two of sale 502. For 000001 the rows give 24 before March,
    // then -20, +12, -6 and -4,5, which is 5,5 at the end of March and 4,5 after the sale of April
    // 2.
    const Row rows[] = {
        {"000001", QDate(2025, 12, 20), "24", "", "Estoque Inicial"},
        {"000001", QDate(2026, 3, 2), "", "20", "Cli: 0   Valor: 8.00", 501, 501, "8"},
        {"000001", QDate(2026, 3, 10), "12", "", "NF:77 OBS:", 77, std::nullopt, "3,9"},
        {"000001", QDate(2026, 3, 20), "", "6", "Cli: 0   Valor: 8.00", 502, 502, "8"},
        {"000001", QDate(2026, 3, 20), "", "4,5", "Cli: 0   Valor: 8.00", 502, 502, "8"},
        {"000001", QDate(2026, 4, 2), "", "1", "Cli: 0   Valor: 8.00", 503, 503, "8"},
        {"000002", QDate(2026, 2, 15), "", "5", "Venda Balcao Valor: 3.50", 400, 400, "3,5"},
        {"000002", QDate(2026, 3, 3), "2", "0", "ACERTO", std::nullopt, std::nullopt, "3,5"},
        {"000002", QDate(2026, 3, 3), "0", "3", "QUEBRA", std::nullopt, std::nullopt, "3,5"},
        {"000003", QDate(2025, 11, 1), "10", "", "Estoque Inicial"},
        {"000004", QDate(), "3", "", "SALDO ANTIGO"},
        {"000004", QDate(2026, 3, 5), "", "1", "Venda Balcao Valor: 18.90", 510, 510, "18,9"},
        {"000004", QDate(2026, 4, 10), "5", "", "NF:80 OBS:", 80, std::nullopt, "5,555"},
        {"000005", QDate(2026, 3, 8), "1", "", "Estoque Inicial"},
        {"000006", QDate(2026, 2, 10), "0,04", "", "Estoque Inicial"},
        {"000008", QDate(2026, 2, 1), "2", "", "Estoque Inicial"},
        {"000008", QDate(2026, 2, 2), "", "2", "Venda Balcao Valor: 1.00", 401, 401, "1"},
        {"000010", QDate(2026, 3, 12), "", "2", "X-BURGUER", 501, 501, "29,9"},
        {"999999", QDate(2026, 3, 14), "4", "", "NF:77 OBS:", 77, std::nullopt, "2"},
        {"", QDate(2026, 3, 21), "", "1", "SEM CODIGO"},
    };
    // A default QDate is invalid and is stored as NULL, which gives 000004 its opening +3 with no
    // date.
    for (const Row& r : rows)
        l.run(QStringLiteral("insert into ESTFIC (ID, CODIGO, DATA, HISTORICO, ENTRADA, SAIDA, NFISCAL, PEDIDO, VALOR) "
                             "values (GEN_ID(ESTFIC,1), ?, ?, ?, ?, ?, ?, ?, ?)"),
              {QString::fromLatin1(r.code), r.date.isValid() ? SqlValue(r.date) : SqlValue(nullptr),
               QString::fromUtf8(r.history), optional(r.in), optional(r.out),
               r.invoice ? SqlValue(*r.invoice) : SqlValue(nullptr), r.sale ? SqlValue(*r.sale) : SqlValue(nullptr),
               optional(r.value)});
}

void trailingBlankStore(TestStation& st, const QString& januaryCode, int folded, bool nearNow)
{
    TLogon& l = st.logon();
    addGroup(l, 1, QStringLiteral("BEBIDAS"));
    addProduct(l, QStringLiteral("B1"), QStringLiteral("REFRIGERANTE"), D("2"), D("2"));
    l.run(QStringLiteral("update PRODUTOS set CLASSE = 1, MINIMO = 20, VALIDADE = ? where CODIGO = 'B1'"),
          {QDate(2025, 2, 1)});
    // Written ahead of the loop, so it is not counted in `folded`, yet it is already in the ledger
    // when a fold runs.
    if (nearNow)
        addLedgerRow(l, QStringLiteral("Z9"), QDate(2015, 1, 2), D("1"), std::nullopt);
    const struct {
        QString code;
        QDate date;
        std::optional<Decimal> in, out;
    } rows[] = {
        {januaryCode, QDate(2025, 1, 2), D("10"), std::nullopt},
        {QStringLiteral("B1 "), QDate(2025, 2, 10), std::nullopt, D("3")},
        {QStringLiteral("B1"), QDate(2025, 3, 10), std::nullopt, D("1")},
        {QStringLiteral("B1 "), QDate(2025, 12, 5), D("5"), std::nullopt},
        {QStringLiteral("B1"), QDate(2025, 12, 15), std::nullopt, D("2")},
    };
    // Counts the rows of B1 written so far; the fold happens when that count equals `folded`.
    int written = 0;
    for (const auto& r : rows) {
        // The comparison uses the count before this row is added: with `folded` 2, the January and
        // February rows are in when the fold runs and the other three wait. With 0 it runs ahead
        // of the first row.
        if (written++ == folded)
            ledgertotals::fold(l);
        addLedgerRow(l, r.code, r.date, r.in, r.out);
    }
    // The loop compares 0 to 4, so folding the five rows together has to happen here. A negative
    // `folded`, or one above 5, folds nothing.
    if (written == folded)
        ledgertotals::fold(l);
}

} // namespace seeds
