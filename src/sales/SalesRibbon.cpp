/*
 * Describes the sales ribbon as a static table of buttons and carries out what a clicked button
 * stands for. build() makes the tool buttons and ties each to its table row; a click reaches run()
 * through the caller's callback. run() first asks allowed() for the row's access rule, then either
 * performs an "@" action or opens the named window. It does not touch the sales screen itself: the
 * After it returns tells the caller what to refresh, clear, focus or close. The operator, option
 * and lookup state is shared through ctx, and a supervisor prompt changes it.
 */
#include "sales/SalesRibbon.h"
#include "core/WholeNumber.h"

#include "cash/CashShift.h"
#include "core/FormatFloat.h"
#include "core/Globals.h"
#include "core/uMensagem.h"
#include "core/uMensagemWindow.h"
#include "tabs/TabMaintenanceMenu.h"
#include "db/UnitLogon.h"
#include "platform/Dialogs.h"
#include "registers/RegisterRules.h"
#include "sales/ItemConfirmation.h"
#include "sales/KitchenNumberPanel.h"
#include "sales/SalesMessages.h"
#include "sales/TabOpening.h"
#include "shell/RibbonBar.h"
#include "shell/UnitAcessos.h"
#include "shell/WindowRegistry.h"

#include <QToolButton>
#include <cstring>
#include <stdexcept>

