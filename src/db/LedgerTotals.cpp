#include "db/LedgerTotals.h"

#include "db/DbError.h"
#include "db/SqlBatches.h"
#include "db/UnitLogon.h"

#include <QHash>
#include <iterator>
#include <map>
#include <QSet>
#include <functional>
#include <set>

namespace ledgertotals {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// "ATUALIZACAO TOTAIS FEITO", "... CONFERIR", "... REFAZER": one at a time.
const QString kStateKey = S("ATUALIZACAO TOTAIS ");

QString keyOf(State state)
{
    switch (state) {
    case State::Filled: return kStateKey + S("FEITO");
    case State::FilledWithOthers: return kStateKey + S("CONFERIR");
    case State::ToFill: break;
    }
    return kStateKey + S("REFAZER");
}

// The first day of a month key, as SQL (NULL for month 0).
QString firstDaySql(const QString& month)
{
    return S("IIF(%1 = 0, NULL, DATEADD(MONTH, (%1 / 100 - 2000) * 12 + MOD(%1, 100) - 1, DATE '2000-01-01'))")
        .arg(month);
}

// The first day with an exit of a code's month, read from its rows.
QString firstExitSql(const QString& code, const QString& month)
{
    return S("(SELECT MIN(e.DATA) FROM ESTFIC e WHERE e.CODIGO = %1 AND e.DATA >= %2 "
             "AND e.DATA < DATEADD(MONTH, 1, %2) AND e.SAIDA <> 0)")
        .arg(code, firstDaySql(month));
}

// The kept totals of every code and month, computed from the rows.
const QString kFromRows = S(
    "SELECT CODIGO, MES, SUM(COALESCE(ENTRADA, 0)) AS ENTRADA, SUM(COALESCE(SAIDA, 0)) AS SAIDA, COUNT(*) AS LINHAS, "
    "SUM(IIF(SAIDA <> 0, 1, 0)) AS VENDAS, SUM(COALESCE(SAIDA * VALOR, 0)) AS VALORSAIDA, "
    "MIN(IIF(SAIDA <> 0, DATA, NULL)) AS PRIMEIRO "
    "FROM (SELECT CODIGO, COALESCE(EXTRACT(YEAR FROM DATA) * 100 + EXTRACT(MONTH FROM DATA), 0) AS MES, "
    "ENTRADA, SAIDA, VALOR, DATA FROM ESTFIC WHERE CODIGO IS NOT NULL) GROUP BY CODIGO, MES");

// The same, as kept: the folded totals and the lines waiting.
const QString kKept = S(
    "SELECT CODIGO, MES, SUM(ENTRADA) AS ENTRADA, SUM(SAIDA) AS SAIDA, SUM(LINHAS) AS LINHAS, SUM(VENDAS) AS VENDAS, "
    "SUM(VALORSAIDA) AS VALORSAIDA, MIN(PRIMEIRO) AS PRIMEIRO, MAX(RETIRADA) AS RETIRADA FROM ("
    "SELECT CODIGO, MES, ENTRADA, SAIDA, LINHAS, VENDAS, VALORSAIDA, PRIMEIRO, 0 AS RETIRADA FROM ESTMES "
    "UNION ALL SELECT CODIGO, MES, ENTRADA, SAIDA, LINHAS, VENDAS, VALORSAIDA, PRIMEIRO, RETIRADA FROM ESTMESNOVO) "
    "GROUP BY CODIGO, MES");

// The same per year, as kept (the year in MES).
const QString kKeptYears = S(
    "SELECT CODIGO, MES, SUM(ENTRADA) AS ENTRADA, SUM(SAIDA) AS SAIDA, SUM(LINHAS) AS LINHAS, SUM(VENDAS) AS VENDAS, "
    "SUM(VALORSAIDA) AS VALORSAIDA, MIN(PRIMEIRO) AS PRIMEIRO, MAX(RETIRADA) AS RETIRADA FROM ("
    "SELECT CODIGO, ANO AS MES, ENTRADA, SAIDA, LINHAS, VENDAS, VALORSAIDA, PRIMEIRO, 0 AS RETIRADA FROM ESTANO "
    "UNION ALL SELECT CODIGO, MES / 100, ENTRADA, SAIDA, LINHAS, VENDAS, VALORSAIDA, PRIMEIRO, RETIRADA "
    "FROM ESTMESNOVO) GROUP BY CODIGO, MES");

const QString kWaitingByMonth = S(
    "SELECT CODIGO, MES, SUM(ENTRADA) AS ENTRADA, SUM(SAIDA) AS SAIDA, SUM(LINHAS) AS LINHAS, SUM(VENDAS) AS VENDAS, "
    "SUM(VALORSAIDA) AS VALORSAIDA, MIN(PRIMEIRO) AS PRIMEIRO, MAX(RETIRADA) AS RETIRADA "
    "FROM ESTMESNOVO GROUP BY CODIGO, MES");

// A sale row as the result report counts it.
const QString kSaleRow = S("CAIXA IS NOT NULL AND NFISCAL <> 0 AND VEND IS NULL AND TRIM(COALESCE(CODIGO, '')) <> ''");

// The first sale row of a kept total's shift and product (and waiter), read from the rows.
QString firstSoldSql(bool perWaiter)
{
    return S("(SELECT MIN(e.ID) FROM ESTFIC e WHERE e.CAIXA = d.CAIXA AND e.NFISCAL <> 0 AND e.VEND IS NULL "
             "AND TRIM(e.CODIGO) = d.CODIGO%1)")
        .arg(perWaiter ? S(" AND COALESCE(e.VENDEDOR, 0) = d.VENDEDOR") : QString());
}

// The shift totals of every shift, product and waiter, computed from the rows.
const QString kSoldFromRows = S(
    "SELECT CAIXA, TRIM(CODIGO) AS CODIGO, COALESCE(VENDEDOR, 0) AS VENDEDOR, SUM(COALESCE(SAIDA, 0)) AS QUANT, "
    "SUM(COALESCE(SAIDA, 0) * COALESCE(VALOR, 0)) AS VENDA, COUNT(*) AS LINHAS, MIN(ID) AS PRIMEIRO FROM ESTFIC "
    "WHERE %1 GROUP BY CAIXA, TRIM(CODIGO), COALESCE(VENDEDOR, 0)").arg(kSaleRow);

// The same with the first row's cost (0 for none).
QString withFirstCost(const QString& sold)
{
    return S("SELECT s.*, COALESCE(f.CUSTO, 0) AS CUSTO FROM (%1) s LEFT JOIN ESTFIC f ON f.ID = s.PRIMEIRO").arg(sold);
}

// The shift totals of every shift and product (every waiter), computed from the rows.
const QString kSoldByProductFromRows = S(
    "SELECT CAIXA, CODIGO, SUM(QUANT) AS QUANT, SUM(VENDA) AS VENDA, SUM(LINHAS) AS LINHAS, MIN(PRIMEIRO) AS PRIMEIRO "
    "FROM (%1) GROUP BY CAIXA, CODIGO").arg(kSoldFromRows);

// The receipts of every shift, issue date and method, computed from the rows.
const QString kReceivedFromRows = S(
    "SELECT CAIXA, EMISSAO, SUBSTRING(DUPLICATA FROM 1 FOR 2) AS FILTRO, SUM(COALESCE(VALOR, 0)) AS VALOR, "
    "COUNT(*) AS LINHAS FROM RECARQ WHERE CAIXA IS NOT NULL GROUP BY 1, 2, 3");

void foldShifts(TLogon& logon)
{
    for (const bool perWaiter : {true, false}) {
        const QString keys = perWaiter ? S("CAIXA, CODIGO, VENDEDOR") : S("CAIXA, CODIGO");
        const QString first = firstSoldSql(perWaiter);
        logon.run(S("MERGE INTO %1 t USING (SELECT %2, SUM(QUANT) AS QUANT, SUM(VENDA) AS VENDA, "
                    "SUM(LINHAS) AS LINHAS, MIN(PRIMEIRO) AS PRIMEIRO, MAX(RETIRADA) AS RETIRADA "
                    "FROM ESTCAIXANOVO GROUP BY %2) d ON t.CAIXA = d.CAIXA AND t.CODIGO = d.CODIGO%3 "
                    "WHEN MATCHED THEN UPDATE SET QUANT = t.QUANT + d.QUANT, VENDA = t.VENDA + d.VENDA, "
                    "LINHAS = t.LINHAS + d.LINHAS, PRIMEIRO = IIF(d.RETIRADA = 1, %4, "
                    "IIF(t.PRIMEIRO IS NULL OR d.PRIMEIRO < t.PRIMEIRO, COALESCE(d.PRIMEIRO, t.PRIMEIRO), t.PRIMEIRO)) "
                    "WHEN NOT MATCHED THEN INSERT (%2, QUANT, VENDA, LINHAS, PRIMEIRO) "
                    "VALUES (d.%5, d.QUANT, d.VENDA, d.LINHAS, IIF(d.RETIRADA = 1, %4, d.PRIMEIRO))")
                      .arg(perWaiter ? S("ESTCAIXAVEND") : S("ESTCAIXA"), keys,
                           perWaiter ? S(" AND t.VENDEDOR = d.VENDEDOR") : QString(), first,
                           QString(keys).replace(S(", "), S(", d."))));
    }
    // The first row's cost of each shift total that had lines, as the rows now say.
    for (const bool perWaiter : {true, false})
        logon.run(S("MERGE INTO %1 t USING (SELECT DISTINCT CAIXA, CODIGO%2 FROM ESTCAIXANOVO) d "
                    "ON t.CAIXA = d.CAIXA AND t.CODIGO = d.CODIGO%3 WHEN MATCHED THEN UPDATE SET "
                    "CUSTO = COALESCE((SELECT e.CUSTO FROM ESTFIC e WHERE e.ID = t.PRIMEIRO), 0)")
                      .arg(perWaiter ? S("ESTCAIXAVEND") : S("ESTCAIXA"), perWaiter ? S(", VENDEDOR") : QString(),
                           perWaiter ? S(" AND t.VENDEDOR = d.VENDEDOR") : QString()));
    logon.run(S("MERGE INTO RECCAIXA t USING (SELECT CAIXA, EMISSAO, FILTRO, SUM(VALOR) AS VALOR, SUM(LINHAS) AS LINHAS "
                "FROM RECCAIXANOVO GROUP BY CAIXA, EMISSAO, FILTRO) d ON t.CAIXA = d.CAIXA "
                "AND t.EMISSAO IS NOT DISTINCT FROM d.EMISSAO AND t.FILTRO IS NOT DISTINCT FROM d.FILTRO "
                "WHEN MATCHED THEN UPDATE SET VALOR = t.VALOR + d.VALOR, LINHAS = t.LINHAS + d.LINHAS "
                "WHEN NOT MATCHED THEN INSERT (CAIXA, EMISSAO, FILTRO, VALOR, LINHAS) "
                "VALUES (d.CAIXA, d.EMISSAO, d.FILTRO, d.VALOR, d.LINHAS)"));
    logon.run(S("DELETE FROM ESTCAIXANOVO"));
    logon.run(S("DELETE FROM RECCAIXANOVO"));
}

// Fills the emptied shift totals from the rows.
void rebuildShifts(TLogon& logon)
{
    logon.run(S("INSERT INTO ESTCAIXAVEND (CAIXA, CODIGO, VENDEDOR, QUANT, VENDA, LINHAS, PRIMEIRO, CUSTO) ")
              + withFirstCost(kSoldFromRows));
    logon.run(S("INSERT INTO ESTCAIXA (CAIXA, CODIGO, QUANT, VENDA, LINHAS, PRIMEIRO, CUSTO) ")
              + withFirstCost(S("SELECT CAIXA, CODIGO, SUM(QUANT) AS QUANT, SUM(VENDA) AS VENDA, SUM(LINHAS) AS LINHAS, "
                                "MIN(PRIMEIRO) AS PRIMEIRO FROM ESTCAIXAVEND GROUP BY CAIXA, CODIGO")));
    logon.run(S("INSERT INTO RECCAIXA (CAIXA, EMISSAO, FILTRO, VALOR, LINHAS) ") + kReceivedFromRows);
}

// One shift total (of sales, or of receipts) and how it compares.
struct ShiftTotal {
    Decimal quantity, value, cost;
    qint64 rows = 0, first = 0;
    bool firstUnsure = false;   // a line waiting took a row away: the first row is read from the rows
    bool costUnsure = false;    // lines wait: the first row's cost is read again at the fold
    bool operator==(const ShiftTotal& o) const
    {
        return quantity == o.quantity && value == o.value && rows == o.rows &&
               (rows == 0 || firstUnsure || o.firstUnsure || first == o.first) &&
               (rows == 0 || costUnsure || o.costUnsure || cost == o.cost);
    }
};
// Keyed by shift, code (or issue date and method) and waiter, as text.
using ByShift = std::map<QString, std::pair<QString, ShiftTotal>>;   // key -> (code, total)

ByShift readShifts(TLogon& logon, const QString& sql, bool receipts)
{
    ByShift out;
    RowSet r = logon.run(sql);
    while (r.next()) {
        ShiftTotal t;
        QString key, code;
        if (receipts) {
            t.value = r.decimal(u"VALOR");
            t.rows = r.integer(u"LINHAS");
            code = QString::number(r.integer(u"CAIXA"));
            key = code + QLatin1Char('|') + (r.isNull(u"EMISSAO") ? QString() : r.date(u"EMISSAO").toString(Qt::ISODate))
                  + QLatin1Char('|') + (r.isNull(u"FILTRO") ? S("\\0") : r.text(u"FILTRO"));
        } else {
            t.quantity = r.decimal(u"QUANT");
            t.value = r.decimal(u"VENDA");
            t.rows = r.integer(u"LINHAS");
            t.first = r.isNull(u"PRIMEIRO") ? 0 : r.integer(u"PRIMEIRO");
            t.firstUnsure = r.columnIndex(u"RETIRADA") >= 0 && !r.isNull(u"RETIRADA") && r.integer(u"RETIRADA") == 1;
            t.cost = r.decimal(u"CUSTO");
            t.costUnsure = r.columnIndex(u"ESPERA") >= 0 && r.integer(u"ESPERA") != 0;
            code = r.text(u"CODIGO").trimmed();
            key = QString::number(r.integer(u"CAIXA")) + QLatin1Char('|') + code + QLatin1Char('|')
                  + (r.columnIndex(u"VENDEDOR") >= 0 ? QString::number(r.integer(u"VENDEDOR")) : QString());
        }
        if (t.rows == 0 && t.quantity.isZero() && t.value.isZero())
            continue;
        out[key] = {code, t};
    }
    return out;
}

struct MonthTotals {
    Decimal in, out, outValue;
    qint64 rows = 0, exits = 0;
    QDate firstExit;
    bool firstUnsure = false;   // a line waiting took a row with an exit away: read from the rows
    bool operator==(const MonthTotals& o) const
    {
        return in == o.in && out == o.out && outValue == o.outValue && rows == o.rows && exits == o.exits &&
               (exits == 0 || firstUnsure || o.firstUnsure || firstExit == o.firstExit);
    }
};

using ByMonth = std::map<std::pair<QString, int>, MonthTotals>;

void add(MonthTotals& to, const MonthTotals& t)
{
    to.in += t.in;
    to.out += t.out;
    to.outValue += t.outValue;
    to.rows += t.rows;
    to.exits += t.exits;
    if (t.firstExit.isValid() && (!to.firstExit.isValid() || t.firstExit < to.firstExit))
        to.firstExit = t.firstExit;
    to.firstUnsure = to.firstUnsure || t.firstUnsure;
}

ByMonth read(TLogon& logon, const QString& sql)
{
    ByMonth out;
    RowSet r = logon.run(sql);
    while (r.next()) {
        MonthTotals t{r.decimal(u"ENTRADA"), r.decimal(u"SAIDA"), r.decimal(u"VALORSAIDA"), r.integer(u"LINHAS"),
                      r.integer(u"VENDAS"), r.date(u"PRIMEIRO"),
                      r.columnIndex(u"RETIRADA") >= 0 && !r.isNull(u"RETIRADA") && r.integer(u"RETIRADA") == 1};
        add(out[{codeKey(r.text(u"CODIGO")), int(r.integer(u"MES"))}], t);
    }
    // a month whose rows all went
    for (auto it = out.begin(); it != out.end();) {
        const MonthTotals& t = it->second;
        const bool none = t.rows == 0 && t.in.isZero() && t.out.isZero() && t.outValue.isZero() && t.exits == 0;
        it = none ? out.erase(it) : std::next(it);
    }
    return out;
}

} // namespace

