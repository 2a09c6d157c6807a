/*
 * Keeps the cash book: accounts in CONTA, their entries in CAIXA and the codes that tag entries in
 * DESPESA. Typed fields are validated before anything is written, and bad input throws EntryError.
 * CONTA and DESPESA have no unique numbers, so creating a row in either takes a turn first, inside
 * an action, and then checks whether the number is in use.
 */
#include "finance/AccountBook.h"
#include "core/DateReader.h"
#include "core/WholeNumber.h"

#include "core/uMensagem.h"
#include "db/NewRecord.h"
#include "db/UnitLogon.h"
#include "reports/TypedValues.h"
#include "registers/RegisterCommon.h"

namespace T = AccountBookText;

namespace {

QString fiveDigits(qint64 number)
{
    return registers::paddedCode(number, 5);
}

} // namespace

// ---- accounts -------------------------------------------------------------------

std::vector<BookAccount> AccountBook::accounts() const
{
    RowSet rs = m_logon.run(QStringLiteral("select ID, CONTA, NOME from CONTA order by CONTA, ID"));
    std::vector<BookAccount> out;
    while (rs.next())
        out.push_back(BookAccount{rs.integer(u"ID"), rs.integer(u"CONTA"), rs.text(u"NOME").trimmed()});
    return out;
}

std::optional<BookAccount> AccountBook::account(qint64 number) const
{
    // Several rows may share a number; ordering by ID makes the lowest ID the one returned.
    RowSet rs = m_logon.run(QStringLiteral("select ID, CONTA, NOME from CONTA where CONTA = ? order by ID"), {number});
    if (!rs.first())
        return std::nullopt;
    return BookAccount{rs.integer(u"ID"), rs.integer(u"CONTA"), rs.text(u"NOME").trimmed()};
}

QString AccountBook::accountText(const BookAccount& account)
{
    return fiveDigits(account.number) + QStringLiteral(" - ") + account.name;
}

QString AccountBook::accountLabel(const std::optional<BookAccount>& account)
{
    return account ? QStringLiteral("CONTA : ") + accountText(*account) : T::kNoAccountLabel;
}

// The inverse of accountText(), which puts the number in the first five characters: "00012 -
// Banco" gives 12. Text that doesn't start with a number, such as an empty one, gives nothing.
std::optional<qint64> AccountBook::accountNumberOf(const QString& listText)
{
    const std::optional<int> n = readInt(listText.left(5));
    if (!n)
        return std::nullopt;
    return qint64(*n);
}

qint64 AccountBook::nextAccountNumber() const
{
    const QVariant last = m_logon.scalar(QStringLiteral("select max(CONTA) from CONTA"));
    // max() is null on an empty table, so numbering starts at 1. Gaps are not filled: with 1, 2
    // and 7 the next is 8.
    return last.isNull() ? 1 : integerOf(last) + 1;
}

std::vector<qint64> AccountBook::saveAccounts(const std::vector<AccountChange>& changes)
{
    // The whole list is checked before the first write, using the same readText() form that is
    // stored, so one bad name saves none of the changes.
    for (const AccountChange& c : changes)
        if (readText(c.name).isEmpty() || readText(c.name).size() > kNameLength)
            throw EntryError(T::kCodeFillError);   // an account needs a name
    std::vector<qint64> numbers;
    m_logon.action([&] {
        // Emptied inside the action, so the list holds only the numbers of the run that completes.
        numbers.clear();
        for (const AccountChange& c : changes) {
            // A nonzero id marks an existing account: only its name changes, and its number is
            // returned as given.
            if (c.id != 0) {
                m_logon.exec(QStringLiteral("update CONTA set NOME = ? where ID = ?"), {readText(c.name), c.id});
                numbers.push_back(c.number);
                continue;
            }
            // A new account without a positive number asks for 1. If that is taken it gets the
            // next after the highest: two such accounts on an empty table become 1 and 2, as the
            // second check sees the first insert.
            qint64 number = c.number > 0 ? c.number : 1;
            // Must come before the count; otherwise another station could take the number between
            // the check and the insert.
            newrecord::takeTurnCreating(m_logon); // CONTA has no unique number
            if (integerOf(m_logon.scalar(QStringLiteral("select count(*) from CONTA where CONTA = ?"), {number})) > 0)
                number = nextAccountNumber();
            m_logon.run(QStringLiteral("insert into CONTA (ID, CONTA, NOME) values (GEN_ID(CONTA,1), ?, ?)"),
                        {number, readText(c.name)});
            numbers.push_back(number);
        }
    });
    return numbers;
}

bool AccountBook::deleteAccount(qint64 id)
{
    // False means that no row had this id, for instance because it was already deleted.
    return m_logon.exec(QStringLiteral("delete from conta where id = ?"), {id}) > 0;
}

// ---- entries --------------------------------------------------------------------

RowSet AccountBook::entries(qint64 account) const
{
    // Within a day, ID keeps the entries in the order they were created. entryAt() reads these
    // columns by name, so they must all stay in the list.
    return m_logon.run(QStringLiteral("select ID, DATA, HISTORICO, DEBITO, CREDITO, DESP, CONTA from CAIXA "
                                      "where CONTA = ? order by DATA, ID"),
                       {account});
}

