#include "upkeep/UpgradeLock.h"
#include "db/FirebirdSession.h"
#include "db/UnitLogon.h"
#include "upkeep/UpgradeMarks.h"

namespace {
// Seconds one try waits for the station holding the turn.
constexpr int kTryWait = 1;
}

UpgradeLock::UpgradeLock(const QString& databaseName)
    : m_session(std::make_unique<FirebirdSession>())
    , m_databaseName(databaseName)
{
}

UpgradeLock::~UpgradeLock()
{
    if (!m_session->attached())
        return;
    try {
        if (m_session->inWrite())
            m_session->commitWrite();   // the turn's row, when this upgrade made it, stays
    } catch (const DbError&) {
        m_session->rollbackWrite();
    }
    m_session->detach();
}

void UpgradeLock::take(const std::function<void()>& waiting)
{
    m_session->attach(m_databaseName, QString::fromLatin1(TLogon::kUser), QString::fromLatin1(TLogon::kPassword));
    RowSet id = m_session->run(QStringLiteral("SELECT CURRENT_CONNECTION, RDB$SET_CONTEXT('USER_SESSION', ?, '1') "
                                              "FROM RDB$DATABASE"),
                               {QString::fromLatin1(kStartingMark)});
    id.next();
    m_attachmentId = integerOf(id.value(0));
    const Params turnKey{QString::fromLatin1(upgrademarks::kTurnKey)};
    const auto hasJournal = [&] {
        return !m_session
                    ->run(QStringLiteral("SELECT 1 FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'DIARIOACOES' "
                                         "AND RDB$FIELD_NAME = 'CHAVE'"), {})
                    .isEmpty();
    };
    for (;;) {
        m_session->beginWrite(kTryWait);
        try {
            if (!hasJournal()) {
                m_session->run(QStringLiteral("SELECT ID FROM GERAID WITH LOCK"), {});
                if (!hasJournal()) {
                    m_onInstallRow = true;
                    return;
                }
                // the start that held it made the journal meanwhile: its key is the turn now
                m_session->rollbackWrite();
                continue;
            }
            if (!m_session->run(QStringLiteral("SELECT CHAVE FROM DIARIOACOES WHERE CHAVE = ? WITH LOCK"), turnKey)
                     .isEmpty()) {
                m_onInstallRow = false;
                return;
            }
            // A database of the version before the turn's key: the key written first,
            // on its own (a row of the journal, no change of structure), then held. It is
            // written holding GERAID's row for that moment only: a start that holds its
            // turn there (a database that had no journal) writes it itself, at the end.
            m_session->run(QStringLiteral("SELECT ID FROM GERAID WITH LOCK"), {});
            if (m_session->run(QStringLiteral("SELECT CHAVE FROM DIARIOACOES WHERE CHAVE = ?"), turnKey).isEmpty())
                m_session->run(QString::fromLatin1(upgrademarks::kWriteMark), turnKey);
            m_session->commitWrite();
            continue;
        } catch (const DbError& e) {
            m_session->rollbackWrite();
            if (!e.isConflict())
                throw;
        }
        if (waiting)
            waiting();
    }
}

void UpgradeLock::makeTurnRow()
{
    if (!m_onInstallRow || m_turnRowMade)
        return;
    m_session->run(QString::fromLatin1(upgrademarks::kWriteMark), {QString::fromLatin1(upgrademarks::kTurnKey)});
    m_turnRowMade = true;
}
