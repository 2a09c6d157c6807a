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
