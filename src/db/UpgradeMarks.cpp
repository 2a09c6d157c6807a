/*
 * Keeps the state of the stock-ledger totals in the key text of one undated journal row. Both
 * functions find that row by the prefix its three possible keys share, so changing the state means
 * rewriting the key.
 */
#include "db/UpgradeMarks.h"
#include "db/UnitLogon.h"

namespace upgrademarks {

namespace {

// "ATUALIZACAO TOTAIS FEITO", "... CONFERIR", "... REFAZER".
const QString kTotals = QStringLiteral("ATUALIZACAO TOTAIS ");

QString keyOf(Totals state)
{
    switch (state) {
    case Totals::Filled: return kTotals + QStringLiteral("FEITO");
    case Totals::FilledWithOthers: return kTotals + QStringLiteral("CONFERIR");
    case Totals::ToFill: break;
    }
    return kTotals + QStringLiteral("REFAZER");
}

} // namespace

Totals totals(TLogon& logon)
{
    const QString key = textOf(logon.scalar(
        QStringLiteral("SELECT FIRST 1 CHAVE FROM DIARIOACOES WHERE CHAVE STARTING WITH ? AND DATA IS NULL"), {kTotals}));
    if (key == keyOf(Totals::Filled))
        return Totals::Filled;
    if (key == keyOf(Totals::FilledWithOthers))
        return Totals::FilledWithOthers;
    // A missing mark and a key with an unknown ending both come here, so in doubt the totals are
    // filled again rather than trusted.
    return Totals::ToFill;
}

void setTotals(TLogon& logon, Totals state)
{
    logon.action([&] {
        // one mark: the one there takes the new state (held, so two writers take turns)
        if (logon.exec(QStringLiteral("UPDATE DIARIOACOES SET CHAVE = ? WHERE CHAVE STARTING WITH ? AND DATA IS NULL"),
                       {keyOf(state), kTotals}) == 0)
            logon.run(QString::fromLatin1(kWriteMark), {keyOf(state)});
    });
}

} // namespace upgrademarks
