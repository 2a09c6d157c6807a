#pragma once
// One station at a time brings a database up to date. A start that finds work to do
// takes the turn, then looks at the database again and does what is still left;
// stations starting at the same moment wait for it and then find the work done, so
// they make no copy of the database and no change of their own.
//
// The turn is a row held by a transaction of an attachment of its own for as long as
// the upgrade runs: the action journal's key "ATUALIZACAO TRAVA", which no business
// action touches, so a station at work never waits for another station's start. A
// database of the version before that key has the key written first: a row of the
// journal, no change of its structure, written holding GERAID's row for that moment
// only. Only a database older than the journal holds the turn on GERAID's one row,
// until the upgrade has made the journal (the key is written then, by the turn's
// transaction, so the stations waiting meanwhile see it once the turn is let go): no
// station at work there takes that row, as the programs that do all keep the
// journal. A station killed while it holds the turn lets it go with its attachment.

#include <QString>
#include <functional>
#include <memory>

class FirebirdSession;

class UpgradeLock {
public:
    // The context variable a starting station's attachments carry (its own, and the
    // turn's while it waits): another station's upgrade does not count them as a
    // station at work, as they have not touched the tables yet.
    static constexpr const char* kStartingMark = "SABREL22_INICIO";

    explicit UpgradeLock(const QString& databaseName);
    ~UpgradeLock();   // lets the turn go
    UpgradeLock(const UpgradeLock&) = delete;
    UpgradeLock& operator=(const UpgradeLock&) = delete;

    // Waits for the turn; `waiting` runs between tries, about once a second, while
    // another station holds it (it may throw to give up). Throws DbError.
    void take(const std::function<void()>& waiting);
    // The attachment that holds the turn: not another station.
    qint64 attachmentId() const { return m_attachmentId; }
    // The turn is held on GERAID's row: the database has no row of its own for it yet.
    bool onInstallRow() const { return m_onInstallRow; }
    // Once the database has the action journal: the turn's row, written by the turn's
    // transaction when the turn is held on GERAID. Throws DbError.
    void makeTurnRow();

private:
    std::unique_ptr<FirebirdSession> m_session;
    QString m_databaseName;
    qint64 m_attachmentId = 0;
    bool m_onInstallRow = false;
    bool m_turnRowMade = false;
};
