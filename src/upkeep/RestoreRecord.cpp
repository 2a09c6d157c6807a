#include "upkeep/RestoreRecord.h"
#include "db/DbError.h"
#include "db/FirebirdSession.h"
#include "db/UnitLogon.h"
#include "platform/StationPaths.h"
#include "platform/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QThread>
#include <QUuid>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <ibase.h>

namespace dbcopy {

namespace {

Waits g_waits;
std::mutex g_waitsGuard;

// The record's tables: one row of the restore that holds it and what the restores did,
// and the copies they kept, in the order they began.
const char* const kTables[] = {
    "CREATE TABLE RESTAURACAO (ID INTEGER NOT NULL PRIMARY KEY, DONO VARCHAR(40), ESTACAO_ID VARCHAR(1000), "
    "CONEXAO BIGINT, DESDE TIMESTAMP, BATIDA TIMESTAMP, PASSO VARCHAR(300), "
    "ACHADO_TIPO SMALLINT, ACHADO VARCHAR(40), ACHADO_MODO SMALLINT, SEM_BANCO VARCHAR(1000), "
    "FECHADO VARCHAR(40), FECHADO_MODO SMALLINT, REFEITO TIMESTAMP, ULTIMO TIMESTAMP, COPIA VARCHAR(1000), "
    "COPIA_CRIADA TIMESTAMP, GATILHOS BIGINT, INDICES BIGINT, FIM SMALLINT)",
    "CREATE TABLE GUARDADAS (ORDEM INTEGER NOT NULL PRIMARY KEY, ARQUIVO VARCHAR(1000), CRIADO VARCHAR(40), "
    "INTEIRA SMALLINT, TRANSACAO BIGINT)",
};

// The record's name beside the database: "<name>-restauracao.fdb".
QString recordName(const Place& place, const QString& file)
{
    QString path = file.isEmpty() ? place.path : file;
    const int slash = int(path.lastIndexOf(QLatin1Char('/')));
    QString name = path.mid(slash + 1);
    if (const int dot = int(name.lastIndexOf(QLatin1Char('.'))); dot > 0)
        name.truncate(dot);
    return place.nameOf(path.left(slash + 1) + name + QStringLiteral("-restauracao.fdb"));
}

// This station as the record keeps it: one that tells it from every other station (its
// root on its machine), and the name people give it.
QString stationId() { return QSysInfo::machineHostName() + QLatin1Char('|') + station::root(); }

QString stationFrom(const QString& id)
{
    const QString host = id.section(QLatin1Char('|'), 0, 0);
    if (host == QSysInfo::machineHostName() && id != stationId())
        return QStringLiteral("%1 (pasta %2)").arg(host, id.section(QLatin1Char('|'), 1));
    return host;
}

QString serverTime(const QVariant& v)
{
    return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

// A database the engine will not make because a file has the name: one it has open
// ("object DATABASE is in use"), or another.
bool fileThere(const DbError& e)
{
    return e.hasCode(isc_obj_in_use) || e.hasCode(isc_io_create_err) || e.hasCode(isc_db_or_file_exists)
        || e.databaseText().contains(QLatin1String("File exists"));
}

QDateTime toTheSecond(const QDateTime& t)
{
    QDateTime s = t;
    s.setTime(QTime(t.time().hour(), t.time().minute(), t.time().second()));
    return s;
}

Holder holderFrom(const RowSet& row)
{
    return {stationFrom(row.text(u"ESTACAO_ID")), serverTime(row.value(u"DESDE")), row.text(u"PASSO"),
            row.text(u"ESTACAO_ID") == stationId()};
}

} // namespace

Waits waits()
{
    std::lock_guard<std::mutex> hold(g_waitsGuard);
    return g_waits;
}

void setWaits(const Waits& w)
{
    std::lock_guard<std::mutex> hold(g_waitsGuard);
    g_waits = w;
}

TakenUp::TakenUp(const Holder& holder)
    : std::runtime_error((holder.station.isEmpty()
                              ? QStringLiteral("A restauração foi retomada e terminada por outra estação enquanto esta "
                                               "estava parada: esta parou, e não alterou mais nada.")
                              : QStringLiteral("A restauração foi retomada pela estação %1 às %2 enquanto esta estava "
                                               "parada: esta parou, e não alterou mais nada.")
                                    .arg(holder.station, holder.since))
                             .toStdString())
    , by(holder)
{
}

// The restore's one attachment to the record: its writes, and the heartbeat between
// them. (One attachment: a server at its open-file limit may take a second connection
// for the last one it can make.)
struct RecordLink {
    FirebirdSession session;
    std::mutex guard;
};

// The record's heartbeat: every few seconds, the time written where the holder's mark is
// still this restore's, through the restore's attachment when the restore is not using
// it. It makes no attachment of its own: where that one was lost, the restore's next
// write makes it again. It goes on without the restore that started it only for as long
// as a request a server never answers holds it.
struct Heartbeat {
    std::shared_ptr<RecordLink> link;
    QString owner;
    std::mutex guard;
    std::condition_variable changed;
    bool stop = false, stopped = false;

