/*
 * Asks for one answer per group of tables and passes them all to dataReset::run() on confirmation.
 * Each answer starts as "N" and is put through dataReset::fieldLeft() when its field is left. The
 * window closes as accepted only after the run succeeds.
 */
#include "registers/UnitLimpa.h"

#include "core/FieldEvents.h"
#include "core/uMensagemWindow.h"
#include "registers/RegisterCommon.h"
#include "ui_UnitLimpa.h"

TFormLimpa::TFormLimpa(TLogon& logon, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , ui(new ::Ui::TFormLimpa)
    , m_logon(logon)
{
    ui->setupUi(this);
    // The position in this array is the group number that leaveField() and dataReset::run() work
    // with, so the order must not change.
    m_fields = {ui->productsEdit, ui->stockEdit, ui->receivablesEdit, ui->payablesEdit, ui->cashEdit};
    auto* events = new FieldEvents(this);
    for (int i = 0; i < dataReset::kGroups; ++i) {
        QLineEdit* edit = m_fields[size_t(i)];
        edit->setText(QStringLiteral("N"));
        registers::upperCaseField(edit);
        events->onSignal(edit, &QLineEdit::editingFinished, [this, i] { leaveField(i); });
        // Enter goes to the next group; the last index, kGroups - 1, has no next field and goes to
        // the confirm button.
        if (i + 1 < dataReset::kGroups) {
            QLineEdit* next = m_fields[size_t(i + 1)];
            connect(edit, &QLineEdit::returnPressed, next, [next] { next->setFocus(); });
        } else {
            connect(edit, &QLineEdit::returnPressed, this, [this] { ui->confirmButton->setFocus(); });
        }
    }
    connect(ui->confirmButton, &QPushButton::clicked, this, &TFormLimpa::confirmReset);
    connect(ui->returnButton, &QPushButton::clicked, this, &QDialog::reject);
}

TFormLimpa::~TFormLimpa() = default;

QLineEdit* TFormLimpa::groupField(int group) const { return m_fields[size_t(group)]; }
bool TFormLimpa::confirmEnabled() const { return ui->confirmButton->isEnabled(); }

void TFormLimpa::leaveField(int group)
{
    QLineEdit* edit = m_fields[size_t(group)];
    edit->setText(dataReset::fieldLeft(edit->text()));
}

bool TFormLimpa::confirmReset()
{
    // Disabled before the work starts, so a second click cannot start another run.
    ui->confirmButton->setEnabled(false);
    std::array<QString, dataReset::kGroups> fields;
    for (int i = 0; i < dataReset::kGroups; ++i)
        fields[size_t(i)] = m_fields[size_t(i)]->text();
    // One action: a failing statement leaves every table as it was.
    if (!registers::attempt([&] { dataReset::run(m_logon, fields); }))
        return false;
    ShowMessageWindow(QStringLiteral("ATENÇÃO"), resetText::done, QStringLiteral("1"));
    accept();
    return true;
}
