#include "upkeep/DatabaseCopy.h"
#include "db/DbError.h"
#include "db/FbFailure.h"
#include "db/FirebirdSession.h"
#include "db/Schema.h"
#include "db/UnitLogon.h"
#include "platform/WholeFile.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QStringList>
#include <QThread>
#include <QUuid>
#include <QTime>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <ibase.h>
#include <mutex>
#include <optional>
#include <set>
#include <time.h>
#include <unistd.h>

using namespace Firebird;

namespace dbcopy {

Place placeOf(const QString& databaseName)
{
    static const QRegularExpression remote(QStringLiteral("^([^:/\\\\][^:]*):(.+)$"));
    const auto m = remote.match(databaseName);
    // "c:..." is a drive, never a host; a path of its own begins with "/".
    if (!m.hasMatch() || m.captured(1).size() == 1)
        return {QString(), QStringLiteral("service_mgr"), databaseName};
    return {m.captured(1), m.captured(1) + QStringLiteral(":service_mgr"), m.captured(2)};
}

QString Place::nameOf(const QString& otherPath) const
{
    return host.isEmpty() ? otherPath : host + QLatin1Char(':') + otherPath;
}

QString beside(const QString& databasePath, const QString& what, const QDateTime& when, const QString& extension,
               bool milliseconds)
{
    const int slash = int(databasePath.lastIndexOf(QLatin1Char('/')));
    const QString folder = databasePath.left(slash + 1);
    QString name = databasePath.mid(slash + 1);
    if (const int dot = int(name.lastIndexOf(QLatin1Char('.'))); dot > 0)
        name.truncate(dot);
    return QStringLiteral("%1%2-%3-%4.%5")
        .arg(folder, name, what,
             when.toString(milliseconds ? QStringLiteral("yyyyMMdd-HHmmss-zzz") : QStringLiteral("yyyyMMdd-HHmmss")),
             extension);
}

QString giveFreeName(const QString& from, const QString& wanted)
{
    const qsizetype dot = wanted.lastIndexOf(QLatin1Char('.'));
    const qsizetype cut = dot > wanted.lastIndexOf(QLatin1Char('/')) ? dot : wanted.size();
    QString name = wanted;
    for (int n = 2; !wholefile::renameNoReplace(from, name); ++n) {
        if (errno != EEXIST || n > 99)
            return QString();
        name = QStringLiteral("%1-%2%3").arg(wanted.left(cut)).arg(n).arg(wanted.mid(cut));
    }
    return name;
}

QString copyBeforeUpgrade(const QString& databasePath, const QDateTime& when)
{
    return beside(databasePath, QStringLiteral("antes-da-atualizacao"), when, QStringLiteral("fbk"));
}

namespace {

// A word of a command line as a shell reads it back: as it is when it holds nothing
// the shell would take apart, otherwise between single quotes.
QString shellWord(const QString& word)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_./:@%+=,-]+$"));
    if (plain.match(word).hasMatch())
        return word;
    return QLatin1Char('\'') + QString(word).replace(QLatin1Char('\''), QStringLiteral("'\\''")) + QLatin1Char('\'');
}

} // namespace

QString restoreCommand(const QString& copy, const QString& databaseName)
{
    QString installer = QStringLiteral("sabrel22-instalar");
    if (QCoreApplication::instance()) {
        const QString beside = QCoreApplication::applicationDirPath() + QLatin1Char('/') + installer;
        if (QFileInfo(beside).isExecutable())
            installer = beside;
    }
    return QStringList{shellWord(installer), QStringLiteral("--restaurar-copia"), shellWord(copy), shellWord(databaseName)}
        .join(QLatin1Char(' '));
}