int monthOf(const QDate& day)
{
    return day.isValid() ? day.year() * 100 + day.month() : 0;
}

QDate firstDayOf(int month)
{
    return month == 0 ? QDate() : QDate(month / 100, month % 100, 1);
}

QString codeKey(QString code)
{
    while (code.endsWith(QLatin1Char(' ')))
        code.chop(1);
    return code;
}

qint64 waiting(TLogon& logon)
{
    return integerOf(logon.scalar(S("SELECT COUNT(*) FROM ESTMESNOVO")));
}

qint64 fold(TLogon& logon)
{
    qint64 folded = 0;
    // Two stations folding at once both see the same lines, and both may take the
    // "not matched" branch for a total's new key: the second meets the first's key,
    // runs again on a new snapshot and finds those lines folded and gone.
    logon.snapshotAction([&] {
        RowSet n = logon.run(S("SELECT (SELECT COUNT(*) FROM ESTMESNOVO) AS MESES, (SELECT COUNT(*) FROM ESTCAIXANOVO) "
                               "AS VENDAS, (SELECT COUNT(*) FROM RECCAIXANOVO) AS RECEBIDOS FROM RDB$DATABASE"));
        n.next();
        folded = n.integer(u"MESES");
        if (n.integer(u"VENDAS") != 0 || n.integer(u"RECEBIDOS") != 0)
            foldShifts(logon);
        if (folded == 0)
            return;
        // A month that lost a row with an exit reads its first exit again from its rows.
        logon.run(S("MERGE INTO ESTMES t USING (%1) d ON t.CODIGO = d.CODIGO AND t.MES = d.MES "
                    "WHEN MATCHED THEN UPDATE SET ENTRADA = t.ENTRADA + d.ENTRADA, SAIDA = t.SAIDA + d.SAIDA, "
                    "LINHAS = t.LINHAS + d.LINHAS, VENDAS = t.VENDAS + d.VENDAS, "
                    "VALORSAIDA = t.VALORSAIDA + d.VALORSAIDA, "
                    "PRIMEIRO = IIF(d.RETIRADA = 1, %2, "
                    "IIF(t.PRIMEIRO IS NULL OR d.PRIMEIRO < t.PRIMEIRO, COALESCE(d.PRIMEIRO, t.PRIMEIRO), t.PRIMEIRO)) "
                    "WHEN NOT MATCHED THEN INSERT (CODIGO, MES, ENTRADA, SAIDA, LINHAS, VENDAS, VALORSAIDA, PRIMEIRO) "
                    "VALUES (d.CODIGO, d.MES, d.ENTRADA, d.SAIDA, d.LINHAS, d.VENDAS, d.VALORSAIDA, "
                    "IIF(d.RETIRADA = 1, %2, d.PRIMEIRO))")
                      .arg(kWaitingByMonth, firstExitSql(S("d.CODIGO"), S("d.MES"))));
        // A year's first exit is its months' first, read again from them (through the key on
        // CODIGO: the index on MES alone would walk every product's months).
        const QString yearFirst = S("(SELECT MIN(m.PRIMEIRO) FROM ESTMES m WHERE m.CODIGO = d.CODIGO "
                                    "AND m.MES + 0 BETWEEN d.ANO * 100 AND d.ANO * 100 + 12)");
        logon.run(S("MERGE INTO ESTANO t USING (SELECT CODIGO, MES / 100 AS ANO, SUM(ENTRADA) AS ENTRADA, "
                    "SUM(SAIDA) AS SAIDA, SUM(LINHAS) AS LINHAS, SUM(VENDAS) AS VENDAS, SUM(VALORSAIDA) AS VALORSAIDA "
                    "FROM ESTMESNOVO GROUP BY CODIGO, MES / 100) d ON t.CODIGO = d.CODIGO AND t.ANO = d.ANO "
                    "WHEN MATCHED THEN UPDATE SET ENTRADA = t.ENTRADA + d.ENTRADA, SAIDA = t.SAIDA + d.SAIDA, "
                    "LINHAS = t.LINHAS + d.LINHAS, VENDAS = t.VENDAS + d.VENDAS, "
                    "VALORSAIDA = t.VALORSAIDA + d.VALORSAIDA, PRIMEIRO = %1 "
                    "WHEN NOT MATCHED THEN INSERT (CODIGO, ANO, ENTRADA, SAIDA, LINHAS, VENDAS, VALORSAIDA, PRIMEIRO) "
                    "VALUES (d.CODIGO, d.ANO, d.ENTRADA, d.SAIDA, d.LINHAS, d.VENDAS, d.VALORSAIDA, %1)")
                      .arg(yearFirst));
        logon.run(S("MERGE INTO ESTAGORA t USING (SELECT CODIGO, SUM(ENTRADA) AS ENTRADA, SUM(SAIDA) AS SAIDA, "
                    "SUM(LINHAS) AS LINHAS FROM ESTMESNOVO GROUP BY CODIGO) d ON t.CODIGO = d.CODIGO "
                    "WHEN MATCHED THEN UPDATE SET ENTRADA = t.ENTRADA + d.ENTRADA, SAIDA = t.SAIDA + d.SAIDA, "
                    "LINHAS = t.LINHAS + d.LINHAS "
                    "WHEN NOT MATCHED THEN INSERT (CODIGO, ENTRADA, SAIDA, LINHAS) "
                    "VALUES (d.CODIGO, d.ENTRADA, d.SAIDA, d.LINHAS)"));
        logon.run(S("DELETE FROM ESTMESNOVO"));
    }, TLogon::Rerun::AlsoOnDuplicateKey);
    return folded;
}

