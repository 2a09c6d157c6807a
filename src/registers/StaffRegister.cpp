/*
 * Keeps an editable copy of the VENDEDOR rows and writes the changed ones back together. load
 * fills the copy, codeLeft moves to a row or appends a new one, setValue marks the current row as
 * changed, and confirm writes the marked rows and loads again. Each row carries its field texts
 * beside the values it was read with, and confirm uses the latter to detect changes made by
 * another station. The index of the current row is shared by nearly all methods, with -1 meaning
 * none.
 */
#include "registers/StaffRegister.h"
#include "core/WholeNumber.h"

#include "core/uMensagem.h"
#include "core/uMensagemWindow.h"
#include "db/NewRecord.h"
#include "db/RowSet.h"
#include "registers/ProductRules.h"
#include "registers/RegisterCommon.h"
#include "registers/RegisterSql.h"
#include "shell/Credentials.h"

#include <algorithm>
#include <cstring>

namespace {

const QString kTitle = QStringLiteral("ATENÇÃO");
const char* const kPassword = "CEP";   // the column that holds the waiter's password
// The order matters: confirm binds these values by position, so it must match the columns from
// NOME to FONE in both the insert and the update statement.
const char* const kText[] = {"NOME", "ENDERECO", "CIDADE", "ESTADO", "CEP", "CNPJ", "ESTADUAL", "FONE"};
// These columns are remembered as read and compared on update. They include VALOR, CARGO and
// ATENDE, which confirm never sets, so a change to one of those elsewhere also counts as a
// conflict.
const char* const kAll[] = {"CODIGO", "NOME", "ENDERECO", "CIDADE", "ESTADO", "CNPJ", "ESTADUAL", "CEP",
                            "VALOR", "FONE", "AFASTA", "ADMISSAO", "CARGO", "ATENDE"};

// What CEP takes on confirmation: the digest of a typed password, else what it held.
QVariant storedPassword(const StaffRow& r)
{
    const QString typed = readText(r.value(kPassword));
    if (!typed.isEmpty())
        return passwords::digest(typed);
    return r.state == StaffRow::State::New ? QVariant() : r.original.value(QString::fromLatin1(kPassword));
}

} // namespace

bool StaffRegister::hasStoredPassword(const StaffRow& r)
{
    // Looks at the value as read, because the field text is cleared on loading and says nothing
    // about a stored password.
    return !textOf(r.original.value(QString::fromLatin1(kPassword))).trimmed().isEmpty();
}

const std::vector<StaffRegister::Field>& StaffRegister::fields()
{
    static const std::vector<Field> all = {
        {"NOME", "Nome"}, {"ENDERECO", "Endereço"}, {"CIDADE", "Cidade"}, {"ESTADO", "Estado"},
        {"CEP", "SENHA"}, {"CNPJ", "CPF"}, {"ESTADUAL", "RG"}, {"FONE", "Telefone"},
        {"ADMISSAO", "Admissao"}, {"AFASTA", "Afastamento"},
    };
    return all;
}

namespace {

// The current row of a select * of VENDEDOR, as the copy holds it.
StaffRow rowOf(const RowSet& rs)
{
    StaffRow r;
    r.id = rs.integer(u"ID");
    for (const char* col : kAll)
        r.original[QString::fromLatin1(col)] = rs.value(QString::fromLatin1(col));
    // A null code becomes an empty text rather than "0", which lets indexOfCode tell a row without
    // a code from one with code 0.
    r.values[QStringLiteral("CODIGO")] = rs.isNull(u"CODIGO") ? QString() : QString::number(rs.integer(u"CODIGO"));
    for (const char* col : kText)
        r.values[QString::fromLatin1(col)] = rs.text(QString::fromLatin1(col));
    // the waiter's password is stored as a digest and never shown: a blank field keeps it
    r.values[QString::fromLatin1(kPassword)].clear();
    r.values[QStringLiteral("ADMISSAO")] = registers::dateText(rs.date(u"ADMISSAO"));
    r.values[QStringLiteral("AFASTA")] = registers::dateText(rs.date(u"AFASTA"));
    return r;
}

} // namespace

void StaffRegister::load()
{
    std::vector<StaffRow> rows;
    RowSet rs = m_logon.ExecSqlOnDataset(QStringLiteral("vendedor"), QStringLiteral("select * from vendedor order by codigo"),
                                         QStringLiteral("open"));
    while (rs.next())
        rows.push_back(rowOf(rs));
    // The copy is replaced only after all rows have been read, so a failure while reading leaves
    // the old rows and their pending changes in place.
    m_rows = std::move(rows);
    m_current = m_rows.empty() ? -1 : 0;
}