    void run()
    {
        for (;;) {
            {
                std::unique_lock<std::mutex> hold(guard);
                if (changed.wait_for(hold, std::chrono::seconds(waits().beatSeconds), [&] { return stop; }))
                    break;
            }
            std::unique_lock<std::mutex> using_(link->guard, std::try_to_lock);
            if (!using_.owns_lock() || !link->session.attached())
                continue;   // the restore writes it now, or will attach again
            try {
                link->session.run(QStringLiteral("UPDATE RESTAURACAO SET BATIDA = CURRENT_TIMESTAMP WHERE ID = 1 AND "
                                                 "DONO = ? AND FIM IS NULL"),
                                  {owner});
            } catch (const DbError&) {
                // (a link lost lets go of the attachment: the restore's next write makes it again)
            }
        }
        std::lock_guard<std::mutex> hold(guard);
        stopped = true;
        changed.notify_all();
    }
    // Stops it, waiting a moment for a request under way.
    void end()
    {
        std::unique_lock<std::mutex> hold(guard);
        stop = true;
        changed.notify_all();
        changed.wait_for(hold, std::chrono::seconds(2), [&] { return stopped; });
    }
};

RestoreRecord::RestoreRecord(const QString& name, const QString& owner)
    : m_name(name)
    , m_owner(owner)
    , m_link(std::make_shared<RecordLink>())
{
}

RestoreRecord::~RestoreRecord()
{
    if (m_heartbeat)
        m_heartbeat->end();
    std::unique_lock<std::mutex> hold(m_link->guard, std::try_to_lock);
    if (hold.owns_lock())
        m_link->session.detach();
}

std::unique_ptr<RestoreRecord> RestoreRecord::take(const Place& place, const QString& file, Holder* holder)
{
    const QString user = QString::fromLatin1(TLogon::kUser), password = QString::fromLatin1(TLogon::kPassword);
    const QString name = recordName(place, file);
    // A file at the name that the engine says holds no database is a record whose making
    // was cut short (the server's open-file limit, a kill): it never held a word, and is
    // made again over it, once nothing holds it (another restore may be making it now).
    bool over = false;
    for (int tries = 0;; ++tries) {
        std::unique_ptr<RestoreRecord> r(
            new RestoreRecord(name, QUuid::createUuid().toString(QUuid::WithoutBraces)));
        FirebirdSession& s = r->m_link->session;
        beforeStep("registro", placeOf(name).path);
        bool made = false;
        try {
            s.create(name, user, password, "UTF8", over);
            made = true;
        } catch (const DbError& e) {
            if (!fileThere(e))
                throw;
        }
        over = false;
        if (!made) {
            try {
                s.attach(name, user, password);
            } catch (const DbError& e) {
                // no database: being made by another restore, or its making cut short
                if (noDatabaseIn(e) && tries < 50) {
                    over = !inUse(name);
                    QThread::msleep(100);
                    continue;
                }
                // dropped by the restore that ended with it, or being dropped: made anew
                if (tries < 20 && (e.hasCode(isc_io_open_err) || e.hasCode(isc_shutdown) || e.hasCode(isc_obj_in_use))) {
                    QThread::msleep(100);
                    continue;
                }
                throw;
            }
        }
        // Its holder, and whether that holder is live: attached, its heartbeat fresh.
        RowSet now;
        try {
            now = s.run(QStringLiteral(
                "SELECT R.*, (SELECT COUNT(*) FROM MON$ATTACHMENTS A WHERE A.MON$ATTACHMENT_ID = R.CONEXAO) AS LIGADO, "
                "DATEDIFF(SECOND FROM R.BATIDA TO CURRENT_TIMESTAMP) AS IDADE FROM RESTAURACAO R"), {});
        } catch (const DbError& e) {
            if (!e.isUnknownTable())
                throw;
        }
        const qint64 others = integerOf(s.run(QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE "
                                                             "MON$SYSTEM_FLAG = 0 AND MON$ATTACHMENT_ID <> CURRENT_CONNECTION"),
                                              {}).row(0).value(0));
        if (!now.next()) {
            // Made now, or by a restore cut short before it wrote its row: this one
            // writes the tables and its row, unless the one making them is still there.
            if (others > 0 && tries < 50) {
                if (tries == 49) {
                    *holder = Holder{QStringLiteral("(desconhecida)"), QString(), QString(), false};
                    return nullptr;
                }
                QThread::msleep(100);
                continue;
            }
            try {
                s.beginWrite(1);
                if (now.columns().isEmpty())
                    for (const char* sql : kTables)
                        s.run(QString::fromLatin1(sql), {});
                s.commitWrite();
                s.beginWrite(1);
                s.run(QStringLiteral("INSERT INTO RESTAURACAO (ID, DONO, ESTACAO_ID, CONEXAO, DESDE, BATIDA) VALUES "
                                     "(1, ?, ?, CURRENT_CONNECTION, CURRENT_TIMESTAMP, CURRENT_TIMESTAMP)"),
                      {r->m_owner, stationId()});
                s.commitWrite();
            } catch (const DbError& e) {
                s.rollbackWrite();
                if (e.isConnectionLost())
                    throw;
                continue;   // another restore wrote them meanwhile
            }
        } else {
            const bool ended = now.integer(u"FIM") == 1;
            const bool live = !ended && now.integer(u"LIGADO") > 0;
            if (live && now.integer(u"IDADE") < waits().staleSeconds) {
                *holder = holderFrom(now);
                return nullptr;
            }
            if (live)
                // attached but silent: a station that lost its power, whose link the
                // server has not yet given up on
                s.run(QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = ?"), {now.value(u"CONEXAO")});
            try {
                s.beginWrite(1);
                if (ended) {
                    s.run(QStringLiteral("DELETE FROM GUARDADAS"), {});
                    s.run(QStringLiteral("DELETE FROM RESTAURACAO"), {});
                    s.run(QStringLiteral("INSERT INTO RESTAURACAO (ID, DONO) VALUES (1, ?)"), {now.value(u"DONO")});
                }
                const RowSet took = s.run(QStringLiteral("UPDATE RESTAURACAO SET DONO = ?, ESTACAO_ID = ?, "
                                                         "CONEXAO = CURRENT_CONNECTION, DESDE = CURRENT_TIMESTAMP, "
                                                         "BATIDA = CURRENT_TIMESTAMP WHERE ID = 1 AND DONO IS NOT "
                                                         "DISTINCT FROM ?"),
                                          {r->m_owner, stationId(), now.value(u"DONO")}, nullptr, true);
                if (took.rowsAffected() != 1) {
                    s.rollbackWrite();
                    continue;
                }
                s.commitWrite();
            } catch (const DbError& e) {
                s.rollbackWrite();
                if (e.isConnectionLost())
                    throw;
                continue;   // another restore took it meanwhile
            }
            if (!ended && !now.isNull(u"ESTACAO_ID"))
                r->m_previous = holderFrom(now);
        }
        r->read();
        r->m_heartbeat = std::make_shared<Heartbeat>();
        r->m_heartbeat->link = r->m_link;
        r->m_heartbeat->owner = r->m_owner;
        std::thread([beat = r->m_heartbeat] { beat->run(); }).detach();
        return r;
    }
}

void RestoreRecord::read()
{
    std::lock_guard<std::mutex> hold(m_link->guard);
    RowSet row = m_link->session.run(QStringLiteral("SELECT * FROM RESTAURACAO WHERE ID = 1"), {});
    row.next();
    m_found = row.text(u"ACHADO");
    m_foundMode = Mode(row.integer(u"ACHADO_MODO"));
    m_noDatabase = row.text(u"SEM_BANCO");
    m_closed = row.text(u"FECHADO");
    m_closedMode = Mode(row.integer(u"FECHADO_MODO"));
    m_firstPutBack = row.value(u"REFEITO").toDateTime();
    m_lastPutBack = row.value(u"ULTIMO").toDateTime();
    m_copy = row.text(u"COPIA");
    m_wholeCopy.created = row.value(u"COPIA_CRIADA").toDateTime();
    m_wholeCopy.triggers = row.integer(u"GATILHOS");
    m_wholeCopy.activeIndexes = row.integer(u"INDICES");
    m_foundNoted = !row.isNull(u"ACHADO_TIPO");
    m_foundKind = Found::Kind(row.integer(u"ACHADO_TIPO"));
    RowSet kept = m_link->session.run(QStringLiteral("SELECT * FROM GUARDADAS ORDER BY ORDEM"), {});
    m_kept.clear();
    while (kept.next())
        m_kept.push_back({kept.text(u"ARQUIVO"), kept.text(u"CRIADO"), kept.integer(u"INTEIRA") == 1,
                          kept.isNull(u"TRANSACAO") ? -1 : kept.integer(u"TRANSACAO")});
}

void RestoreRecord::confirm(const QString& step)
{
    write(step);
}

void RestoreRecord::write(const QString& step, bool puttingBack)
{
    beforeStep("registro", placeOf(m_name).path);
    std::lock_guard<std::mutex> hold(m_link->guard);
    FirebirdSession& s = m_link->session;
    if (!s.attached()) {
        try {
            s.attach(m_name, QString::fromLatin1(TLogon::kUser), QString::fromLatin1(TLogon::kPassword));
        } catch (const DbError& e) {
            // gone: a restore that took it up ended, and dropped it
            if (e.hasCode(isc_io_open_err) && e.databaseText().contains(QLatin1String("No such file")))
                throw TakenUp(Holder{});
            throw;
        }
    }
    const auto takenUp = [&] {
        s.rollbackWrite();
        RowSet row = s.run(QStringLiteral("SELECT * FROM RESTAURACAO WHERE ID = 1"), {});
        return TakenUp(row.next() ? holderFrom(row) : Holder{});
    };
    const QVariant found = m_foundNoted ? QVariant(qlonglong(m_foundKind)) : QVariant();
    try {
        s.beginWrite(5);
        const RowSet mine = s.run(
            QStringLiteral("UPDATE RESTAURACAO SET PASSO = ?, BATIDA = CURRENT_TIMESTAMP, CONEXAO = CURRENT_CONNECTION, "
                           "ACHADO_TIPO = ?, ACHADO = ?, ACHADO_MODO = ?, SEM_BANCO = ?, FECHADO = ?, FECHADO_MODO = ?, "
                           "COPIA = ?, COPIA_CRIADA = ?, GATILHOS = ?, INDICES = ?, "
                           "REFEITO = CASE WHEN ? = 1 THEN COALESCE(REFEITO, CURRENT_TIMESTAMP) ELSE REFEITO END, "
                           "ULTIMO = CASE WHEN ? = 1 THEN CURRENT_TIMESTAMP ELSE ULTIMO END "
                           "WHERE ID = 1 AND DONO = ? AND FIM IS NULL"),
            {step, found, m_found, int(m_foundMode), m_noDatabase, m_closed, int(m_closedMode), m_copy,
             m_wholeCopy.created.isValid() ? QVariant(m_wholeCopy.created) : QVariant(), m_wholeCopy.triggers, m_wholeCopy.activeIndexes, puttingBack ? 1 : 0,
             puttingBack ? 1 : 0, m_owner},
            nullptr, true);
        if (mine.rowsAffected() != 1)
            throw takenUp();
        s.run(QStringLiteral("DELETE FROM GUARDADAS"), {});
        for (int i = 0; i < int(m_kept.size()); ++i) {
            const Kept& k = m_kept[size_t(i)];
            s.run(QStringLiteral("INSERT INTO GUARDADAS (ORDEM, ARQUIVO, CRIADO, INTEIRA, TRANSACAO) VALUES (?, ?, ?, ?, ?)"),
                  {i, k.file, k.created, k.whole ? 1 : 0, k.closedAt < 0 ? QVariant() : QVariant(k.closedAt)});
        }
        s.commitWrite();
    } catch (const DbError&) {
        s.rollbackWrite();
        throw;
    }
    if (puttingBack) {
        RowSet times = s.run(QStringLiteral("SELECT REFEITO, ULTIMO FROM RESTAURACAO WHERE ID = 1"), {});
        times.next();
        m_firstPutBack = times.value(0).toDateTime();
        m_lastPutBack = times.value(1).toDateTime();
    }
}

void RestoreRecord::end()
{
    m_heartbeat->end();
    std::lock_guard<std::mutex> hold(m_link->guard);
    try {
        FirebirdSession& s = m_link->session;
        if (!s.attached())
            s.attach(m_name, QString::fromLatin1(TLogon::kUser), QString::fromLatin1(TLogon::kPassword));
        const RowSet ended = s.run(QStringLiteral("UPDATE RESTAURACAO SET FIM = 1 WHERE ID = 1 AND DONO = ?"), {m_owner},
                                   nullptr, true);
        if (ended.rowsAffected() == 1)
            s.dropDatabase();   // refused while another station looks at it: it stays, ended
    } catch (const DbError&) {
        // left as it is: the next restore finds it ended, or not live
    }
    m_link->session.detach();
}

bool RestoreRecord::mayGoOver(const Found& now) const
{
    switch (now.kind) {
    case Found::Nothing:      // nothing to destroy
    case Found::NoDatabase:   // the header says the file holds no database
        return true;
    case Found::Database:
        for (const Kept& k : m_kept)
            if (k.whole && k.closedAt >= 0 && k.created == now.h.created && k.closedAt == now.h.nextTransaction
                && now.h.fullShutdown())
                return true;   // kept, and closed to every attachment since
        // made by a restore of the record from a copy, and never opened to the stations
        return madeByARestore(now) && !now.held && (now.h.shutDown() || now.unreadable);
    }
    return false;
}

bool RestoreRecord::madeByARestore(const Found& now) const
{
    return now.kind == Found::Database && m_firstPutBack.isValid() && now.h.createdAt().isValid()
        && now.h.createdAt() >= toTheSecond(m_firstPutBack) && now.h.created != m_found && now.h.created != m_closed;
}

bool RestoreRecord::madeByPutBack(const Found& now, const QString& copy) const
{
    return madeByARestore(now) && m_copy == copy && now.h.createdAt() >= toTheSecond(m_lastPutBack);
}

void RestoreRecord::noteFound(const Found& f)
{
    if (m_foundNoted)
        return;
    m_foundNoted = true;
    m_foundKind = f.kind;
    if (f.kind == Found::Database) {
        m_found = f.h.created;
        m_foundMode = f.h.mode;
    } else if (f.kind == Found::NoDatabase) {
        m_noDatabase = f.words;
    }
    write(QStringLiteral("olhando o banco de dados"));
}

Mode RestoreRecord::modeToLeave(const Found& now) const
{
    return now.kind == Found::Database && now.h.created == m_closed ? m_closedMode : now.h.mode;
}

void RestoreRecord::closing(const Found& f)
{
    if (f.h.created != m_closed) {
        m_closed = f.h.created;
        m_closedMode = f.h.mode;
    }
    write(QStringLiteral("fechando o banco de dados às estações"));
}

void RestoreRecord::copyBegun(const QString& file, const Found& of)
{
    if (!m_mine.contains(file))
        m_kept.push_back({file, of.h.created, false, -1});
    m_mine << file;
    write(QStringLiteral("guardando o banco de dados como estava"));
}

void RestoreRecord::copyWhole(const QString& file)
{
    for (Kept& k : m_kept)
        if (k.file == file)
            k.whole = true;
    write(QStringLiteral("guardando o banco de dados como estava"));
}

void RestoreRecord::copyClosed(const QString& file, const Found& closed)
{
    for (Kept& k : m_kept)
        if (k.file == file)
            k.closedAt = closed.h.nextTransaction;
    write(QStringLiteral("banco de dados guardado e fechado"));
}

void RestoreRecord::puttingBack(const QString& copy, const Made& whole, const QString& noDatabase)
{
    m_copy = copy;
    m_wholeCopy = whole;
    if (m_noDatabase.isEmpty())
        m_noDatabase = noDatabase;
    write(QStringLiteral("restaurando a cópia %1").arg(copy), true);
}

QString RestoreRecord::asItWas() const
{
    for (const Kept& k : m_kept)
        if (k.whole && !m_found.isEmpty() && k.created == m_found)
            return k.file;
    return QString();
}

QStringList RestoreRecord::otherWholeCopies() const
{
    QStringList files;
    const QString first = asItWas();
    for (const Kept& k : m_kept)
        if (k.whole && k.file != first)
            files << k.file;
    return files;
}

QStringList RestoreRecord::wholeCopies() const
{
    QStringList files;
    for (const Kept& k : m_kept)
        if (k.whole)
            files << k.file;
    return files;
}

QStringList RestoreRecord::begunCopies() const
{
    QStringList files;
    for (const Kept& k : m_kept)
        if (!k.whole)
            files << k.file;
    return files;
}

namespace {

QString localRecordPath(const QString& databasePath)
{
    const QFileInfo db(databasePath);
    return db.absolutePath() + QLatin1Char('/') + db.completeBaseName() + QStringLiteral("-restauracao.txt");
}

} // namespace

LocalRecord LocalRecord::read(const QString& databasePath)
{
    QFile f(localRecordPath(databasePath));
    LocalRecord r;
    if (!f.open(QIODevice::ReadOnly))
        return r;
    for (const QString& line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (line.startsWith(QLatin1String("guardado ")))
            r.kept << line.mid(9);
    return r;
}

void LocalRecord::write(const QString& databasePath) const
{
    if (kept.isEmpty()) {
        QFile::remove(localRecordPath(databasePath));
        return;
    }
    QString text;
    for (const QString& k : kept)
        text += QStringLiteral("guardado %1\n").arg(k);
    wholefile::write(localRecordPath(databasePath), text.toUtf8());
}

} // namespace dbcopy