namespace salesribbon {

namespace {
using P = ribbon::Picture;
using R = Rule;

// RightsBitSet answers with "S" for a set bit; this makes it a bool for the rules below.
bool has(int mask, int bit) { return RightsBitSet(mask, bit) == QLatin1String("S"); }

// Plain char constants, so the table rows can hold pointers to them. They are UTF-8 and are
// decoded when shown.
const char* R1 = "       Acesso não autorizado         ";
const char* R4 = "     Usuario não autorizado      ";
} // namespace

const std::vector<Button>& buttons()
{
    // Row order is button order, and it also decides which row a search finds first. An opens
    // value with "@" is an action that run() handles by name; other values are window names. After
    // the rule come the rights bit, the option bit, the refusal text, the window title and the
    // tabButton flag. Free rows may carry bits too, but allowed() does not read them; for tab
    // upkeep the tabmenu functions decide. The list must stay static and unchanged, because
    // build() keeps pointers to its rows.
    static const std::vector<Button> list = {
        {"Comandas", "Vendas", "Pedido Delivery", P::Delivery, "TFormPedDelivery", R::Free, 0, 0, nullptr, "Pedido Delivery"},
        {"Comandas", "Vendas", "Pesquisa Produtos", P::Search, "@productSearch", R::Free, 0, 0, nullptr, nullptr, true},
        {"Comandas", "Vendas", "Atualiza Tablet", P::Refresh, "@refresh", R::Free, 0, 0, nullptr, nullptr, true},
        {"Comandas", "Vendas", "Excluir Comanda", P::Cancel, "@cancelTab", R::Free, 512, 2, nullptr, "Excluir Comanda", true},
        {"Comandas", "Vendas", "Reimprimir Cozinha", P::Print, "TFormReCozinha", R::TabNumber, 0, 0, nullptr, "Reimprimir Cozinha"},
        {"Comandas", "Vendas", "Transferência Produtos", P::Transfer, "@itemTransfer", R::Free, 4096, 4, nullptr, "Mudança de Mesa", true},
        {"Comandas", "Vendas", "Troca Cliente  de Mesa", P::Transfer, "@tableMove", R::Free, 4096, 8, nullptr, ": Troca de Mesa :", true},
        {"Comandas", "Vendas", "Reabrir Comanda", P::Reopen, "@reopenTab", R::Free, 0, 256, nullptr, "Reabrir Comanda", true},
        {"Comandas", "Vendas", "Qtd Pessoas na mesa", P::Persons, "@persons", R::Free, 0, 0, nullptr, ": Numero de Clientes por mesa :", true},
        {"Comandas", "Vendas", "Pagto Antecipado", P::PaymentMethod, "@advancePayment", R::Free, 32, 16, nullptr, ".: Pagamento Parcial :. ", true},
        {"Comandas", "Vendas", "F3 - Teclado Virtual", P::Keyboard, "@keyboard", R::Free},
        {"Comandas", "Controle", "Retornar", P::Exit, "@close", R::Free},
        {"Caixa", "Relatorios", "Abrir/Fechar Mov. do Caixa", P::CashShift, "TFormAbrFec", R::Prompt, 16, 0, R1, "Abertura e Fechamento do Movimento do Caixa"},
        {"Caixa", "Relatorios", "Imprimir Mov. Caixa", P::CashReport, "TFormFecha", R::Prompt, 64, 0, R1, "Fechamento Movimento do Caixa"},
        {"Caixa", "Relatorios", "Fec.Tipo Pagamento", P::DayReport, "TFormFecDiaPag", R::Prompt, 16, 0, R1, "Fechamento por Tipo de Pagamento"},
        {"Caixa", "Relatorios", "Despesas do Caixa", P::Expenses, "@expenses", R::LoginElsePrompt, 32, 0, R1, "Despesas do Caixa"},
        {"Caixa", "Relatorios", "Sangria Reforço de Caixa", P::StockMove, "@withdrawal", R::Free, 32, 0, nullptr, "Sangria e Reforço"},
        {"Caixa", "Relatorios", "Reimprimir comanda finalizada", P::Print, "TFormReCupom", R::Free, 0, 0, nullptr, "Reimprimir comanda finalizada"},
        {"Caixa", "Relatorios", "Relatório Cancelamentos", P::Cancel, "TFormRelCan", R::Free, 0, 0, nullptr, "Relatório de Cancelamentos de Comandas/ Itens"},
        {"Caixa", "Relatorios", "Comissao por venda", P::Commission, "TFormComGar", R::OperatorSupervisor, 0, 0, R4, "Relatorio de Comissão"},
        {"Caixa", "Relatorios", "Cadastro de Clientes", P::Customer, "TFormCliente", R::LoginElsePrompt, 8, 0, R1, "Cadastro de Clientes"},
        {"Caixa", "Relatorios", "Pesquisa Cliente", P::Search, "TFormBusca", R::Free, 0, 0, nullptr, "Pesquisa Cliente"},
        {"Caixa", "Relatorios", "Ponto Fidelidade", P::Loyalty, "TFormFidelidade", R::Prompt, 16, 0, R1, "Ponto Fidelidade"},
        {"Caixa", "Relatorios", "Reserva de Mesa", P::Reservation, "@reservations", R::Free, 0, 0, nullptr, ".; Reserva de Mesas :."},
        {"Caixa", "Sair", "Sair do Sistema", P::Exit, "@close", R::Free},
        {"Cardapio", "", "Grupo  Cardapio", P::Categories, "TFormCardGrupo", R::Free, 0, 0, nullptr, "Grupo Cardapio"},
        {"Cardapio", "", "Produtos Cardapio", P::Menu, "TFormCardapio", R::Free, 0, 0, nullptr, "Produtos Cardapio"},
        {"Cardapio", "", "Configuração", P::Settings, "TFormCardConfig", R::Free, 0, 0, nullptr, "Configuração Cardapio"},
        {"Cardapio", "", "Gerar QrCode", P::QrCode, "TFormCardQrCode", R::Free, 0, 0, nullptr, "Gerar QrCode"},
        {"Configuração", "Relatórios", "Configura Impr. Comanda", P::Settings, "TFormSetCom", R::Free, 0, 0, nullptr, "Setup da na comanda"},
        {"Configuração", "Relatórios", "Visualiza Comandas", P::Preview, "TFormVisComFec", R::Prompt, 16, 0, R1, ".: Visualiza Comandas ja fechadas :."},
        {"Configuração", "Relatórios", "Mesas abertas e fechadas no caixa", P::Report, "RelMesasAbertasFechadas", R::Prompt, 16, 0, R4, "Mesas abertas e fechadas no caixa"},
        {"Configuração", "Relatórios", "Rel. Mesas Abertas", P::Report, "RelMesasAbertas", R::Free, 0, 0, nullptr, "Rel. Mesas Abertas"},
        {"Configuração", "Relatórios", "Consumo Minimo (ativar/valor)", P::Result, "TFormConsumacao", R::AuthoriserSupervisor, 0, 0, R4, ":: Consumação Minima ::"},
        {"Configuração", "Relatórios", "Numeração Pedido Cozinha", P::Numbering, "@orderNumber", R::Free},
        {"Configuração", "Relatórios", "Excluir mesas c/erros", P::Reset, "@badTabs", R::Prompt, 16, 0, nullptr},
        {"Configuração", "Relatórios", "Configura Balança", P::Scale, "@scale", R::Free, 0, 0, nullptr, "Configura Balança"},
        {"Configuração", "Relatórios", "Pre Conta de fechamento (S/N)", P::Settings, "TFormFechasim", R::Free, 0, 0, nullptr, "Força fechamento"},
        {"Configuração", "", "Sair Sistema", P::Exit, "@close", R::Free},
    };
    return list;
}

QStringList tabs()
{
    // Gives each tab once, in order of first appearance: Comandas, Caixa, Cardapio, Configuração.
    QStringList t;
    for (const Button& b : buttons())
        if (!t.contains(QString::fromUtf8(b.tab)))
            t << QString::fromUtf8(b.tab);
    return t;
}

bool opens(const Button& b, const char* what)
{
    // Both sides are char pointers, so == would compare addresses and not the text.
    return std::strcmp(b.opens, what) == 0;
}

const Button& buttonOpening(const char* what)
{
    // Several rows can open the same thing, and the first wins: "@close" gives "Retornar", not
    // "Sair do Sistema". An unknown name is a programming error and throws, so callers need no
    // null check.
    for (const Button& b : buttons())
        if (opens(b, what))
            return b;
    throw std::logic_error(std::string("no sales ribbon button opens ") + what);
}

void build(RibbonBar& bar, const std::function<void(const Button&)>& clicked)
{
    for (const Button& b : buttons()) {
        QToolButton* button = bar.addButton(QString::fromUtf8(b.tab), QString::fromUtf8(b.group),
                                            QString::fromUtf8(b.caption), b.picture);
        // enableTabButtons() finds its buttons later by this property, which saves keeping a list
        // of them.
        button->setProperty("tabButton", b.tabButton);
        const Button* def = &b;
        // The lambda holds its own copy of the callback and a pointer to the static row, so both
        // outlive build(). With the button as context object, the connection ends when the button
        // is destroyed.
        QObject::connect(button, &QToolButton::clicked, button, [clicked, def] { clicked(*def); });
    }
}

void enableTabButtons(RibbonBar& bar, bool enabled)
{
    // Buttons without the mark are left as they are, so windows and reports that need no tab stay
    // usable.
    for (int t = 0; t < bar.count(); ++t)
        for (QToolButton* b : bar.buttons(t))
            if (b->property("tabButton").toBool())
                b->setEnabled(enabled);
}

QString normalTabKeyForm(const QString& key)
{
    // Gives the form a stored key should have. A key shorter than six characters, counted before
    // trimming, goes through the six-digit rule, so "12" becomes "000012"; a longer one is only
    // trimmed, stripped of accents and put in upper case, so "mesa 10" becomes "MESA 10". A key
    // already in normal form comes back unchanged, and the "@badTabs" clean-up depends on that.
    const QString k = TrimText(StripAccents(key).toUpper());
    return key.size() < 6 ? registers::sixDigitCode(k) : k;
}

namespace {

bool allowed(const Button& b, const Context& c)
{
    ctx::Operator& op = ctx::op();
    auto prompt = [&] {
        // Rights and master flag are cleared before asking, so the answer to an earlier prompt
        // cannot pass for this one when the new prompt grants nothing.
        op.CurrentRights = 0;
        op.AuthoriserIsMaster = QStringLiteral("N");
        askSupervisor(*c.logon);
    };
    switch (b.rule) {
    case R::Free:
        return true;
    case R::TabNumber:
        // This rule shows its own message, which is why its table row has no refusal text.
        if (TrimText(c.tabNumber).isEmpty()) {
            ShowMessageWindow(salesmsg::title, salesmsg::selectTab);
            return false;
        }
        return true;
    case R::Prompt:
        prompt();
        // Judged by the rights of whoever answered the prompt, not by those of the logged-in
        // operator.
        return has(op.CurrentRights, b.bit);
    case R::OptionElsePrompt:
        // The station's option bit lets the action through without a prompt; the supervisor is
        // asked only when it is not set.
        if (has(ctx::sales().ItemOptions, b.option))
            return true;
        prompt();
        return has(op.CurrentRights, b.bit);
    case R::LoginElsePrompt:
        // An operator who already has the right is not interrupted; others need someone with that
        // bit at the prompt.
        if (has(op.LoginRights, b.bit))
            return true;
        prompt();
        return has(op.CurrentRights, b.bit);
    case R::OperatorSupervisor:
        // No prompt here: the operator's own flag decides, and both "S" and "C" pass.
        return op.OperatorIsMaster == QLatin1String("S") || op.OperatorIsMaster == QLatin1String("C");
    case R::AuthoriserSupervisor:
        prompt();
        // Stricter than the operator rule: the person at the prompt must have "S", and "C" is not
        // enough.
        return op.AuthoriserIsMaster == QLatin1String("S");
    case R::OptionElseSupervisor:
        if (has(ctx::sales().ItemOptions, b.option))
            return true;
        prompt();
        return op.AuthoriserIsMaster == QLatin1String("S") || op.AuthoriserIsMaster == QLatin1String("C");
    }
    // A rule value without a case above is refused.
    return false;
}

int cashNumber(TLogon& logon)
{
    // Callers read 0 as "no shift open".
    return CashShift(logon).openNumber();
}

// The tab-upkeep buttons: closing/TabMaintenanceMenu applies each one's rights
// rule (ItemOptions bit, else the supervisor prompt) and opens its window with the
// table field. Gives false for a caption that is none of them.
bool runTabUpkeep(const QString& opens, const Context& c, After& after)
{
    TLogon& logon = *c.logon;
    const int options = ctx::sales().ItemOptions;
    bool shown = false;
    if (opens == QLatin1String("@cancelTab")) {
        // The function's result says whether the action went ahead; the tab field is cleared and
        // the lists are refreshed only then.
        shown = tabmenu::cancelTab(logon, options, c.tabNumber);
        after.clearTab = shown;
        after.refreshTabs = shown;
    } else if (opens == QLatin1String("@itemTransfer")) {
        shown = tabmenu::itemTransfer(logon, options, c.tabNumber);
        after.refreshTabs = shown;
        // The focus returns to the tab field whether or not the transfer went ahead, while the
        // refresh depends on it.
        after.focusTab = true;
    } else if (opens == QLatin1String("@tableMove")) {
        shown = tabmenu::tableMove(logon, options, c.tabNumber);
        after.refreshTabs = shown;
    } else if (opens == QLatin1String("@reopenTab")) {
        shown = tabmenu::reopenTab(logon, options, c.tabNumber);
        after.refreshTabs = shown;
    } else if (opens == QLatin1String("@persons")) {
        shown = tabmenu::persons(logon);
        after.refreshTabs = shown;
    } else if (opens == QLatin1String("@advancePayment")) {
        shown = tabmenu::advancePayment(logon, options, c.tabNumber);
        after.refreshTabs = shown;
        after.takeUpTab = shown;
    } else if (opens == QLatin1String("@withdrawal")) {
        shown = tabmenu::withdrawal(logon);
        // The shift number is read again after the window, whatever its result, so the shared
        // value matches the database.
        ctx::sales().CashShiftNumber = cashNumber(logon);
    } else if (opens == QLatin1String("@reservations")) {
        shown = tabmenu::reservations(logon);
    } else {
        // after is still untouched here, so run() can go on to its remaining branches.
        return false;
    }
    // Replaces the true that run() had set, so a refused or abandoned upkeep action reports ran as
    // false.
    after.ran = shown;
    return true;
}

} // namespace

After run(const QString& caption, const Context& c)
{
    // Looks the button up by its visible caption, so a caption changed in the table must also
    // change at the callers. An unknown caption does nothing and returns an empty After.
    for (const Button& b : buttons())
        if (caption == QString::fromUtf8(b.caption))
            return run(b, c);
    return After();
}

After run(const Button& b, const Context& c)
{
    After after;
    const Button* button = &b;
    const QString caption = QString::fromUtf8(b.caption);
    if (!allowed(*button, c)) {
        // A row without refusal text is turned down silently here, either because the rule has
        // already spoken, as for a missing tab number, or because the row gives no message, as for
        // "@badTabs".
        if (button->refusal)
            ShowMessageWindow(salesmsg::title, QString::fromUtf8(button->refusal));
        return after;
    }
    after.ran = true;
    const QString opens = QString::fromUtf8(button->opens);
    // Rows without a title of their own use the button caption as window title.
    const QString title = button->title ? QString::fromUtf8(button->title) : caption;
    try {
        if (opens == QLatin1String("@close")) {
            after.closeScreen = true;
        } else if (opens == QLatin1String("@keyboard")) {
            after.toggleKeyboard = true;
        } else if (opens == QLatin1String("@productSearch")) {
            // Both lookup codes are emptied first, so that closing the search without a choice
            // does not leave an earlier product to be taken up. productCode then tells the caller
            // to look at the result.
            ctx::lookup().ProductLookupCode.clear();
            ctx::lookup().LookupCode.clear();
            windows::open(QStringLiteral("TFormLcPro"), QStringLiteral("Pesquisa Produtos"));
            after.productCode = true;
        } else if (opens == QLatin1String("@refresh")) {
            TabOpening(*c.logon).dropKeylessTabs();
            after.refreshTabs = true;
        } else if (opens == QLatin1String("@expenses")) {
            // The shift is checked at the moment of the click, from the database, and the expenses
            // window opens only when there is an open one.
            if (cashNumber(*c.logon) == 0)
                ShowMessageWindow(salesmsg::title, salesmsg::cashClosedExpenses);
            else
                windows::open(QStringLiteral("TFormDesp"), title);
        } else if (opens.startsWith(QLatin1String("@")) && runTabUpkeep(opens, c, after)) {
            // a tab-upkeep action: its own rights rule, window and messages
        } else if (opens == QLatin1String("@orderNumber")) {
            // This branch and the next are reached because runTabUpkeep() returned false for their
            // names; a name added there would hide the branch here.
            KitchenNumberPanel panel;
            dialogs().exec(panel);
        } else if (opens == QLatin1String("@badTabs")) {
            // One action covers the whole clean-up, so a tab's header and its items disappear
            // together, and an error undoes the deletions made so far.
            c.logon->action([&] {
                RowSet rs = c.logon->run(QStringLiteral("select id, mesa from cabmesa"));
                while (rs.next()) {
                    const QString mesa = rs.text(u"MESA");
                    // A key equal to its normal form is kept: "000012" stays, while "12" is
                    // deleted.
                    if (normalTabKeyForm(mesa) == mesa)
                        continue;
                    // The header goes by its id, but the items are tied to the tab by key, so they
                    // are deleted by the key exactly as stored.
                    c.logon->run(QStringLiteral("delete from cabmesa where id = ?"), {rs.integer(u"ID")});
                    c.logon->run(QStringLiteral("delete from mesa where mesa = ?"), {mesa});
                }
            });
            // Reached only when the action succeeded; an error goes straight to the handlers below
            // and shows its own box.
            ShowMessageWindow(salesmsg::title, salesmsg::tablesDeleted);
            after.refreshTabs = true;
        } else if (opens == QLatin1String("TFormFecha")) {
            // The cash report takes the authorising user's supervisor flag as its
            // lock: a flag other than "S" and "N" keeps it on the open shift.
            const QString flag = ctx::op().AuthoriserIsMaster;
            // The flag is captured by value, so a later prompt that resets the shared one does not
            // change what this window was given.
            windows::open(opens, title, [flag](QDialog& w) { w.setProperty("lockFlag", flag); });
        } else {
            windows::open(opens, title);
            if (opens == QLatin1String("TFormAbrFec"))
                after.reloadCash = true;
            if (button->tabButton || opens == QLatin1String("TFormCliente"))
                after.refreshTabs = true;
        }
    } catch (const DbError& e) {
        // Database errors come first so that their own message() is shown; the handler after it
        // takes the other standard exceptions. Either way the After built so far is still
        // returned.
        dialogs().errorBox(e.message());
    } catch (const std::exception& e) {
        dialogs().errorBox(QString::fromUtf8(e.what()));
    }
    return after;
}

} // namespace salesribbon
