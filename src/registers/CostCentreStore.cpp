/*
 * Lists, finds, registers, renames and deletes the cost centres of CENTROCUSTO. Typed codes pass
 * through confirmedCode before a write, which turns whatever is not a positive whole number into
 * 0. confirm then chooses between rename and insert by comparing the typed code with the one
 * proposed for a new centre.
 */
#include "registers/CostCentreStore.h"
#include "core/WholeNumber.h"

#include "core/uMensagem.h"
#include "core/uMensagemWindow.h"
#include "db/NewRecord.h"
#include "db/RowSet.h"
#include "registers/ProductRules.h"
#include "registers/RegisterCommon.h"
#include "registers/RegisterSql.h"

std::vector<CostCentre> CostCentreStore::list()
{
    std::vector<CostCentre> v;
    RowSet rs = m_logon.run(QStringLiteral("select * from CentroCusto order by codigo"));
    while (rs.next())
        v.push_back({rs.integer(u"ID"), rs.integer(u"CODIGO"), rs.text(u"NOME")});
    return v;
}

std::optional<CostCentre> CostCentreStore::find(int code)
{
    RowSet rs = m_logon.run(QStringLiteral("Select First 1 * from CentroCusto where codigo = ?"), {code});
    if (rs.next())
        return CostCentre{rs.integer(u"ID"), rs.integer(u"CODIGO"), rs.text(u"NOME")};
    return std::nullopt;
}

int CostCentreStore::nextCode()
{
    // Reads the top code without reserving it, so two stations can be given the same number;
    // confirm settles that when it inserts.
    return int(integerOf(m_logon.scalar(QStringLiteral("Select First 1 codigo from CentroCusto order by codigo desc")))) + 1;
}

int CostCentreStore::confirmedCode(const QString& typed)
{
    const auto code = readInt(typed);
    return code && *code > 0 ? *code : 0;
}

bool CostCentreStore::confirm(const QString& typedCode, const QString& name, qint64 proposed)
{
    const int code = confirmedCode(typedCode);
    if (code == 0)
        return false;
    // With 7 proposed, typing 7 goes straight to the insert. Typing 5 instead looks for centre 5
    // first, renames it if found and inserts it otherwise. With proposed 0 the lookup always comes
    // first.
    const bool startedAsNew = proposed != 0 && code == proposed;
    const QString trimmedName = TrimText(name);
    registers::action(m_logon, [&] {
        // A centre shown (or a code typed that has one) is renamed; a new one is only
        // inserted, never written over a centre another station registered meanwhile.
        if (!startedAsNew) {
            if (const auto found = find(code)) {
                m_logon.run(QStringLiteral("update CentroCusto set codigo = ?,\nnOME = ? where id = ?"),
                            {code, trimmedName, found->id});
                // Leaves only the lambda: the action ends normally and confirm still returns true.
                return;
            }
        }
        if (!newrecord::insert(m_logon, {"CENTROCUSTO", "CODIGO", code},
                               QStringLiteral("insert into CentroCusto (id,Codigo,Nome) Values (GEN_ID(CentroCusto,1),?,?)"),
                               {code, trimmedName}))
            throw EntryError(product::text::codeTaken);
    });
    return true;
}

bool CostCentreStore::remove(const QString& typedCode)
{
    // The question comes before the code is checked, so the user is asked even when the box holds
    // no usable code.
    if (ShowMessageWindow(QStringLiteral("ATENÇÃO"), costCentreText::askDelete, QStringLiteral("2"), QStringLiteral("1"))
        != QLatin1String("S"))
        return false;
    const int code = confirmedCode(typedCode);
    if (code == 0)
        return false;
    m_logon.run(QStringLiteral("delete from CentroCusto where codigo = ?"), {code});
    return true;
}
