/*
 * Runs the main window from start to exit. FormCreate upgrades the database, loads the station's
 * settings and logs the operator in; FormShow then fills the status bar and sends single-purpose
 * operators straight to their one window. After that each ribbon click goes through run, which
 * checks the right and either opens a registered window or handles a command of this window.
 * Closing passes through FormClose, which records the exit once for a logged-in operator. The
 * stages share the operator and station state in ctx, so they must run in that order.
 */
#include "shell/UnitPrincipal.h"
#include "db/DbError.h"
#include "core/Globals.h"
#include "db/Historico.h"
#include "shell/Startup.h"
#include "shell/UnSenha.h"
#include "db/UnitLogon.h"
#include "shell/WindowRegistry.h"
#include "core/uMensagem.h"
#include "core/uMensagemWindow.h"
#include "platform/LineFile.h"
#include "platform/StationPaths.h"
#include "platform/Dialogs.h"
#include "ui_UnitPrincipal.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLocale>
#include <QProgressDialog>
#include <QToolButton>
#include <memory>

namespace {
const QString kAttention = QStringLiteral("ATENÇÃO");
const QString kLoyaltyDone = QStringLiteral("     Arquivo Inicializado com Exito!     ");
const QString kBackupNotice = QStringLiteral("Utilize o Aplicativo instalado\r\njunto com o programa\r\n"
                                             "para fazer o Backup e restauração\r\nda base de dados");
const QString kExitNotRecorded = QStringLiteral("A saída não pôde ser registrada.\nDeseja sair assim mesmo?");
}

TPrincipal::TPrincipal(TLogon& logon, QWidget* parent)
    : QMainWindow(parent)
    , ui(new ::Ui::TPrincipal)
    , m_logon(logon)
{
    ui->setupUi(this);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    m_keyboardPanel = new QLabel(QStringLiteral("INS"), this);
    m_textPanel = new QLabel(QStringLiteral("Usuário:"), this);
    m_textPanel->setMinimumWidth(250);
    statusBar()->addWidget(m_keyboardPanel);
    // The stretch of 1 gives this panel the width the keyboard panel leaves free.
    statusBar()->addWidget(m_textPanel, 1);
    buildRibbon();
}

// Defined here because the header only declares the Ui type that unique_ptr has to delete.
TPrincipal::~TPrincipal() = default;

void TPrincipal::buildRibbon()
{
    for (const ribbon::Button& b : ribbon::buttons()) {
        QToolButton* button = ui->ribbonTabs->addButton(QString::fromUtf8(b.tab), QString::fromUtf8(b.group),
                                                        QString::fromUtf8(b.caption), b.picture);
        // The click handler keeps this pointer, so the entries of ribbon::buttons() must stay in
        // place as long as the window lives.
        const ribbon::Button* def = &b;
        connect(button, &QToolButton::clicked, this, [this, def] { run(*def); });
    }
}

QString TPrincipal::activeTab() const
{
    return ui->ribbonTabs->tabText(ui->ribbonTabs->currentIndex());
}

QString TPrincipal::statusText() const
{
    return m_textPanel->text();
}

// Has two ways to fail: silently at the start, where the area keeps what it shows, or with an
// exception when the user has just picked the file. In both cases the picture shown changes only
// after a successful load.
void TPrincipal::loadCentralPicture(const QString& file, bool reportErrors)
{
    QPixmap picture;
    if (!picture.load(file)) {
        if (reportErrors)
            throw std::runtime_error(QStringLiteral("O arquivo %1 não é uma imagem válida.").arg(file).toStdString());
        return;
    }
    ui->centralPicture->setPicture(picture);
}

