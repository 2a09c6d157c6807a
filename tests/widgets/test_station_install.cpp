// A new station's installation: the settings files the printer settings window
// writes when it is confirmed as it opens, every printout in the preview until
// the printers are chosen, and the restaurant's name, address, city and state,
// asked once and printed on the headers.
#include "ScriptedDialogs.h"
#include "TestStation.h"
#include "app/StationInstall.h"
#include "tabs/TabVoucher.h"
#include "core/Globals.h"
#include "upkeep/NewDatabase.h"
#include "platform/StationPaths.h"
#include "printing/RoutePrintout.h"
#include "printing/SetComSettings.h"
#include "printing/UnitSetCom.h"
#include "sales/CounterReports.h"
#include "shell/Credentials.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>

namespace {

// The order matters: `settingsBytes` reads the files in this order, and the failure messages use
// the same index to name the file that differs.
const char* const kFiles[] = {SetComSettings::kSetupFile, SetComSettings::kPortsFile, SetComSettings::kFontFile,
                              SetComSettings::kJoinFile, SetComSettings::kMessageFile};

// The five files' bytes; an empty entry for a file that is not there.
QList<QByteArray> settingsBytes()
{
    // `station::path` resolves against the current station, so this has to run while the
    // `TestStation` whose files are wanted is still alive.
    QList<QByteArray> all;
    for (const char* name : kFiles) {
        QFile f(station::path(QString::fromLatin1(name)));
        // A file that cannot be opened still takes its place in the list, which keeps the
        // positions in step with `kFiles`.
        all << (f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray());
    }
    return all;
}

// The files of a station where `before` was written, then the settings window
// opened and confirmed at once.
QList<QByteArray> writtenByTheWindow(const std::function<void(TestStation&)>& before)
{
    // The station lives only inside this function. The bytes returned at the end are read before
    // it is destroyed, so the caller receives content and not paths.
    TestStation st(false);
    ScriptedDialogs d;
    // Has to run before the window is built, so that the window opens on the files the station
    // already had.
    before(st);
    TFormSetCom w;
    w.confirm();
    EXPECT_TRUE(d.errors.isEmpty());
    return settingsBytes();
}

// The counterpart of `writtenByTheWindow`: the same preparation on a station of its own, but the
// files are written with no window involved. The two results can then be compared byte for byte.
QList<QByteArray> writtenByTheInstallation(const std::function<void(TestStation&)>& before)
{
    TestStation st(false);
    before(st);
    EXPECT_TRUE(install::writeStationSettings());
    return settingsBytes();
}

} // namespace

TEST(StationInstall, SettingsFilesAreThoseTheWindowWritesWhenConfirmedAsItOpens)
{
    // Two starting points: a station with nothing, and one that already has fonts and ports. The
    // second has only two ports where the default file has six, so both ways of writing must treat
    // a short file alike.
    const std::vector<std::pair<const char*, std::function<void(TestStation&)>>> stations = {
        {"no file", [](TestStation&) {}},
        {"fonts and ports of an older station", [](TestStation& st) {
             st.writeFile(QString::fromLatin1(SetComSettings::kFontFile), {"16", "26"});
             st.writeFile(QString::fromLatin1(SetComSettings::kPortsFile), {"COM2", "LPT2"});
         }},
    };
    for (const auto& [name, before] : stations) {
        SCOPED_TRACE(name);
        // Each call builds a separate station, so the installation does not start from files the
        // window has just written.
        const QList<QByteArray> window = writtenByTheWindow(before);
        const QList<QByteArray> installed = writtenByTheInstallation(before);
        // The loop indexes both lists with one counter, so a difference in size has to stop the
        // test here.
        ASSERT_EQ(window.size(), installed.size());
        for (int i = 0; i < window.size(); ++i) {
            // Two missing files would both read as empty and count as equal. This check makes sure
            // that there is something to compare.
            EXPECT_FALSE(installed[i].isEmpty()) << kFiles[i];
            EXPECT_EQ(installed[i], window[i]) << kFiles[i];
        }
    }

    // The defaults: every slot on the video, the ports LPT1.
    TestStation st(false);
    ASSERT_TRUE(install::writeStationSettings());
    const QStringList setup = st.readFile(QString::fromLatin1(SetComSettings::kSetupFile));
    // Asserted before the lines are read by index, since the highest index used below is 19.
    ASSERT_EQ(setup.size(), SetComSettings::kSetupLineCount);
    // Positions counted from zero in the setup file, the ones that hold where a printout goes.
    for (int line : {12, 13, 14, 15, 18, 19})
        EXPECT_EQ(setup[line], "VI - Video (Visualiza)") << line;
    EXPECT_EQ(st.readFile(QString::fromLatin1(SetComSettings::kPortsFile)), QStringList(6, "LPT1"));

    // A station whose printers are set keeps its settings.
    QStringList chosen = setup;
    // One changed destination is enough for the station to count as configured: the call then
    // returns false and the file stays as it was.
    chosen[15] = "Termica Caixa";
    st.writeFile(QString::fromLatin1(SetComSettings::kSetupFile), chosen);
    EXPECT_FALSE(install::writeStationSettings());
    EXPECT_EQ(st.readFile(QString::fromLatin1(SetComSettings::kSetupFile)), chosen);
}

