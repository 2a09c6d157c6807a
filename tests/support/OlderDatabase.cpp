/*
 * Databases in earlier states, built from the current schema tables rather than from stored files.
 * One path creates a database with the upgrade's columns and tables held back, optionally with an
 * obstacle, and a start on it is expected to throw. The other takes a current database back by
 * dropping and remaking its stock totals.
 */
#include "OlderDatabase.h"
#include "upkeep/NewDatabase.h"
#include "db/Schema.h"
#include "upkeep/SchemaUpgrade.h"
#include "db/UnitLogon.h"

#include <gtest/gtest.h>
#include <set>

void createOlderDatabase(const QString& path, const QStringList& presentUpgradeTables)
{
    // Keys are TABLE.COLUMN, so a column of the same name in another table is still created.
    std::set<QString> added;
    for (const auto& a : SchemaUpgrade::addedColumns())
        added.insert(QString::fromLatin1(a.table) + QLatin1Char('.') + QString::fromLatin1(a.column));

    newdb::createDatabaseFile(path);
    TLogon logon;
    if (!logon.connectTo(path))
        throw DbError(logon.lastError());

    // Generators come before the tables, because the triggers created with the tables may draw
    // from them.
    for (const schema::Generator& g : schema::generators()) {
        if (g.origin == schema::Origin::Installed)
            logon.run(QStringLiteral("CREATE GENERATOR %1").arg(QString::fromLatin1(g.name)));
    }
    for (const schema::Table& t : schema::tables()) {
        const QString name = QString::fromLatin1(t.name);
        if (t.origin == schema::Origin::Installed) {
            QStringList cols;
            for (const schema::Column& c : t.columns) {
                if (added.count(name + QLatin1Char('.') + QString::fromLatin1(c.name)))
                    continue;
                // A column with an older type recorded gets that type; the others keep today's.
                cols << QStringLiteral("%1 %2%3").arg(QString::fromLatin1(c.name),
                                                     QString::fromLatin1(c.olderType ? c.olderType : c.type),
                                                     c.notNull ? QStringLiteral(" NOT NULL") : QString());
            }
            logon.run(QStringLiteral("CREATE TABLE %1 (%2)").arg(name, cols.join(QStringLiteral(", "))));
            const QString trigger = schema::createTriggerSql(t);
            if (!trigger.isEmpty())
                logon.run(trigger);
        } else if (presentUpgradeTables.contains(name)) {
            // An upgrade table not listed by the caller is skipped altogether, its generator too.
            logon.run(schema::upgradeCreateTableSql(t));
            if (t.generator)
                logon.run(QStringLiteral("CREATE GENERATOR %1").arg(QString::fromLatin1(t.generator)));
        }
    }
    logon.run(QStringLiteral("INSERT INTO GERAID (ID) VALUES (0)"));
    logon.close();
}

void createOlderDatabaseWithAnObstacle(const QString& path)
{
    createOlderDatabase(path);
    TLogon logon;
    if (!logon.connectTo(path))
        throw DbError(logon.lastError());
    logon.run(QStringLiteral("INSERT INTO SANGRIA (ID, VALOR) VALUES (1, 12.34)"));
    // Firebird keeps tables and procedures in one namespace, so a later CREATE TABLE DELIFIC is
    // refused.
    logon.run(QStringLiteral("CREATE PROCEDURE DELIFIC AS BEGIN END"));
}

UpgradeFailed startThatFails(const QString& database)
{
    TLogon logon;
    if (!logon.connectTo(database))
        throw DbError(logon.lastError());
    SchemaUpgrade u(logon);
    try {
        u.run();
    } catch (const UpgradeFailed& e) {
        // Only UpgradeFailed is caught; another exception goes on to the test.
        return e;
    }
    ADD_FAILURE() << "the start went on";
    // ADD_FAILURE marks the test failed without leaving the function, so an empty result lets the
    // caller go on.
    return UpgradeFailed(QString(), QString());
}

void asThePreviousVersionLeftIt(TLogon& logon)
{
    logon.run(QStringLiteral("DELETE FROM DIARIOACOES WHERE CHAVE STARTING WITH 'ATUALIZACAO '"));
    // Firebird refuses to drop a table that a trigger still refers to, so the trigger goes first.
    logon.run(QStringLiteral("DROP TRIGGER ESTFIC_TOTAIS"));
    for (const char* name : {"ESTMESNOVO", "ESTMES", "ESTANO"})
        logon.run(QStringLiteral("DROP TABLE %1").arg(QLatin1String(name)));
    for (const char* name : {"ESTMESNOVO", "ESTMES", "ESTANO"}) {
        const schema::Table* t = schema::findTable(QString::fromLatin1(name));
        // The text must match what createTableSql writes, spaces included; otherwise replace()
        // changes nothing and says nothing.
        logon.run(schema::createTableSql(*t).replace(QStringLiteral("VALORSAIDA NUMERIC(18,9)"),
                                                     QStringLiteral("VALORSAIDA NUMERIC(18,6)")));
        for (const schema::Index& i : schema::indexes())
            if (QLatin1String(i.table) == QLatin1String(name))
                logon.run(schema::createIndexSql(i));
    }
    // This comes last, because the tables a trigger's body names must exist when Firebird compiles
    // it.
    for (const schema::Trigger& t : schema::triggers())
        if (QLatin1String(t.table) == QLatin1String("ESTFIC"))
            logon.run(t.sql);
}
