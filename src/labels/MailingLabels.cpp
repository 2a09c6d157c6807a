/*
 * Selects customers for address labels and keeps the two layout settings. The settings are stored
 * as typed text and turned into usable numbers only by labelHeight() and topMargin(). labels()
 * builds one query from the chosen filter, reports progress for each customer and returns the
 * trimmed-down label rows.
 */
#include "labels/MailingLabels.h"
#include "core/WholeNumber.h"

#include "core/uMensagem.h"
#include "platform/LineFile.h"
#include "platform/StationPaths.h"

#include <optional>

namespace {

int wholeWithin(const QString& typed, int low, int high, int fallback)
{
    const std::optional<int> n = readInt(typed);
    // A value outside the range is replaced by the fallback, not moved to the nearest limit: a
    // height of 0 becomes 95, not 1.
    return (n && *n >= low && *n <= high) ? *n : fallback;
}

} // namespace

MailingSettings MailingLabels::settings()
{
    MailingSettings s;
    std::optional<LineFile> file;
    try {
        file = LineFile::load(station::path(kSettingsFile));
    } catch (const std::exception&) {
    }
    if (file) {
        if (file->count() > 0)
            s.height = file->line(0);
        // Checked separately from the height, so a file of one line still supplies that height and
        // keeps the default margin.
        if (file->count() > 1)
            s.margin = file->line(1);
    }
    return s;
}

void MailingLabels::saveSettings(const QString& height, const QString& margin)
{
    LineFile::save(station::pathForWriting(kSettingsFile), {TrimText(height), TrimText(margin)});
}

int MailingLabels::labelHeight(const QString& typed)
{
    return wholeWithin(typed, 1, 1000, 95);
}

int MailingLabels::topMargin(const QString& typed)
{
    return wholeWithin(typed, 0, 100, 7);
}

int MailingLabels::filterValue(const QString& typed)
{
    const std::optional<int> n = readInt(typed);
    return n ? *n : 0;
}

RowSet MailingLabels::labels(TLogon& logon, Filter filter, int value, const std::function<void(int, int)>& row)
{
    QString sql = QStringLiteral("select NOME, ENDERECO, CIDADE, ESTADO, CEP from clientes");
    Params params;
    if (filter == Filter::Code) {
        // The value is bound as a parameter, in step with the placeholder; the All filter adds
        // neither and ignores it.
        sql += QStringLiteral(" where CODIGO = ?");
        params.append(value);
    } else if (filter == Filter::BirthMonth) {
        sql += QStringLiteral(" where extract(month from NASC) = ?");
        params.append(value);
    }
    sql += QStringLiteral(" order by nome ");
    RowSet customers = logon.run(sql, params);
    std::vector<QVariantList> rows;
    const int count = customers.size();
    for (int at = 1; customers.next(); ++at) {
        // Called before the blank-name test, so progress still reaches the full count when
        // customers are skipped.
        if (row)
            row(at, count);
        if (TrimText(customers.text(u"NOME")).isEmpty())
            continue;
        rows.push_back({customers.text(u"NOME").left(25), customers.text(u"ENDERECO").left(25),
                        customers.text(u"CIDADE").left(15), customers.text(u"ESTADO").left(3),
                        customers.text(u"CEP").left(14)});
    }
    return RowSet({QStringLiteral("Nome"), QStringLiteral("Historico"), QStringLiteral("Classe"),
                   QStringLiteral("Unidade"), QStringLiteral("Duplicata")},
                  std::move(rows));
}