// Until the printers are chosen every printout shows in the preview, whether a
// printer is installed or not: none goes to a printer the user did not choose.
TEST(StationInstall, EveryPrintoutOfANewStationShowsInThePreview)
{
    TestStation st(false);
    // The routing below reads the settings written here, so this has to come first.
    ASSERT_TRUE(install::writeStationSettings());
    Printout text;
    text.lines << "CUPOM DE TESTE";
    // Goes through the slots by number, so a slot added to the count is covered without a change
    // here.
    for (int i = 0; i < kPrinterSlotCount; ++i) {
        const auto slot = PrinterSlot(i);
        for (const bool trim : {true, false}) {
            // A new script on each pass, so that exactly one preview window is expected each time
            // and not a growing list.
            ScriptedDialogs d;
            RouteOptions options;
            // The option is set just for the kitchen slots, as `isKitchen` sorts them.
            options.monitorTest = SetComSettings::isKitchen(slot);
            options.controlByte = true;
            options.trimKeywords = trim;
            EXPECT_EQ(RoutePrintout(text, slot, options), RouteResult::Previewed) << i;
            EXPECT_EQ(d.windowsShown, QStringList{"TFormVisao"}) << i;
            EXPECT_TRUE(d.errors.isEmpty()) << i;
        }
    }
    ScriptedDialogs d;
    // Delivery printouts are sent through a function of their own, which the loop over the slots
    // does not reach, so it is checked separately.
    EXPECT_EQ(RouteDeliveryPrintout(text), RouteResult::Previewed);
    EXPECT_EQ(d.windowsShown, QStringList{"TFormVisao"});
    EXPECT_TRUE(d.messages.empty());
}

