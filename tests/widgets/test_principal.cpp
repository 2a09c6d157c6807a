// The main window: start-up, login, single-purpose stations, the ribbon's rules
// and small jobs, and the exit record.
#include "LoginFixtures.h"
#include "ScriptedDialogs.h"
#include "TestStation.h"
#include "WindowAnswers.h"
#include "WindowChecks.h"
#include "core/Globals.h"
#include "shell/Ribbon.h"
#include "shell/UnSenha.h"
#include "shell/UnitAcessos.h"
#include "app/Program.h"
#include "shell/UnitPrincipal.h"
#include "platform/InstanceLock.h"

#include <QFile>
#include <QApplication>
#include <QImage>
#include <gtest/gtest.h>

namespace {


// The text is bound as a parameter and must equal ACAO whole. fromLatin1 reads one byte per
// letter, so accented text from a UTF-8 source would not match; the actions asked for here are
// plain ASCII.
int historico(TestStation& st, const char* acao)
{
    return st.count(QStringLiteral("SELECT COUNT(*) FROM HISTORICO WHERE ACAO = ?"), {QString::fromLatin1(acao)});
}

} // namespace

TEST(MainWindow, StartsLogsInAndRecordsTheExit)
{
    TestStation st;
    ScriptedDialogs d;
    // The name has to be set before the window is made, because the status text checked after
    // FormShow() carries it.
    st.setCompanyName(QStringLiteral("CANTINA"));
    // The name is typed in small letters and the operator still reads SUPERVISOR further down, so
    // the login must not depend on the case typed.
    answerLogin(d, QStringLiteral("supervisor"), QStringLiteral("1234"));
    TPrincipal w(st.logon());
    ASSERT_TRUE(w.FormCreate()) << d.errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(w.activeTab(), QStringLiteral("Cadastros"));
    EXPECT_EQ(ctx::station().TerminalNumber, QStringLiteral("01"));
    EXPECT_EQ(ctx::station().CancelQueryConstant, QStringLiteral("NIl"));
    EXPECT_EQ(ctx::station().CondensedOnCode, QString(QChar(0x12)));
    EXPECT_EQ(ctx::op().OperatorName, QStringLiteral("SUPERVISOR"));
    // FormCreate() logs the user in but leaves the bare "Usuário:" in the status bar. The company
    // and operator come with FormShow(), so the two checks cannot change places.
    EXPECT_EQ(w.statusText(), QStringLiteral("Usuário:"));
    EXPECT_EQ(w.FormShow(), TPrincipal::ShowOutcome::Stay);
    EXPECT_EQ(w.statusText(), QStringLiteral("|   CANTINA   |   Operador: SUPERVISOR   | "));
    EXPECT_TRUE(w.close());
    // A count of exactly one also catches an entry or exit that is recorded twice.
    EXPECT_EQ(historico(st, "Entrou Programa"), 1);
    EXPECT_EQ(historico(st, "Saiu Programa"), 1);
}

TEST(MainWindow, WhatTheUpgradeCouldNotDoIsToldAtTheFirstStartOnly)
{
    // A FLOAT withdrawal amount holding a value its exact type cannot hold: the start
    // that meets it says so, in the message window, before the login; the next one
    // says nothing.
    TestStation st;
    TLogon& l = st.logon();
    // Dropping and adding the column again leaves it as FLOAT, so the next start has a conversion
    // to try. 1E30 has 31 digits before the point and NUMERIC(18,2) has room for far fewer, so
    // that conversion must fail.
    l.run(QStringLiteral("ALTER TABLE SANGRIA DROP VALOR"));
    l.run(QStringLiteral("ALTER TABLE SANGRIA ADD VALOR FLOAT"));
    l.run(QStringLiteral("INSERT INTO SANGRIA (ID, VALOR) VALUES (1, 1E30)"));
    // Picks out the upgrade's own message by its opening words, so other messages do not disturb
    // the count. Title and text are joined with a bar, which lets one string check both.
    const auto told = [](const ScriptedDialogs& d) {
        QStringList texts;
        for (const ScriptedDialogs::Message& m : d.messages)
            if (m.text.startsWith(QStringLiteral("A atualização do banco de dados não pôde fazer:")))
                texts << m.title + QLatin1Char('|') + m.text;
        return texts;
    };
    {
        // This block ends the first window and its script before the second start. Both starts use
        // the same connection, so the second one meets the database as the first left it.
        ScriptedDialogs d;
        answerLogin(d, QStringLiteral("supervisor"), QStringLiteral("1234"));
        TPrincipal w(l);
        ASSERT_TRUE(w.FormCreate()) << d.errors.join(QLatin1Char('\n')).toStdString();
        const QStringList texts = told(d);
        ASSERT_EQ(texts.size(), 1) << d.errors.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(texts[0].startsWith(QStringLiteral("ATENÇÃO|"))) << texts[0].toStdString();
        EXPECT_TRUE(texts[0].contains(QStringLiteral("SANGRIA.VALOR como NUMERIC(18,2): o valor 1E+30 não cabe nele")))
            << texts[0].toStdString();
    }
    // A new script starts with an empty message list, so whatever told() finds below belongs to
    // the second start.
    ScriptedDialogs d;
    answerLogin(d, QStringLiteral("supervisor"), QStringLiteral("1234"));
    TPrincipal w(l);
    ASSERT_TRUE(w.FormCreate());
    EXPECT_TRUE(told(d).isEmpty());
}

