/*
 * The thread waits for the start flag, then tries a fresh connection at each turn, counting each
 * refusal and sleeping before the next. Once in, it notes the row counts and creation time, runs
 * the caller's hook, hands the connection over and ends.
 */
#include "KnockingStation.h"

#include <QElapsedTimer>
#include <QThread>

namespace {

qint64 count(TLogon& l, const char* sql) { return integerOf(l.scalar(QString::fromUtf8(sql))); }

} // namespace

QString creationTime(TLogon& l)
{
    return l.scalar(QStringLiteral("SELECT CAST(MON$CREATION_DATE AS VARCHAR(30)) FROM MON$DATABASE")).toString();
}

KnockingStation::KnockingStation(const QString& database, int everyMs, std::function<void(TLogon&)> onEntry)
    : m_thread([this, database, everyMs, onEntry] {
        while (!m_over) {
            if (!m_go) {
                QThread::msleep(5);
                continue;
            }
            auto l = std::make_unique<TLogon>();
            if (l->connectTo(database)) {
                m_onEntry = {count(*l, "SELECT COUNT(*) FROM ESTFIC"), count(*l, "SELECT COUNT(*) FROM EMPRESA")};
                m_createdOnEntry = creationTime(*l);
                if (onEntry)
                    onEntry(*l);
                // The connection is stored before the flag is raised, because in() reads m_in only
                // once m_entered is true.
                m_in = std::move(l);
                m_entered = true;
                return;
            }
            ++m_turnedAway;
            QThread::msleep(ulong(everyMs));
        }
    })
{
}

void KnockingStation::stop()
{
    // The flag is looked at between tries, so the join waits for a try or a sleep under way.
    m_over = true;
    if (m_thread.joinable())
        m_thread.join();
}

bool KnockingStation::waitUntilIn(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (!m_entered && clock.elapsed() < ms)
        QThread::msleep(20);
    return m_entered;
}
