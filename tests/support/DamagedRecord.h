#pragma once
// One customer's record damaged on the disk of a database of the test server (which
// runs on this machine): its header still reads as a database's, a station still finds
// the other customers by their key, and a full read (a copy of the database) fails with
// the engine's "internal Firebird consistency check (wrong record length)", as a page a
// disk or a power cut spoiled leaves it.
//
// The engine stores a record's bytes compressed: a byte that counts the characters that
// follow as they are, or a run of one character. The customer's name, between runs of
// zeros, is one such stretch with its two bytes of length: the count before it is made
// to take in far more than the name, so the record no longer has its length.
#include "TestStation.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <vector>

// Writes customer `code`, lets go of the database (no attachment left, so the server
// closes its file) and damages that record on the disk. False where the record's bytes
// were not found as expected (nothing was changed then).
inline bool damageCustomer(const QString& database, const QString& path, int code)
{
    const QByteArray name = "REGISTRO-DANIFICADO-" + QByteArray::number(code);   // 22 of the 40 NOME holds
    {
        auto l = attachStation(database);
        l->run(QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME) VALUES (?, ?)"), {code, QString::fromLatin1(name)});
        waitForOthersToGo(*l);
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite))
        return false;
    QByteArray bytes = f.readAll();
    // the value as the record holds it: its length in two bytes, then its characters
    QByteArray stored;
    stored.append(char(name.size())).append('\0').append(name);
    const qsizetype at = bytes.indexOf(stored);
    if (at < 0 || bytes.indexOf(stored, at + 1) >= 0)
        return false;
    if (at < 1 || uchar(bytes.at(at - 1)) != uchar(stored.size()))
        return false;   // not a stretch of its own
    f.seek(at - 1);
    f.write(QByteArray(1, char(0x7f)));
    f.close();
    return true;
}

// Every data page of relation `relation` on the disk of a database no server holds made
// to count no record, as pages a server never wrote before it died leave a relation: its
// records are gone, and nothing else. The pages so changed.
inline int emptyRelationPages(const QString& path, int relation)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite))
        return 0;
    const QByteArray bytes = f.readAll();
    const auto u16 = [&](qsizetype at) { return int(uchar(bytes[at])) | int(uchar(bytes[at + 1])) << 8; };
    // the header's page size; each page's type (5: data) and, on a data page, the
    // relation it holds and its count of records
    const qsizetype pageSize = bytes.size() > 18 ? u16(16) : 0;
    int emptied = 0;
    for (qsizetype page = pageSize; pageSize > 0 && page + pageSize <= bytes.size(); page += pageSize)
        if (bytes[page] == 5 && u16(page + 20) == relation && u16(page + 22) > 0) {
            f.seek(page + 22);
            f.write(QByteArray(2, '\0'));
            ++emptied;
        }
    f.close();
    return emptied;
}

// The records of RDB$INDICES that name CLIENTES' FONE index spoiled on the disk of a
// database no attachment holds (so the server reads its pages from the disk again), as a
// disk or a power cut leaves a page of the system tables: the count before the relation's
// name made to take in far more than the name. A station still attaches; a reading over
// the system tables (a copy of the database, a restore's reading of what it put back)
// fails with the engine's consistency check, and a station's statements about CLIENTES
// may fail so too. The offsets of the bytes spoiled (none: none found as expected,
// nothing changed), for mendedCopy.
inline std::vector<qint64> damageIndexRecords(const QString& path)
{
    std::vector<qint64> spoiled;
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite))
        return spoiled;
    const QByteArray bytes = f.readAll();
    // the index's name, the run of spaces that pads it, then the relation's name as a
    // stretch of its own: its count (8) and "CLIENTES"
    for (qsizetype at = 0; (at = bytes.indexOf("S_FONE", at)) >= 0; ++at)
        if (at + 17 < bytes.size() && uchar(bytes[at + 6]) >= 0x80 && bytes[at + 7] == ' ' && bytes[at + 8] == 8
            && bytes.mid(at + 9, 8) == "CLIENTES") {
            f.seek(at + 8);
            f.write(QByteArray(1, char(0x7f)));
            spoiled.push_back(at + 8);
        }
    f.close();
    return spoiled;
}

// A copy of the database file `path` at `copy` with the bytes damageIndexRecords spoiled
// set back where they are still so: what the database holds, as a repair that knows the
// damage reads it. False where the copy could not be made.
inline bool mendedCopy(const QString& path, const std::vector<qint64>& spoiled, const QString& copy)
{
    QFile::remove(copy);
    if (!QFile::copy(path, copy))
        return false;
    QFile f(copy);
    if (!f.open(QIODevice::ReadWrite))
        return false;
    for (const qint64 at : spoiled) {
        char now = 0;
        if (f.seek(at) && f.getChar(&now) && now == char(0x7f) && f.seek(at))
            f.write(QByteArray(1, char(8)));
    }
    return true;
}
