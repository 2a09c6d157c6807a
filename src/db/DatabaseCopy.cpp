#include "db/DatabaseCopy.h"
#include "db/DbError.h"
#include "db/FbFailure.h"
#include "db/FirebirdSession.h"
#include "db/Schema.h"
#include "db/UnitLogon.h"
#include "platform/WholeFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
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
                const Lines& lines)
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
        const unsigned char items[] = {isc_info_svc_line};
        std::vector<unsigned char> buffer(16384);
        for (;;) {
            svc->query(&st, 0, nullptr, sizeof items, items, unsigned(buffer.size()), buffer.data());
            const unsigned char* p = buffer.data();
            if (*p != isc_info_svc_line)
                break;
            const int length = int(isc_portable_integer(p + 1, 2));
            if (length == 0)
                break;
            if (lines)
                lines(QString::fromUtf8(reinterpret_cast<const char*>(p + 3), length));
        }
        release();
        st.dispose();
    } catch (const FbException& e) {
        FbFailure f(e);
        release();
        st.dispose();
        throw DbError(f.codes, f.text);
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
// restore once the database is made from the whole copy.
const QLatin1String kBackupEnded("closing file, committing, and finishing");
const QLatin1String kRestoreEnded("finishing, closing, and going home");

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
    std::optional<QuietConsole> quiet;
    if (place.host.isEmpty())
        quiet.emplace();
    runToTheEnd(place.service,
                [&](IXpbBuilder* spb, ThrowStatusWrapper* st) {
                    spb->insertTag(st, isc_action_svc_restore);
                    spb->insertString(st, isc_spb_bkp_file, copyPath.toUtf8().constData());
                    spb->insertString(st, isc_spb_dbname, place.path.toUtf8().constData());
                    spb->insertInt(st, isc_spb_options, replace ? isc_spb_res_replace : isc_spb_res_create);
                    spb->insertTag(st, isc_spb_verbose);
                },
                lines, kRestoreEnded,
                QStringLiteral("a cópia está incompleta: termina antes do fim do banco de dados"));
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

void bringOnline(const QString& databaseName)
{
    const Place place = placeOf(databaseName);
    runService(place.service,
               [&](IXpbBuilder* spb, ThrowStatusWrapper* st) {
                   spb->insertTag(st, isc_action_svc_properties);
                   spb->insertString(st, isc_spb_dbname, place.path.toUtf8().constData());
                   spb->insertBytes(st, isc_spb_prp_online_mode, "\x00", 1);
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
                       // "full shutdown", "single-user maintenance", "multi-user maintenance"
                       else if (l.startsWith(QLatin1String("Attributes"))
                                && (l.contains(QLatin1String("shutdown")) || l.contains(QLatin1String("maintenance"))))
                           h.shutDown = true;
                   }
               });
    return h;
}

} // namespace dbcopy
