/*
 * Finds, adds and updates CLIENTES rows by customer code. Several rows may share a code: reading
 * takes one of them, while both saves write to every one. The two saves differ in the columns they
 * write and in how they cut the texts.
 */
#include "delivery/DeliveryCustomer.h"

#include "db/NewRecord.h"
#include "db/UnitLogon.h"

bool DeliveryCustomers::addByTelephone(qint64 phone)
{
    return newrecord::insert(m_logon, {"CLIENTES", "CODIGO", phone},
                             QStringLiteral("insert into CLIENTES (ID, CODIGO) values (GEN_ID(CLIENTE,1), ?)"), {phone});
}

std::optional<DeliveryCustomerData> DeliveryCustomers::read(qint64 code)
{
    // Ordering by ID makes the choice repeatable: among rows with the same code, the lowest ID is
    // read.
    RowSet rs = m_logon.run(QStringLiteral("select first 1 CODIGO, NOME, ENDERECO, CENDERECO, CIDADE, ESTADO, REF, FAX, FONE, "
                                           "DDD, CEP from CLIENTES where CODIGO = ? order by ID"), {code});
    if (!rs.next())
        return std::nullopt;
    DeliveryCustomerData d{rs.integer(u"CODIGO"), rs.text(u"NOME"), rs.text(u"ENDERECO"), rs.text(u"CENDERECO"),
                           rs.text(u"CIDADE"), rs.text(u"ESTADO"), rs.text(u"REF"), rs.text(u"FAX"),
                           rs.text(u"FONE"), std::nullopt, rs.text(u"CEP")};
    // A null area code stays nullopt, distinct from a stored 0.
    if (!rs.isNull(u"DDD"))
        d.ddd = int(rs.integer(u"DDD"));
    return d;
}

void DeliveryCustomers::save(const DeliveryCustomerData& d)
{
    // FAX, FONE, DDD and CEP are left as they are.
    m_logon.run(QStringLiteral("update CLIENTES set NOME = ?, ENDERECO = ?, CENDERECO = ?, CIDADE = ?, REF = ?, "
                               "ESTADO = ? where CODIGO = ?"),
                {d.nome, d.endereco, d.bairro, d.cidade, d.ref.left(39), d.estado.left(2), d.codigo});
}

void DeliveryCustomers::saveWithAreaCode(const DeliveryCustomerData& d)
{
    // An area code without a value is bound as null and so clears DDD in each row of the code.
    m_logon.run(QStringLiteral("update CLIENTES set NOME = ?, ENDERECO = ?, CENDERECO = ?, CIDADE = ?, REF = ?, "
                               "ESTADO = ?, DDD = ?, CEP = ? where CODIGO = ?"),
                {d.nome.left(40), d.endereco.left(50), d.bairro.left(50), d.cidade.left(20), d.ref.left(50),
                 d.estado.left(2), d.ddd ? QVariant(*d.ddd) : QVariant(), d.cep.left(9), d.codigo});
}