TEST(MainWindow, NobodyLoggedInEndsWithoutRecords)
{
    TestStation st;
    ScriptedDialogs d;
    // The cast holds because the handler is registered under that window's name. The login is left
    // without a user being given, and its own result is handed back.
    d.onWindow(QStringLiteral("TFormProtecao"), [](QDialog& w) {
        static_cast<TFormProtecao&>(w).leave();
        return w.result();
    });
    TPrincipal w(st.logon());
    EXPECT_FALSE(w.FormCreate());
    EXPECT_TRUE(w.close());
    // The count has no condition on ACAO, so it covers an entry, an exit and any other action.
    EXPECT_EQ(st.count(QStringLiteral("SELECT COUNT(*) FROM HISTORICO")), 0);
}

TEST(MainWindow, NoDatabaseEndsBeforeTheLogin)
{
    // With false the station has no database to connect to. FormCreate() must fail with a single
    // error and must not get as far as the login window.
    TestStation st(false);
    ScriptedDialogs d;
    TPrincipal w(st.logon());
    EXPECT_FALSE(w.FormCreate());
    EXPECT_EQ(d.errors.size(), 1);
    EXPECT_FALSE(d.windowsShown.contains(QStringLiteral("TFormProtecao")));
}

TEST(MainWindow, SinglePurposeStations)
{
    // The rights are a mask of bits. 256 + 32768 sets both single-purpose bits, and then
    // TFormPedDelivery wins over TFormBalcao. The same mask with master "S" names no window,
    // because a supervisor stays in the main window.
    struct Case { const char* master; int rights; const char* window; };
    const Case cases[] = {
        {"N", 32768, "TFormPedDelivery"},
        {"N", 256, "TFormBalcao"},
        {"N", 256 + 32768, "TFormPedDelivery"},
        {"S", 256 + 32768, nullptr},
    };
    for (const Case& c : cases) {
        // Each case gets a station of its own, so the user CAIXA can be added again with other
        // rights and the exit rows counted belong to this case.
        TestStation st;
        ScriptedDialogs d;
        st.addUser(QStringLiteral("CAIXA"), QStringLiteral("1"), QString::fromLatin1(c.master), c.rights);
        answerLogin(d, QStringLiteral("CAIXA"), QStringLiteral("1"));
        TPrincipal w(st.logon());
        ASSERT_TRUE(w.FormCreate());
        // The outcome is kept and checked after close(). A single-purpose station runs its one
        // window inside FormShow() and reports EndProgram.
        const auto outcome = w.FormShow();
        EXPECT_TRUE(w.close());
        if (c.window) {
            EXPECT_EQ(outcome, TPrincipal::ShowOutcome::EndProgram) << c.rights;
            EXPECT_EQ(d.windowsShown.last(), QString::fromLatin1(c.window));
            // After EndProgram the window still closes, but no exit row is written. The Stay case
            // below writes one.
            EXPECT_EQ(historico(st, "Saiu Programa"), 0);
        } else {
            EXPECT_EQ(outcome, TPrincipal::ShowOutcome::Stay);
            EXPECT_EQ(historico(st, "Saiu Programa"), 1);
        }
    }
}