void foldWhenMany(TLogon& logon, qint64 threshold)
{
    if (logon.inAction())
        return;
    try {
        if (waiting(logon) > threshold)
            fold(logon);
    } catch (const DbError&) {
        // the next report or the shift's closing folds them
    }
}

namespace {

void rebuildInAction(TLogon& logon, bool othersAttached)
{
    for (const char* kept : keptTables())
        logon.run(S("DELETE FROM %1").arg(QLatin1String(kept)));
    logon.run(S("INSERT INTO ESTMES (CODIGO, MES, ENTRADA, SAIDA, LINHAS, VENDAS, VALORSAIDA, PRIMEIRO) ") + kFromRows);
    logon.run(S("INSERT INTO ESTANO (CODIGO, ANO, ENTRADA, SAIDA, LINHAS, VENDAS, VALORSAIDA, PRIMEIRO) "
                "SELECT CODIGO, MES / 100, SUM(ENTRADA), SUM(SAIDA), SUM(LINHAS), SUM(VENDAS), SUM(VALORSAIDA), "
                "MIN(PRIMEIRO) FROM ESTMES GROUP BY CODIGO, MES / 100"));
    logon.run(S("INSERT INTO ESTAGORA (CODIGO, ENTRADA, SAIDA, LINHAS) "
                "SELECT CODIGO, SUM(ENTRADA), SUM(SAIDA), SUM(LINHAS) FROM ESTMES GROUP BY CODIGO"));
    rebuildShifts(logon);
    setState(logon, othersAttached ? State::FilledWithOthers : State::Filled);
}

} // namespace