void StaffRegister::showHolderOf(qint64 code)
{
    // Several rows may share the code; the one with the lowest id is taken.
    RowSet rs = m_logon.run(QStringLiteral("select * from vendedor where codigo = ? order by id"), {code});
    if (!rs.next())
        return;
    StaffRow holder = rowOf(rs);
    // Compared by id, not by code: the refused new row has the same code but id 0, and must not be
    // taken for the holder.
    for (int i = 0; i < int(m_rows.size()); ++i)
        if (m_rows[size_t(i)].id == holder.id) {
            m_current = i;
            return;
        }
    // In the list's order of codes, before the rows typed under the same code.
    auto at = std::find_if(m_rows.begin(), m_rows.end(),
                           [&](const StaffRow& r) { return r.value("CODIGO").toLongLong() >= code; });
    m_current = int(m_rows.insert(at, std::move(holder)) - m_rows.begin());
}

const StaffRow* StaffRegister::currentRow() const
{
    // The pointer refers into m_rows, so it must not be kept across a call that loads, adds or
    // removes rows.
    return m_current >= 0 && m_current < int(m_rows.size()) ? &m_rows[size_t(m_current)] : nullptr;
}

void StaffRegister::select(int index)
{
    if (index >= 0 && index < int(m_rows.size()))
        m_current = index;
}

int StaffRegister::indexOfCode(qint64 code) const
{
    // An empty code converts to 0, so without the second test a search for 0 would stop at a row
    // that has no code.
    for (int i = 0; i < int(m_rows.size()); ++i)
        if (m_rows[size_t(i)].value("CODIGO").toLongLong() == code && !m_rows[size_t(i)].value("CODIGO").isEmpty())
            return i;
    return -1;
}

bool StaffRegister::hasPendingChanges() const
{
    for (const StaffRow& r : m_rows)
        if (r.state != StaffRow::State::Unchanged)
            return true;
    return false;
}

QString StaffRegister::nextCodeText() const
{
    // The highest code counts, not the one in the last place, because codeLeft appends new rows
    // whatever their code. With 3, 42 and a pending 7 the answer is "000043".
    qint64 last = 0;
    for (const StaffRow& r : m_rows)
        last = std::max(last, r.value("CODIGO").toLongLong());
    return registers::paddedCode(last + 1, 6);
}

StaffRegister::CodeOutcome StaffRegister::codeLeft(const QString& typed)
{
    // Text that is blank or not a number ends in CloseWindow; a number that cannot be a code, such
    // as 0, goes on to the message below.
    const bool number = IsValidNumber(typed) == QLatin1String("S");   // "1e20" too: a number, too big for a code
    if (!number || TrimText(typed).isEmpty())
        return CodeOutcome::CloseWindow;
    const auto code = readInt(typed);
    if (!code || *code < 1) {
        ShowMessageWindow(kTitle, staffText::invalidCode, QStringLiteral("1"));
        return CodeOutcome::Cleared;
    }
    if (const int at = indexOfCode(*code); at >= 0) {
        m_current = at;
        return CodeOutcome::Moved;
    }
    if (ShowMessageWindow(kTitle, staffText::notRegistered, QStringLiteral("2")) != QLatin1String("S"))
        return CodeOutcome::Cleared;
    // The row exists only in the copy until confirm; its id of 0 tells remove that the database
    // has nothing to delete.
    StaffRow r;
    r.values[QStringLiteral("CODIGO")] = QString::number(*code);
    r.state = StaffRow::State::New;
    m_rows.push_back(r);
    m_current = int(m_rows.size()) - 1;
    return CodeOutcome::Added;
}

void StaffRegister::setValue(const char* column, const QString& text)
{
    if (m_current < 0 || m_current >= int(m_rows.size()))
        return;
    StaffRow& r = m_rows[size_t(m_current)];
    // Setting the same text again must not mark the row, or hasPendingChanges would report a
    // change nobody made.
    if (r.values.value(QString::fromLatin1(column)) == text)
        return;
    r.values[QString::fromLatin1(column)] = text;
    // A new row stays New however often it is edited, since confirm chooses between insert and
    // update by this state.
    if (r.state == StaffRow::State::Unchanged)
        r.state = StaffRow::State::Changed;
}