TEST(MainWindow, ExitThatCannotBeRecordedStillLetsTheUserLeave)
{
    TestStation st;
    ScriptedDialogs d;
    answerLogin(d, QStringLiteral("SUPERVISOR"), QStringLiteral("1234"));
    TPrincipal w(st.logon());
    ASSERT_TRUE(w.FormCreate());
    // The connection goes only after the login, so FormCreate() works normally and it is the exit
    // record that fails.
    st.logon().close();                     // the server went away
    // The answer is queued before the call, since the question comes up and is answered inside
    // FormClose().
    d.answerMessages({QStringLiteral("N")});
    EXPECT_FALSE(w.FormClose());            // "Não": the window stays
    EXPECT_EQ(d.errors.size(), 1);
    d.answerMessages({QStringLiteral("S")});
    EXPECT_TRUE(w.FormClose());             // "Sim": leaves all the same
}

TEST(Ribbon, RulesRefuseOrOpen)
{
    TestStation st;
    ScriptedDialogs d;
    // The three masks 8, 1 and 2 share no bit, so each opening or refusal below can be traced to
    // one user. Only CHEFE has the supervisor flag.
    st.addUser(QStringLiteral("GARCOM"), QStringLiteral("1"), QStringLiteral("N"), 8);
    st.addUser(QStringLiteral("CHEFE"), QStringLiteral("2"), QStringLiteral("S"), 1);
    st.addUser(QStringLiteral("ESTOQUISTA"), QStringLiteral("3"), QStringLiteral("N"), 2);
    answerLogin(d, QStringLiteral("GARCOM"), QStringLiteral("1"));
    TPrincipal w(st.logon());
    ASSERT_TRUE(w.FormCreate());
    const QString refusal = ribbon::refusal;

    // Supervisor rule: no prompt, refused.
    w.clickButton(QStringLiteral("Cadastros"), QStringLiteral("Cadastro da empresa"));
    EXPECT_EQ(d.messageTexts().last(), refusal);
    EXPECT_FALSE(d.windowsShown.contains(QStringLiteral("TFormAcessos")));

    // Login rule: the operator's own bit opens at once.
    w.clickButton(QStringLiteral("Cadastros"), QStringLiteral("Cadastro Clientes"));
    EXPECT_EQ(d.windowsShown.last(), QStringLiteral("TFormCliente"));

    // Login rule without the bit: a supervisor whose mask lacks it is refused too.
    answerSupervisorPrompt(d, QStringLiteral("CHEFE"), QStringLiteral("2"));
    w.clickButton(QStringLiteral("Estoque"), QStringLiteral("Mov Estoque (Ent/Sai)"));
    // The prompt is still the last window shown, which proves that TFormMovEst did not open behind
    // the refusal. CHEFE's mask 1 has no bit in common with the 2 that the button wants.
    EXPECT_EQ(d.windowsShown.last(), QStringLiteral("TFormAcessos"));
    EXPECT_EQ(d.messageTexts().last(), refusal);

    // ...and a user with the bit opens it.
    answerSupervisorPrompt(d, QStringLiteral("ESTOQUISTA"), QStringLiteral("3"));
    w.clickButton(QStringLiteral("Estoque"), QStringLiteral("Mov Estoque (Ent/Sai)"));
    EXPECT_EQ(d.windowsShown.last(), QStringLiteral("TFormMovEst"));

    // Current rule follows the last authorisation: ESTOQUISTA (bit 2) confirmed last.
    w.clickButton(QStringLiteral("Estoque"), QStringLiteral("Rel Estoque Minimo"));
    // No answer is scripted for a prompt here. The window opens on ESTOQUISTA's bit 2, which the
    // logged-in GARCOM with mask 8 does not have.
    EXPECT_EQ(d.windowsShown.last(), QStringLiteral("TFormEstMin"));
    // A cancelled prompt leaves no rights: the operator's own bit 8 no longer counts.
    d.onWindow(QStringLiteral("TFormAcessos"), [](QDialog& p) { static_cast<TFormAcessos&>(p).cancel(); return 0; });
    // This click is made only for its cancelled prompt, which clears the current rights for the
    // next check.
    w.clickButton(QStringLiteral("Principal"), QStringLiteral("Abrir Mov Caixa"));
    // Taken after the cancelled prompt, so that a message from that click is not counted as the
    // refusal expected next.
    const int before = d.messages.size();
    w.clickButton(QStringLiteral("Funcionarios"), QStringLiteral("Cadastro de Profissionais"));
    EXPECT_EQ(d.messages.size(), before + 1);
    EXPECT_EQ(d.messageTexts().last(), refusal);

    // Prompt supervisor: always asks, even a supervisor operator.
    answerSupervisorPrompt(d, QStringLiteral("CHEFE"), QStringLiteral("2"));
    w.clickButton(QStringLiteral("Cadastros"), QStringLiteral("Manutenção de Senhas"));
    EXPECT_EQ(d.windowsShown.last(), QStringLiteral("TFormManSen"));
}

