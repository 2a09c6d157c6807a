/*
 * Finds a tab by its key, creates it when asked to, and clears out tabs whose key is not a real
 * one. Creating relies on the database to settle two stations opening the same table: a failed
 * insert is followed by a search, and a row found then counts as taken up. Where the unique key is
 * missing, search and insert run inside one action instead.
 */
#include "sales/TabOpening.h"

#include "core/AmountReader.h"
#include "core/FormatFloat.h"
#include "core/uMensagem.h"
#include "db/NewRecord.h"
#include "db/UnitLogon.h"

#include <QDateTime>

Decimal tabKeyNumber(const QString& key)
{
    // Text that is no amount counts as 0, which keeps it below the delivery limit of 1,000,000.
    return readAmount(key).value_or(Decimal(0));
}

std::optional<TabHeader> TabOpening::find(const QString& key)
{
    RowSet rs = m_logon.run(QStringLiteral(
        "select first 1 me.id, me.mesa, me.vendedor, me.status, me.fechado, me.hora, me.cliente, cl.nome "
        "from cabmesa me left join clientes cl on cl.codigo = me.cliente "
        "where me.mesa = ? order by me.id"), {key});
    if (!rs.first())
        return std::nullopt;
    TabHeader h;
    h.id = rs.integer(u"ID");
    h.mesa = rs.text(u"MESA");
    h.vendedor = rs.isNull(u"VENDEDOR") ? QString() : QString::number(rs.integer(u"VENDEDOR"));
    h.status = int(rs.integer(u"STATUS"));
    h.fechado = rs.isNull(u"FECHADO") ? QString() : rs.value(u"FECHADO").toTime().toString(QStringLiteral("hh:mm:ss"));
    h.hora = rs.isNull(u"HORA") ? QString() : rs.value(u"HORA").toTime().toString(QStringLiteral("hh:mm:ss"));
    h.cliente = rs.integer(u"CLIENTE");
    h.clienteNome = rs.text(u"NOME");
    return h;
}

TabOpening::Outcome TabOpening::open(const QString& key, TabHeader* header)
{
    const QDateTime now = QDateTime::currentDateTime();
    Outcome outcome = Outcome::Created;
    const auto insert = [&] {
        m_logon.run(QStringLiteral("insert into cabmesa (id,mesa,cliente,taxa,couver,hora,data) "
                                   "values (GEN_ID(CABMESA,1),?,?,?,?,?,?)"),
                    {key, 0, QStringLiteral("N"), QStringLiteral("N"), now.time(), now.date()});
    };
    try {
        // With the unique key in place the insert goes straight in, and a second station's insert
        // fails into the handler below.
        if (newrecord::hasUniqueKey(m_logon, QStringLiteral("CABMESA"), QStringLiteral("MESA"))) {
            insert();
        } else {
            // An older database without the tab key's unique key: stations opening take
            // turns, and the later one finds the tab the earlier one opened.
            m_logon.action([&] {
                newrecord::takeTurnWithoutKey(m_logon, QStringLiteral("CABMESA"), QStringLiteral("MESA"));
                if (find(key))
                    outcome = Outcome::TakenUp;
                else
                    insert();
            });
        }
    } catch (const DbError&) {
        // another station opened it a moment ago: its tab is this one
        if (!find(key))
            throw;
        // Reached only when the row can now be read; a failure that left no tab under the key was
        // rethrown above.
        outcome = Outcome::TakenUp;
    }
    if (header) {
        // Read back from the database, so the header carries the generated id and, for a tab taken
        // up, the other station's customer and waiter.
        const std::optional<TabHeader> h = find(key);
        if (!h)
            throw DbError(QStringLiteral("A mesa %1 não foi gravada.").arg(key));
        *header = *h;
    }
    return outcome;
}

void TabOpening::dropKeylessTabs()
{
    m_logon.action([&] {
        m_logon.run(QStringLiteral("delete from CabMesa where (mesa = '') or (mesa = '.')  or (SUBSTRING(MESA FROM 1 FOR 3) = 'AVO')  "));
        m_logon.run(QStringLiteral("delete from Mesa where (mesa = '') or (mesa = '.')  or (SUBSTRING(MESA FROM 1 FOR 3) = 'AVO')  "));
    });
}