bool TPrincipal::FormCreate()
{
    try {
        // A start that brings an older database up to date says what it does while it
        // works (waiting for another station, the copy made first, the totals' fill).
        std::unique_ptr<QProgressDialog> progress;
        QStringList notDone;
        // The callback runs on the GUI thread, so it may create and change the dialog.
        const bool upToDate = startup::bringDatabaseUpToDateOffThread(m_logon, [&](const QString& what, int percent) {
            // Created at the first report only, so a start without long steps shows no dialog.
            if (!progress) {
                progress = std::make_unique<QProgressDialog>(what, QString(), 0, 100, this);
                progress->setWindowTitle(QStringLiteral("Atualizando o banco de dados"));
                // Qt would otherwise wait some seconds before showing the dialog.
                progress->setMinimumDuration(0);
                // The user gets no button to stop an upgrade under way.
                progress->setCancelButton(nullptr);
                progress->show();
            }
            progress->setLabelText(what);
            progress->setValue(percent);
        }, &notDone);
        // The dialog goes before any message box opens; when no report came this does nothing.
        progress.reset();
        if (!upToDate)
            return false;   // the program is ending
        if (!notDone.isEmpty())
            dialogs().message(QStringLiteral("ATENÇÃO"), startup::notDoneText(notDone), QStringLiteral("1"),
                              QStringLiteral("alerta"));
        const int cadastros = ribbon::tabs().indexOf(QStringLiteral("Cadastros"));
        // indexOf gives -1 when there is no such tab, and the current one then stays.
        if (cadastros >= 0)
            ui->ribbonTabs->setCurrentIndex(cadastros);
        // An existing but unreadable terminal.ini throws here; the handler below shows the error
        // and ends the start before any login.
        ctx::station().TerminalNumber = startup::readTerminalNumber();
        QApplication::setApplicationDisplayName(QStringLiteral("Rizaroverer 20"));
        // The short date format dd/mm/yy is what every date text of the program uses.
        if (const QString picture = startup::centralPicturePath(); !picture.isEmpty())
            loadCentralPicture(picture, false);
        ctx::station().CondensedOnCode = startup::condensedOnCode();
    } catch (const std::exception& e) {
        dialogs().errorBox(QString::fromUtf8(e.what()));
        return false;
    }

    // Declared before the window that refers to it, so it is destroyed after it.
    LoginSession session(m_logon);
    TFormProtecao login(session);
    dialogs().exec(login);
    // The result code of the window is not used: an empty accepted name is what tells that nobody
    // logged in.
    ctx::op().OperatorName = login.acceptedName();
    ctx::op().OperatorIsMaster = login.acceptedMaster();
    ctx::station().CancelQueryConstant = QStringLiteral("NIl");
    m_loggedIn = !ctx::op().OperatorName.isEmpty();
    return m_loggedIn;
}

// Reads CurrentRights as the login left it, so it has to run before any supervisor prompt, which
// sets that field to 0.
TPrincipal::ShowOutcome TPrincipal::FormShow()
{
    const ctx::Operator& o = ctx::op();
    m_textPanel->setText(QStringLiteral("|   %1   |   Operador: %2   | ").arg(ctx::company().CompanyName, o.OperatorName));
    const bool supervisor = o.OperatorIsMaster == QLatin1String("S");
    // Delivery is tested before the counter: an operator with both bits, 32768 + 256 = 33024, gets
    // the delivery window. A supervisor skips both tests and stays in the main window.
    if (!supervisor && RightsBitSet(o.CurrentRights, 32768) == QLatin1String("S")) {
        m_loggedIn = false;   // a single-purpose station records no exit
        windows::open(QStringLiteral("TFormPedDelivery"), QStringLiteral("Pedido de Delivery"));
        return ShowOutcome::EndProgram;
    }
    if (!supervisor && RightsBitSet(o.CurrentRights, 256) == QLatin1String("S")) {
        m_loggedIn = false;
        windows::open(QStringLiteral("TFormBalcao"), QStringLiteral("Vendas"));
        return ShowOutcome::EndProgram;
    }
    return ShowOutcome::Stay;
}

