#pragma once
// What the start-up upgrade has done, kept in the action journal (DIARIOACOES) as
// keys without a date, which its pruning never takes: each written by the very
// transaction that does the step. A start cut at any instant so leaves marks that
// tell the next start what it must finish: a step whose work rolled back never says
// it is done. (The journal is the data layer's own table, so a database of the
// version before these marks gains them with no change of its structure.)
//
// Some marks name the update they belong to: the schema this program brings a
// database to (SchemaUpgrade::update()), so that the next version's update, with
// changes of its own, starts afresh.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

class TLogon;

namespace upgrademarks {

// The key of the row the stations bringing a database up to date take turns on
// (upkeep/UpgradeLock).
inline constexpr const char* kTurnKey = "ATUALIZACAO TRAVA";
// A mark written, its key bound: a key without a date, which the pruning keeps.
inline constexpr const char* kWriteMark = "INSERT INTO DIARIOACOES (CHAVE, DATA) VALUES (?, NULL)";

// Every mark of the upgrade, in one statement (the journal must be there).
QStringList read(TLogon& logon);

// (The state of the totals kept beside the stock ledger is among these marks, written
// by the action that fills them: db/LedgerTotals, State.)

// The copy of the database an update's first start made before its first change of
// the structure: every later start of that update names it and makes no other. When
// it was made (its name holds the time); nullopt when no mark says so.
std::optional<QDateTime> copyMade(const QStringList& marks, const QString& update);
// Writes that mark, in an action of its own.
void setCopyMade(TLogon& logon, const QString& update, const QDateTime& when);

// A step of an update that could not be done (a value its column's new type cannot
// hold, an object of the restaurant's own in the way): the later starts of that
// update leave it as it is, and say nothing more. `step` names it (what it would
// change); the mark keeps a digest of it.
bool notDone(const QStringList& marks, const QString& update, const QString& step);
// Writes that mark, in an action of its own.
void setNotDone(TLogon& logon, const QString& update, const QString& step);

} // namespace upgrademarks
