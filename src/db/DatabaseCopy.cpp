#include "db/DatabaseCopy.h"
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
#include <QRegularExpression>
#include <QStringList>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <ibase.h>
#include <mutex>
#include <optional>
#include <set>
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

// Runs one service action and hands on its lines until it ends. Throws DbError.
void runService(const QString& service, const std::function<void(IXpbBuilder*, ThrowStatusWrapper*)>& action,
                const Lines& lines, const std::function<void()>& inputWanted = {})
{
    ThrowStatusWrapper st(fbMaster()->getStatus());
    IXpbBuilder* attach = nullptr;
    IXpbBuilder* start = nullptr;
    IService* svc = nullptr;
    IProvider* provider = nullptr;
    const auto release = [&] {
        if (attach)
            attach->dispose();
        if (start)
            start->dispose();
        if (svc) {
            CheckStatusWrapper quiet(fbMaster()->getStatus());
            svc->detach(&quiet);
            if (quiet.getState() & IStatus::STATE_ERRORS)
                svc->release();
            quiet.dispose();
        }
        if (provider)
            provider->release();
        attach = start = nullptr;
        svc = nullptr;
        provider = nullptr;
    };
    try {
        IUtil* util = fbMaster()->getUtilInterface();
        attach = util->getXpbBuilder(&st, IXpbBuilder::SPB_ATTACH, nullptr, 0);
        attach->insertString(&st, isc_spb_user_name, TLogon::kUser);
        attach->insertString(&st, isc_spb_password, TLogon::kPassword);
        provider = fbMaster()->getDispatcher();
        const QByteArray name = service.toUtf8();
        svc = provider->attachServiceManager(&st, name.constData(), attach->getBufferLength(&st),
                                             attach->getBuffer(&st));
        start = util->getXpbBuilder(&st, IXpbBuilder::SPB_START, nullptr, 0);
        action(start, &st);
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
        release();
        st.dispose();
    } catch (const FbException& e) {
        FbFailure f(e);
        release();
        st.dispose();
        DbError failure(f.codes, f.text);
        failure.setSystemError(f.systemError);
        throw failure;
    } catch (...) {
        release();
        st.dispose();
        throw;
    }
}

