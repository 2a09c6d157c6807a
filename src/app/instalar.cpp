// Prepares a station: its folders, the settings files of its printers and, when
// it has none yet, a new database holding the full schema, the rows an
// installation needs and the restaurant's name, address, city and state.
// The options are in app/StationInstall.h (sabrel22-instalar --ajuda).
#include "app/StationInstall.h"
#include "upkeep/CopyRestore.h"
#include "db/DbError.h"
#include "db/FirebirdSession.h"
#include "db/UnitLogon.h"
#include "platform/FirebirdEnv.h"
#include "platform/StationPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <mutex>
#include <unistd.h>

namespace {

QString header(const newdb::Company& c)
{
    QString text = c.name;
    if (!c.address.isEmpty())
        text += QStringLiteral(", ") + c.address;
    if (!c.city.isEmpty())
        text += QStringLiteral(", ") + c.city;
    if (!c.state.isEmpty())
        text += QStringLiteral(" - ") + c.state;
    return text;
}

// Putting a copy back (--restaurar-copia). Its lines and its report go out through
// descriptors of their own: while the engine in this process restores a station's
// file it sends the standard output to nowhere (it would ask there for a copy's next
// volume), and the waits it tells meanwhile still reach the person at the station.
// The report is out before the record of the restore goes.
int restore(const QString& database, const install::Options& options)
{
    QFile out, err;
    out.open(::dup(STDOUT_FILENO), QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle);
    err.open(::dup(STDERR_FILENO), QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle);
    std::mutex guard;   // the waits are told from a thread of their own
    const auto write = [&](QFile& to, const QString& text) {
        const std::lock_guard<std::mutex> hold(guard);
        to.write((text + QLatin1Char('\n')).toUtf8());
    };
    const dbcopy::Restored r = dbcopy::restoreCopy(
        database, options.restoreCopy, [&](const QString& step) { write(out, step); },
        [&](const dbcopy::Restored& report) {
            if (report.done)
                write(out, report.text);
            else
                write(err, report.changed ? QStringLiteral("Erro ao restaurar a cópia: %1").arg(report.text)
                                          : report.text);
        },
        options.takeOver);
    endFirebirdInThisProcess();
    return r.done ? 0 : 1;
}

} // namespace

int main(int argc, char* argv[])
{
    prepareFirebirdEnvironment();
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const install::Options options = install::parseArguments(app.arguments());
    if (options.help) {
        out << install::usage();
        return 0;
    }
    if (!options.error.isEmpty()) {
        err << options.error << Qt::endl << install::usage();
        return 2;
    }

    try {
        QDir().mkpath(station::programFolder());
        if (install::writeStationSettings())
            out << QStringLiteral("Configuração das impressoras gravada: todas as impressões no visualizador, "
                                  "até que as impressoras sejam escolhidas em \"Configura Impr. Comanda\".")
                << Qt::endl;
    } catch (const std::exception& e) {
        err << QString::fromUtf8(e.what()) << Qt::endl;
        return 1;
    }

    // Named once the settings made the station's folders: "vavoz" and "Vavoz" are one.
    const bool local = options.database.isEmpty();
    const QString database = local ? TLogon::databaseNameFor(QString()) : options.database;
    // Putting a copy back looks at the database itself, with nothing of this
    // process attached to it: an attachment here would be one more station.
    if (!options.restoreCopy.isEmpty())
        return restore(database, options);

    // A server's database exists when it can be attached.
    TLogon logon;
    bool exists = false;
    if (local) {
        QDir().mkpath(QFileInfo(database).absolutePath());
        exists = QFileInfo::exists(database);
    } else {
        exists = logon.connectTo(database);
    }

    if (options.recalculateTotals) {
        if (!exists) {
            err << QStringLiteral("Banco de dados não encontrado: %1").arg(database) << Qt::endl;
            return 1;
        }
        if (!logon.isOpen() && !logon.connectTo(database)) {
            err << QStringLiteral("Erro ao abrir o banco de dados %1: %2").arg(database, logon.lastError()) << Qt::endl;
            return 1;
        }
        try {
            out << install::recalculateTotals(logon);
        } catch (const DbError& e) {
            err << QStringLiteral("Erro ao recalcular os totais do estoque: %1").arg(e.message()) << Qt::endl;
            return 1;
        }
        return 0;
    }

    if (exists) {
        if (options.any()) {
            if (const QString wrong = install::wrongOption(options); !wrong.isEmpty()) {
                err << wrong << Qt::endl;
                return 2;
            }
            if (!logon.isOpen() && !logon.connectTo(database)) {
                err << QStringLiteral("Erro ao abrir o banco de dados %1: %2").arg(database, logon.lastError()) << Qt::endl;
                return 1;
            }
            try {
                install::updateCompany(logon, options);
            } catch (const DbError& e) {
                err << QStringLiteral("Erro ao gravar os dados da empresa: %1").arg(e.message()) << Qt::endl;
                return 1;
            }
            out << QStringLiteral("Dados da empresa gravados.") << Qt::endl;
        }
        out << QStringLiteral("Estação pronta: %1").arg(station::root()) << Qt::endl;
        return 0;
    }

    QTextStream in(stdin);
    // Answers that come from a pipe are written out, so the questions read as a dialogue.
    const bool echo = !isatty(STDIN_FILENO);
    const std::optional<newdb::Company> company = install::askCompany(options, in, out, echo);
    if (!company)
        return 2;
    try {
        newdb::createInstallation(database, *company);
    } catch (const std::exception& e) {
        err << QStringLiteral("Erro ao criar o banco de dados: %1").arg(QString::fromUtf8(e.what())) << Qt::endl;
        return 1;
    }
    out << QStringLiteral("Banco de dados criado: %1").arg(database) << Qt::endl
        << QStringLiteral("Empresa: %1").arg(header(*company)) << Qt::endl
        << QStringLiteral("Usuário %1, senha %2").arg(QString::fromLatin1(newdb::kSupervisorName),
                                                       QString::fromLatin1(newdb::kSupervisorPassword))
        << Qt::endl;
    return 0;
}
