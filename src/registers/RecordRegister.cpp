/*
 * Keeps one shown row of a table, in m_shown, and a mode that says whether it is being browsed,
 * edited or newly entered. Opening, stepping and finding a code all end in show, which reads the
 * row afresh and sets the mode; codeLeft may then switch it to Edit. A derived class supplies read
 * and write for its own columns, while this class handles the code, the check for duplicates and
 * the order of the steps. An id of 0 stands throughout for a row not yet stored.
 */
#include "registers/RecordRegister.h"
#include "core/WholeNumber.h"

#include "core/uMensagem.h"
#include "core/uMensagemWindow.h"
#include "db/NewRecord.h"
#include "db/UnitLogon.h"
#include "registers/RegisterCommon.h"
#include "registers/RegisterSql.h"

#include <algorithm>

namespace {
const QString kTitle = QStringLiteral("ATENÇÃO");
}

// The table name is pasted into the SQL text, since an identifier cannot be a bound parameter; it
// must be a fixed name from the code, not something typed.
RecordRegister::RecordRegister(TLogon& logon, const char* table, Texts texts)
    : m_logon(logon)
    , m_table(QString::fromLatin1(table))
    , m_texts(std::move(texts))
{
}

RecordRegister::~RecordRegister() = default;

void RecordRegister::open()
{
    showFirst();
}

std::vector<qint64> RecordRegister::ids() const
{
    std::vector<qint64> v;
    auto q = m_logon.run(QStringLiteral("select ID from %1 order by ID").arg(m_table));
    while (q.next())
        v.push_back(q.value(0).toLongLong());
    return v;
}

std::vector<RecordRegister::ListRow> RecordRegister::list() const
{
    std::vector<ListRow> rows;
    auto q = m_logon.run(QStringLiteral("select ID, CODIGO, NOME, FONE from %1 order by ID").arg(m_table));
    while (q.next())
        rows.push_back({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString(),
                        q.value(3).toString()});
    return rows;
}

void RecordRegister::show(qint64 id)
{
    auto q = m_logon.run(QStringLiteral("select * from %1 where ID = ?").arg(m_table), {id});
    Record r;
    if (q.next()) {
        r = read(q);
        r.id = id;
        // Overrides whatever read put there: the code is kept as a plain number, without padding,
        // and as empty text when the column is null.
        r.values[QStringLiteral("CODIGO")] = q.value(QStringLiteral("CODIGO")).isNull()
            ? QString() : QString::number(q.value(QStringLiteral("CODIGO")).toLongLong());
    }
    m_shown = r;
    // An id that finds no row, 0 included, leaves an empty record in Insert mode.
    m_mode = r.id ? Mode::Browse : Mode::Insert;
}

void RecordRegister::showFirst()
{
    const auto all = ids();
    show(all.empty() ? 0 : all.front());
}

void RecordRegister::reload()
{
    // A row never stored has nothing to read again, so dropping its edits means going back to the
    // first row.
    if (m_mode == Mode::Insert && m_shown.id == 0) {
        showFirst();
        return;
    }
    show(m_shown.id);
}

qint64 RecordRegister::idOfCode(qint64 code) const
{
    // When several rows share a code, the one with the lowest ID is taken. The result 0 means
    // none, which moveToCode relies on.
    const QVariant id = m_logon.scalar(QStringLiteral("select first 1 ID from %1 where CODIGO = ? order by ID").arg(m_table), {code});
    return id.isNull() ? 0 : id.toLongLong();
}

bool RecordRegister::moveToCode(qint64 code)
{
    const qint64 id = idOfCode(code);
    if (!id)
        return false;
    show(id);
    return true;
}

void RecordRegister::step(Step s)
{
    const auto all = ids();
    if (all.empty()) {
        show(0);
        return;
    }
    // The IDs were just read, so rows added or deleted by others count. With 3, 7, 9 and 7 shown,
    // Prior gives 3 and Next 9. If the shown row is not in the list, as with a new one, Prior goes
    // to the first row and Next to the last.
    auto at = std::find(all.begin(), all.end(), m_shown.id);
    switch (s) {
    case Step::First: show(all.front()); return;
    case Step::Last: show(all.back()); return;
    case Step::Prior: show(at == all.end() || at == all.begin() ? all.front() : *(at - 1)); return;
    case Step::Next: show(at == all.end() || at + 1 == all.end() ? all.back() : *(at + 1)); return;
    }
}

