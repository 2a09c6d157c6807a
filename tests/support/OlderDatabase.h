#pragma once
// An older installation's database, as stations in the field still have them:
// the installed tables without the columns the start-up upgrade adds, text
// columns at their older widths, and none of the tables the upgrade creates
// except those named in `presentUpgradeTables` (in their first, reduced form).
#include "upkeep/SchemaUpgrade.h"

#include <QString>
#include <QStringList>

class TLogon;

void createOlderDatabase(const QString& path, const QStringList& presentUpgradeTables = {});

// An older database holding data (a withdrawal of 12,34) whose start-up upgrade
// stops at a table it cannot make, after its copy: a procedure has that table's name
// (DELIFIC).
void createOlderDatabaseWithAnObstacle(const QString& path);

// A station's start on such a database, on an attachment of its own: it fails, and
// this is what it said (a test failure is added when it went on).
UpgradeFailed startThatFails(const QString& database);

// A database as the version before the upgrade's marks left it, made from a new
// installation's database (connected to `logon`): no upgrade's marks, and the stock
// totals kept with the exit value (VALORSAIDA of ESTMES, ESTANO and ESTMESNOVO) to
// six places, with their keys, their indexes and the ledger's trigger.
void asThePreviousVersionLeftIt(TLogon& logon);