const std::vector<const char*>& keptTables()
{
    static const std::vector<const char*> all = {"ESTMESNOVO", "ESTMES", "ESTANO", "ESTAGORA", "ESTCAIXANOVO",
                                                 "RECCAIXANOVO", "ESTCAIXAVEND", "ESTCAIXA", "RECCAIXA"};
    return all;
}

void rebuild(TLogon& logon, bool othersAttached)
{
    logon.snapshotAction([&] { rebuildInAction(logon, othersAttached); });
}

namespace {

// The places the kept exit values hold: nine, or six where the totals were made by a
// version before nine and no start has had the database to itself since.
int exitValuePlaces(TLogon& logon)
{
    return int(integerOf(logon.scalar(S(
        "SELECT COALESCE(MIN(-f.RDB$FIELD_SCALE), 9) FROM RDB$RELATION_FIELDS r JOIN RDB$FIELDS f "
        "ON r.RDB$FIELD_SOURCE = f.RDB$FIELD_NAME WHERE r.RDB$FIELD_NAME = 'VALORSAIDA' "
        "AND r.RDB$RELATION_NAME IN ('ESTMES', 'ESTANO', 'ESTMESNOVO')"))));
}

// Whether a period's kept totals are its rows' at the places kept. With fewer places
// than a row's exit value has (its quantity's three and its unit cost's six), each
// value kept was rounded once: a row's line as its trigger wrote it, or a month as a
// fill summed it (a year: twelve of them), and the rows' own sum once as it is read,
// so kept and rows part by half a unit of the last place kept for each of those.
bool sameAtPlaces(const MonthTotals& kept, const MonthTotals& rows, int places, qint64 periods)
{
    if (places >= 9 || kept.outValue == rows.outValue)
        return kept == rows;
    MonthTotals asRows = kept;
    asRows.outValue = rows.outValue;
    if (!(asRows == rows))
        return false;
    qint64 unit = 1;   // of the last place kept, in millionths (Decimal's own)
    for (int p = places; p < Decimal::kScale; ++p)
        unit *= 10;
    const qint64 roundings = std::max(kept.rows, rows.rows) + periods + 1;
    return (kept.outValue - rows.outValue).abs() <= Decimal::fromRaw((roundings * unit + 1) / 2);
}

std::vector<Difference> compare(TLogon& logon)
{
    std::vector<Difference> out;
    const int places = exitValuePlaces(logon);
    {
        const ByMonth kept = read(logon, kKept);
        const ByMonth rows = read(logon, kFromRows);
        // The per-product figure, folded and waiting.
        QHash<QString, MonthTotals> now;
        RowSet r = logon.run(S("SELECT CODIGO, SUM(ENTRADA) AS ENTRADA, SUM(SAIDA) AS SAIDA, SUM(LINHAS) AS LINHAS "
                               "FROM (SELECT CODIGO, ENTRADA, SAIDA, LINHAS FROM ESTAGORA UNION ALL "
                               "SELECT CODIGO, ENTRADA, SAIDA, LINHAS FROM ESTMESNOVO) GROUP BY CODIGO"));
        while (r.next())
            add(now[codeKey(r.text(u"CODIGO"))], {r.decimal(u"ENTRADA"), r.decimal(u"SAIDA"), {}, r.integer(u"LINHAS"), 0, {}});

        std::map<QString, Difference> byCode;
        QHash<QString, MonthTotals> rowsNow;
        const auto differs = [&](const QString& code) -> Difference& {
            Difference& d = byCode[code];
            d.code = code;
            return d;
        };
        // Each period (a month, or a year) whose kept totals differ from its rows'.
        const auto compareEach = [&](const ByMonth& asKept, const ByMonth& fromRows, qint64 periods) {
            auto k = asKept.cbegin();
            auto w = fromRows.cbegin();
            while (k != asKept.cend() || w != fromRows.cend()) {
                if (w == fromRows.cend() || (k != asKept.cend() && k->first < w->first)) {
                    ++differs(k->first.first).months;
                    ++k;
                } else if (k == asKept.cend() || w->first < k->first) {
                    ++differs(w->first.first).months;
                    ++w;
                } else {
                    if (!sameAtPlaces(k->second, w->second, places, periods))
                        ++differs(k->first.first).months;
                    ++k;
                    ++w;
                }
            }
        };
        compareEach(kept, rows, 1);
        // The years as kept against the rows' months added up per year.
        // (added up in the database, as the kept years are: a value of nine places is
        // rounded once, not once per month)
        compareEach(read(logon, kKeptYears),
                    read(logon, S("SELECT CODIGO, MES / 100 AS MES, SUM(ENTRADA) AS ENTRADA, SUM(SAIDA) AS SAIDA, "
                                  "SUM(LINHAS) AS LINHAS, SUM(VENDAS) AS VENDAS, SUM(VALORSAIDA) AS VALORSAIDA, "
                                  "MIN(PRIMEIRO) AS PRIMEIRO FROM (%1) GROUP BY CODIGO, MES / 100").arg(kFromRows)),
                    12);
        for (const auto& [key, t] : rows) {
            MonthTotals& n = rowsNow[key.first];
            n.in += t.in;
            n.out += t.out;
            n.rows += t.rows;
        }
        QSet<QString> codes;
        for (auto it = now.begin(); it != now.end(); ++it)
            codes.insert(it.key());
        for (auto it = rowsNow.begin(); it != rowsNow.end(); ++it)
            codes.insert(it.key());
        for (const QString& code : codes) {
            const MonthTotals a = now.value(code), b = rowsNow.value(code);
            if (a.in != b.in || a.out != b.out || a.rows != b.rows)
                differs(code);
        }
        // Each shift's sales per product (per waiter, and of every waiter) and receipts.
        const QString keptSold = S(
            "SELECT CAIXA, CODIGO%1, SUM(QUANT) AS QUANT, SUM(VENDA) AS VENDA, SUM(LINHAS) AS LINHAS, "
            "MIN(PRIMEIRO) AS PRIMEIRO, MAX(RETIRADA) AS RETIRADA, MAX(CUSTO) AS CUSTO, SUM(ESPERA) AS ESPERA "
            "FROM (SELECT CAIXA, CODIGO%1, QUANT, VENDA, LINHAS, PRIMEIRO, 0 AS RETIRADA, CUSTO, 0 AS ESPERA FROM %2 "
            "UNION ALL SELECT CAIXA, CODIGO%1, QUANT, VENDA, LINHAS, PRIMEIRO, RETIRADA, CAST(NULL AS NUMERIC(18,2)), 1 "
            "FROM ESTCAIXANOVO) GROUP BY CAIXA, CODIGO%1");
        // Each key kept and not from the rows, from the rows and not kept, or in both
        // and different, is told by its code (or, for receipts, its shift).
        const auto compareShifts = [](const ByShift& asKept, const ByShift& fromRows,
                                      const std::function<void(const QString&)>& differ) {
            for (const auto& [key, kept] : asKept) {
                auto w = fromRows.find(key);
                if (w == fromRows.end() || !(w->second.second == kept.second))
                    differ(kept.first);
            }
            for (const auto& [key, rows] : fromRows)
                if (!asKept.count(key))
                    differ(rows.first);
        };
        const auto soldDiffers = [&](const QString& code) { ++differs(code).shifts; };
        compareShifts(readShifts(logon, keptSold.arg(S(", VENDEDOR"), S("ESTCAIXAVEND")), false),
                      readShifts(logon, withFirstCost(kSoldFromRows), false), soldDiffers);
        compareShifts(readShifts(logon, keptSold.arg(QString(), S("ESTCAIXA")), false),
                      readShifts(logon, withFirstCost(kSoldByProductFromRows), false), soldDiffers);
        // A shift whose receipts differ is told as a line of its own, without a code.
        std::set<qint64> receiptShifts;
        compareShifts(readShifts(logon, S("SELECT CAIXA, EMISSAO, FILTRO, SUM(VALOR) AS VALOR, SUM(LINHAS) AS "
                                          "LINHAS FROM (SELECT CAIXA, EMISSAO, FILTRO, VALOR, LINHAS FROM "
                                          "RECCAIXA UNION ALL SELECT CAIXA, EMISSAO, FILTRO, VALOR, LINHAS "
                                          "FROM RECCAIXANOVO) GROUP BY CAIXA, EMISSAO, FILTRO"), true),
                      readShifts(logon, kReceivedFromRows, true),
                      [&](const QString& shift) { receiptShifts.insert(shift.toLongLong()); });
        for (auto& [code, d] : byCode) {
            const MonthTotals a = now.value(code), b = rowsNow.value(code);
            d.keptStock = a.in - a.out;
            d.rowsStock = b.in - b.out;
            RowSet p = logon.run(S("SELECT FIRST 1 NOME FROM PRODUTOS WHERE CODIGO = ? ORDER BY ID"), {code});
            if (p.next())
                d.name = p.text(u"NOME");
            out.push_back(d);
        }
        for (const qint64 shift : receiptShifts) {
            Difference d;
            d.name = S("RECEBIMENTOS DO CAIXA %1").arg(shift);
            d.shifts = 1;
            out.push_back(d);
        }
    }
    return out;
}

} // namespace

