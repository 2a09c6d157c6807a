/*
 * Turns what is typed in the entry row of a tab into values a sale can use, and reads the product,
 * its complements and the waiter from the database. The free functions clean text without touching
 * the database; the ItemEntry methods each run a statement through the shared logon and keep
 * nothing between calls. A typed code should pass through normaliseProductCode before findProduct,
 * which matches the code exactly as given. The ProductInfo found then feeds complementsOf, through
 * its class and its trimmed code.
 */
#include "sales/ItemEntry.h"
#include "core/WholeNumber.h"

#include "core/AmountReader.h"
#include "core/FormatFloat.h"
#include "core/uMensagem.h"
#include "db/UnitLogon.h"
#include "registers/RegisterRules.h"
#include "shell/Credentials.h"

Decimal quantityOrOne(const QString& text)
{
    const std::optional<Decimal> d = readAmount(text, AmountRules::quantity());
    // Unreadable text, zero and negative numbers all end as 1, so an item is never stored with a
    // quantity of zero or less.
    return d && *d > Decimal(0) ? *d : Decimal(1);
}

QString quantityFieldLeft(const QString& text)
{
    const std::optional<Decimal> d = readAmount(text, AmountRules::quantity());
    // The same test as quantityOrOne, so the field falls back to "1" in the cases where that
    // function would return 1.
    return d && *d > Decimal(0) ? text : QStringLiteral("1");
}

QString normaliseProductCode(const QString& typed)
{
    QString t = TrimText(StripAccents(typed));
    // The mark goes before the length test: "*123" becomes "123", three characters, and is then
    // handed to sixDigitCode. Taking at most 14 characters keeps a kit's code within the limit
    // findProduct accepts.
    if (t.startsWith(u'*'))
        t = TrimText(t.mid(1, 14));
    if (t.size() < 6)
        t = registers::sixDigitCode(t);
    return t;
}

std::optional<ProductInfo> ItemEntry::findProduct(const QString& code)
{
    if (code.size() > 14)
        return std::nullopt;   // no product code is longer
    RowSet rs = m_logon.run(QStringLiteral(
        "select first 1 codigo, nome, valor, cubagem, clas, classe, composicao, juntar, vgrande, vfamilia, vpequena "
        "from produtos where codigo = ? order by id"), {code});
    if (!rs.first())
        return std::nullopt;
    ProductInfo p;
    p.codigo = TrimText(rs.text(u"CODIGO"));
    p.nome = rs.text(u"NOME");
    p.valor = rs.decimal(u"VALOR");
    p.cubagem = rs.decimal(u"CUBAGEM");
    p.clas = TrimText(rs.text(u"CLAS"));
    p.classe = rs.integer(u"CLASSE");
    p.composicao = TrimText(rs.text(u"COMPOSICAO"));
    p.juntar = TrimText(rs.text(u"JUNTAR"));
    // One size price above zero is enough; confirming an item then puts the chosen size in front
    // of its name.
    p.hasSizes = rs.decimal(u"VGRANDE") > Decimal(0) || rs.decimal(u"VFAMILIA") > Decimal(0)
        || rs.decimal(u"VPEQUENA") > Decimal(0);
    return p;
}

std::vector<ComplementRow> ItemEntry::complementsOf(const ProductInfo& product)
{
    std::vector<ComplementRow> rows;
    RowSet rs = m_logon.run(QStringLiteral("select nome, valor from complemento where grupo = ? order by id"),
                            {product.classe});
    while (rs.next()) {
        ComplementRow r;
        // Rows start flagged "X", so a complement neither counts in the price nor is stored until
        // its flag is changed.
        r.flag = QStringLiteral("X");
        r.valor = rs.decimal(u"VALOR");
        const QString value = FormatFloat(u"0.00", r.valor);
        // The zero test is made on the formatted text, so a value that shows as 0,00 adds nothing
        // to the name, while 2.5 gives the name followed by "2,50".
        r.produto = value == QLatin1String("0,00") ? rs.text(u"NOME") : rs.text(u"NOME") + u' ' + value;
        rows.push_back(r);
    }
    const std::vector<ComplementRow> own = accompanimentsOf(product.codigo);
    rows.insert(rows.end(), own.begin(), own.end());
    return rows;
}

std::vector<ComplementRow> ItemEntry::accompanimentsOf(const QString& code)
{
    std::vector<ComplementRow> rows;
    RowSet rs = m_logon.run(QStringLiteral("select produto from acompanha where codigo = ? order by id"), {code});
    while (rs.next()) {
        ComplementRow r;
        r.flag = QStringLiteral("X");
        r.produto = rs.text(u"PRODUTO");
        rows.push_back(r);
    }
    return rows;
}

std::optional<QString> ItemEntry::waiterName(qint64 code)
{
    RowSet rs = m_logon.run(QStringLiteral("select first 1 nome from vendedor where codigo = ? order by id"), {code});
    if (!rs.first())
        return std::nullopt;
    return rs.text(u"NOME");
}

std::optional<qint64> ItemEntry::checkWaiterPassword(const QString& code, const QString& password)
{
    const std::optional<qint64> c = readWhole(code);
    if (!c || password.size() > passwords::kTypedMaxLength)
        return std::nullopt;
    // the stored password is a digest: each staff row of that code is checked against it
    RowSet rs = m_logon.run(QStringLiteral("select cep from vendedor where codigo = ?"), {*c});
    // Several staff rows may share a code, so the search goes on until one digest matches.
    while (rs.next()) {
        if (passwords::matches(password, rs.text(u"CEP")))
            return *c;
    }
    return std::nullopt;
}

void ItemEntry::setTabWaiter(const QString& tabKey, qint64 code)
{
    m_logon.run(QStringLiteral("update cabmesa set vendedor = ? where mesa = ?"), {code, tabKey});
}
