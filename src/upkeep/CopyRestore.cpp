#include "upkeep/CopyRestore.h"
#include "db/DbError.h"
#include "db/FirebirdSession.h"
#include "db/UnitLogon.h"
#include "platform/InstanceLock.h"
#include "platform/WholeFile.h"
#include "upkeep/DatabaseCopy.h"
#include "upkeep/RestoreRecord.h"
#include "upkeep/RestoreSteps.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

// The rule every restore keeps is upkeep/RestoreRecord.h's (Facts::mayGoOver). A station's
// own file keeps it by renaming, here; a server's restore is upkeep/ServerRestore.cpp.

namespace dbcopy {

QString nothingChanged(const QString& text)
{
    return text + QStringLiteral("\nNada foi alterado.");
}

QString attachedText(qint64 others, const QString& database)
{
    return QStringLiteral("Há %1 %2 ao banco de dados %3: feche o programa em todas as estações antes de "
                          "restaurar a cópia.")
        .arg(others)
        .arg(others == 1 ? QStringLiteral("conexão") : QStringLiteral("conexões"), database);
}

QString notRestoredText(const QString& copy, const QString& wrong)
{
    return QStringLiteral("A cópia %1 não pôde ser restaurada: %2.").arg(copy, wrong);
}

QString doneText(const QString& copy, const QString& database)
{
    return QStringLiteral("Cópia restaurada: %1 voltou a ser o banco de dados %2.").arg(copy, database);
}

namespace {

// A wait or a long step says again what it is doing this often.
constexpr int kTellEverySeconds = 10;

} // namespace

Telling::Telling(Said said, QString waiting, QString stillWaiting)
    : m_said(std::move(said))
    , m_waiting(std::move(waiting))
    , m_stillWaiting(std::move(stillWaiting))
{
    m_thread = std::thread([this] { tick(); });
}

Telling::~Telling()
{
    {
        const std::lock_guard<std::mutex> hold(m_guard);
        m_stop = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

// What is being done, and since when: said as it begins, then again with its time.
void Telling::tell(Told& t, bool again)
{
    t.toldAt = t.clock.elapsed() / 1000;
    if (!m_said)
        return;
    const QString what = t.what == m_waiting && t.toldAt >= 60 && !m_stillWaiting.isEmpty() ? m_stillWaiting : t.what;
    const QString said = t.why.isEmpty() ? what : QStringLiteral("%1 (%2)").arg(what, t.why);
    if (!again)
        m_said(said + QStringLiteral("..."));
    else if (t.limit > 0)
        m_said(QStringLiteral("%1... (há %2 s, no máximo %3 s)").arg(said).arg(t.toldAt).arg(t.limit));
    else
        m_said(QStringLiteral("%1... (há %2 s)").arg(said).arg(t.toldAt));
}

void Telling::step(const QString& what)
{
    const std::lock_guard<std::mutex> hold(m_guard);
    if (what == m_step.what)
        return;   // asked again: a wait within it stays told until it makes progress
    m_waitOn = false;
    m_step = {what, QString(), 0, {}, 0};
    m_step.clock.start();
    m_wait.what.clear();
    tell(m_step, false);
}

void Telling::wait(const QString& what, int limitSeconds, const QString& why)
{
    const std::lock_guard<std::mutex> hold(m_guard);
    m_waitOn = true;
    m_wait.limit = limitSeconds;
    m_wait.why = why;
    if (what == m_wait.what)
        return;   // the thread tells it again in its time
    m_wait.what = what;
    m_wait.clock.start();
    tell(m_wait, false);
}

void Telling::waitOver()
{
    const std::lock_guard<std::mutex> hold(m_guard);
    m_waitOn = false;
}

void Telling::over()
{
    const std::lock_guard<std::mutex> hold(m_guard);
    m_step.what.clear();
    m_wait.what.clear();
    m_waitOn = false;
}

void Telling::say(const QString& text)
{
    const std::lock_guard<std::mutex> hold(m_guard);
    if (m_said)
        m_said(text);
}

Lines Telling::lines(const QString& what)
{
    step(what);
    return [this](const QString&) { sign(); };
}

void Telling::whenUnanswered(int seconds, std::function<void(const QString&)> deaf)
{
    const std::lock_guard<std::mutex> hold(m_guard);
    m_deafSeconds = seconds;
    m_deaf = std::move(deaf);
}

void Telling::sign()
{
    const std::lock_guard<std::mutex> hold(m_guard);
    m_unansweredTicks = 0;
}

void Telling::tick()
{
    std::unique_lock<std::mutex> hold(m_guard);
    while (!m_changed.wait_for(hold, std::chrono::seconds(1), [&] { return m_stop; })) {
        Told& now = m_waitOn ? m_wait : m_step;
        if (!now.what.isEmpty() && now.clock.elapsed() / 1000 - now.toldAt >= kTellEverySeconds)
            tell(now, true);
        if (m_deaf && m_requests > 0 && ++m_unansweredTicks >= m_deafSeconds) {
            // (the request's thread is held in the client library, for good: this one
            // reports, and ends the process)
            const auto deaf = std::move(m_deaf);
            m_deaf = nullptr;
            const QString step = m_step.what;
            hold.unlock();
            deaf(step);
            hold.lock();
        }
    }
}

Telling::Request::Request(Telling& t)
    : m_t(t)
{
    const std::lock_guard<std::mutex> hold(t.m_guard);
    if (t.m_requests++ == 0)
        t.m_unansweredTicks = 0;
    m_own = !t.m_waitOn && t.m_step.what.isEmpty() && !t.m_waiting.isEmpty();
    if (m_own) {
        // told only where it lasts
        t.m_wait = {t.m_waiting, QString(), 0, {}, 0};
        t.m_wait.clock.start();
        t.m_waitOn = true;
    }
}

Telling::Request::~Request()
{
    const std::lock_guard<std::mutex> hold(m_t.m_guard);
    --m_t.m_requests;
    if (m_own && m_t.m_wait.what == m_t.m_waiting) {
        m_t.m_wait.what.clear();
        m_t.m_waitOn = false;
    }
}

Trial checkAside(const QString& copy, const QString& asideName, const QString& database, bool replace,
                 const Lines& lines)
{
    Trial t;
    try {
        restore(copy, asideName, replace, lines);
        t.whole = madeFrom(asideName);
        t.wrong = t.whole.problem();
    } catch (const DbError& e) {
        if (mayPass(e) || (cannotOpenCopy(e) && !placeOf(database).host.isEmpty()))
            throw;
        t.wrong = whyNotRestored(e, database);
    }
    return t;
}

namespace {

// A station's own file: held by an attachment of this process from the look that found
// no other station to the swap (the embedded engine lets no other process open it
// meanwhile), and replaced by renaming: the database as it was keeps its file under
// another name, noted beside it (LocalRecord) before it has it. A file no engine opens as
// a database is kept the same way.
Restored onStationFile(const Place& place, const QString& database, const QString& copy, const Said& said,
                       const Told& told)
{
    const QString path = place.path;
    if (!QFileInfo::exists(copy))
        return {false, nothingChanged(QStringLiteral("A cópia %1 não existe.").arg(copy))};
    FirebirdSession guard;
    const bool exists = QFileInfo::exists(path);
    if (exists) {
        try {
            guard.attach(path, QString::fromLatin1(TLogon::kUser), QString::fromLatin1(TLogon::kPassword));
        } catch (const DbError& e) {
            // (one of another Firebird's on-disk structure is a database: kept, as any)
            if (!noDatabaseIn(e) && !foreignDatabase(e))
                return {false, QStringLiteral("O banco de dados %1 não pôde ser aberto (%2): se o programa está aberto "
                                              "nesta estação, feche-o antes de restaurar a cópia. Nada foi alterado.")
                                   .arg(database, engineWords(e))};
        }
    }
    if (guard.attached()) {
        // the other attachments, and whether this one went through a server (a local
        // path a Firebird server of this machine holds)
        RowSet on = guard.run(QStringLiteral(
            "SELECT (SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$SYSTEM_FLAG = 0 "
            "AND MON$ATTACHMENT_ID <> CURRENT_CONNECTION), "
            "(SELECT MON$REMOTE_PROTOCOL FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION) "
            "FROM RDB$DATABASE"), {});
        on.next();
        if (const qint64 others = integerOf(on.value(0)); others > 0)
            return {false, nothingChanged(attachedText(others, database))};
        if (!on.value(1).isNull())
            return {false, nothingChanged(QStringLiteral(
                               "O banco de dados %1 está aberto por um servidor Firebird desta máquina: feche o "
                               "programa em todas as estações e restaure a cópia pelo servidor (servidor:%1).")
                                              .arg(path))};
    }
    // The copy checked aside: a condition of the engine's that may pass (too many open
    // files, memory, a lock time-out) is waited out for half a minute.
    const QString aside = path + QStringLiteral(".restaurando");
    Telling tell(said);
    QString wrong;
    for (const QDeadlineTimer passing(qint64(waits().conditionSeconds) * 1000);;) {
        QFile::remove(aside);
        try {
            wrong = checkAside(copy, aside, database, false,
                               tell.lines(QStringLiteral("Conferindo a cópia %1").arg(copy))).wrong;
            break;
        } catch (const DbError& e) {
            wrong = whyNotRestored(e, database);
            if (passing.hasExpired())
                break;
            tell.over();
            tell.say(QStringLiteral("A cópia é conferida de novo: %1.").arg(wrong));
            QThread::sleep(1);
        }
    }
    tell.over();
    if (!wrong.isEmpty()) {
        QFile::remove(aside);
        return {false, nothingChanged(notRestoredText(copy, wrong))};
    }
    LocalRecord record = LocalRecord::read(path);
    // what a restore cut short after its swap kept: the database as it was first; what
    // one that reported kept, as an earlier restore's
    const auto keptLines = [&] {
        QString text;
        for (int i = 0; i < record.kept.size(); ++i)
            text += (i == 0 ? QStringLiteral("\nO banco como estava ficou guardado em %1.")
                            : QStringLiteral("\nO banco encontrado depois ficou guardado em %1."))
                        .arg(record.kept[i]);
        for (const QString& earlier : record.earlier)
            text += QStringLiteral("\nUma cópia feita por uma restauração anterior ficou guardada em %1.").arg(earlier);
        return text;
    };
    // The report's word is beside the file before the report goes out, and the record
    // goes after it: a restore cut between the two is finished, and the next one names
    // what it kept as an earlier restore's.
    const auto done = [&] {
        const Restored r{true, doneText(copy, database) + keptLines()};
        LocalRecord reported = record;
        reported.reported = true;
        try {
            reported.write(path);
        } catch (const std::exception&) {
            // (the record goes right after the report all the same)
        }
        if (told)
            told(r);
        beforeStep("registro-fim", path);
        LocalRecord().write(path);
        return r;
    };
    if (!exists) {
        beforeStep("troca", path);
        if (!QFile::rename(aside, path)) {   // (never over a file that came there meanwhile)
            QFile::remove(aside);
            return {false, nothingChanged(QStringLiteral("A cópia restaurada não pôde tomar o lugar do banco de "
                                                         "dados %1.").arg(path))};
        }
        return done();
    }
    // The database as it was gets a second name first (a link to its file: that name never
    // holds anything else), noted beside it before it is there; the restored file then
    // takes the database's name in one step: the path never lacks a database.
    const QString wanted = beside(path, QStringLiteral("substituido"), QDateTime::currentDateTime(), QStringLiteral("fdb"));
    QString kept = wanted;
    for (int n = 2; QFileInfo::exists(kept) && n < 100; ++n)
        kept = QStringLiteral("%1-%2.fdb").arg(wanted.chopped(4)).arg(n);
    record.kept << kept;
    const auto undone = [&](const QString& why) {
        QFile::remove(aside);
        record.kept.removeLast();
        try {
            record.write(path);
        } catch (const std::exception&) {
            // (a name it keeps of a file not there is never read back)
        }
        return Restored{false, nothingChanged(why)};
    };
    try {
        record.write(path);
    } catch (const std::exception&) {
        return undone(QStringLiteral("O registro da restauração ao lado de %1 não pôde ser gravado.").arg(path));
    }
    beforeStep("troca", path);
    if (!wholefile::linkNoReplace(path, kept))
        return undone(QStringLiteral("O arquivo %1 não pôde ser gravado.").arg(kept));
    if (!wholefile::replaceName(aside, path)) {
        QFile::remove(kept);   // (the database's second name: it keeps its own)
        return undone(QStringLiteral("A cópia restaurada não pôde tomar o lugar do banco de dados %1.").arg(path));
    }
    guard.detach();
    return done();
}

} // namespace

Restored restoreCopy(const QString& database, const QString& copy, const std::function<void(const QString&)>& said,
                     const std::function<void(const Restored&)>& told, const QString& takeOver)
{
    const Place place = placeOf(database);
    if (!place.host.isEmpty())
        return restoreOnServer(place, database, copy, said, told, takeOver);
    // One restore of a station's file at a time, whatever path names it: the kernel lets
    // go of the turn when the restore ends, however it ends.
    const QFileInfo file(place.path);
    const QString canonical = QFileInfo(file.absolutePath()).canonicalFilePath() + QLatin1Char('/') + file.fileName();
    InstanceLock turn(QStringLiteral("restauracao-%1").arg(QString::fromLatin1(
        QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha1).toHex().left(16))));
    Restored r;
    if (!turn.tryAcquire()) {
        r = {false, nothingChanged(QStringLiteral("Outra restauração do banco de dados %1 está em andamento nesta "
                                                  "estação: espere que ela termine.").arg(database))};
    } else {
        try {
            r = onStationFile(place, database, copy, said, told);   // told there where done
        } catch (const DbError& e) {
            // (before the swap: what throws is a look at the database)
            r = {false, nothingChanged(QStringLiteral("O banco de dados %1 não pôde ser lido: %2.")
                                           .arg(database, engineWords(e)))};
        }
    }
    if (!r.done && told)
        told(r);
    return r;
}

} // namespace dbcopy