bool TPrincipal::FormClose()
{
    // Nothing to record without a login, and a second close after a successful record must not
    // write another one.
    if (!m_loggedIn || m_closeRecorded)
        return true;
    try {
        writeHistorico(m_logon, ctx::op().OperatorName, QStringLiteral("Saiu Programa"));
        // Set only after the write succeeded, so a user who stays after a failure gets a new try
        // at the next close.
        m_closeRecorded = true;
        return true;
    } catch (const DbError& e) {
        dialogs().errorBox(e.message());
        // With the database out of reach the record can never be written: let the
        // user leave all the same.
        return ShowMessageWindow(kAttention, kExitNotRecorded, QStringLiteral("2"), QStringLiteral("alerta"))
            == QLatin1String("S");
    }
}

// Ignoring the event keeps the window open. The exit button comes through here too, since it calls
// close().
void TPrincipal::closeEvent(QCloseEvent* event)
{
    if (FormClose())
        event->accept();
    else
        event->ignore();
}

// Takes the same path as a real click, the check of rights included. The first entry matching both
// texts runs; without a match nothing happens.
void TPrincipal::clickButton(const QString& tab, const QString& caption)
{
    for (const ribbon::Button& b : ribbon::buttons()) {
        if (QString::fromUtf8(b.tab) == tab && QString::fromUtf8(b.caption) == caption) {
            run(b);
            return;
        }
    }
}

void TPrincipal::run(const ribbon::Button& b)
{
    const QString opens = QString::fromLatin1(b.opens);
    // Tested before the rights, so leaving the program needs none.
    if (opens == QLatin1String("@exit")) {
        close();
        return;
    }
    if (!ribbon::allowed(m_logon, b.rule, b.bit)) {
        ShowMessageWindow(kAttention, ribbon::refusal, QStringLiteral("1"));
        return;
    }
    // The names starting with @ are commands of this window; other names go to the window
    // registry. The handler catches what they throw because an exception must not pass through
    // Qt's event loop.
    try {
        if (opens == QLatin1String("@terminal"))
            configureTerminal();
        else if (opens == QLatin1String("@picture"))
            changeCentralPicture();
        else if (opens == QLatin1String("@loyalty"))
            resetLoyaltyPoints();
        else if (opens == QLatin1String("@backup"))
            showBackupNotice();
        else
            windows::open(opens, b.title ? QString::fromUtf8(b.title) : QString());
    } catch (const std::exception& e) {
        dialogs().errorBox(QString::fromUtf8(e.what()));
    }
}

void TPrincipal::configureTerminal()
{
    // A reference, so the assignments below change the station's number for the running program as
    // well as for the file.
    QString& terminal = ctx::station().TerminalNumber;
    // Read again so that the box proposes what the file holds now; without the file it proposes
    // the number in memory.
    if (auto f = LineFile::load(station::path(u"terminal.ini")))
        terminal = f->line(0);
    const QString answer = dialogs().inputBox(QStringLiteral("Terminal"), QStringLiteral("Entre com o numero desse terminal"), terminal);
    // The answer "5" is stored as "05"; an answer that is no number keeps the proposed one if that
    // is a number.
    terminal = startup::terminalFromAnswer(answer, terminal);
    startup::writeTerminalNumber(terminal);
}

void TPrincipal::changeCentralPicture()
{
    const QString file = dialogs().openPictureFile();
    // No file chosen: both the picture shown and the stored setting stay.
    if (file.isEmpty())
        return;
    loadCentralPicture(file, true);   // an unreadable picture raises and templogo.ini stays
    startup::saveCentralPicturePath(file);
}

void TPrincipal::resetLoyaltyPoints()
{
    // Without a where clause this sets fidelidade to '0' in every row of clientes. An exception
    // skips the success message and is shown by run.
    m_logon.ExecSqlOnDataset(QStringLiteral("Atualiza"), QStringLiteral("update clientes set fidelidade = '0' "), QStringLiteral("exec"));
    ShowMessageWindow(kAttention, kLoyaltyDone, QStringLiteral("1"));
}

// Makes no copy itself; it only points the user to the separate backup application.
void TPrincipal::showBackupNotice()
{
    ShowMessageWindow(kAttention, kBackupNotice, QStringLiteral("1"));
}
