#pragma once
// What the start-up upgrade has done, kept in the action journal (DIARIOACOES) as
// keys without a date, which its pruning never takes: each written by the very
// transaction that does the step. A start cut at any instant so leaves marks that
// tell the next start what it must finish: a step whose work rolled back never says
// it is done. (The journal is the data layer's own table, so a database of the
// version before these marks gains them with no change of its structure.)

class TLogon;

namespace upgrademarks {

// The key of the row the stations bringing a database up to date take turns on
// (db/UpgradeLock).
inline constexpr const char* kTurnKey = "ATUALIZACAO TRAVA";
// A mark written, its key bound: a key without a date, which the pruning keeps.
inline constexpr const char* kWriteMark = "INSERT INTO DIARIOACOES (CHAVE, DATA) VALUES (?, NULL)";

// The totals kept beside the stock ledger (db/LedgerTotals):
enum class Totals {
    Filled,            // filled from the rows, and kept by the triggers of every attachment since
    FilledWithOthers,  // filled while other stations were attached, one of which may have
                       // written rows its view of the ledger's trigger did not see: the
                       // next start with no other station fills them again
    ToFill,            // to be filled (no mark says so too: a database older than the marks)
};

// The totals' state; ToFill when no mark holds it.
Totals totals(TLogon& logon);
// Writes the totals' state, inside the caller's action (the one that did the work)
// or in an action of its own.
void setTotals(TLogon& logon, Totals state);

} // namespace upgrademarks