BookEntry AccountBook::entryAt(const RowSet& entries, int row)
{
    BookEntry e;
    e.id = integerOf(entries.value(row, u"ID"));
    e.date = entries.value(row, u"DATA").toDate();
    e.history = textOf(entries.value(row, u"HISTORICO")).trimmed();
    e.debit = registers::amountFrom(entries.value(row, u"DEBITO"));
    e.credit = registers::amountFrom(entries.value(row, u"CREDITO"));
    const QVariant code = entries.value(row, u"DESP");
    // A null code becomes 0, the same value valuesOf() uses for an entry without a code.
    e.code = code.isNull() ? 0 : integerOf(code);
    return e;
}

BookEntryFields AccountBook::fieldsOf(const std::optional<BookEntry>& entry)
{
    // Without an entry the form starts blank, as a credit of zero.
    if (!entry)
        return BookEntryFields{QString(), QString(), QStringLiteral("C"), QString(), typed::amountText(Decimal())};
    // A nonzero debit decides the kind: debit 25 with credit 0 shows "D" and 25. When both are
    // zero it shows "C".
    const bool debit = !entry->debit.isZero();
    return BookEntryFields{typed::dateText(entry->date), entry->history,
                           debit ? QStringLiteral("D") : QStringLiteral("C"), QString::number(entry->code),
                           typed::amountText(debit ? entry->debit : entry->credit)};
}

// Ignores case and outer spaces, so " d " is a debit; anything else, including empty text, is a
// credit.
QString AccountBook::kindOf(const QString& typed)
{
    return typed.trimmed().toUpper() == QLatin1String("D") ? QStringLiteral("D") : QStringLiteral("C");
}

AccountBook::EntryValues AccountBook::valuesOf(const BookEntryFields& f)
{
    const TypedDate date = readDate(f.date);
    const std::optional<Decimal> amount = typed::amount(f.amount);
    // The date, the amount and the history length can refuse an entry; the kind and the code fall
    // back to defaults instead.
    if (!date.isDate() || !amount || f.history.size() > kHistoryLength)
        throw EntryError(T::kEntryFillError);
    // Only one side receives the amount and the other keeps its initial value. changeEntry()
    // writes both columns, so turning a debit into a credit also clears the old debit.
    EntryValues v;
    v.date = date.date;
    v.history = f.history;
    (kindOf(f.kind) == QLatin1String("D") ? v.debit : v.credit) = *amount;
    // A code that is not a whole number tags nothing.
    v.code = readInt(f.code).value_or(0);
    return v;
}

void AccountBook::insertEntry(qint64 account, const BookEntryFields& fields)
{
    const EntryValues v = valuesOf(fields);
    m_logon.run(QStringLiteral("insert into caixa (id,conta,data,historico,debito,credito,desp) "
                               "values (GEN_ID(CAIXA,1),?,?,?,?,?,?)"),
                {account, v.date, v.history, v.debit, v.credit, v.code});
}

void AccountBook::changeEntry(qint64 id, const BookEntryFields& fields)
{
    // The account isn't among the updated columns, so an edited entry stays where it was.
    const EntryValues v = valuesOf(fields);
    m_logon.exec(QStringLiteral("update Caixa set Data = ?, Historico = ?, Debito = ?, Credito = ?, DESP = ? "
                                "where id = ?"),
                 {v.date, v.history, v.debit, v.credit, v.code, id});
}

bool AccountBook::deleteEntry(qint64 id)
{
    return m_logon.exec(QStringLiteral("delete from caixa where id = ?"), {id}) > 0;
}

// ---- codes ----------------------------------------------------------------------

RowSet AccountBook::codes() const
{
    return m_logon.run(QStringLiteral("select ID, CODIGO, NOME from DESPESA order by NOME, CODIGO"));
}

qint64 AccountBook::nextCode() const
{
    // Proposes a code without reserving it; confirmCode() does its own check when the code is
    // saved.
    const QVariant last = m_logon.scalar(QStringLiteral("select max(CODIGO) from DESPESA"));
    return last.isNull() ? 1 : integerOf(last) + 1;
}

// Creates or renames: an unused code first gets a row without a name, and the update then names
// it. For a code already there, only the update runs.
qint64 AccountBook::confirmCode(const QString& code, const QString& name)
{
    const std::optional<int> c = readInt(code);
    if (!c || name.size() > kNameLength)
        throw EntryError(T::kCodeFillError);
    m_logon.action([&] {
        // The turn comes before the count, so two stations confirming the same new code can't both
        // find it missing and insert it twice.
        newrecord::takeTurnCreating(m_logon); // DESPESA has no unique code
        if (integerOf(m_logon.scalar(QStringLiteral("select count(*) from DESPESA where CODIGO = ?"), {*c})) == 0)
            m_logon.run(QStringLiteral("insert into despesa (id,codigo) values (GEN_ID(OUTROS,1),?)"), {*c});
        m_logon.exec(QStringLiteral("update despesa set nome = ? where codigo = ?"), {name, *c});
    });
    return *c;
}

// Takes the row's id, not the code number that entries carry in DESP.
bool AccountBook::deleteCode(qint64 id)
{
    return m_logon.exec(QStringLiteral("delete from Despesa where id = ?"), {id}) > 0;
}