void RecordRegister::beginNew()
{
    const QVariant last = m_logon.scalar(QStringLiteral("select first 1 CODIGO from %1 order by ID desc").arg(m_table));
    Record r;
    // An empty table gives a null value, which counts as 0, so the first code is 1. The row with
    // the highest ID need not have the highest code, so the proposal can already be taken; save
    // checks that.
    r.values[QStringLiteral("CODIGO")] = QString::number(last.toLongLong() + 1);
    m_shown = r;
    m_mode = Mode::Insert;
}

QString RecordRegister::codeLeft(const QString& typed, const Record& edits)
{
    const QString text = TrimText(typed);
    if (text.isEmpty())
        return typed;
    const auto code = readInt(text);
    // A refused code puts the field back: blank for a new row, otherwise the shown row's code with
    // its zeros, such as 000012.
    if (!code || *code < 1) {
        ShowMessageWindow(kTitle, m_texts.invalidCode, QStringLiteral("1"));
        return m_mode == Mode::Insert ? QString() : registers::paddedCode(shownCodeNumber().toLongLong(), 6);
    }
    const QString padded = registers::paddedCode(*code, 6);

    if (m_mode != Mode::Insert) {
        reload();   // pending edits go
        if (m_shown.value("CODIGO").toLongLong() == *code)
            return padded;
        if (!moveToCode(*code)) {
            // Typed over a shown row: that row takes the new code when saved.
            m_shown.values[QStringLiteral("CODIGO")] = QString::number(*code);
        }
        // Set after the moves above, because show puts the mode back to Browse.
        m_mode = Mode::Edit;
        return padded;
    }

    // A new row: an existing row's code shows that row instead of a second row
    // with the same code.
    if (moveToCode(*code)) {
        m_mode = Mode::Edit;
        return padded;
    }
    if (ShowMessageWindow(kTitle, m_texts.notFoundRegister, QStringLiteral("2")) == QLatin1String("S")) {
        // Takes over what the fields already hold, so nothing typed before the code is lost; with
        // id 0, save will insert the row.
        m_shown = edits;
        m_shown.id = 0;
        m_shown.values[QStringLiteral("CODIGO")] = QString::number(*code);
        return padded;
    }
    showFirst();
    return m_shown.value("CODIGO");
}

void RecordRegister::save(const Record& edited)
{
    const auto code = readInt(edited.value("CODIGO"));
    if (!code || *code < 1)
        throw EntryError(m_texts.invalidCode);
    qint64 id = edited.id;
    try {
        registers::action(m_logon, [&] {
            // an older database without the code's unique key: stations saving take turns
            newrecord::takeTurnWithoutKey(m_logon, m_table, QStringLiteral("CODIGO"));
            // Runs inside the action, together with the write. The row's own ID is left out, so
            // saving under an unchanged code is no conflict.
            const QVariant other = m_logon.scalar(
                QStringLiteral("select first 1 ID from %1 where CODIGO = ? and ID <> ?").arg(m_table), {qint64(*code), id});
            if (!other.isNull())
                throw EntryError(m_texts.codeTaken);
            id = write(edited, *code, id);
        });
    } catch (const DbError& e) {
        // A row given the same code by another station while this one was written:
        // the code's unique key turned this one away.
        if (!e.isDuplicateKey())
            throw;
        throw EntryError(m_texts.codeTaken);
    }
    // Reached only when the write succeeded; after an exception the shown row and the mode are as
    // before. Reading the row back shows what was really stored.
    show(id);
}

bool RecordRegister::remove()
{
    // Pending edits are dropped first, so that mayRemove judges the stored row and not a code
    // typed over it.
    reload();
    const QString code = TrimText(m_shown.value("CODIGO"));
    if (code.isEmpty() || m_shown.id == 0)
        return false;
    if (!mayRemove(m_shown))
        return false;
    if (ShowMessageWindow(kTitle, m_texts.askDelete, QStringLiteral("2")) != QLatin1String("S"))
        return false;
    const qint64 id = m_shown.id;
    // attempt tells the user about a failure itself and returns false; the row then stays shown.
    bool done = registers::attempt([&] {
        m_logon.run(QStringLiteral("delete from %1 where ID = ?").arg(m_table), {id});
    });
    if (done)
        showFirst();
    return done;
}

QString RecordRegister::shownCodeNumber() const
{
    const auto code = readInt(m_shown.value("CODIGO"));
    return QString::number(code ? *code : 0);
}