void StaffRegister::confirm()
{
    struct Write { const StaffRow* row; QDate admissao, afasta; };
    // All dates are read before the action begins, so a badly typed one is refused with no
    // statement sent. The row pointers stay valid because m_rows is not altered until the action
    // has ended.
    std::vector<Write> writes;
    for (const StaffRow& r : m_rows) {
        if (r.state == StaffRow::State::Unchanged)
            continue;
        writes.push_back({&r, registers::dateOf(r.value("ADMISSAO"), QStringLiteral("Admissao")),
                          registers::dateOf(r.value("AFASTA"), QStringLiteral("Afastamento"))});
    }
    if (writes.empty())
        return;
    // Noted now because load replaces the rows, and with them the state and code of the current
    // one.
    const bool currentWasNew = currentRow() && currentRow()->state == StaffRow::State::New;
    const QString currentCode = currentRow() ? currentRow()->value("CODIGO") : QString();

    bool conflict = false;
    qint64 takenCode = 0;   // a new row's code another station registered meanwhile
    try {
        registers::action(m_logon, [&] {
            // Both flags start afresh whenever the work runs, so they describe that run alone.
            conflict = false;
            takenCode = 0;
            for (const Write& w : writes) {
                const StaffRow& r = *w.row;
                QVariantList params;
                // The values follow the order of the placeholders: code, the eight texts, then the
                // two dates. An update adds the id and the values as read after them.
                params << r.value("CODIGO").toLongLong();
                for (const char* col : kText) {
                    if (std::strcmp(col, kPassword) == 0)
                        params << storedPassword(r);
                    else
                        params << registers::textOrNull(r.value(col));
                }
                params << registers::dateOrNull(w.admissao) << registers::dateOrNull(w.afasta);
                if (r.state == StaffRow::State::New) {
                    // Only inserted: a code another station registered since the list
                    // was read is refused, never written over.
                    if (!newrecord::insert(m_logon, {"VENDEDOR", "CODIGO", r.value("CODIGO").toLongLong()},
                                           QStringLiteral("insert into VENDEDOR (ID, CODIGO, NOME, ENDERECO, CIDADE, ESTADO, "
                                                          "CEP, CNPJ, ESTADUAL, FONE, ADMISSAO, AFASTA) "
                                                          "values (1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                                           params)) {
                        conflict = true;
                        takenCode = r.value("CODIGO").toLongLong();
                        // Throwing out of the work makes the whole action fail, so rows written
                        // earlier in this loop are not kept either.
                        throw EntryError(product::text::codeTaken);
                    }
                    continue;
                }
                // Matched on every value the row was read with: a row another station
                // changed meanwhile is not overwritten.
                QString where = QStringLiteral(" where ID = ?");
                params << r.id;
                // The comparison "is not distinct from" also matches null with null; a plain
                // equals sign would never match a row that has an empty column.
                for (const char* col : kAll) {
                    where += QStringLiteral(" and %1 is not distinct from ?").arg(QLatin1String(col));
                    // The value as read is bound, not the field text, which may have been edited
                    // and which for the password is blank.
                    params << r.original.value(QString::fromLatin1(col));
                }
                const qint64 changed = m_logon.exec(
                    QStringLiteral("update VENDEDOR set CODIGO = ?, NOME = ?, ENDERECO = ?, CIDADE = ?, ESTADO = ?, CEP = ?, "
                                   "CNPJ = ?, ESTADUAL = ?, FONE = ?, ADMISSAO = ?, AFASTA = ?") + where,
                    params);
                // No row matched: it was deleted, or at least one of its columns no longer holds
                // what was read.
                if (changed == 0) {
                    conflict = true;
                    throw EntryError(staffText::changedElsewhere);
                }
            }
        });
    } catch (const EntryError&) {
        if (takenCode != 0) {
            // Only the new row's code was refused: every change stays pending, the
            // refused row with it for the user to correct, and the list shows the
            // staff member who holds the code now.
            showHolderOf(takenCode);
        } else if (conflict) {
            load();   // another station changed a row: its rows, to confirm against
        }
        throw;
    }
    // Reading again gives the inserted rows their real ids and fresh original values, without
    // which a second confirm would insert them twice or find false conflicts.
    load();
    if (currentWasNew)
        m_current = int(m_rows.size()) - 1;
    else if (const int at = indexOfCode(currentCode.toLongLong()); at >= 0)
        m_current = at;
}

bool StaffRegister::remove()
{
    if (ShowMessageWindow(kTitle, staffText::askDelete, QStringLiteral("2"), QStringLiteral("1")) != QLatin1String("S"))
        return false;
    const StaffRow* r = currentRow();
    if (!r)
        return false;
    // The deletion goes to the database at once and does not wait for confirm.
    if (r->id != 0)
        m_logon.run(QStringLiteral("delete from Vendedor where id = ?"), {r->id});
    // Only that row leaves the copy: the changes still pending elsewhere stay.
    m_rows.erase(m_rows.begin() + m_current);
    // Removing the last of three rows moves the index from 2 to 1; removing the only row gives -1,
    // the mark for no current row.
    if (m_current >= int(m_rows.size()))
        m_current = int(m_rows.size()) - 1;
    return true;
}
