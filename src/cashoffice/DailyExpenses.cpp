/*
 * Lists, writes and deletes the DESPLOJA rows of one cash shift. The class keeps no shift of its
 * own: the caller passes the number in, and confirm() and remove() check inside their action that
 * it is still the open one before they touch a row. The static helpers turn typed text into the
 * values that are stored or printed.
 */
#include "cashoffice/DailyExpenses.h"
#include "core/WholeNumber.h"

#include "registers/ReportChoices.h"
#include "cash/CashShift.h"
#include "core/FormatFloat.h"
#include "core/uMensagem.h"
#include "db/UnitLogon.h"
#include "core/AmountReader.h"
#include "reports/ShiftFields.h"

namespace {
constexpr int kHistoryWidth = 40;   // DESPLOJA.HISTORICO
}

QStringList DailyExpenses::costCentreItems()
{
    return choices::items(choices::coded(m_logon, QStringLiteral("Select codigo, nome from Centrocusto "
                                                                 "order by codigo")),
                          {3, QStringLiteral("  "), QString()});
}

std::optional<int> DailyExpenses::costCentreCode(const QString& item)
{
    const QString t = item.trimmed();
    // Undoes the layout of costCentreItems(): "007  Limpeza" is cut at index 3 and "007" is read
    // as the number. The trim above matters, since a leading blank would leave nothing to read.
    const qsizetype blank = t.indexOf(QLatin1Char(' '));
    return readInt(blank < 0 ? t : t.left(blank));
}

int DailyExpenses::openCash()
{
    try {
        return CashShift(m_logon).openNumber();
    } catch (const std::exception&) {
        // A failed read looks the same as a closed cash, and confirm() refuses a shift of 0.
        return 0;
    }
}

std::vector<ExpenseRow> DailyExpenses::rows(int cash)
{
    std::vector<ExpenseRow> list;
    RowSet rs = m_logon.run(QStringLiteral("select id, data, historico, valor, terminal, ccusto from despLoja "
                                           "where caixa = ? order by id"),
                            {cash});
    while (rs.next()) {
        ExpenseRow r;
        r.id = rs.integer(u"ID");
        r.data = rs.date(u"DATA");
        r.historico = rs.text(u"HISTORICO");
        r.valor = rs.decimal(u"VALOR");
        r.terminal = int(rs.integer(u"TERMINAL"));
        if (!rs.isNull(u"CCUSTO"))
            r.costCentre = int(rs.integer(u"CCUSTO"));
        list.push_back(r);
    }
    return list;
}

QString DailyExpenses::historyOf(const QString& typed)
{
    const QString t = typed.trimmed().toUpper();
    return t.isEmpty() ? QStringLiteral("*") : t.left(kHistoryWidth);
}

QString DailyExpenses::voucherValue(const QString& typedAmount)
{
    // An unreadable amount prints as 0.00 here, while confirm() refuses it.
    return FormatFloatLeftPadded(QStringLiteral("0.00"), 12, readAmount(typedAmount, AmountRules::backOffice()).value_or(Decimal()));
}

qint64 DailyExpenses::confirm(int cash, const ExpenseInput& input)
{
    if (cash == 0)
        throw ExpenseRefused(expensesmsg::cashClosed);
    const std::optional<Decimal> amount = readAmount(input.amount, AmountRules::backOffice());
    if (!amount || *amount <= Decimal())
        throw ExpenseRefused(expensesmsg::invalidAmount);
    const std::optional<int> terminal = readInt(input.terminal);
    if (!terminal)
        throw ExpenseRefused(expensesmsg::invalidTerminal);
    const QString history = historyOf(input.history);
    const std::optional<int> centre = costCentreCode(input.costCentre);
    // A text without a code is stored as null, so altering an expense this way also clears the
    // cost centre it had.
    const QVariant centreValue = centre ? QVariant(*centre) : QVariant();

    return m_logon.action([&]() -> qint64 {
        // The shift may have been closed, or another one opened, since the window read its number,
        // so this has to run before either write.
        cashshift::holdOpenShift<ExpenseRefused>(m_logon, expensesmsg::cashClosed, cash);
        if (input.id != 0) {
            // Station and date stay as first written. If row 57 is gone, the count is 0 and
            // control falls through to the insert, which returns a new id that the caller must use
            // in place of 57.
            const qint64 changed = m_logon.exec(
                QStringLiteral("update desploja set historico = ?, valor = ?, ccusto = ? where id = ? and caixa = ?"),
                {history, *amount, centreValue, input.id, cash});
            if (changed > 0)
                return input.id;
        }
        RowSet id = m_logon.run(QStringLiteral("insert into desploja (ID,DATA,CAIXA,TERMINAL,HISTORICO,VALOR,CCUSTO) "
                                               "values (GEN_ID(DESPESAS,1),?,?,?,?,?,?) returning id"),
                                {input.today, cash, *terminal, history, *amount, centreValue});
        id.next();
        return id.integer(u"ID");
    });
}

bool DailyExpenses::remove(int cash, qint64 id)
{
    // With no row chosen the answer is false even when the shift is closed, because this comes
    // before the shift check.
    if (id == 0)
        return false;
    return m_logon.action([&] {
        // a closed shift's expenses are its printed closing: they stay as they are
        cashshift::holdOpenShift<ExpenseRefused>(m_logon, expensesmsg::cashClosed, cash);
        return m_logon.exec(QStringLiteral("delete from desploja where id = ? and caixa = ?"), {id, cash}) > 0;
    });
}

void DailyExpenses::leave(int cash, const QString& terminal)
{
    const std::optional<int> t = readInt(terminal);
    if (cash == 0 || !t)
        return;
    // Limited to one station, so zero rows of the others in the same shift stay. confirm() adds
    // none of these, as it refuses an amount of zero.
    m_logon.exec(QStringLiteral("delete from desploja where valor = 0 and caixa = ? and terminal = ?"), {cash, *t});
}
