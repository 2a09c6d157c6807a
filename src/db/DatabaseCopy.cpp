#include "db/DatabaseCopy.h"
#include "db/DbError.h"
#include "db/FbFailure.h"
#include "db/FirebirdSession.h"
#include "db/UnitLogon.h"

#include <QFile>
#include <QRegularExpression>
#include <ibase.h>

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

QString beside(const QString& databasePath, const QString& what, const QDateTime& when, const QString& extension)
{
    const int slash = int(databasePath.lastIndexOf(QLatin1Char('/')));
    const QString folder = databasePath.left(slash + 1);
    QString name = databasePath.mid(slash + 1);
    if (const int dot = int(name.lastIndexOf(QLatin1Char('.'))); dot > 0)
        name.truncate(dot);
    return QStringLiteral("%1%2-%3-%4.%5")
        .arg(folder, name, what, when.toString(QStringLiteral("yyyyMMdd-HHmmss")), extension);
}

QString copyBeforeUpgrade(const QString& databasePath, const QDateTime& when)
{
    return beside(databasePath, QStringLiteral("antes-da-atualizacao"), when, QStringLiteral("fbk"));
}

namespace {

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

} // namespace

void backup(const QString& databaseName, const QString& copyPath, const Lines& lines)
{
    const Place place = placeOf(databaseName);
    // A local copy is written under another name and takes its own once whole.
    const QString writing = place.host.isEmpty() ? copyPath + QStringLiteral(".parcial") : copyPath;
    if (place.host.isEmpty())
        QFile::remove(writing);
    try {
        runService(place.service,
                   [&](IXpbBuilder* spb, ThrowStatusWrapper* st) {
                       spb->insertTag(st, isc_action_svc_backup);
                       spb->insertString(st, isc_spb_dbname, place.path.toUtf8().constData());
                       spb->insertString(st, isc_spb_bkp_file, writing.toUtf8().constData());
                       spb->insertTag(st, isc_spb_verbose);
                   },
                   lines);
    } catch (...) {
        if (place.host.isEmpty())
            QFile::remove(writing);
        throw;
    }
    if (place.host.isEmpty()) {
        QFile::remove(copyPath);
        if (!QFile::rename(writing, copyPath))
            throw DbError(QStringLiteral("A cópia do banco de dados não pôde ser gravada em %1.").arg(copyPath));
    }
}

void restore(const QString& copyPath, const QString& databaseName, bool replace, const Lines& lines)
{
    const Place place = placeOf(databaseName);
    runService(place.service,
               [&](IXpbBuilder* spb, ThrowStatusWrapper* st) {
                   spb->insertTag(st, isc_action_svc_restore);
                   spb->insertString(st, isc_spb_bkp_file, copyPath.toUtf8().constData());
                   spb->insertString(st, isc_spb_dbname, place.path.toUtf8().constData());
                   spb->insertInt(st, isc_spb_options, replace ? isc_spb_res_replace : isc_spb_res_create);
                   spb->insertTag(st, isc_spb_verbose);
               },
               lines);
}

void drop(const QString& databaseName)
{
    FirebirdSession session;
    session.attach(databaseName, QString::fromLatin1(TLogon::kUser), QString::fromLatin1(TLogon::kPassword));
    session.dropDatabase();
}

} // namespace dbcopy
