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
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <ibase.h>

namespace dbcopy {

namespace {

// The record's tables: the row of the restore that holds it, and the events of the
// restores, appended in order.
const char* const kTables[] = {
    "CREATE TABLE RESTAURACAO (ID INTEGER NOT NULL PRIMARY KEY, DONO VARCHAR(40), ESTACAO_ID VARCHAR(1000), "
    "CONEXAO BIGINT, DESDE TIMESTAMP, BATIDA TIMESTAMP, PASSO VARCHAR(300), FIM SMALLINT)",
    "CREATE TABLE EVENTOS (ORDEM INTEGER NOT NULL PRIMARY KEY, DONO VARCHAR(40), QUANDO TIMESTAMP, TIPO VARCHAR(20), "
    "ACHADO SMALLINT, CRIADO VARCHAR(40), TRANSACAO BIGINT, MODO SMALLINT, ARQUIVO VARCHAR(1000), INTEIRA SMALLINT, "
    "PALAVRAS VARCHAR(1000))",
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

// The record's own file gone: a restore that took it up ended, and dropped it.
bool gone(const DbError& e)
{
    return e.hasCode(isc_io_open_err) && e.databaseText().contains(QLatin1String("No such file"));
}

QDateTime toTheSecond(const QDateTime& t)
{
    QDateTime s = t;
    s.setTime(QTime(t.time().hour(), t.time().minute(), t.time().second()));
    return s;
}

qint64 steadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The holder of a record's row, and whether the server still lists its attachment.
Holder holderFrom(const RowSet& row)
{
    Holder h;
    h.station = stationFrom(row.text(u"ESTACAO_ID"));
    h.since = serverTime(row.value(u"DESDE"));
    h.step = row.text(u"PASSO");
    h.lastSign = serverTime(row.value(u"BATIDA"));
    h.here = row.text(u"ESTACAO_ID") == stationId();
    h.attachment = row.integer(u"CONEXAO");
    return h;
}

// An attachment to the record with no row of its own yet: a restore making the record,
// or one that stood still as it did. Its station as the server knows it.
Holder holderOfAttachment(const RowSet& a)
{
    Holder h;
    const QString address = a.text(u"MON$REMOTE_ADDRESS").section(QLatin1Char('/'), 0, 0);
    const QString host = a.text(u"MON$REMOTE_HOST");
    h.station = (host.isEmpty() ? address : host)
                + (a.isNull(u"MON$REMOTE_PID") ? QString()
                                               : QStringLiteral(" (processo %1)").arg(a.integer(u"MON$REMOTE_PID")));
    h.since = serverTime(a.value(u"MON$TIMESTAMP"));
    h.step = QStringLiteral("começando a restauração");
    h.lastSign = h.since;
    h.silentFor = a.integer(u"IDADE");
    h.attachment = a.integer(u"MON$ATTACHMENT_ID");
    return h;
}

const char kAttachments[] =
    "SELECT MON$ATTACHMENT_ID, MON$REMOTE_ADDRESS, MON$REMOTE_HOST, MON$REMOTE_PID, MON$TIMESTAMP, "
    "DATEDIFF(SECOND FROM MON$TIMESTAMP TO CURRENT_TIMESTAMP) AS IDADE FROM MON$ATTACHMENTS WHERE MON$SYSTEM_FLAG = 0 "
    "AND MON$ATTACHMENT_ID <> CURRENT_CONNECTION ORDER BY MON$TIMESTAMP";

// Every attachment of the process that holds `attachment` on the session's database
// ended (its record's, its readings'): the holder a person took over.
void endAttachmentsOf(FirebirdSession& s, const QVariant& pid, const QString& address)
{
    if (pid.isNull() || address.isEmpty())
        return;
    s.run(QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$REMOTE_PID = ? AND MON$REMOTE_ADDRESS STARTING WITH ? "
                         "AND MON$ATTACHMENT_ID <> CURRENT_CONNECTION"),
          {pid, address + QLatin1Char('/')});
}

// One write to the record, whole or not at all: false where the write found the record
// changed by another station meanwhile (the caller looks again), or where `write` said
// so; a lost link is thrown.
template <class Write>
bool writeWhole(FirebirdSession& s, Write&& write)
{
    try {
        s.beginWrite(1);
        if (!write()) {
            s.rollbackWrite();
            return false;
        }
        s.commitWrite();
        return true;
    } catch (const DbError& e) {
        s.rollbackWrite();
        if (e.isConnectionLost())
            throw;
        return false;
    }
}

// A record an earlier version of the program left holds its facts in columns of its row
// and a table of copies: they become events, once, before anything reads the record.
// True where another station converted it meanwhile (taken again).
bool eventsOfAnEarlierVersion(FirebirdSession& s)
{
    RowSet row;
    try {
        row = s.run(QStringLiteral("SELECT * FROM RESTAURACAO WHERE ID = 1"), {});
    } catch (const DbError& e) {
        if (!e.isUnknownTable())
            throw;
        return false;   // being made
    }
    if (row.columnIndex(QStringLiteral("ACHADO_TIPO")) < 0)
        return false;
    try {
        RowSet any = s.run(QStringLiteral("SELECT COUNT(*) FROM EVENTOS"), {});
        if (any.next() && any.integer(0) > 0)
            return false;
    } catch (const DbError& e) {
        if (!e.isUnknownTable())
            throw;
        if (!writeWhole(s, [&] { s.run(QString::fromLatin1(kTables[1]), {}); return true; }))
            return true;   // another station made it meanwhile
    }
    if (!row.next())
        return false;   // a restore cut before it wrote its row: nothing to read
    const QVariant owner = row.value(u"DONO");
    int order = 0;
    const auto event = [&](const char* type, const QVariantList& values) {
        QVariantList params{++order, owner, QString::fromLatin1(type)};
        params += values;
        s.run(QStringLiteral("INSERT INTO EVENTOS (ORDEM, DONO, TIPO, QUANDO, ACHADO, CRIADO, TRANSACAO, MODO, "
                             "ARQUIVO, INTEIRA, PALAVRAS) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              Params(params));
    };
    const QVariant none;
    return !writeWhole(s, [&] {   // (refused: another station converted it meanwhile)
        if (!row.isNull(u"ACHADO_TIPO"))
            event("ACHADO", {none, row.value(u"ACHADO_TIPO"), row.value(u"ACHADO"), none, row.value(u"ACHADO_MODO"),
                             none, none, row.value(u"SEM_BANCO")});
        RowSet kept = s.run(QStringLiteral("SELECT * FROM GUARDADAS ORDER BY ORDEM"), {});
        while (kept.next()) {
            const QVariant mode = kept.text(u"CRIADO") == row.text(u"FECHADO") ? row.value(u"FECHADO_MODO")
                                                                                : row.value(u"ACHADO_MODO");
            event("GUARDANDO", {none, none, kept.value(u"CRIADO"), none, mode, kept.value(u"ARQUIVO"), 0, none});
            if (kept.integer(u"INTEIRA") == 1)
                event("GUARDADO", {none, none, kept.value(u"CRIADO"), kept.value(u"TRANSACAO"), mode,
                                   kept.value(u"ARQUIVO"), 1, none});
        }
        if (!row.isNull(u"REFEITO"))
            event("RESTAURANDO", {row.value(u"REFEITO"), none, none, none, none, none, none, row.value(u"SEM_BANCO")});
        if (row.columnIndex(QStringLiteral("DEIXADO")) >= 0 && !row.isNull(u"DEIXADO"))
            event("DEIXADO", {none, none, row.value(u"DEIXADO"), row.value(u"DEIXADO_TRANSACAO"), none, none, none, none});
        if (row.columnIndex(QStringLiteral("RELATADO")) >= 0 && row.integer(u"RELATADO") == 1)
            event("RELATADO", {none, none, none, none, none, none, none, none});
        return true;
    });
}

} // namespace

TakenUp::TakenUp(const Holder& holder)
    : std::runtime_error("o registro da restauração passou a outra")
    , by(holder)
{
}

RecordFailure::RecordFailure(const DbError& e, const QString& name)
    : DbError(e)
    , record(name)
{
}

// The restore's one attachment to the record: its writes, and the heartbeat between
// them. (One attachment: a server at its open-file limit may take a second connection
// for the last one it can make.)
struct RecordLink {
    FirebirdSession session;
    std::mutex guard;
    std::atomic<qint64> alive{0};   // the restore's last sign of progress (steady clock, ms)
};

// The record's heartbeat: every few seconds, the time written where the holder's mark is
// still this restore's, through the restore's attachment when the restore is not using
// it, while the restore makes progress. It makes no attachment of its own: where that one
// was lost, the restore's next write makes it again. A beat held up by a link that no
// longer answers is cut when the restore lets go of the record.
struct Heartbeat {
    std::shared_ptr<RecordLink> link;
    QString owner;
    std::mutex guard;
    std::condition_variable changed;
    bool stop = false, stopped = false;
    std::thread thread;

    void run()
    {
        for (;;) {
            {
                std::unique_lock<std::mutex> hold(guard);
                if (changed.wait_for(hold, std::chrono::seconds(waits().beatSeconds), [&] { return stop; }))
                    break;
            }
            // a restore that stands still (a request to a server that no longer answers)
            // is not shown alive to the other stations
            if (steadyMs() - link->alive > 2000LL * waits().staleSeconds)
                continue;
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

    // Stops it: a beat under way on a link that no longer answers is cut.
    void end()
    {
        std::unique_lock<std::mutex> hold(guard);
        stop = true;
        changed.notify_all();
        if (!changed.wait_for(hold, std::chrono::seconds(2), [&] { return stopped; })) {
            hold.unlock();
            link->session.abortOperation();
            hold.lock();
            changed.wait_for(hold, std::chrono::seconds(10), [&] { return stopped; });
        }
        const bool done = stopped;
        hold.unlock();
        if (done)
            thread.join();
        else
            thread.detach();   // the client library did not let go of it
    }
};

RestoreRecord::RestoreRecord(const QString& name, const QString& owner)
    : m_name(name)
    , m_owner(owner)
    , m_link(std::make_shared<RecordLink>())
{
    m_link->session.setConnectTimeout(waits().connectSeconds);
}

RestoreRecord::~RestoreRecord()
{
    stopHeartbeat();
    std::unique_lock<std::mutex> hold(m_link->guard, std::try_to_lock);
    if (hold.owns_lock())
        m_link->session.detach();
}

void RestoreRecord::startHeartbeat()
{
    alive();
    m_heartbeat = std::make_shared<Heartbeat>();
    m_heartbeat->link = m_link;
    m_heartbeat->owner = m_owner;
    // (a beat the client library never lets go of keeps what it uses)
    m_heartbeat->thread = std::thread([beat = m_heartbeat] { beat->run(); });
}

void RestoreRecord::stopHeartbeat()
{
    if (m_heartbeat)
        m_heartbeat->end();
    m_heartbeat.reset();
}

void RestoreRecord::alive()
{
    m_link->alive = steadyMs();
}

std::unique_ptr<RestoreRecord> RestoreRecord::take(const Place& place, const QString& file, const QString& takeOver,
                                                   Holder* holder)
{
    const QString user = QString::fromLatin1(TLogon::kUser), password = QString::fromLatin1(TLogon::kPassword);
    const QString name = recordName(place, file);
    // A file at the name that the engine says holds no database is a record whose making
    // was cut short (the server's open-file limit, a kill): it never held a word, and is
    // made again over it, once nothing holds it (another restore may be making it now).
    bool over = false;
    try {
        for (int tries = 0;; ++tries) {
            std::unique_ptr<RestoreRecord> r(
                new RestoreRecord(name, QUuid::createUuid().toString(QUuid::WithoutBraces)));
            FirebirdSession& s = r->m_link->session;
            beforeStep("registro", placeOf(name).path);
            bool made = false;
            try {
                if (over)
                    blankShortFile(name);   // (never opened by the engine)
                MakingOver making(over);
                s.create(name, user, password, "UTF8", over);
                made = true;
            } catch (const DbError& e) {
                if (!fileThere(e))
                    throw;
            }
            over = false;
            if (!made) {
                // Its header looked at first: a file whose making was cut short is never
                // attached (a Firebird 3 server attaching a file that holds a database's
                // header and no more meets a consistency check, and may stop answering
                // every station). Being made by another restore, or cut short: made again
                // over it once nothing holds it. So is one whose header says no transaction
                // was ever committed in it (the server killed as it made the file leaves
                // its header whole, and nothing whole after it): it holds no word.
                try {
                    if (header(name).nextTransaction == 0 && tries < 50 && !inUse(name)) {
                        over = true;
                        continue;
                    }
                } catch (const DbError& e) {
                    if (noDatabaseIn(e) && tries < 50) {
                        over = !inUse(name);
                        QThread::msleep(100);
                        continue;
                    }
                    if (!noFileThere(e) || tries >= 20)
                        throw;
                    QThread::msleep(100);   // dropped meanwhile: made anew
                    continue;
                }
                try {
                    s.attach(name, user, password);
                } catch (const DbError& e) {
                    // dropped by the restore that ended with it, or being dropped: made anew
                    if (tries < 20 && (e.hasCode(isc_io_open_err) || e.hasCode(isc_shutdown) || e.hasCode(isc_obj_in_use))) {
                        QThread::msleep(100);
                        continue;
                    }
                    throw;
                }
            }
            // Its holder, whether the server still lists that holder's attachment, and
            // whether its last event is a report.
            RowSet now;
            try {
                if (!made && eventsOfAnEarlierVersion(s))
                    continue;
                now = s.run(QStringLiteral(
                    "SELECT R.*, (SELECT COUNT(*) FROM MON$ATTACHMENTS A WHERE A.MON$ATTACHMENT_ID = R.CONEXAO) AS LIGADO, "
                    "DATEDIFF(SECOND FROM R.BATIDA TO CURRENT_TIMESTAMP) AS IDADE, "
                    "(SELECT FIRST 1 E.TIPO FROM EVENTOS E ORDER BY E.ORDEM DESC) AS ULTIMO_EVENTO FROM RESTAURACAO R"),
                    {});
            } catch (const DbError& e) {
                if (!e.isUnknownTable())
                    throw;
            }
            if (!now.next()) {
                // Made now, or by a restore cut short before it wrote its row, or one
                // making it now (or frozen as it did): this one writes the tables and its
                // row once no other attachment is there.
                RowSet others = s.run(QString::fromLatin1(kAttachments), {});
                if (others.next()) {
                    const Holder making = holderOfAttachment(others);
                    const bool silent = making.silentFor >= waits().staleSeconds;
                    if (silent && takeOver == QString::number(making.attachment)) {
                        endAttachmentsOf(s, others.value(u"MON$REMOTE_PID"),
                                         others.text(u"MON$REMOTE_ADDRESS").section(QLatin1Char('/'), 0, 0));
                        s.run(QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = ?"),
                              {making.attachment});
                        continue;
                    }
                    if (silent || tries >= 50) {
                        *holder = making;
                        holder->silent = silent;
                        return nullptr;
                    }
                    QThread::msleep(100);
                    continue;
                }
                beforeStep("registro", placeOf(name).path);   // its row, in the record made
                const bool tables = !now.columns().isEmpty() || writeWhole(s, [&] {
                    for (const char* sql : kTables)
                        s.run(QString::fromLatin1(sql), {});
                    return true;
                });
                if (!tables || !writeWhole(s, [&] {
                        s.run(QStringLiteral("INSERT INTO RESTAURACAO (ID, DONO, ESTACAO_ID, CONEXAO, DESDE, BATIDA) "
                                             "VALUES (1, ?, ?, CURRENT_CONNECTION, CURRENT_TIMESTAMP, CURRENT_TIMESTAMP)"),
                              {r->m_owner, stationId()});
                        return true;
                    }))
                    continue;   // another restore wrote them meanwhile
                r->m_fresh = true;   // no restore had noted anything
            } else {
                // Ended; or its report out: that restore is finished, whether or not its end
                // came, and this one is a new one (the events before stay facts of the name).
                const bool ended = now.integer(u"FIM") == 1;
                const bool reported = !ended && now.text(u"ULTIMO_EVENTO") == QLatin1String("RELATADO");
                if (!ended && !reported && now.integer(u"LIGADO") > 0) {
                    // The server lists its holder: live, or silent (a station frozen or cut
                    // off that may still act). Never taken over on this restore's judgement.
                    Holder h = holderFrom(now);
                    h.silentFor = now.integer(u"IDADE");
                    h.silent = h.silentFor >= waits().staleSeconds;
                    if (!h.silent || takeOver != QString::number(h.attachment)) {
                        *holder = h;
                        return nullptr;
                    }
                    // A person made sure its station is off: every attachment of it ends.
                    RowSet of = s.run(QStringLiteral("SELECT MON$REMOTE_PID, MON$REMOTE_ADDRESS FROM MON$ATTACHMENTS "
                                                     "WHERE MON$ATTACHMENT_ID = ?"),
                                      {h.attachment});
                    if (of.next()) {
                        const QVariant pid = of.value(u"MON$REMOTE_PID");
                        const QString address = of.text(u"MON$REMOTE_ADDRESS").section(QLatin1Char('/'), 0, 0);
                        endAttachmentsOf(s, pid, address);
                        try {
                            const QString name = place.nameOf(file.isEmpty() ? place.path : file);
                            header(name);   // (a file that holds no database is never opened)
                            FirebirdSession database;
                            database.setConnectTimeout(waits().connectSeconds);
                            database.attach(name, user, password);
                            endAttachmentsOf(database, pid, address);
                            database.detach();
                        } catch (const DbError&) {
                            // closed, no database, or not there: the restore's own looks tell
                            // what holds it
                        }
                    }
                    s.run(QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = ?"), {h.attachment});
                }
                if (!writeWhole(s, [&] {
                        if (ended) {
                            s.run(QStringLiteral("DELETE FROM EVENTOS"), {});
                            s.run(QStringLiteral("DELETE FROM RESTAURACAO"), {});
                            s.run(QStringLiteral("INSERT INTO RESTAURACAO (ID, DONO) VALUES (1, ?)"), {now.value(u"DONO")});
                        }
                        return s.run(QStringLiteral("UPDATE RESTAURACAO SET DONO = ?, ESTACAO_ID = ?, CONEXAO = "
                                                    "CURRENT_CONNECTION, DESDE = CURRENT_TIMESTAMP, BATIDA = "
                                                    "CURRENT_TIMESTAMP, FIM = NULL WHERE ID = 1 AND DONO IS NOT "
                                                    "DISTINCT FROM ?"),
                                     {r->m_owner, stationId(), now.value(u"DONO")}, nullptr, true)
                                   .rowsAffected()
                            == 1;
                    }))
                    continue;   // another restore took it meanwhile
                if (!ended && !reported && !now.isNull(u"ESTACAO_ID"))
                    r->m_previous = holderFrom(now);
                r->m_fresh = ended;
            }
            r->read();
            r->startHeartbeat();
            return r;
        }
    } catch (const DbError& e) {
        // its attachment ended by the server mid-way: a person took the record over from
        // this restore, frozen or cut off as it took it
        if (e.hasCode(isc_att_shutdown))
            throw TakenUp(Holder{});
        throw RecordFailure(e, name);
    }
}

// An event of the record, as written: the columns it gives (the others stay empty).
struct RestoreRecord::Event {
    const char* type;
    QVariant kind, created, next, mode, file, whole, words;
};

void RestoreRecord::read()
{
    std::lock_guard<std::mutex> hold(m_link->guard);
    RowSet e = m_link->session.run(QStringLiteral("SELECT * FROM EVENTOS ORDER BY ORDEM"), {});
    Facts f;
    // (this restore: what follows the last report)
    int lastReport = -1, i = 0;
    struct Row {
        QString type, owner, created, file, words;
        QDateTime when;
        int kind, mode, whole;
        qint64 next;
    };
    std::vector<Row> rows;
    while (e.next()) {
        rows.push_back({e.text(u"TIPO"), e.text(u"DONO"), e.text(u"CRIADO"), e.text(u"ARQUIVO"), e.text(u"PALAVRAS"),
                        e.value(u"QUANDO").toDateTime(), int(e.integer(u"ACHADO")), int(e.integer(u"MODO")),
                        int(e.integer(u"INTEIRA")), e.isNull(u"TRANSACAO") ? -1 : e.integer(u"TRANSACAO")});
        if (rows.back().type == QLatin1String("RELATADO"))
            lastReport = int(rows.size()) - 1;
    }
    for (const Row& r : rows) {
        const bool current = i++ > lastReport;
        if (r.type == QLatin1String("ACHADO") && current && !f.foundNoted) {
            f.foundNoted = true;
            f.found.kind = Found::Kind(r.kind);
            f.found.h.created = r.created;
            f.found.h.nextTransaction = r.next;
            f.found.h.mode = Mode(r.mode);
            if (f.found.kind == Found::NoDatabase)
                f.noDatabase = r.words;
        } else if (r.type == QLatin1String("GUARDANDO") || r.type == QLatin1String("GUARDADO")) {
            auto c = std::find_if(f.copies.begin(), f.copies.end(), [&](const Facts::Copy& k) { return k.file == r.file; });
            if (c == f.copies.end()) {
                f.copies.push_back({r.file, r.created, Mode(r.mode), false, -1, r.owner == m_owner, !current});
                c = f.copies.end() - 1;
            }
            if (r.whole == 1) {
                c->whole = true;
                c->closedAt = r.next;
            }
        } else if (r.type == QLatin1String("RESTAURANDO")) {
            if (!f.firstPutBack.isValid())
                f.firstPutBack = r.when;
            if (r.owner == m_owner)
                f.thisPutBack = r.when;
            if (current && f.noDatabase.isEmpty())
                f.noDatabase = r.words;
        } else if (r.type == QLatin1String("DEIXADO")) {
            f.left.emplace_back(r.created, r.next);
        }
    }
    m_facts = f;
}

bool RestoreRecord::attach()
{
    FirebirdSession& s = m_link->session;
    try {
        if (!s.attached())
            s.attach(m_name, QString::fromLatin1(TLogon::kUser), QString::fromLatin1(TLogon::kPassword));
        return true;
    } catch (const DbError& e) {
        if (gone(e))
            return false;
        throw;
    }
}

void RestoreRecord::write(const QString& step, const Event* event)
{
    beforeStep("registro", placeOf(m_name).path);
    {
        std::lock_guard<std::mutex> hold(m_link->guard);
        FirebirdSession& s = m_link->session;
        // An attachment the server ended (a person took the record over) is made again once:
        // the record then says whose it is.
        for (bool again = true;; again = false) {
            try {
                if (!attach())
                    throw TakenUp(Holder{});
                s.beginWrite(5);
                const RowSet mine = s.run(QStringLiteral("UPDATE RESTAURACAO SET PASSO = ?, BATIDA = CURRENT_TIMESTAMP, "
                                                         "CONEXAO = CURRENT_CONNECTION WHERE ID = 1 AND DONO = ? AND FIM "
                                                         "IS NULL"),
                                          {step, m_owner}, nullptr, true);
                if (mine.rowsAffected() != 1) {
                    s.rollbackWrite();
                    RowSet row = s.run(QStringLiteral("SELECT * FROM RESTAURACAO WHERE ID = 1"), {});
                    throw TakenUp(row.next() && row.text(u"DONO") != m_owner ? holderFrom(row) : Holder{});
                }
                if (event)
                    s.run(QStringLiteral("INSERT INTO EVENTOS (ORDEM, DONO, QUANDO, TIPO, ACHADO, CRIADO, TRANSACAO, "
                                         "MODO, ARQUIVO, INTEIRA, PALAVRAS) VALUES ((SELECT COALESCE(MAX(ORDEM), 0) + 1 "
                                         "FROM EVENTOS), ?, CURRENT_TIMESTAMP, ?, ?, ?, ?, ?, ?, ?, ?)"),
                          {m_owner, QString::fromLatin1(event->type), event->kind, event->created, event->next,
                           event->mode, event->file, event->whole, event->words});
                s.commitWrite();
                break;
            } catch (const DbError& e) {
                s.rollbackWrite();
                if (again && e.isConnectionLost()) {
                    s.detach();
                    continue;
                }
                throw RecordFailure(e, m_name);
            }
        }
    }
    alive();
    if (event)
        read();
}

void RestoreRecord::step(const QString& what)
{
    write(what);
}

void RestoreRecord::found(const Found& f)
{
    const bool database = f.kind == Found::Database;
    const Event e{"ACHADO", int(f.kind), database ? f.h.created : QString(),
                  database ? QVariant(f.h.nextTransaction) : QVariant(), int(database ? f.h.mode : Mode::Open),
                  QVariant(), QVariant(), f.kind == Found::NoDatabase ? f.words : QString()};
    write(QStringLiteral("olhando o banco de dados"), m_facts.foundNoted ? nullptr : &e);
}

void RestoreRecord::keeping(const QString& file, const Found& of, Mode was)
{
    // (a copy already begun under this name is asked for again: the event stands)
    const bool begun =
        std::any_of(m_facts.copies.begin(), m_facts.copies.end(), [&](const Facts::Copy& c) { return c.file == file; });
    const Event e{"GUARDANDO", QVariant(), of.h.created, QVariant(), int(m_facts.modeBefore(of).value_or(was)), file, 0,
                  QVariant()};
    write(QStringLiteral("fechando o banco de dados às estações"), begun ? nullptr : &e);
}

void RestoreRecord::kept(const QString& file, const Found& closed)
{
    const auto c = std::find_if(m_facts.copies.begin(), m_facts.copies.end(),
                                [&](const Facts::Copy& k) { return k.file == file; });
    if (c == m_facts.copies.end())
        return;
    const Event e{"GUARDADO", QVariant(), c->created,
                  closed.kind == Found::Database ? QVariant(closed.h.nextTransaction) : QVariant(), int(c->mode), file, 1,
                  QVariant()};
    write(closed.kind == Found::Database ? QStringLiteral("banco de dados guardado e fechado")
                                         : QStringLiteral("fechando a todos o banco de dados guardado"),
          &e);
}

void RestoreRecord::puttingBack(const QString& copy, const QString& noDatabase)
{
    const Event e{"RESTAURANDO", QVariant(), QVariant(), QVariant(), QVariant(), copy, QVariant(), noDatabase};
    write(QStringLiteral("restaurando a cópia %1").arg(copy), &e);
}

void RestoreRecord::left(const Found& closed)
{
    const Event e{"DEIXADO", QVariant(), closed.h.created, closed.h.nextTransaction, QVariant(), QVariant(), QVariant(),
                  QVariant()};
    write(QStringLiteral("restauração deixada fechada"), &e);
}

void RestoreRecord::reported()
{
    const Event e{"RELATADO", {}, {}, {}, {}, {}, {}, {}};
    write(QStringLiteral("relatando o fim da restauração"), &e);
}

bool RestoreRecord::end()
{
    stopHeartbeat();
    beforeStep("registro-fim", placeOf(m_name).path);
    std::lock_guard<std::mutex> hold(m_link->guard);
    FirebirdSession& s = m_link->session;
    try {
        if (!attach())
            return true;   // dropped already (the reply to the drop was lost)
        RowSet row = s.run(QStringLiteral("SELECT * FROM RESTAURACAO WHERE ID = 1"), {});
        if (!row.next() || row.text(u"DONO") != m_owner)
            throw TakenUp(row.isEmpty() ? Holder{} : holderFrom(row));
        if (row.isNull(u"FIM"))
            s.run(QStringLiteral("UPDATE RESTAURACAO SET FIM = 1 WHERE ID = 1 AND DONO = ?"), {m_owner});
        try {
            s.dropDatabase();
            return true;
        } catch (const DbError& e) {
            if (!e.hasCode(isc_obj_in_use) && !e.hasCode(isc_lock_timeout) && !e.isConflict())
                throw;
            s.detach();   // another station looks at it: it stays, ended
            return false;
        }
    } catch (const DbError& e) {
        throw RecordFailure(e, m_name);
    }
}

bool Facts::mayGoOver(const Found& now) const
{
    switch (now.kind) {
    case Found::Nothing:      // nothing to destroy
    case Found::NoDatabase:   // the header says the file holds no database
        return true;
    case Found::Foreign:      // another Firebird's database: never gone over
        return false;
    case Found::Database:
        if (now.held)
            return false;
        // kept whole, and closed to every attachment since
        for (const Copy& c : copies)
            if (c.whole && c.closedAt >= 0 && c.created == now.h.created && c.closedAt == now.h.nextTransaction
                && now.h.fullShutdown())
                return true;
        // a put-back's output as a restore saw it right after it, untouched since
        for (const auto& [created, next] : left)
            if (created == now.h.created && next == now.h.nextTransaction)
                return true;
        // one the server died making before its first transaction: nothing was written there
        return madeByAPutBack(now) && now.h.nextTransaction == 0;
    }
    return false;
}

bool Facts::madeByAPutBack(const Found& now) const
{
    return now.kind == Found::Database && firstPutBack.isValid() && now.h.createdAt().isValid()
        && now.h.createdAt() >= toTheSecond(firstPutBack) && !(foundNoted && now.h.created == found.h.created);
}

bool Facts::madeByThisPutBack(const Found& now) const
{
    return madeByAPutBack(now) && thisPutBack.isValid() && now.h.createdAt() >= toTheSecond(thisPutBack);
}

std::optional<Mode> Facts::modeBefore(const Found& now) const
{
    for (const Copy& c : copies)
        if (now.kind == Found::Database && c.created == now.h.created)
            return now.open() ? now.h.mode : c.mode;
    return std::nullopt;
}

QString Facts::asItWas() const
{
    // (a copy an earlier restore that reported kept holds it only where nothing was
    // written since: the database this one found closed as that copy left it)
    if (!foundNoted || found.kind != Found::Database)
        return QString();
    for (auto c = copies.rbegin(); c != copies.rend(); ++c)
        if (c->whole && c->created == found.h.created
            && (!c->earlier || (c->closedAt >= 0 && c->closedAt == found.h.nextTransaction)))
            return c->file;
    return QString();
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
    for (const QString& line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (line.startsWith(QLatin1String("guardado ")) && QFileInfo::exists(line.mid(9)))
            r.kept << line.mid(9);   // (one whose file is gone holds nothing to name)
        else if (line == QLatin1String("relatado")) {   // what came before is an earlier restore's
            r.earlier += r.kept;
            r.kept.clear();
        }
    }
    return r;
}

void LocalRecord::write(const QString& databasePath) const
{
    if (kept.isEmpty() && earlier.isEmpty()) {
        QFile::remove(localRecordPath(databasePath));
        return;
    }
    QString text;
    for (const QString& k : earlier)
        text += QStringLiteral("guardado %1\n").arg(k);
    if (!earlier.isEmpty())
        text += QStringLiteral("relatado\n");
    for (const QString& k : kept)
        text += QStringLiteral("guardado %1\n").arg(k);
    if (reported)
        text += QStringLiteral("relatado\n");
    wholefile::write(localRecordPath(databasePath), text.toUtf8());
}

} // namespace dbcopy
