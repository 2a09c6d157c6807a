/*
 * Collects the choices for a sheet of barcode labels and previews it. The widgets hold the whole
 * state: confirm() has options() gather them into a LabelOptions, BarcodeLabels turns that into
 * rows, and TFormEtiqBar previews them. The setters drive the same widgets from code. A database
 * error ends in an error box and leaves the dialog open.
 */
#include "labels/UnitEtiqueta.h"
#include "ui_UnitEtiqueta.h"

#include "core/FieldEvents.h"
#include "core/Globals.h"
#include "db/DbError.h"
#include "labels/UnitAjuEti1.h"
#include "labels/UnitEtiqBar.h"
#include "platform/Dialogs.h"
#include "registers/RegisterRules.h"
#include "shell/UnSenha.h"

TFormEtiqueta::TFormEtiqueta(TLogon& logon, QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<::Ui::TFormEtiqueta>())
    , m_logon(logon)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("TFormEtiqueta"));
    ui->sheetLabel->setText(labeltext::sheetCaption);
    ui->copiesCombo->addItems(labeltext::copyChoices());
    ui->copiesCombo->setCurrentIndex(0);
    upperCaseWhileTyping(ui->companyEdit);
    ui->companyEdit->setText(ctx::company().CompanyName.toUpper());
    auto* events = new FieldEvents(this);
    for (QLineEdit* code : {ui->firstEdit, ui->lastEdit})
        events->onSignal(code, &QLineEdit::editingFinished, [code] { code->setText(registers::sixDigitCode(code->text())); });
    // The empty qOverload picks the setFocus slot without arguments; QWidget has another that
    // takes a focus reason.
    connect(ui->firstEdit, &QLineEdit::returnPressed, ui->lastEdit, qOverload<>(&QWidget::setFocus));
    connect(ui->lastEdit, &QLineEdit::returnPressed, ui->confirmButton, qOverload<>(&QWidget::setFocus));
    connect(ui->confirmButton, &QPushButton::clicked, this, &TFormEtiqueta::confirm);
    connect(ui->returnButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->adjustButton, &QPushButton::clicked, this, &TFormEtiqueta::adjust);
    // A failed read is only reported: the dialog still opens and the codes can be typed.
    try {
        const auto [first, last] = BarcodeLabels::codeRange(m_logon);
        ui->firstEdit->setText(first);
        ui->lastEdit->setText(last);
    } catch (const DbError& e) {
        dialogs().errorBox(e.message());
    }
}

// Defined here because the header only declares the Ui class, and unique_ptr needs the complete
// type to delete it.
TFormEtiqueta::~TFormEtiqueta() = default;

LabelOptions TFormEtiqueta::options() const
{
    LabelOptions o;
    o.firstCode = ui->firstEdit->text();
    o.lastCode = ui->lastEdit->text();
    o.company = ui->companyEdit->text();
    // The last choice is the fallback: with none of the first three checked, the result is 4.
    o.perRow = ui->perRow1->isChecked() ? 1 : ui->perRow2->isChecked() ? 2 : ui->perRow3->isChecked() ? 3 : 4;
    // A combo without a selection has index -1, which becomes choice 0.
    o.copiesChoice = std::max(0, ui->copiesCombo->currentIndex());
    o.withoutPrice = ui->withoutPriceCheck->isChecked();
    o.a4 = ui->a4Radio->isChecked();
    return o;
}

void TFormEtiqueta::setRange(const QString& first, const QString& last)
{
    // setText does not emit editingFinished, so the six-digit form has to be applied here as well.
    ui->firstEdit->setText(registers::sixDigitCode(first));
    ui->lastEdit->setText(registers::sixDigitCode(last));
}

void TFormEtiqueta::setPerRow(int labels)
{
    QRadioButton* choice[] = {ui->perRow1, ui->perRow2, ui->perRow3, ui->perRow4};
    // Counts out of range go to the nearest choice: 0 checks perRow1, 7 checks perRow4.
    choice[std::clamp(labels, 1, 4) - 1]->setChecked(true);
}

void TFormEtiqueta::setCopiesChoice(int index) { ui->copiesCombo->setCurrentIndex(index); }
void TFormEtiqueta::setWithoutPrice(bool on) { ui->withoutPriceCheck->setChecked(on); }
void TFormEtiqueta::setA4(bool on) { (on ? ui->a4Radio : ui->letterRadio)->setChecked(true); }

void TFormEtiqueta::confirm()
{
    // Disabled while the rows are read and previewed, so a second click cannot start another
    // sheet; a database error enables it again.
    ui->confirmButton->setEnabled(false);
    const LabelOptions o = options();
    try {
        const RowSet rows = BarcodeLabels::rows(m_logon, o);
        // The geometry is asked for at each confirmation, not kept in the dialog.
        TFormEtiqBar(o, BarcodeLabels::geometry()).preview(rows);
    } catch (const DbError& e) {
        dialogs().errorBox(e.message());
        ui->confirmButton->setEnabled(true);
        return;
    }
    accept();
}

void TFormEtiqueta::adjust()
{
    TFormAjuEti1 adjustment;
    dialogs().exec(adjustment);
}
