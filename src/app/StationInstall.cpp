/*
 * Turns the installer's arguments into Options, checks and stores the four company values, and
 * builds the report of the stock totals. The table kFields ties each value to its question,
 * column, option and check, and wrongOption, askCompany and updateCompany all walk it, so they
 * treat the values alike. Checks and writes both go through normalised, which makes the checked
 * text the stored text. updateCompany does no checking of its own, so wrongOption has to be called
 * before it, while askCompany makes that call itself.
 */
#include "app/StationInstall.h"

#include "core/FormatFloat.h"
#include "db/LedgerTotals.h"
#include "upkeep/SchemaUpgrade.h"
#include "db/UnitLogon.h"
#include "platform/StationPaths.h"
#include "platform/Win1252.h"
#include "printing/SetComSettings.h"
#include "shell/Startup.h"

#include <QCommandLineParser>
#include <QTextStream>

namespace install {

namespace {

// The widths of the EMPRESA row's columns.
constexpr int kNameWidth = 40;
constexpr int kAddressWidth = 40;
constexpr int kCityWidth = 20;

const QStringList& states()
{
    static const QStringList list = {
        QStringLiteral("AC"), QStringLiteral("AL"), QStringLiteral("AM"), QStringLiteral("AP"), QStringLiteral("BA"),
        QStringLiteral("CE"), QStringLiteral("DF"), QStringLiteral("ES"), QStringLiteral("GO"), QStringLiteral("MA"),
        QStringLiteral("MG"), QStringLiteral("MS"), QStringLiteral("MT"), QStringLiteral("PA"), QStringLiteral("PB"),
        QStringLiteral("PE"), QStringLiteral("PI"), QStringLiteral("PR"), QStringLiteral("RJ"), QStringLiteral("RN"),
        QStringLiteral("RO"), QStringLiteral("RR"), QStringLiteral("RS"), QStringLiteral("SC"), QStringLiteral("SE"),
        QStringLiteral("SP"), QStringLiteral("TO"),
    };
    return list;
}

// What is wrong with a text for a column of `width` characters; empty when it fits.
QString checkText(const QString& what, const QString& text, int width)
{
    // The stored form is what gets measured: spaces at the ends cost nothing, and capitals can
    // lengthen a text, as "ß" becomes "SS". A tab at either end is trimmed away, while one in the
    // middle is refused below.
    const QString value = normalised(text);
    for (const QChar c : value)
        if (c.category() == QChar::Other_Control)
            return QStringLiteral("%1: caracteres de controle não são aceitos.").arg(what);
    if (!fitsWin1252(value))
        return QStringLiteral("%1: há caracteres que o banco de dados não guarda (%2).").arg(what, value);
    // Past the Windows-1252 check each QChar is one character and one byte of that code page, so
    // size() compares directly with the column width. A name of 41 letters is refused with 40 and
    // 41 in the message.
    if (value.size() > width)
        return QStringLiteral("%1: no máximo %2 caracteres (%3 informados).").arg(what).arg(width).arg(value.size());
    return QString();
}

} // namespace

QString usage()
{
    return QStringLiteral(
        "Uso: sabrel22-instalar [--empresa NOME] [--endereco ENDEREÇO] [--cidade CIDADE] [--estado UF] [BANCO]\n"
        "      sabrel22-instalar --recalcular-totais [BANCO]\n"
        "      sabrel22-instalar --restaurar-copia COPIA [BANCO] [--assumir-restauracao N]\n"
        "Prepara a estação: as pastas, os arquivos de configuração das impressoras e, quando\n"
        "não existe, o banco de dados (BANCO: um arquivo, ou \"servidor:caminho\"; sem ele, o\n"
        "banco local da estação). Um banco novo pergunta, uma vez, o que as opções não deram;\n"
        "num banco que já existe, as opções dadas substituem esses dados da empresa.\n"
        "--recalcular-totais refaz os totais do estoque a partir do movimento e lista os\n"
        "produtos cujos totais estavam diferentes.\n"
        "--restaurar-copia volta o banco à COPIA (a que a partida fez antes de atualizá-lo,\n"
        "ao lado do banco), com o programa fechado em todas as estações; o banco como estava\n"
        "fica guardado ao lado dele. --assumir-restauracao N assume a restauração que parou\n"
        "de dar sinal em outra estação (N: o número que a recusa mostra), depois de conferir\n"
        "que aquela estação está desligada.\n");
}

Options parseArguments(const QStringList& arguments)
{
    Options o;
    QCommandLineParser parser;
    // With this mode -empresa reads as --empresa; the parser would otherwise take it as a run of
    // one-letter options.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption name(QStringLiteral("empresa"), QString(), QStringLiteral("NOME"));
    const QCommandLineOption address(QStringLiteral("endereco"), QString(), QStringLiteral("ENDEREÇO"));
    const QCommandLineOption city(QStringLiteral("cidade"), QString(), QStringLiteral("CIDADE"));
    const QCommandLineOption state(QStringLiteral("estado"), QString(), QStringLiteral("UF"));
    const QCommandLineOption help(QStringList{QStringLiteral("ajuda"), QStringLiteral("help"), QStringLiteral("h")});
    const QCommandLineOption totals(QStringLiteral("recalcular-totais"));
    const QCommandLineOption restore(QStringLiteral("restaurar-copia"), QString(), QStringLiteral("COPIA"));
    const QCommandLineOption takeOver(QStringLiteral("assumir-restauracao"), QString(), QStringLiteral("N"));
    parser.addOptions({name, address, city, state, help, totals, restore, takeOver});
    parser.addPositionalArgument(QStringLiteral("banco"), QString());
    // parse() only reports a failure, where process() would print a message and end the program.
    // The error goes back in Options, with every other field still at its default.
    if (!parser.parse(arguments)) {
        o.error = parser.errorText();
        return o;
    }
    o.help = parser.isSet(help);
    o.recalculateTotals = parser.isSet(totals);
    if (parser.isSet(restore))
        o.restoreCopy = parser.value(restore);
    if (parser.isSet(takeOver))
        o.takeOver = parser.value(takeOver);
    // An option given with an empty value still counts as given. So --endereco "" keeps askCompany
    // from asking for the address and makes updateCompany blank the one stored, while a missing
    // option leaves the optional unset.
    auto take = [&](const QCommandLineOption& option, std::optional<QString>& into) {
        if (parser.isSet(option))
            into = parser.value(option);
    };
    take(name, o.name);
    take(address, o.address);
    take(city, o.city);
    take(state, o.state);
    // From here on the combinations are checked, and each check that fails overwrites the error
    // before it, so the last one is the text shown. The other fields stay filled in, so a caller
    // must look at error before using them.
    const QStringList rest = parser.positionalArguments();
    if (rest.size() > 1)
        o.error = QStringLiteral("Apenas um banco de dados: %1").arg(rest.join(QLatin1Char(' ')));
    else if (!rest.isEmpty())
        o.database = rest.first();
    // any() covers the four company values only; a database name may go with --recalcular-totais.
    if (o.recalculateTotals && o.any())
        o.error = QStringLiteral("--recalcular-totais não se combina com os dados da empresa.");
    if (!o.restoreCopy.isEmpty() && (o.any() || o.recalculateTotals))
        o.error = QStringLiteral("--restaurar-copia não se combina com outras opções.");
    if (!o.takeOver.isEmpty() && o.restoreCopy.isEmpty())
        o.error = QStringLiteral("--assumir-restauracao vai com --restaurar-copia COPIA BANCO.");
    return o;
}

QString recalculateTotals(TLogon& logon)
{
    SchemaUpgrade upgrade(logon);
    // The upgrade comes before the recalculation, which then works on the upgraded schema.
    // Whatever the upgrade left undone heads the report, ahead of the totals.
    upgrade.run();
    const std::vector<ledgertotals::Difference> differed = ledgertotals::recalculate(logon);
    QString text;
    QTextStream out(&text);
    if (!upgrade.notDone().isEmpty())
        out << startup::notDoneText(upgrade.notDone()) << Qt::endl;
    if (differed.empty()) {
        out << QStringLiteral("Totais do estoque recalculados: os de todos os produtos conferiam com o movimento.")
            << Qt::endl;
        return text;
    }
    out << QStringLiteral("Totais do estoque recalculados: %1 %2 com totais diferentes do movimento.")
               .arg(differed.size())
               .arg(differed.size() == 1 ? QStringLiteral("produto") : QStringLiteral("produtos"))
        << Qt::endl;
    // A negative width pads on the right and a positive one on the left, so texts line up at their
    // start and numbers at their end. The widths 14, 40, 16, 16, 5 and 6 must be the same in the
    // rows below. arg() pads but does not cut, which is why the product name is shortened to 40
    // first.
    out << QStringLiteral("%1 %2 %3 %4 %5 %6")
               .arg(QStringLiteral("CODIGO"), -14)
               .arg(QStringLiteral("PRODUTO"), -40)
               .arg(QStringLiteral("NOS TOTAIS"), 16)
               .arg(QStringLiteral("NO MOVIMENTO"), 16)
               .arg(QStringLiteral("MESES"), 5)
               .arg(QStringLiteral("CAIXAS"), 6)
        << Qt::endl;
    for (const ledgertotals::Difference& d : differed)
        out << QStringLiteral("%1 %2 %3 %4 %5 %6")
                   .arg(d.code, -14)
                   .arg(d.name.left(40), -40)
                   .arg(FormatFloat(u"#,##0.000", d.keptStock), 16)
                   .arg(FormatFloat(u"#,##0.000", d.rowsStock), 16)
                   .arg(d.months, 5)
                   .arg(d.shifts, 6)
            << Qt::endl;
    return text;
}

QString normalised(const QString& text)
{
    return text.trimmed().toUpper();
}

QString checkName(const QString& text)
{
    // Tested after trimming, so a name made of spaces is refused as well. The address, city and
    // state have no such test and may be blank.
    if (normalised(text).isEmpty())
        return QStringLiteral("Nome do restaurante: é obrigatório.");
    return checkText(QStringLiteral("Nome do restaurante"), text, kNameWidth);
}

QString checkAddress(const QString& text)
{
    return checkText(QStringLiteral("Endereço"), text, kAddressWidth);
}

QString checkCity(const QString& text)
{
    return checkText(QStringLiteral("Cidade"), text, kCityWidth);
}

QString checkState(const QString& text)
{
    // " sp " passes as SP and a blank passes too. A refused text is quoted as it was typed, apart
    // from the spaces at its ends.
    const QString value = normalised(text);
    if (value.isEmpty() || states().contains(value))
        return QString();
    return QStringLiteral("Estado: a sigla de uma unidade da federação (SP, RJ, MG...), não \"%1\".").arg(text.trimmed());
}

namespace {

// The four values the installation asks for: the question, the column of the
// EMPRESA row, the option that gives it, its check and where it goes.
struct Field {
    const char16_t* prompt;
    // Goes into the text of the UPDATE, since a column name cannot be a statement parameter; it
    // must stay a fixed name from this table.
    const char* column;
    // Pointers to members let one loop read the option from any Options and, through value, write
    // the result to any Company.
    std::optional<QString> Options::*given;
    QString (*check)(const QString&);
    QString newdb::Company::*value;
    // Decides what the end of the input means in askCompany: a required value stops the
    // installation, another stays blank.
    bool required;
};

// The order here is the order of the questions, and also decides which of several wrong options is
// reported first.
const Field kFields[] = {
    {u"Nome do restaurante", "EMPRESA", &Options::name, checkName, &newdb::Company::name, true},
    {u"Endereço", "ENDERECO", &Options::address, checkAddress, &newdb::Company::address, false},
    {u"Cidade", "CIDADE", &Options::city, checkCity, &newdb::Company::city, false},
    {u"Estado (UF)", "ESTADO", &Options::state, checkState, &newdb::Company::state, false},
};

} // namespace

QString wrongOption(const Options& options)
{
    for (const Field& f : kFields)
        if (const std::optional<QString>& given = options.*f.given)
            if (const QString wrong = f.check(*given); !wrong.isEmpty())
                return wrong;
    return QString();
}

std::optional<newdb::Company> askCompany(const Options& options, QTextStream& in, QTextStream& out, bool echo)
{
    // All the given options are checked before the first question, so a wrong --estado is told
    // before anybody has typed a name.
    if (const QString wrong = wrongOption(options); !wrong.isEmpty()) {
        out << wrong << Qt::endl;
        return std::nullopt;
    }
    newdb::Company company;
    for (const Field& f : kFields) {
        if (const std::optional<QString>& given = options.*f.given) {
            company.*f.value = normalised(*given);
            continue;
        }
        // Repeats one question until its answer passes the check. Each try takes a new line, so
        // with piped input "XX" and then "SP" both go to the state.
        for (;;) {
            out << QString::fromUtf16(f.prompt) << (f.required ? QString() : QStringLiteral(" (Enter: em branco)"))
                << QStringLiteral(": ") << Qt::flush;
            QString line;
            if (!in.readLineInto(&line)) {
                // Input that ends early is accepted once the name is known: a pipe holding just
                // the name leaves address, city and state blank.
                if (!f.required) {
                    // No answer came to end the question's line, so the line break is written
                    // here.
                    if (echo)
                        out << Qt::endl;
                    break;
                }
                out << Qt::endl << QStringLiteral("Nome do restaurante não informado: use --empresa NOME.") << Qt::endl;
                return std::nullopt;
            }
            if (echo)
                out << line << Qt::endl;
            if (const QString wrong = f.check(line); !wrong.isEmpty()) {
                out << wrong << Qt::endl;
                continue;
            }
            company.*f.value = normalised(line);
            break;
        }
    }
    return company;
}

void updateCompany(TLogon& logon, const Options& options)
{
    // The UPDATEs share one action, so the given values are written together. There is no WHERE,
    // as EMPRESA is treated as a table of one row; options not given leave their columns
    // untouched.
    logon.action([&] {
        for (const Field& f : kFields)
            if (const std::optional<QString>& given = options.*f.given)
                logon.run(QStringLiteral("UPDATE EMPRESA SET %1 = ?").arg(QString::fromLatin1(f.column)),
                          {normalised(*given)});
    });
}

bool writeStationSettings()
{
    // This one file decides for the whole set: when it exists nothing is written, even if another
    // settings file is missing.
    if (station::exists(QString::fromLatin1(SetComSettings::kSetupFile)))
        return false;
    SetComValues values = SetComSettings::load();
    SetComSettings::save(values);
    return true;
}

} // namespace install
