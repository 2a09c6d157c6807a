/*
 * Keeps the product groups of TIPOS and the picture file belonging to each group code. confirm
 * renames or inserts depending on whether the code is the one proposed for a new group, and
 * pictures are tied to the code, not to the row's id.
 */
#include "registers/GroupStore.h"
#include "core/WholeNumber.h"

#include "core/uMensagem.h"
#include "db/NewRecord.h"
#include "db/UnitLogon.h"
#include "platform/StationPaths.h"
#include "registers/ProductRules.h"
#include "registers/RegisterCommon.h"
#include "registers/RegisterRules.h"

namespace groups {

registers::Rows GroupStore::list()
{
    return registers::run(m_logon, QStringLiteral("select * from tipos order by nome "));
}

qint64 GroupStore::nextCode()
{
    const QVariant highest = registers::scalar(m_logon, QStringLiteral("select max(codigo) from tipos"));
    // max over an empty table is null, so the first group gets code 1. The code is only proposed;
    // another station may take it before confirm.
    return highest.isNull() ? 1 : highest.toLongLong() + 1;
}

void GroupStore::confirm(const QString& code, const QString& name, bool active, qint64 proposed)
{
    const std::optional<int> number = readInt(code);
    if (!number || *number < 1)
        throw EntryError(text::invalidCode);
    const QString flag = active ? QStringLiteral("S") : QStringLiteral("N");
    const QString n = name.left(kNameLength);
    const bool startedAsNew = proposed != 0 && *number == proposed;
    registers::action(m_logon, [&] {
        // A group shown (or a code typed that has one) is renamed; a new one is only
        // inserted, never written over a group another station registered meanwhile.
        if (!startedAsNew
            && registers::exec(m_logon, QStringLiteral("update tipos set nome = ?, ATIVO = ? where codigo = ?"),
                               {n, flag, *number}) > 0)
            return;
        if (!newrecord::insert(m_logon, {"TIPOS", "CODIGO", *number},
                               QStringLiteral("insert into tipos (id,codigo,nome,ativo) values (GEN_ID(OUTROS,1),?,?,?)"),
                               {*number, n, flag}))
            throw EntryError(product::text::codeTaken);
    });
}

bool GroupStore::remove(qint64 id)
{
    return registers::exec(m_logon, QStringLiteral("delete from tipos where id = ?"), {id}) > 0;
}

QString GroupStore::pictureName(const QString& code)
{
    const std::optional<int> number = readInt(code);
    if (!number)
        return QString();
    // The code is read as a number first, so "7" and "007" lead to the same file.
    return product::pictureFileName(QStringLiteral("G"), registers::paddedCode(*number, 6));
}

QString GroupStore::replacePicture(const QString& code, const QString& chosenFile)
{
    const QString name = pictureName(code);
    // An empty name stands for a code that is not a whole number; the message is returned, not
    // thrown, and no file is touched.
    if (name.isEmpty())
        return text::invalidCode;
    return registers::replaceButtonPicture(chosenFile, station::pathForWriting(name));
}

} // namespace groups