std::vector<Difference> differences(TLogon& logon)
{
    return logon.snapshotRead([&] { return compare(logon); });
}

std::vector<Difference> recalculate(TLogon& logon)
{
    std::vector<Difference> out;
    logon.snapshotAction([&] {
        out = compare(logon);
        rebuildInAction(logon, false);
    });
    return out;
}

Decimal stockOf(TLogon& logon, const QString& code)
{
    if (logon.inAction())
        return stocksOf(logon, {code}).value(code);
    return logon.snapshotRead([&] {
        RowSet r = logon.run(S("SELECT SUM(ENTRADA) AS ENTRADA, SUM(SAIDA) AS SAIDA FROM ("
                               "SELECT ENTRADA, SAIDA FROM ESTAGORA WHERE CODIGO = ? UNION ALL "
                               "SELECT ENTRADA, SAIDA FROM ESTMESNOVO WHERE CODIGO = ?)"),
                             {code, code});
        return r.next() ? r.decimal(u"ENTRADA") - r.decimal(u"SAIDA") : Decimal();
    });
}

QHash<QString, Decimal> stocksOf(TLogon& logon, const QStringList& codes)
{
    // Held, a product's kept row cannot take a fold's lines before this action ends;
    // a product without one has had no fold since its rows began, and its rows are
    // read themselves.
    static const sqlbatch::RowBlock byCode(
        sqlbatch::columnTypes("ESTFIC", {"CODIGO"}),
        S("CODIGO = ?; ENTRADA = NULL; SAIDA = NULL; NENT = NULL; NSAI = NULL; "
          "SELECT t.ENTRADA, t.SAIDA, "
          "(SELECT SUM(n.ENTRADA) FROM ESTMESNOVO n WHERE n.CODIGO = t.CODIGO), "
          "(SELECT SUM(n.SAIDA) FROM ESTMESNOVO n WHERE n.CODIGO = t.CODIGO) "
          "FROM ESTAGORA t WHERE t.CODIGO = :CODIGO WITH LOCK INTO :ENTRADA, :SAIDA, :NENT, :NSAI; "
          "IF (ROW_COUNT = 0) THEN "
          "SELECT SUM(ENTRADA), SUM(SAIDA) FROM ESTFIC WHERE CODIGO = :CODIGO INTO :ENTRADA, :SAIDA; "
          "SUSPEND"),
        32, S("CODIGO TYPE OF COLUMN ESTFIC.CODIGO, ENTRADA NUMERIC(18,3), SAIDA NUMERIC(18,3), "
              "NENT NUMERIC(18,3), NSAI NUMERIC(18,3)"));
    sqlbatch::RowBlock block = byCode;
    for (const QString& c : codes)
        block.add({c});
    RowSet r = block.run(logon);
    QHash<QString, Decimal> stock;
    while (r.next())
        stock.insert(r.text(u"CODIGO"),
                     r.decimal(u"ENTRADA") - r.decimal(u"SAIDA") + r.decimal(u"NENT") - r.decimal(u"NSAI"));
    return stock;
}

State stateIn(const QStringList& marks)
{
    if (marks.contains(keyOf(State::Filled)))
        return State::Filled;
    if (marks.contains(keyOf(State::FilledWithOthers)))
        return State::FilledWithOthers;
    return State::ToFill;
}

void setState(TLogon& logon, State state)
{
    logon.action([&] {
        // one mark: the one there takes the new state (held, so two writers take turns)
        if (logon.exec(S("UPDATE DIARIOACOES SET CHAVE = ? WHERE CHAVE STARTING WITH ? AND DATA IS NULL"),
                       {keyOf(state), kStateKey}) == 0)
            logon.run(S("INSERT INTO DIARIOACOES (CHAVE, DATA) VALUES (?, NULL)"), {keyOf(state)});
    });
}

} // namespace ledgertotals