TEST(Ribbon, SmallJobsOfTheConfigurationTab)
{
    TestStation st;
    ScriptedDialogs d;
    TPrincipal w(st.logon());
    ASSERT_TRUE(madeBySupervisor(d, w));

    // The typed 7 is padded to "07". The file and the running station must both have it, so that
    // the new number counts without a restart.
    d.answerInputBox(QStringLiteral("7"));
    w.clickButton(QStringLiteral("Configuração"), QStringLiteral("Configura terminal de Rede"));
    EXPECT_EQ(st.readFile(QStringLiteral("terminal.ini")), QStringList{QStringLiteral("07")});
    EXPECT_EQ(ctx::station().TerminalNumber, QStringLiteral("07"));

    // Points are given first, so that the zero sum afterwards is the button's work and not the
    // starting state.
    st.logon().run(QStringLiteral("UPDATE CLIENTES SET FIDELIDADE = 40"));
    w.clickButton(QStringLiteral("Configuração"), QStringLiteral("Zerar Ponto Fidelidade"));
    EXPECT_EQ(st.count(QStringLiteral("SELECT SUM(FIDELIDADE) FROM CLIENTES")), 0);
    EXPECT_EQ(d.messageTexts().last(), QStringLiteral("     Arquivo Inicializado com Exito!     "));

    // Buttons are found by their caption, and this one begins with a blank that must be kept.
    w.clickButton(QStringLiteral("Configuração"), QStringLiteral(" Backup Restore"));
    EXPECT_EQ(d.messageTexts().last(), QStringLiteral("Utilize o Aplicativo instalado\r\njunto com o programa\r\n"
                                                      "para fazer o Backup e restauração\r\nda base de dados"));

    // An unreadable picture shows the error and leaves templogo.ini as it was.
    st.writeFile(QStringLiteral("c:\\Miltrex\\vavoz\\templogo.ini"), {QStringLiteral("antigo.png")});
    const QString broken = st.root() + QStringLiteral("/quebrada.png");
    // A fatal assertion inside a helper only leaves the helper. The macro stops this test too,
    // which would otherwise go on without a prepared picture.
    ASSERT_NO_FATAL_FAILURE(answerWithBrokenPicture(d, broken));
    w.clickButton(QStringLiteral("Configuração"), QStringLiteral("Altera Imagem Central do Sistema"));
    // The script has collected errors since the window was made, so a total of one also shows that
    // the jobs before this raised none.
    EXPECT_EQ(d.errors.size(), 1);
    EXPECT_EQ(st.readFile(QStringLiteral("c:\\Miltrex\\vavoz\\templogo.ini")), QStringList{QStringLiteral("antigo.png")});

    const QString good = st.root() + QStringLiteral("/logo.png");
    // The pixels are left unset, as all that matters is that the file loads as a picture.
    QImage(40, 20, QImage::Format_RGB32).save(good);
    d.answerFileDialog(good);
    w.clickButton(QStringLiteral("Configuração"), QStringLiteral("Altera Imagem Central do Sistema"));
    EXPECT_EQ(st.readFile(QStringLiteral("c:\\Miltrex\\vavoz\\templogo.ini")), QStringList{good});
}

TEST(Program, SecondCopyOnTheStationIsRefusedAndTheFirstUndisturbed)
{
    TestStation st(false);
    ScriptedDialogs d;
    // The name has to be the one runProgram() asks for, otherwise the second copy would not notice
    // the first.
    InstanceLock first(QStringLiteral("InstanciaIniciadaSabrel22"));
    ASSERT_TRUE(first.tryAcquire());
    // A refused start is an ordinary end, with exit code 0.
    EXPECT_EQ(runProgram(*qApp), 0);
    EXPECT_EQ(d.messageTexts(), QStringList{QStringLiteral("Ja existe uma copia do programa em execução.")});
    EXPECT_TRUE(d.windowsShown.isEmpty());   // no data module, no login
    // Asking again for a lock already held succeeds, so the refused copy has not taken it away.
    EXPECT_TRUE(first.tryAcquire());
}