// Runs a service action that tells its lines (verbose), and throws unless one of
// them said the engine went to the end of its work.
void runToTheEnd(const QString& service, const std::function<void(IXpbBuilder*, ThrowStatusWrapper*)>& action,
                 const Lines& lines, const QLatin1String& lastWords, const QString& cutShort)
{
    bool ended = false;
    runService(service, action, [&](const QString& line) {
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

// How long a restore that reached its end waits for its database to be open: the
// engine's last step, or this process's where a station knocking made it fail.
constexpr int kOnlineWaitSeconds = 120;

// Until the database the engine made whole is open to the stations.
void bringOnlineOnceMade(const QString& databaseName)
{
    const QDeadlineTimer deadline(qint64(kOnlineWaitSeconds) * 1000);
    for (;;) {
        if (!header(databaseName).shutDown)
            return;
        try {
            bringOnline(databaseName);
            return;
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
        runToTheEnd(place.service,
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
    bool ended = false, leftClosed = false, copyEnded = false;
    {
        std::optional<QuietConsole> quiet;
        if (place.host.isEmpty())
            quiet.emplace();
        try {
            runService(place.service,
                       [&](IXpbBuilder* spb, ThrowStatusWrapper* st) {
                           spb->insertTag(st, isc_action_svc_restore);
                           spb->insertString(st, isc_spb_bkp_file, copyPath.toUtf8().constData());
                           spb->insertString(st, isc_spb_dbname, place.path.toUtf8().constData());
                           spb->insertInt(st, isc_spb_options, replace ? isc_spb_res_replace : isc_spb_res_create);
                           spb->insertTag(st, isc_spb_verbose);
                       },
                       [&](const QString& line) {
                           if (line.contains(kRestoreEnded))
                               ended = true;
                           for (const QLatin1String& closed : kLeftClosed)
                               leftClosed = leftClosed || line.contains(closed);
                           for (const QLatin1String& cut : kCopyEnded)
                               copyEnded = copyEnded || line.contains(cut);
                           if (lines)
                               lines(line);
                       },
                       [&] { copyEnded = true; });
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
    if (leftClosed)
        throw DbError(QStringLiteral("a cópia está danificada: um índice dela não pôde ser refeito, e o banco de "
                                     "dados feito dela ficou fechado"));
    bringOnlineOnceMade(databaseName);
}

QString wholeDatabase(const QString& databaseName)
{
    FirebirdSession session;
    try {
        session.attach(databaseName, QString::fromLatin1(TLogon::kUser), QString::fromLatin1(TLogon::kPassword));
    } catch (const DbError& e) {
        return QStringLiteral("o banco de dados feito dela não abre (%1)").arg(e.message());
    }
    QString wrong;
    try {
        RowSet mode = session.run(QStringLiteral("SELECT MON$SHUTDOWN_MODE FROM MON$DATABASE"), {});
        if (mode.next() && mode.value(0).toInt() != 0) {
            wrong = QStringLiteral("a cópia está incompleta: o banco de dados feito dela ficou fechado");
        } else {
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
                wrong = QStringLiteral("a cópia não tem %1 das tabelas do programa (%2)")
                            .arg(missing.size())
                            .arg(missing.mid(0, 5).join(QStringLiteral(", "))
                                 + (missing.size() > 5 ? QStringLiteral("...") : QString()));
        }
    } catch (const DbError& e) {
        wrong = QStringLiteral("o banco de dados feito dela não pôde ser lido (%1)").arg(e.message());
    }
    session.detach();
    return wrong;
}

void drop(const QString& databaseName)
{
    FirebirdSession session;
    session.attach(databaseName, QString::fromLatin1(TLogon::kUser), QString::fromLatin1(TLogon::kPassword));
    session.dropDatabase();
}

void shutDown(const QString& databaseName, Closed how)
{
    const Place place = placeOf(databaseName);
    runService(place.service,
               [&](IXpbBuilder* spb, ThrowStatusWrapper* st) {
                   spb->insertTag(st, isc_action_svc_properties);
                   spb->insertString(st, isc_spb_dbname, place.path.toUtf8().constData());
                   spb->insertBytes(st, isc_spb_prp_shutdown_mode,
                                    how == Closed::Full ? "\x03" : "\x02", 1);
                   // no wait: refused at once while any attachment is there
                   spb->insertInt(st, isc_spb_prp_attachments_shutdown, 0);
               },
               {});
}

void bringOnline(const QString& databaseName, bool oneOnly)
{
    const Place place = placeOf(databaseName);
    runService(place.service,
               [&](IXpbBuilder* spb, ThrowStatusWrapper* st) {
                   spb->insertTag(st, isc_action_svc_properties);
                   spb->insertString(st, isc_spb_dbname, place.path.toUtf8().constData());
                   spb->insertBytes(st, isc_spb_prp_online_mode, oneOnly ? "\x02" : "\x00", 1);
               },
               {});
}

Header header(const QString& databaseName)
{
    const Place place = placeOf(databaseName);
    Header h;
    runService(place.service,
               [&](IXpbBuilder* spb, ThrowStatusWrapper* st) {
                   spb->insertTag(st, isc_action_svc_db_stats);
                   spb->insertString(st, isc_spb_dbname, place.path.toUtf8().constData());
                   spb->insertInt(st, isc_spb_options, isc_spb_sts_hdr_pages);
               },
               [&](const QString& text) {
                   for (const QString& line : text.split(QLatin1Char('\n'))) {
                       const QString l = line.simplified();
                       if (l.startsWith(QLatin1String("Next transaction ")))
                           h.nextTransaction = l.section(QLatin1Char(' '), 2, 2).toLongLong();
                       else if (l.startsWith(QLatin1String("Creation date ")))
                           h.created = l.mid(14);
                       // "full shutdown", "single-user maintenance", "multi-user maintenance"
                       else if (l.startsWith(QLatin1String("Attributes"))) {
                           h.fullShutdown = l.contains(QLatin1String("full shutdown"));
                           h.shutDown = h.fullShutdown || l.contains(QLatin1String("maintenance"));
                       }
                   }
               });
    return h;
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
// ("expected backup description record"), it cannot be opened, no room on the disk.
constexpr long kGbak = 336330752;
constexpr long kNotACopyCode = kGbak + 45;
constexpr long kCannotOpenCode = kGbak + 65;
constexpr long kNoRoomCode = kGbak + 270;
// What gbak says when what it reads of a copy is cut short or damaged.
constexpr long kDamagedCopy[] = {
    kGbak + 26,  kGbak + 32,  kGbak + 34,  kGbak + 35,  kGbak + 36,  kGbak + 39,  kGbak + 40,
    kGbak + 41,  kGbak + 43,  kGbak + 44,  kGbak + 49,  kGbak + 50,  kGbak + 52,  kGbak + 55,
    kGbak + 220, kGbak + 267, kGbak + 341, kGbak + 342, kGbak + 344,
};

} // namespace

QString whyNotRestored(const DbError& e, const QString& databaseName)
{
    const Place place = placeOf(databaseName);
    if (e.codes().empty())
        return e.message();   // ours: the copy cut short, or left closed
    const QString disk = place.host.isEmpty() ? QStringLiteral("desta estação")
                                              : QStringLiteral("do servidor %1").arg(place.host);
    if (e.hasCode(kNotACopyCode))
        return QStringLiteral("o arquivo não é uma cópia do banco de dados");
    if (e.hasCode(kCannotOpenCode))
        return place.host.isEmpty() ? QStringLiteral("o arquivo não existe ou não pode ser lido")
                                    : QStringLiteral("o arquivo não existe no servidor %1, ou o servidor não pode "
                                                     "lê-lo").arg(place.host);
    if (e.hasCode(kNoRoomCode) || e.systemError() == ENOSPC || e.systemError() == EDQUOT)
        return QStringLiteral("falta espaço no disco %1 para o banco de dados feito dela (a cópia não foi "
                              "conferida até o fim)").arg(disk);
    if (e.systemError() == EFBIG)
        return QStringLiteral("o sistema %1 não deixa o arquivo do banco de dados feito dela crescer mais (a cópia "
                              "não foi conferida até o fim)").arg(disk);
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