namespace {

// A local restore's engine works in this process, and asks on its input and output
// for the next volume of a copy cut short: it finds no input (and so stops) and
// writes to nowhere while it runs. Only one such service at a time.
class QuietConsole {
public:
    QuietConsole()
        : m_hold(guard())
    {
        std::fflush(stdout);
        m_in = ::dup(STDIN_FILENO);
        m_out = ::dup(STDOUT_FILENO);
        const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
        if (null >= 0) {
            ::dup2(null, STDIN_FILENO);
            ::dup2(null, STDOUT_FILENO);
            ::close(null);
        }
    }
    ~QuietConsole()
    {
        std::fflush(stdout);
        if (m_in >= 0) {
            ::dup2(m_in, STDIN_FILENO);
            ::close(m_in);
        }
        if (m_out >= 0) {
            ::dup2(m_out, STDOUT_FILENO);
            ::close(m_out);
        }
    }
    QuietConsole(const QuietConsole&) = delete;
    QuietConsole& operator=(const QuietConsole&) = delete;

private:
    static std::mutex& guard()
    {
        static std::mutex m;
        return m;
    }
    std::lock_guard<std::mutex> m_hold;
    int m_in = -1;
    int m_out = -1;
};

std::mutex beforeStepGuard;
StepHook beforeStepHook;

Waits g_waits;
std::mutex g_waitsGuard;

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

void beforeStep(const char* name, const QString& path)
{
    StepHook hook;
    {
        std::lock_guard<std::mutex> hold(beforeStepGuard);
        hook = beforeStepHook;
    }
    if (hook)
        hook(QString::fromLatin1(name), path);
}

namespace {

thread_local Gate* t_gate = nullptr;

} // namespace

Gate::Gate(std::function<void()> word)
    : m_word(std::move(word))
    , m_outer(t_gate)
{
    t_gate = this;
}

Gate::~Gate()
{
    t_gate = m_outer;
}

// The word holds as the record stood when it was written: given again where giving it
// took half the time a holder may give no sign before another restore may take its
// record over (the station stopped, or suspended, as it gave it; the time it slept
// counts), so that the act never follows a word another restore may have outdated.
void Gate::pass()
{
    Gate* gate = t_gate;
    if (!gate || gate->m_tried)
        return;
    gate->m_tried = true;   // once, even where the word throws: the request does not go then
    const auto sinceBoot = [] {
        timespec t{};
        clock_gettime(CLOCK_BOOTTIME, &t);
        return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
    };
    for (int given = 0; gate->m_word; ++given) {
        if (given == 5)
            throw DbError(QStringLiteral("o servidor levou tempo demais para gravar o registro da restauração"));
        const qint64 from = sinceBoot();
        gate->m_word();
        if (sinceBoot() - from < qint64(waits().staleSeconds) * 500)
            break;
    }
    gate->m_passed = true;
}

namespace {

// Calls `work` on the service manager of `place`, attached as the program's user, with a
// builder for the action to start; every interface is let go of however it ends. The
// engine's failures are thrown as DbError.
template <class Work>
void withService(const Place& place, const Work& work)
{
    ThrowStatusWrapper st(fbMaster()->getStatus());
    IUtil* util = fbMaster()->getUtilInterface();
    IProvider* provider = fbMaster()->getDispatcher();
    IXpbBuilder* spb = nullptr;
    IService* svc = nullptr;
    const auto release = [&] {
        if (spb)
            spb->dispose();
        if (svc) {
            CheckStatusWrapper quiet(fbMaster()->getStatus());
            svc->detach(&quiet);
            if (quiet.getState() & IStatus::STATE_ERRORS)
                svc->release();
            quiet.dispose();
        }
        provider->release();
        st.dispose();
    };
    try {
        spb = util->getXpbBuilder(&st, IXpbBuilder::SPB_ATTACH, nullptr, 0);
        spb->insertString(&st, isc_spb_user_name, TLogon::kUser);
        spb->insertString(&st, isc_spb_password, TLogon::kPassword);
        spb->insertInt(&st, isc_spb_connect_timeout, waits().connectSeconds);
        svc = provider->attachServiceManager(&st, place.service.toUtf8().constData(), spb->getBufferLength(&st),
                                             spb->getBuffer(&st));
        spb->dispose();
        spb = nullptr;
        spb = util->getXpbBuilder(&st, IXpbBuilder::SPB_START, nullptr, 0);
        work(svc, spb, st);
    } catch (const FbException& e) {
        FbFailure f(e);
        DbError failure(f.codes, f.text);
        failure.setSystemError(f.systemError);
        release();
        throw failure;
    } catch (...) {
        release();
        throw;
    }
    release();
}

// Runs one service action and hands on its lines until it ends. One that acts (anything
// but the look at a header) passes the restore's gate first, once its connection is made:
// a request never goes without the word given right before it. `starting` runs last
// before the request goes. Throws DbError.
void runService(const char* name, const Place& place,
                const std::function<void(IXpbBuilder*, ThrowStatusWrapper*)>& action, const Lines& lines,
                const std::function<void()>& inputWanted = {}, bool acts = true,
                const std::function<void()>& starting = {})
{
    withService(place, [&](IService* svc, IXpbBuilder* start, ThrowStatusWrapper& st) {
        action(start, &st);
        beforeStep(name, place.path);
        if (acts)
            Gate::pass();
        if (starting)
            starting();
        svc->start(&st, start->getBufferLength(&st), start->getBuffer(&st));
        // Its lines, and whether it asks for input: a restore asks for the next volume
        // of a copy that ends before the database does. It is given none (the end of
        // its input), so it stops there, on the station's file and on a server alike.
        const unsigned char items[] = {isc_info_svc_line, isc_info_svc_stdin};
        const unsigned char noInput[] = {isc_info_svc_line, 0, 0, isc_info_end};
        std::vector<unsigned char> buffer(16384);
        bool answer = false;
        for (;;) {
            svc->query(&st, answer ? sizeof noInput : 0, answer ? noInput : nullptr, sizeof items, items,
                       unsigned(buffer.size()), buffer.data());
            answer = false;
            int length = 0;
            bool notReady = false;
            const unsigned char* p = buffer.data();
            const unsigned char* const end = p + buffer.size();
            while (p < end && *p != isc_info_end) {
                const unsigned char tag = *p++;
                if (tag == isc_info_svc_line && p + 2 <= end) {
                    length = int(isc_portable_integer(p, 2));
                    p += 2;
                    if (length > 0 && lines)
                        lines(QString::fromUtf8(reinterpret_cast<const char*>(p), std::min<int>(length, int(end - p))));
                    p += length;
                } else if (tag == isc_info_svc_stdin && p + 4 <= end) {
                    answer = isc_portable_integer(p, 4) > 0;
                    p += 4;
                } else if (tag == isc_info_truncated || tag == isc_info_data_not_ready || tag == isc_info_svc_timeout) {
                    notReady = true;
                } else {
                    break;
                }
            }
            if (answer && inputWanted)
                inputWanted();
            if (length == 0 && !answer && !notReady)
                break;
        }
    });
}

// Runs a service action that tells its lines (verbose), and throws unless one of
// them said the engine went to the end of its work.
void runToTheEnd(const char* name, const Place& place,
                 const std::function<void(IXpbBuilder*, ThrowStatusWrapper*)>& action, const Lines& lines,
                 const QLatin1String& lastWords, const QString& cutShort)
{
    bool ended = false;
    runService(name, place, action, [&](const QString& line) {
        if (line.contains(lastWords))
            ended = true;
        if (lines)
            lines(line);
    });
    if (!ended)
        throw DbError(cutShort);
}

// The line a verbose backup ends with once the copy is written whole, and a
// restore once the database is made from the whole copy, every row committed.
const QLatin1String kBackupEnded("closing file, committing, and finishing");
const QLatin1String kRestoreEnded("finishing, closing, and going home");
// What a restore says once it made the database it goes on to fill.
const QLatin1String kMade("created database");
// What a restore says when an index of the copy could not be made again: it then
// leaves the database closed on purpose ("Database is not online due to failure to
// activate one or more indices", "Index ... failed to activate", "cannot commit index").
const QLatin1String kLeftClosed[] = {QLatin1String("is not online"), QLatin1String("failed to activate"),
                                     QLatin1String("cannot commit index")};
// What it says when the copy ends before the database does, as it asks for the copy's
// next volume ("ERROR: Backup incomplete", "Done with volume #1", "Press return to
// reopen that file").
const QLatin1String kCopyEnded[] = {QLatin1String("Backup incomplete"), QLatin1String("Done with volume"),
                                    QLatin1String("reopen that file")};
const QString kCopyCutShort = QStringLiteral("a cópia está incompleta: termina antes do fim do banco de dados");
// What the system says of a full disk (or a file that may not grow), in the words a
// server sends: Linux's, and Windows' for a full disk.
const QLatin1String kDiskFullWords[] = {QLatin1String("No space left on device"), QLatin1String("Disk quota exceeded"),
                                        QLatin1String("not enough space on the disk")};
const QLatin1String kFileTooLargeWords("File too large");

bool saysDiskFull(const QString& text)
{
    return std::any_of(std::begin(kDiskFullWords), std::end(kDiskFullWords),
                       [&](const QLatin1String& w) { return text.contains(w, Qt::CaseInsensitive); });
}

// The disk a place's files are on, as a sentence names it.
QString diskOf(const Place& place)
{
    return place.host.isEmpty() ? QStringLiteral("desta estação") : QStringLiteral("do servidor %1").arg(place.host);
}

// How long a restore that reached its end waits for its database to be open: the
// engine's last step, or this process's where a station knocking made it fail.
constexpr int kOnlineWaitSeconds = 120;

// Until the database the engine made whole is open to the stations and writes each
// commit through to the disk. The engine's restore makes it with neither and turns
// both on in its very last step, which a station knocking at that moment makes fail.
void openOnceMade(const QString& databaseName)
{
    const QDeadlineTimer deadline(qint64(kOnlineWaitSeconds) * 1000);
    for (int asked = 0;;) {
        const Header h = header(databaseName);
        if (!h.shutDown() && h.forcedWrites)
            return;
        if (asked == 3)
            throw DbError(QStringLiteral("o banco de dados feito dela ficou fechado, e o Firebird não o abriu às "
                                         "estações"));
        try {
            openWritingThrough(databaseName, h);
            ++asked;
            continue;
        } catch (const DbError&) {
            // the engine, or a station turned away, holds the one attachment it lets in
            if (deadline.hasExpired())
                throw;
        }
        QThread::msleep(200);
    }
}

} // namespace

QString backup(const QString& databaseName, const QString& copyPath, const Lines& lines)
{
    const Place place = placeOf(databaseName);
    const bool local = place.host.isEmpty();
    // A local copy is written under another name and takes its own once whole.
    const QString writing = local ? copyPath + QStringLiteral(".parcial") : copyPath;
    if (local)
        QFile::remove(writing);
    try {
        runToTheEnd("backup", place,
                    [&](IXpbBuilder* spb, ThrowStatusWrapper* st) {
                        spb->insertTag(st, isc_action_svc_backup);
                        spb->insertString(st, isc_spb_dbname, place.path.toUtf8().constData());
                        spb->insertString(st, isc_spb_bkp_file, writing.toUtf8().constData());
                        spb->insertTag(st, isc_spb_verbose);
                    },
                    lines, kBackupEnded,
                    QStringLiteral("A cópia do banco de dados em %1 não foi até o fim.").arg(copyPath));
    } catch (...) {
        if (local)
            QFile::remove(writing);
        throw;
    }
    if (!local)
        return copyPath;
    const QString name = giveFreeName(writing, copyPath);
    if (name.isEmpty()) {
        QFile::remove(writing);
        throw DbError(QStringLiteral("A cópia do banco de dados não pôde ser gravada em %1.").arg(copyPath));
    }
    return name;
}

void restore(const QString& copyPath, const QString& databaseName, bool replace, const Lines& lines)
{
    const Place place = placeOf(databaseName);
    bool ended = false, leftClosed = false, copyEnded = false, noRoom = false;
    {
        std::optional<MakingOver> over;   // (taken as the request goes: never while it waits for it)
        std::optional<QuietConsole> quiet;
        if (place.host.isEmpty())
            quiet.emplace();
        try {
            runService("restore", place,
                       [&](IXpbBuilder* spb, ThrowStatusWrapper* st) {
                           spb->insertTag(st, isc_action_svc_restore);
                           spb->insertString(st, isc_spb_bkp_file, copyPath.toUtf8().constData());
                           spb->insertString(st, isc_spb_dbname, place.path.toUtf8().constData());
                           spb->insertInt(st, isc_spb_options, replace ? isc_spb_res_replace : isc_spb_res_create);
                           spb->insertTag(st, isc_spb_verbose);
                       },
                       [&](const QString& line) {
                           if (line.contains(kMade))
                               over.reset();
                           if (line.contains(kRestoreEnded))
                               ended = true;
                           for (const QLatin1String& closed : kLeftClosed)
                               leftClosed = leftClosed || line.contains(closed);
                           for (const QLatin1String& cut : kCopyEnded)
                               copyEnded = copyEnded || line.contains(cut);
                           // the engine's own reason for an index it could not make:
                           // no room where it sorts the index's keys
                           noRoom = noRoom || saysDiskFull(line);
                           if (lines)
                               lines(line);
                       },
                       [&] { copyEnded = true; }, true, [&] { over.emplace(replace); });
        } catch (const DbError&) {
            // Past its last line only the database's opening failed: it is whole.
            if (copyEnded && !ended)
                throw DbError(kCopyCutShort);
            if (!ended)
                throw;
        }
    }
    if (!ended)
        throw DbError(kCopyCutShort);
    if (leftClosed && noRoom)
        throw DbError(QStringLiteral("falta espaço no disco %1 para refazer os índices do banco de dados feito dela "
                                     "(o Firebird ordena ali as linhas de cada índice), e ele ficou fechado")
                          .arg(diskOf(place)));
    if (leftClosed)
        throw DbError(QStringLiteral("a cópia está danificada: um índice dela não pôde ser refeito, e o banco de "
                                     "dados feito dela ficou fechado"));
    openOnceMade(databaseName);
}

namespace {

// What the attached database holds of a copy (madeFrom). Throws DbError.
Made readMade(FirebirdSession& session)
{
    Made made;
    RowSet counts = session.run(QStringLiteral(
        "SELECT (SELECT MON$SHUTDOWN_MODE FROM MON$DATABASE), (SELECT MON$CREATION_DATE FROM MON$DATABASE), "
        "(SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$SYSTEM_FLAG = 0 AND MON$ATTACHMENT_ID <> CURRENT_CONNECTION), "
        "(SELECT COUNT(*) FROM RDB$TRIGGERS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0), "
        "(SELECT COUNT(*) FROM RDB$INDICES WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
        "AND COALESCE(RDB$INDEX_INACTIVE, 0) = 0) FROM RDB$DATABASE"), {});
    counts.next();
    made.closed = counts.value(0).toInt() != 0;
    made.created = counts.value(1).toDateTime();
    made.created.setTime(QTime(made.created.time().hour(), made.created.time().minute(), made.created.time().second()));
    made.others = integerOf(counts.value(2));
    made.triggers = integerOf(counts.value(3));
    made.activeIndexes = integerOf(counts.value(4));
    std::set<QString> present;
    RowSet tables = session.run(QStringLiteral(
        "SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
        "AND RDB$FORMAT IS NOT NULL"), {});
    while (tables.next())
        present.insert(tables.value(0).toString());
    QStringList missing;
    for (const schema::Table& t : schema::tables())
        if (t.origin == schema::Origin::Installed && !present.count(QString::fromLatin1(t.name)))
            missing << QString::fromLatin1(t.name);
    if (!missing.isEmpty())
        made.wrong = QStringLiteral("a cópia não tem %1 das tabelas do programa (%2)")
                         .arg(missing.size())
                         .arg(missing.mid(0, 5).join(QStringLiteral(", "))
                              + (missing.size() > 5 ? QStringLiteral("...") : QString()));
    return made;
}

} // namespace

QString Made::problem() const
{
    return closed ? QStringLiteral("a cópia está incompleta: o banco de dados feito dela ficou fechado") : wrong;
}

Made madeFrom(const QString& databaseName)
{
    beforeStep("check", placeOf(databaseName).path);
    FirebirdSession session;
    session.setConnectTimeout(waits().connectSeconds);
    session.attach(databaseName, QString::fromLatin1(TLogon::kUser), QString::fromLatin1(TLogon::kPassword));
    try {
        Made made = readMade(session);
        session.detach();
        return made;
    } catch (...) {
        session.detach();
        throw;
    }
}

void drop(const QString& databaseName)
{
    FirebirdSession session;
    session.setConnectTimeout(waits().connectSeconds);
    session.attach(databaseName, QString::fromLatin1(TLogon::kUser), QString::fromLatin1(TLogon::kPassword));
    Gate::pass();
    session.dropDatabase();
}

void setMode(const QString& databaseName, Mode from, Mode to)
{
    if (from == to)
        return;
    const Place place = placeOf(databaseName);
    // (the service's values: 0 open, 1 multi-user maintenance, 2 single-user, 3 full)
    const char value = char(int(to));
    const bool closing = int(to) > int(from);
    runService(closing ? "shutdown" : "online", place,
               [&](IXpbBuilder* spb, ThrowStatusWrapper* st) {
                   spb->insertTag(st, isc_action_svc_properties);
                   spb->insertString(st, isc_spb_dbname, place.path.toUtf8().constData());
                   if (closing) {
                       spb->insertBytes(st, isc_spb_prp_shutdown_mode, &value, 1);
                       // no wait: refused at once while any attachment is there
                       spb->insertInt(st, isc_spb_prp_attachments_shutdown, 0);
                   } else {
                       spb->insertBytes(st, isc_spb_prp_online_mode, &value, 1);
                   }
               },
               {});
}

void writeThrough(const QString& databaseName)
{
    const Place place = placeOf(databaseName);
    runService("writes", place,
               [&](IXpbBuilder* spb, ThrowStatusWrapper* st) {
                   spb->insertTag(st, isc_action_svc_properties);
                   spb->insertString(st, isc_spb_dbname, place.path.toUtf8().constData());
                   const char sync = char(isc_spb_prp_wm_sync);
                   spb->insertBytes(st, isc_spb_prp_write_mode, &sync, 1);
               },
               {});
}

void openWritingThrough(const QString& databaseName, const Header& now)
{
    Mode mode = now.mode;
    if (mode == Mode::Full) {
        setMode(databaseName, mode, Mode::Single);   // the write mode is set through the one attachment it then lets in
        mode = Mode::Single;
    }
    if (!now.forcedWrites)
        writeThrough(databaseName);
    setMode(databaseName, mode, Mode::Open);
}

Header header(const QString& databaseName)
{
    const Place place = placeOf(databaseName);
    Header h;
    runService("header", place,
               [&](IXpbBuilder* spb, ThrowStatusWrapper* st) {
                   spb->insertTag(st, isc_action_svc_db_stats);
                   spb->insertString(st, isc_spb_dbname, place.path.toUtf8().constData());
                   spb->insertInt(st, isc_spb_options, isc_spb_sts_hdr_pages);
               },
               [&](const QString& text) {
                   for (const QString& line : text.split(QLatin1Char('\n'))) {
                       const QString l = line.simplified();
                       if (l.startsWith(QLatin1String("Database \"")) && l.endsWith(QLatin1Char('"')))
                           h.file = l.mid(10, l.size() - 11);
                       else if (l.startsWith(QLatin1String("Next transaction ")))
                           h.nextTransaction = l.section(QLatin1Char(' '), 2, 2).toLongLong();
                       else if (l.startsWith(QLatin1String("Creation date ")))
                           h.created = l.mid(14);
                       // "force write", "full shutdown", "single-user maintenance", "multi-user maintenance"
                       else if (l.startsWith(QLatin1String("Attributes"))) {
                           h.forcedWrites = l.contains(QLatin1String("force write"));
                           h.mode = l.contains(QLatin1String("full shutdown"))       ? Mode::Full
                                    : l.contains(QLatin1String("single-user"))       ? Mode::Single
                                    : l.contains(QLatin1String("multi-user maint")) ? Mode::Multi
                                                                                      : Mode::Open;
                       }
                   }
               },
               {}, false);
    return h;
}

QDateTime Header::createdAt() const
{
    // The engine writes hours before ten with one digit ("Dec 14, 2026 0:05:33").
    return QLocale::c().toDateTime(created, QStringLiteral("MMM d, yyyy H:mm:ss"));
}

bool noFileThere(const DbError& e)
{
    // the statistics service's "can't open database file"
    constexpr long kGstatCannotOpen = 336920605;
    return e.hasCode(kGstatCannotOpen);
}

bool noFileAt(const QString& databaseName)
{
    FirebirdSession session;
    session.setConnectTimeout(waits().connectSeconds);
    try {
        session.attach(databaseName, QString::fromLatin1(TLogon::kUser), QString::fromLatin1(TLogon::kPassword));
    } catch (const DbError& e) {
        // the system's words for a missing file: Linux's, and a Windows server's
        if (e.hasCode(isc_io_open_err)
            && (e.databaseText().contains(QLatin1String("No such file or directory"))
                || e.databaseText().contains(QLatin1String("cannot find the file"), Qt::CaseInsensitive)))
            return true;
        throw;
    }
    session.detach();
    return false;
}

QString fileTheEngineNames(const QString& databaseName)
{
    FirebirdSession session;
    session.setConnectTimeout(waits().connectSeconds);
    try {
        session.create(databaseName, QString::fromLatin1(TLogon::kUser), QString::fromLatin1(TLogon::kPassword), "UTF8",
                       false);
    } catch (const DbError& e) {
        static const QRegularExpression file(QStringLiteral("for file \"([^\"]+)\""));
        return file.match(e.databaseText()).captured(1);
    }
    session.dropDatabase();
    return QString();
}

namespace {

// The statistics service's "Wrong ODS version, expected 12, encountered 11", an
// attachment's "unsupported on-disk structure ...; found 11.0, support 12.0": the version
// it found, or -1 where it names none.
bool wrongOds(const DbError& e, int* found)
{
    constexpr long kGstatWrongOds = 336920579;
    if (!e.hasCode(isc_wrong_ods) && !e.hasCode(isc_badodsver) && !e.hasCode(kGstatWrongOds))
        return false;
    static const QRegularExpression version(QStringLiteral("(?:encountered|found) (\\d+)"));
    const QRegularExpressionMatch m = version.match(e.databaseText());
    *found = m.hasMatch() ? m.captured(1).toInt() : -1;
    return true;
}

} // namespace

namespace {
// the statistics service's "Unexpected end of database file"
constexpr long kGstatFileEnds = 336920580;
} // namespace

void blankShortFile(const QString& databaseName)
{
    const Place place = placeOf(databaseName);
    if (place.host.isEmpty())
        return;
    try {
        header(databaseName);
        return;   // a header whole: the engine reads the rest as a database, or says it is none
    } catch (const DbError& e) {
        if (!e.hasCode(kGstatFileEnds) || inUse(databaseName))
            return;
    }
    const QString user = QString::fromLatin1(TLogon::kUser), password = QString::fromLatin1(TLogon::kPassword);
    const QString empty = place.nameOf(
        place.path + QStringLiteral(".em-branco-%1.fdb").arg(QUuid::createUuid().toString(QUuid::Id128).left(12)));
    FirebirdSession made;
    made.setConnectTimeout(waits().connectSeconds);
    made.create(empty, user, password, "UTF8", false);
    made.detach();
    const auto dropEmpty = [&] {
        FirebirdSession s;
        s.setConnectTimeout(waits().connectSeconds);
        s.attach(empty, user, password);
        s.dropDatabase();
    };
    try {
        backup(empty, place.path);
    } catch (...) {
        try {
            dropEmpty();
        } catch (const DbError&) {
        }
        throw;
    }
    dropEmpty();
}

bool noDatabaseIn(const DbError& e)
{
    // "Unexpected end of database file"; version 0, a header of zeros (a file the engine
    // began and never wrote)
    int ods = -1;
    return (wrongOds(e, &ods) && ods == 0) || e.hasCode(isc_bad_db_format) || e.hasCode(kGstatFileEnds)
        || (e.hasCode(isc_io_error) && e.databaseText().contains(QLatin1String("File size is less than expected")));
}

bool foreignDatabase(const DbError& e)
{
    int ods = -1;
    return wrongOds(e, &ods) && ods != 0;
}

bool damaged(const DbError& e)
{
    return e.hasCode(isc_bug_check) || e.hasCode(isc_db_corrupt) || e.hasCode(isc_badpage);
}

bool unfinished(const DbError& e)
{
    return e.hasCode(isc_charset_not_found);
}

namespace {
// the engine's list and its makings over a file, on this machine (a holder is waited for
// twenty seconds at most: one stopped while it held it is then passed by)
const QString kListLock = QStringLiteral("sabrel22-lista-do-firebird");
constexpr int kListWaitMs = 20000;
} // namespace

MakingOver::MakingOver(bool over)
{
    if (over)
        m_hold.emplace(kListLock, false, kListWaitMs);
}

bool inUse(const QString& databaseName, const QString& file)
{
    const Place place = placeOf(databaseName);
    bool used = false;
    withService(place, [&](IService* svc, IXpbBuilder*, ThrowStatusWrapper& st) {
        const unsigned char items[] = {isc_info_svc_svr_db_info};
        std::vector<unsigned char> buffer(32768);
        {
            MachineLock list(kListLock, true, kListWaitMs);
            svc->query(&st, 0, nullptr, sizeof items, items, unsigned(buffer.size()), buffer.data());
        }
        // The server names each database file as it opened it; a Windows server's
        // names are alike whatever their case.
        const Qt::CaseSensitivity cs = place.path.contains(QLatin1Char('\\')) || place.path.mid(1, 1) == QLatin1String(":")
                                           ? Qt::CaseInsensitive
                                           : Qt::CaseSensitive;
        const unsigned char* p = buffer.data();
        const unsigned char* const end = p + buffer.size();
        if (p >= end || *p++ != isc_info_svc_svr_db_info)
            return;
        while (p < end && *p != isc_info_flag_end && *p != isc_info_end) {
            const unsigned char tag = *p++;
            if ((tag == isc_spb_num_att || tag == isc_spb_num_db) && p + 4 <= end) {
                p += 4;
            } else if (tag == isc_spb_dbname && p + 2 <= end) {
                const int length = int(isc_portable_integer(p, 2));
                p += 2;
                const QString name =
                    QString::fromUtf8(reinterpret_cast<const char*>(p), std::min<int>(length, int(end - p)));
                used = used || name.compare(file.isEmpty() ? place.path : file, cs) == 0;
                p += length;
            } else {
                break;
            }
        }
    });
    return used;
}

void setBeforeStep(StepHook hook)
{
    std::lock_guard<std::mutex> hold(beforeStepGuard);
    beforeStepHook = std::move(hook);
}

bool linkDropped(const DbError& e)
{
    // (a link that drops while a connection is made is told "connection rejected by
    // remote interface")
    static constexpr long kLink[] = {
        isc_network_error,      isc_net_read_err, isc_net_write_err,       isc_net_connect_err, isc_net_connect_listen_err,
        isc_lost_db_connection, isc_conn_lost,    isc_net_server_shutdown, isc_connect_reject,
    };
    return std::any_of(std::begin(kLink), std::end(kLink), [&](long c) { return e.hasCode(c); });
}

bool diskFull(const DbError& e)
{
    constexpr long kGbakNoRoom = 336330752 + 270;   // gbak's "no room on the disk"
    return e.hasCode(kGbakNoRoom) || e.systemError() == ENOSPC || e.systemError() == EDQUOT
        || (!e.codes().empty() && saysDiskFull(e.databaseText()));
}

QString engineWords(const DbError& e)
{
    if (e.codes().empty())
        return e.message();
    QString text = e.databaseText().simplified();
    while (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    QStringList codes;
    for (const long c : e.codes())
        codes << QString::number(c);
    return QStringLiteral("%1 (erro %2 do Firebird)").arg(text, codes.join(QLatin1Char('/')));
}

namespace {

// gbak's codes: 336330752 and the number of its message. The file is no copy
// ("expected backup description record"), it cannot be opened (no room on the disk: diskFull).
constexpr long kGbak = 336330752;
constexpr long kNotACopyCode = kGbak + 45;
constexpr long kCannotOpenCode = kGbak + 65;
// What gbak says when what it reads of a copy is cut short or damaged.
constexpr long kDamagedCopy[] = {
    kGbak + 26,  kGbak + 32,  kGbak + 34,  kGbak + 35,  kGbak + 36,  kGbak + 39,  kGbak + 40,
    kGbak + 41,  kGbak + 43,  kGbak + 44,  kGbak + 49,  kGbak + 50,  kGbak + 52,  kGbak + 55,
    kGbak + 220, kGbak + 267, kGbak + 341, kGbak + 342, kGbak + 344,
};

} // namespace

bool mayPass(const DbError& e)
{
    return !e.codes().empty() && !e.hasCode(kNotACopyCode) && !e.hasCode(kCannotOpenCode) && !diskFull(e)
        && e.systemError() != EFBIG && !e.databaseText().contains(kFileTooLargeWords)
        && std::none_of(std::begin(kDamagedCopy), std::end(kDamagedCopy), [&](long c) { return e.hasCode(c); });
}

bool cannotOpenCopy(const DbError& e)
{
    return e.hasCode(kCannotOpenCode);
}

QString whyNotRestored(const DbError& e, const QString& databaseName)
{
    const Place place = placeOf(databaseName);
    if (e.codes().empty())
        return e.message();   // ours: the copy cut short, or left closed
    const QString disk = diskOf(place);
    if (e.hasCode(kNotACopyCode))
        return QStringLiteral("o arquivo não é uma cópia do banco de dados");
    if (e.hasCode(kCannotOpenCode))
        return place.host.isEmpty() ? QStringLiteral("o arquivo não existe ou não pode ser lido")
                                    : QStringLiteral("o arquivo não existe no servidor %1, ou o servidor não pode "
                                                     "lê-lo").arg(place.host);
    if (diskFull(e))
        return QStringLiteral("falta espaço no disco %1 para o banco de dados feito dela (a cópia não foi "
                              "conferida até o fim)").arg(disk);
    if (e.systemError() == EFBIG || e.databaseText().contains(kFileTooLargeWords))
        return QStringLiteral("o sistema %1 não deixa o arquivo do banco de dados feito dela crescer mais (a cópia "
                              "não foi conferida até o fim)").arg(disk);
    if (linkDropped(e))
        return QStringLiteral("a ligação com o servidor %1 caiu enquanto a cópia era conferida, e o servidor não a "
                              "levou até o fim").arg(place.host);
    if (e.hasCode(isc_already_opened)) {
        static const QRegularExpression file(QStringLiteral("for file \"([^\"]+)\""));
        const QString held = file.match(e.databaseText()).captured(1);
        return QStringLiteral("o arquivo %1 está aberto por outro programa %2 (a cópia não foi conferida)")
            .arg(held.isEmpty() ? QStringLiteral("do banco de dados feito dela") : held, disk);
    }
    if (std::any_of(std::begin(kDamagedCopy), std::end(kDamagedCopy), [&](long c) { return e.hasCode(c); }))
        return QStringLiteral("a cópia está incompleta ou danificada: o Firebird parou ao lê-la");
    return QStringLiteral("o Firebird parou com um erro que não diz respeito à cópia: %1").arg(engineWords(e));
}

} // namespace dbcopy
