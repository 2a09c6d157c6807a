/*
 * Turns a fixed query into a semicolon-separated file. rows() runs the query, lines() formats the
 * result in memory and save() writes it; write() chains the three. They are separate so that a
 * caller can run the query elsewhere or stop before the file is touched.
 */
#include "exchange/CsvExport.h"

#include "reports/FieldText.h"
#include "core/SpreadsheetCell.h"
#include "platform/LineFile.h"
#include "platform/StationPaths.h"

namespace csvtext {
QString written(const QString& path)
{
    return QStringLiteral("Arquivo gravado com Sucesso\n") + path + QStringLiteral("\nDeseja Visualizar?");
}
} // namespace csvtext

namespace {

// Each list's query and file, in the order of CsvExport::List.
struct ListFile {
    const char* sql;
    const char* file;
};
// sql() and fileName() index this table by the enum's integer value. The header line takes its
// names from the query's result, so an alias such as "grupo" is what the file shows.
constexpr ListFile kLists[] = {
    {"select codigo,nome,valor,classe as grupo,unidade,custo,medio from produtos order by codigo",
     "c:\\Miltrex\\listproduto.csv"},
    {"select codigo,nome,cidade,estado,cep,fone,fax,estadual,cnpj from fornecedor order by codigo",
     "c:\\Miltrex\\listFornecedor.csv"},
    {"select codigo,nome,cidade,estado,cep,fone,fax,vededor,nasc,rg,cpf from clientes order by codigo",
     "c:\\Miltrex\\listClientes.csv"},
};

} // namespace

QString CsvExport::sql(List list)
{
    return QString::fromLatin1(kLists[int(list)].sql);
}

QString CsvExport::fileName(List list)
{
    return QString::fromLatin1(kLists[int(list)].file);
}

QString CsvExport::line(const QStringList& values)
{
    QString l;
    // The separator also follows the last value: "7" and "Mel" give "7;Mel;". An empty list gives
    // an empty line.
    for (const QString& v : values) {
        l += spreadsheetCell(v);
        l += QLatin1Char(';');
    }
    return l;
}

QStringList CsvExport::lines(const RowSet& rows, const std::function<void(int, int)>& progress)
{
    QStringList out;
    // One more than the rows, for the header; a query without rows still gives a file with that
    // line.
    out.reserve(rows.size() + 1);
    QStringList header;
    for (const QString& c : rows.columns())
        if (!c.isEmpty())
            header << c;
    out << line(header);
    const int columns = int(rows.columns().size());
    QStringList values;
    for (int r = 0; r < rows.size(); ++r) {
        values.clear();
        const QVariantList& row = rows.row(r);
        for (int c = 0; c < columns; ++c)
            values << finance::fieldText(row.at(c));
        out << line(values);
        // Counts from 1, so the last call has both numbers equal; with no rows it is not called.
        if (progress)
            progress(r + 1, rows.size());
    }
    return out;
}

CsvExport::Written CsvExport::write(List list, const std::function<void(int, int)>& progress)
{
    return save(list, lines(rows(list), progress));
}

RowSet CsvExport::rows(List list)
{
    return m_logon.run(sql(list));
}

CsvExport::Written CsvExport::save(List list, const QStringList& lines)
{
    Written w;
    w.lines = lines;
    // The table's path is the nominal one; the path returned here is the one written and handed
    // back to the caller.
    w.path = station::pathForWriting(fileName(list));
    LineFile::save(w.path, w.lines);
    return w;
}