TEST(StationInstall, CompanyIsAskedForWhatTheOptionsDidNotGive)
{
    // `typed` is the whole keyboard input, one answer a line, in the order name, address, city,
    // state. An empty `company` means that the installation must give up.
    struct Case {
        const char* name;
        QStringList arguments;
        QString typed;
        std::optional<newdb::Company> company;
        QStringList said;   // texts the dialogue must hold
    };
    auto company = [](const char* n, const char* a, const char* c, const char* s) {
        return std::optional<newdb::Company>(newdb::Company{QString::fromUtf8(n), QString::fromUtf8(a),
                                                           QString::fromUtf8(c), QString::fromUtf8(s)});
    };
    // One character over the limit of 40 for the name and the address, and well over the 20
    // allowed for the city.
    const QString longName(41, QLatin1Char('A'));
    // A wrong typed value is asked again, while a wrong option ends the questions with no company.
    // In the case with wrong values the input runs: name too long, "Bar", address too long, "Rua
    // 1", a city of 27 characters, "Santos", then three refused states before "sp". Only the name
    // is required; blank answers or the end of the input leave the rest empty.
    const std::vector<Case> cases = {
        {"all typed, in capitals", {}, "Cantina d'Ávila\n  Rua das Flores, 12 \nSão Vicente\nsp\n",
         company("CANTINA D'ÁVILA", "RUA DAS FLORES, 12", "SÃO VICENTE", "SP"), {"Nome do restaurante", "Estado"}},
        {"all given", {"--empresa", "Bar do Zé", "--endereco=Av. Brasil 1", "--cidade", "Rio", "--estado", "rj"}, "",
         company("BAR DO ZÉ", "AV. BRASIL 1", "RIO", "RJ"), {}},
        {"the name given, the rest left blank", {"--empresa", "Bar"}, "\n\n\n", company("BAR", "", "", ""), {"Cidade"}},
        {"the input ends after the name", {}, "Bar\n", company("BAR", "", "", ""), {}},
        {"a blank name is asked again", {}, "\n   \nBar\n\n\n\n", company("BAR", "", "", ""), {"obrigatório"}},
        {"wrong values are asked again", {},
         QStringLiteral("%1\nBar\n%2\nRua 1\nCidade de nome longo demais\nSantos\nXX\n'; drop table empresa; --\n"
                        "Bar 😀\nsp\n").arg(longName, longName),
         company("BAR", "RUA 1", "SANTOS", "SP"), {"no máximo 40", "no máximo 20", "unidade da federação"}},
        {"characters the database cannot store", {}, "Bar 😀\nBar\n\n\n\n", company("BAR", "", "", ""),
         {"não guarda"}},
        {"SQL in a name is a name", {}, "'; DELETE FROM EMPRESA; --\n\n\n\n",
         company("'; DELETE FROM EMPRESA; --", "", "", ""), {}},
        {"no name and no input", {}, "", std::nullopt, {"--empresa"}},
        {"a wrong option", {"--empresa", "Bar", "--estado", "São Paulo"}, "", std::nullopt, {"unidade da federação"}},
        {"an option too long", {"--cidade", longName}, "Bar\n\n\n", std::nullopt, {"no máximo 20"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const install::Options options = install::parseArguments(QStringList{"sabrel22-instalar"} + c.arguments);
        // Parsing succeeds even for the cases with a wrong state or a city that is too long. Their
        // values are judged later, in `askCompany`.
        ASSERT_TRUE(options.error.isEmpty()) << options.error.toStdString();
        // The stream needs a string it may modify, and the case is const, so it reads from a copy.
        QString typed = c.typed;
        QString said;
        QTextStream in(&typed, QIODevice::ReadOnly);
        QTextStream out(&said, QIODevice::WriteOnly);
        const std::optional<newdb::Company> got = install::askCompany(options, in, out);
        out.flush();
        // Stops the test when one side has a company and the other has none, so that the
        // comparisons below never read an empty optional.
        ASSERT_EQ(got.has_value(), c.company.has_value()) << said.toStdString();
        if (got) {
            EXPECT_EQ(got->name, c.company->name);
            EXPECT_EQ(got->address, c.company->address);
            EXPECT_EQ(got->city, c.company->city);
            EXPECT_EQ(got->state, c.company->state);
        }
        for (const QString& text : c.said)
            EXPECT_TRUE(said.contains(text)) << text.toStdString() << " in: " << said.toStdString();
        if (c.arguments.size() == 8) {
            EXPECT_TRUE(said.isEmpty()) << said.toStdString();   // nothing asked
        }
    }

    // An argument without an option name is the database. The state stays as typed, and being
    // optional it can be told apart from one that was not given.
    const install::Options database = install::parseArguments({"sabrel22-instalar", "--estado", "SP", "10.0.0.2:/db/X.FDB"});
    EXPECT_EQ(database.database, "10.0.0.2:/db/X.FDB");
    EXPECT_EQ(database.state, std::optional<QString>("SP"));
    // Three errors caught while parsing: an unknown option, a second database, and an option with
    // no value after it.
    EXPECT_FALSE(install::parseArguments({"sabrel22-instalar", "--cor", "azul"}).error.isEmpty());
    EXPECT_FALSE(install::parseArguments({"sabrel22-instalar", "a.fdb", "b.fdb"}).error.isEmpty());
    EXPECT_FALSE(install::parseArguments({"sabrel22-instalar", "--empresa"}).error.isEmpty());
    // Putting a copy back: the copy, then the database; nothing else with it.
    const install::Options restore =
        install::parseArguments({"sabrel22-instalar", "--restaurar-copia", "/db/X-antes.fbk", "10.0.0.2:/db/X.FDB"});
    EXPECT_TRUE(restore.error.isEmpty()) << restore.error.toStdString();
    EXPECT_EQ(restore.restoreCopy, "/db/X-antes.fbk");
    EXPECT_EQ(restore.database, "10.0.0.2:/db/X.FDB");
    // Restoring needs the name of the copy, and cannot be combined with recalculating totals or
    // with the company's data.
    EXPECT_FALSE(install::parseArguments({"sabrel22-instalar", "--restaurar-copia"}).error.isEmpty());
    EXPECT_FALSE(install::parseArguments({"sabrel22-instalar", "--restaurar-copia", "a.fbk", "--recalcular-totais"})
                     .error.isEmpty());
    EXPECT_FALSE(install::parseArguments({"sabrel22-instalar", "--restaurar-copia", "a.fbk", "--empresa", "X"})
                     .error.isEmpty());
}

// What the installation was given heads the receipts and reports from the first
// login on; the options of a later run replace what they name.
TEST(StationInstall, TheCompanyPrintsOnTheHeaders)
{
    TestStation st(false);
    QTemporaryDir dir;
    // `logon` is declared after `dir` and so is destroyed before it, while the folder holding the
    // database still exists.
    const QString db = dir.filePath("NOVA.FDB");
    newdb::createInstallation(db, {"CANTINA DO PORTO", "RUA DAS FLORES, 12", "SANTOS", "SP"});
    TLogon logon;
    ASSERT_TRUE(logon.connectTo(db));
    // Used twice, because the headers print what a login loaded. A failed assertion in here leaves
    // the lambda only, and the test goes on.
    auto login = [&] {
        LoginSession session(logon);
        ASSERT_EQ(session.confirm(QString::fromLatin1(newdb::kSupervisorName), QString::fromLatin1(newdb::kSupervisorPassword)),
                  LoginSession::Outcome::Accepted);
    };
    login();
    const Printout voucher = tabs::voucherHead("RECIBO");
    EXPECT_EQ(voucher.lines.mid(1, 3), (QStringList{"CANTINA DO PORTO", "RUA DAS FLORES, 12", "SANTOS  -  SP"}));
    const CompanyHeader header = CompanyHeader::fromGlobals();
    EXPECT_EQ(header.name, "CANTINA DO PORTO");
    // Joined so that one comparison covers both fields: "SANTOS" and "SP" give "SANTOSSP".
    EXPECT_EQ(header.city + header.state, "SANTOSSP");

    // Only the city is named, in mixed case. The header must then show it in capitals, with the
    // name, address and state as they were.
    install::Options later = install::parseArguments({"sabrel22-instalar", "--cidade", "Guarujá"});
    ASSERT_TRUE(install::wrongOption(later).isEmpty());
    install::updateCompany(logon, later);
    // The change goes to the database, so the login is repeated before the header is read again.
    login();
    EXPECT_EQ(tabs::voucherHead("RECIBO").lines.mid(1, 3), (QStringList{"CANTINA DO PORTO", "RUA DAS FLORES, 12", "GUARUJÁ  -  SP"}));
}
